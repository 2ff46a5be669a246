// The debug panel's password hashing: salted libsodium hashes that verify the word they were
// made from and nothing else, settings that are no hash match no word, and hashes asking more
// than the allowed cost are refused unread.
#include <gtest/gtest.h>
#include <sodium.h>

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

TEST(DebugPanelPassword, AHashAskingMoreThanTheAllowedCostIsRefusedBeforeAnyHashing) {
  ASSERT_GE(sodium_init(), 0);
  char atLimit[crypto_pwhash_STRBYTES], over[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_str(atLimit, "w", 1, UIDebugToggle::kMaxHashPasses, UIDebugToggle::kMaxHashMemoryKiB * 1024),
            0);
  ASSERT_EQ(crypto_pwhash_str(over, "w", 1, UIDebugToggle::kMaxHashPasses + 1, crypto_pwhash_MEMLIMIT_INTERACTIVE), 0);
  EXPECT_TRUE(UIDebugToggle::VerifyPassword(atLimit, "w"));
  EXPECT_FALSE(UIDebugToggle::VerifyPassword(over, "w")) << "the right word, but a hash above the limit";

  // Settings edited to ask for more: each would take minutes or gigabytes if it were checked.
  const std::string good = UIDebugToggle::HashPassword("w").value();
  ASSERT_NE(good.find("$m=65536,t=2,p=1$"), std::string::npos) << good;
  auto edited = [&](const std::string& from, const std::string& to) {
    std::string h = good;
    return h.replace(h.find(from), from.size(), to);
  };
  for (const std::string& hash :
       {edited("t=2,", "t=4294967295,"), edited("m=65536,", "m=4194304,"), edited("p=1$", "p=4$"),
        edited("m=65536,", "m=18446744073709551617,"), edited("m=65536,", "m=,"), edited("$argon2id$", "$argon2d$")}) {
    EXPECT_FALSE(UIDebugToggle::HashCostAllowed(hash)) << hash;
    EXPECT_FALSE(UIDebugToggle::VerifyPassword(hash, "w")) << hash;
  }
  EXPECT_TRUE(UIDebugToggle::HashCostAllowed(good));
}
