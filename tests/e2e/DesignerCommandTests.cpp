// The level designer's commands as a designer types them: a run started on one section
// template, in the window and headless, and a name that matches none refused with the nearest.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "RunnerProcess.h"

using e2e::RunResult;
using e2e::RunRunner;
using e2e::Slurp;
using testsupport::TempDir;

namespace {

// Runs the section commands in a real runner process and judges them by exit code, stderr, the
// log, the frame trace and the JSON report. The trace holds one JSON object a line; it is read
// into time and state pairs in file order, then searched for the first frame in a state, which
// gives start and win times to compare. Refused commands are expected to exit with 2 and to
// explain themselves on stderr. Every run gets a fresh temporary folder, so a report or trace
// found there comes from the run being tested.
struct TraceLine {
  double time;
  std::string state;
};

std::vector<TraceLine> ReadTrace(const std::string& path) {
  std::vector<TraceLine> lines;
  std::istringstream in(Slurp(path));
  for (std::string line; std::getline(in, line);) {
    // An empty string is not valid JSON and parse would throw on it, so blank lines are passed
    // over. Any other malformed line still throws and fails the test.
    if (line.empty()) continue;
    const nlohmann::json j = nlohmann::json::parse(line);
    lines.push_back({j["time"].get<double>(), j["state"].get<std::string>()});
  }
  return lines;
}

/// Game seconds of the first frame in state, or a negative number when none is.
double FirstTimeIn(const std::vector<TraceLine>& trace, const std::string& state) {
  for (const TraceLine& t : trace)
    if (t.state == state) return t.time;
  // Callers check for at least 0 before using the result, which tells a state that was never
  // reached from one reached at time 0.
  return -1;
}

}  // namespace

TEST(SectionCommand, HeadlessTheRunStartsAtOnceOnTheSectionBetweenTheInitialAndFinalOnes) {
  TempDir dir;
  const RunResult r =
      RunRunner({"--headless", "--autoplay", "--section", "Straight_A", "--seconds", "40", "--seed", "11", "--data-dir",
                 dir.File("data"), "--trace", dir.File("trace.jsonl"), "--log", dir.File("run.log")},
                dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(Slurp(dir.File("run.log")).find("INFO Starting on section Straight_A"), std::string::npos);
  const std::vector<TraceLine> trace = ReadTrace(dir.File("trace.jsonl"));
  const double started = FirstTimeIn(trace, "STARTED");
  const double won = FirstTimeIn(trace, "WON");
  // Both times must be real before they are subtracted below. With started at -1 and won at 12,
  // the difference of 13 would pass the 20 s limit although the run never started.
  ASSERT_GE(started, 0);
  ASSERT_GE(won, 0) << "the one-section level is won within the 40 s";
  // Straight away, not after the built-in player's pause on the main menu.
  EXPECT_LT(started, 0.1);
  // The shortest level of the table lasts 33 s; initial, a straight section and final take a
  // fraction of that.
  EXPECT_LT(won - started, 20.0);
}

TEST(SectionCommand, InTheWindowTheRunStartsOnTheSection) {
  TempDir dir;
  // The last argument puts an environment in front of the command: SDL draws without a display,
  // and a sanitized build does not turn leaks into a failing exit code.
  const RunResult r = RunRunner({"--section", "Obstacle_05", "--frames", "30", "--fixed-step", "--data-dir",
                                 dir.File("data"), "--trace", dir.File("trace.jsonl"), "--log", dir.File("run.log")},
                                dir, "env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(Slurp(dir.File("run.log")).find("INFO Starting on section Obstacle_05"), std::string::npos);
  EXPECT_GE(FirstTimeIn(ReadTrace(dir.File("trace.jsonl")), "STARTED"), 0);
}

TEST(SectionCommand, AnUnknownNameIsRefusedWithTheNearestNames) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // In order: wrong case with a missing zero, two swapped letters, a difficulty that is not a
  // number, a difficulty without a section, and a difficulty for a section that takes none. The
  // first two messages end in a comma and a space, so at least one more suggestion must follow the
  // nearest.
  const std::vector<Case> cases = {
      {{"--section", "obstacle_5"}, "no section template named \"obstacle_5\"; the nearest are Obstacle_05, "},
      {{"--section", "TurnLfet"}, "the nearest are TurnLeft, "},
      {{"--section", "Straight_A", "--difficulty", "two"}, "--difficulty expects a difficulty"},
      {{"--difficulty", "3"}, "give --section NAME too"},
      {{"--section", "SafeZone", "--difficulty", "3"}, "\"SafeZone\" is a turn piece or the safe zone"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // The small frame count bounds the run should a bad command be accepted, so the test then
    // fails on the exit code and does not play on.
    std::vector<std::string> args = {"--headless", "--frames", "5", "--data-dir", dir.File("data")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = RunRunner(args, dir);
    EXPECT_EQ(r.exitCode, 2) << c.args.front();
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(CheckSectionsCommand, OnlyTheNamedSectionsAreCheckedWithTheFullChecksTableAndReport) {
  TempDir dir;
  const RunResult r =
      RunRunner({"--check-sections", "Obstacle_00", "TurnLeft", "--seed", "11", "--data-dir", dir.Path()}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("check: 2 sections to play"), std::string::npos) << r.err;
  // The header and one line a section, in the order named.
  std::istringstream table(r.out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(table, line);) lines.push_back(line);
  // The lines are indexed up to 2 below, so a shorter table has to stop the test here.
  ASSERT_GE(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0].rfind("name ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("margin"), std::string::npos);
  EXPECT_NE(lines[0].find("warning s"), std::string::npos);
  // rfind with position 0 can only match at the start of the line. The trailing space ends the
  // name, so a longer name that begins the same way would not match.
  EXPECT_EQ(lines[1].rfind("Obstacle_00 ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("TurnLeft ", 0), 0u) << lines[2];
  const nlohmann::json report = nlohmann::json::parse(Slurp(dir.File("section-check.json")));
  ASSERT_EQ(report.size(), 2u);
  EXPECT_EQ(report[0]["name"], "Obstacle_00");
  EXPECT_EQ(report[1]["name"], "TurnLeft");
  EXPECT_TRUE(report[0]["passed"].get<bool>());
  EXPECT_TRUE(report[0]["warnedInTime"].get<bool>());
  EXPECT_GE(report[0]["tightestMargin"].get<double>(), 0.0);
  EXPECT_GE(report[0]["shortestWarning"].get<double>(), 1.5);
}

TEST(CheckSectionsCommand, AnUnknownNameIsRefusedBeforeAnythingIsPlayed) {
  TempDir dir;
  const RunResult r = RunRunner({"--check-sections", "Obstacle_00", "Straigth_B", "--data-dir", dir.Path()}, dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("no section template named \"Straigth_B\"; the nearest are Straight_B, "), std::string::npos)
      << r.err;
  // A check that gets going prints how many sections it has "to play", as the test above expects.
  // The absence of those words and of the report shows that the valid first name was not played
  // either.
  EXPECT_EQ(r.err.find("to play"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("section-check.json")));
}
