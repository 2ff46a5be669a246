// The debug panel's password hashing: salted libsodium hashes that verify the word they were
// made from and nothing else, and settings that are no hash match no word.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/ui/UIDebugToggle.h"

using TAMRIK::PellorToolkit::UI::UIDebugToggle;

TEST(DebugPanelPassword, AHashIsSaltedAndVerifiesOnlyItsOwnWord) {
  const std::string a = UIDebugToggle::HashPassword("tester's word").value();
  const std::string b = UIDebugToggle::HashPassword("tester's word").value();
  EXPECT_EQ(a.rfind("$argon2id$", 0), 0u) << a;
  EXPECT_NE(a, b) << "each hash draws its own salt";
  EXPECT_EQ(a.find("tester"), std::string::npos);
  EXPECT_TRUE(UIDebugToggle::VerifyPassword(a, "tester's word"));
  EXPECT_TRUE(UIDebugToggle::VerifyPassword(b, "tester's word"));
  for (const char* wrong : {"", "tester's wor", "tester's word\n", "TESTER'S WORD"})
    EXPECT_FALSE(UIDebugToggle::VerifyPassword(a, wrong)) << '"' << wrong << '"';
}

TEST(DebugPanelPassword, ASettingThatIsNoHashMatchesNothing) {
  const std::string good = UIDebugToggle::HashPassword("x").value();
  for (const std::string& setting : {std::string(), std::string("x"), std::string("$argon2id$"),
                                     good.substr(0, good.size() - 4), std::string(200, 'a')})
    EXPECT_FALSE(UIDebugToggle::VerifyPassword(setting, "x")) << setting;
}
