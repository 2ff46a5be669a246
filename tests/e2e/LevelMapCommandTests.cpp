// Level maps as a designer asks for them: --map draws a level (with the built-in player's run
// with --with-player), --heat draws the deaths of analytics logs on their levels' maps.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "RunnerProcess.h"
#include "support/TempDir.h"

using e2e::RunResult;
using e2e::RunRunner;
using e2e::Slurp;

namespace {

// Width and height from a PNG's header; 0 x 0 when the file is not one.
std::pair<int, int> PngSize(const std::string& path) {
  const std::string bytes = Slurp(path);
  // The length is tested first because compare throws when its start lies past the end, as with an
  // empty file. 24 bytes are the 8-byte signature, the first chunk's length and type (4 each),
  // then width and height (4 each).
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  // PNG stores numbers with the high byte first. The casts keep bytes from 0x80 up from turning
  // negative before the shift. A width of 1080 is stored as 00 00 04 38 in hex: 4 * 256 + 56 =
  // 1080.
  auto be = [&](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

}  // namespace

TEST(MapCommand, ALevelIsDrawn1080PixelsWideTheSameForTheSameSeed) {
  testsupport::TempDir dir;
  const std::string a = dir.File("a.png"), b = dir.File("b.png");
  for (const std::string& file : {a, b}) {
    const RunResult r = RunRunner({"--map", "3", file, "--seed", "11"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("map: level 3 " + file), std::string::npos) << r.out;
  }
  const auto [width, height] = PngSize(a);
  EXPECT_EQ(width, 1080);
  EXPECT_GT(height, 600);
  // Whole files are compared, not just pixels: a time or a path written into the picture would
  // fail this too.
  EXPECT_EQ(Slurp(a), Slurp(b));
}

TEST(MapCommand, WithThePlayerItsRunIsPlayedAndDrawn) {
  testsupport::TempDir dir;
  const std::string plain = dir.File("plain.png"), played = dir.File("played.png");
  // The map without the player is the baseline: same level, same seed, so the flag is the one
  // option that differs.
  ASSERT_EQ(RunRunner({"--map", "1", plain, "--seed", "11"}, dir).exitCode, 0);
  const RunResult r = RunRunner({"--map", "1", played, "--seed", "11", "--with-player"}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("(the built-in player won)"), std::string::npos) << r.out;
  EXPECT_EQ(PngSize(played).first, PngSize(plain).first);
  // Equal seeds give equal files, as the test above demands, so a difference here has to come from
  // the flag.
  EXPECT_NE(Slurp(played), Slurp(plain)) << "the player's track is not on the map";
}

TEST(HeatCommand, DeathsAreDrawnOnTheirLevelsAndWhatCannotBePlacedIsCounted) {
  testsupport::TempDir dir;
  // Of the five lines only the first is to be drawn. The second is valid JSON but no death, and
  // appears in none of the counts expected below; the others each feed one count.
  dir.Write("one.jsonl",
            "{\"event\":\"death\",\"level\":1,\"section\":\"Initial\",\"section_index\":0,\"x\":0.5,\"z\":12}\n"
            "{\"status\":\"fail\",\"names\":[\"level_1\"]}\n"
            "not a line of json\n"
            "{\"event\":\"death\",\"level\":1,\"section\":\"NoSuchSection\",\"section_index\":3,\"x\":0,\"z\":5}\n"
            // Recorded on other content: its section names may mean other sections.
            "{\"event\":\"death\",\"level\":1,\"section\":\"Initial\",\"section_index\":0,\"x\":0,\"z\":4,"
            "\"content\":\"0000000000000000\"}\n");
  // This death carries no section_index, and it is still expected on the map.
  dir.Write("two.jsonl", "{\"event\":\"death\",\"level\":2,\"section\":\"Final\",\"x\":-1,\"z\":3}\n");
  const std::string out = dir.File("heat.png");
  const RunResult r = RunRunner({"--heat", dir.File("one.jsonl"), dir.File("two.jsonl"), out, "--seed", "11"}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Two levels: one picture each, named after the file asked for.
  EXPECT_EQ(PngSize(dir.File("heat-level-1.png")).first, 1080) << r.out;
  EXPECT_EQ(PngSize(dir.File("heat-level-2.png")).first, 1080) << r.out;
  // It also means that the picture found under this name after the second run was made by that
  // run.
  EXPECT_FALSE(std::filesystem::exists(out));
  // Two drawn: Initial from the first log and Final from the second. NoSuchSection is the one that
  // cannot be placed.
  EXPECT_NE(r.out.find("heat: 2 deaths drawn, 1 in sections the drawn levels lack"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(", 1 from other content skipped, 1 lines not read"), std::string::npos) << r.out;

  // One level: the file asked for.
  const RunResult single = RunRunner({"--heat", dir.File("two.jsonl"), out}, dir);
  ASSERT_EQ(single.exitCode, 0) << single.err;
  EXPECT_EQ(PngSize(out).first, 1080);
}

TEST(MapCommand, MisusedOptionsAreRefusedWithTheReason) {
  testsupport::TempDir dir;
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--map", "0", dir.File("m.png")}, "--map expects a level number from 1"},
      {{"--map", "2"}, "--map needs a value"},
      {{"--with-player"}, "--with-player draws the built-in player's run on a map"},
      {{"--maps", dir.Path()}, "--maps DIR has the level checker draw"},
      {{"--heat", dir.File("m.png")}, "--heat expects one or more analytics logs"},
      {{"--map", "1", dir.File("m.png"), "--check-levels", "1"}, "separate runs"},
      {{"--heat", dir.File("missing.jsonl"), dir.File("m.png")}, "cannot read the analytics log"},
      {{"--map", "99999999", dir.File("m.png")}, "there is no level 99999999 to draw"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunRunner(c.args, dir);
    EXPECT_NE(r.exitCode, 0) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // The rows that name a picture all share m.png, so one look after the loop covers them.
  EXPECT_FALSE(std::filesystem::exists(dir.File("m.png")));
}

TEST(MapCommand, TheCheckerDrawsWhatItChecksAndItsReportNamesEachMap) {
  testsupport::TempDir dir;
  const std::string maps = dir.File("maps");
  std::filesystem::create_directories(maps);
  const RunResult r =
      RunRunner({"--check-sections", "Obstacle_03", "--seed", "11", "--maps", maps, "--data-dir", dir.Path()}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json report = nlohmann::json::parse(Slurp(dir.File("section-check.json")));
  // One section was asked for, so one row; the assert guards the indexing of report[0] below.
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(report[0]["map"].get<std::string>(), maps + "/Obstacle_03.png");
  EXPECT_EQ(PngSize(maps + "/Obstacle_03.png").first, 1080);
}
