// The device language: locale names reduced to their language, and the command line's
// override over the system's.
#include <gtest/gtest.h>

#include "engine/platform/DeviceLanguage.h"

using engine::DeviceLanguage;

TEST(DeviceLanguage, LocalesReduceToTheirLanguage) {
  struct Case {
    const char* locale;
    const char* code;
  };
  for (const Case& c : {Case{"fr_CA", "fr"}, Case{"RU", "ru"}, Case{"pt-BR", "pt"}, Case{"de", "de"}, Case{"x", ""},
                        Case{"", ""}, Case{"fil", ""}, Case{"1a", ""}})
    EXPECT_EQ(DeviceLanguage::Normalize(c.locale), c.code) << c.locale;
}

TEST(DeviceLanguage, TheOverrideWinsUntilCleared) {
  const std::string system = DeviceLanguage::Code();
  EXPECT_EQ(system.size(), 2u);
  DeviceLanguage::SetOverride("FR_fr");
  EXPECT_EQ(DeviceLanguage::Code(), "fr");
  DeviceLanguage::SetOverride("");
  EXPECT_EQ(DeviceLanguage::Code(), system);
}
