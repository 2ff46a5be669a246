// The checksums kept beside a saved file: the CRC-32 itself, the sums file's line, and that a
// damaged sums file is recognised rather than trusted.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/persistence/SaveChecksums.h"

using TAMRIK::PellorToolkit::SaveChecksums;

TEST(SaveChecksums, Crc32IsTheStandardOne) {
  // The check value every CRC-32 (IEEE) implementation gives for these nine digits.
  EXPECT_EQ(SaveChecksums::Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(SaveChecksums::Crc32(""), 0u);
}

TEST(SaveChecksums, TheLineListsTheNewAndThePreviousText) {
  struct Case {
    const char* name;
    std::string previous;
    std::size_t listed;
  };
  const Case cases[] = {{"a previous text", "old", 2}, {"none (first save)", "", 1}, {"the same text", "new", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string line;
    SaveChecksums::Format("new", c.previous, line);
    std::vector<std::uint32_t> sums;
    ASSERT_TRUE(SaveChecksums::Parse(line, sums)) << line;
    EXPECT_EQ(sums.size(), c.listed);
    EXPECT_TRUE(SaveChecksums::Lists(sums, "new"));
    EXPECT_EQ(SaveChecksums::Lists(sums, "old"), c.previous == "old");
    EXPECT_FALSE(SaveChecksums::Lists(sums, "nex"));
  }
}

TEST(SaveChecksums, EverySingleBitFlipOfTheLineIsRefused) {
  std::string line;
  SaveChecksums::Format(R"({"level":3})", R"({"level":2})", line);
  std::vector<std::uint32_t> sums;
  for (std::size_t bit = 0; bit < line.size() * 8; ++bit) {
    std::string damaged = line;
    damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
    EXPECT_FALSE(SaveChecksums::Parse(damaged, sums)) << "bit " << bit << ": " << damaged;
    EXPECT_TRUE(sums.empty());
  }
  for (std::size_t n = 0; n < line.size(); ++n) EXPECT_FALSE(SaveChecksums::Parse(line.substr(0, n), sums)) << n;
}
