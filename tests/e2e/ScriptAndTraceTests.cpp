// Scripted input and the per-frame trace, as a user drives them from the command line.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "RunnerProcess.h"

using e2e::RunRunner;
using e2e::Slurp;
using testsupport::TempDir;

TEST(RunnerScript, ABadStepStopsTheRunWithItsLineNumber) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"start\nwait 1\njump\n", "script.txt:3: unknown step \"jump\""},
      {"# comment only\n\nwait soon\n", "script.txt:3: \"wait\" expects a number of seconds"},
      {"hold 1 200\n", "script.txt:1: \"hold\" expects both X and Y, or neither"},
      {"down 10\n", "script.txt:1: \"down\" expects X Y in pixels"},
      {"up now\n", "script.txt:1: unexpected text after the \"up\" step"},
      {"wait 1\nkey F13\n", "script.txt:2: unknown key \"F13\""},
      {"await\n", "script.txt:1: \"await\" expects a name"},
      {"await GameUI/MainMenu/StartButton soon\n", "script.txt:1: \"await\" expects a name and at most a number"},
  };
  for (const auto& [script, message] : cases) {
    TempDir dir;
    dir.Write("script.txt", script);
    // Five frames cover less than 0.1 s, yet the rows that start with "wait 1" must still report
    // the bad step after it. The whole script is therefore checked before it is played, not step
    // by step as the run gets there.
    auto r = RunRunner({"--headless", "--frames", "5", "--script", dir.File("script.txt")}, dir);
    EXPECT_EQ(r.exitCode, 2) << script;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
}

// Unlike a malformed step, this script reads correctly and can fail only while it plays, once the
// short wait is over and the tap looks for its object.
TEST(RunnerScript, ATapOnAMissingObjectStopsTheRunWithItsLine) {
  TempDir dir;
  dir.Write("script.txt", "wait 0.1\ntap Nowhere/Button\nwait 5\n");
  // Five simulated seconds are 300 frames, the count that the log must not mention at the end of
  // this test.
  auto r = RunRunner({"--headless", "--seconds", "5", "--script", dir.File("script.txt"), "--log", dir.File("run.log")},
                     dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("script.txt:2: tap Nowhere/Button: nothing shown to tap at \"Nowhere/Button\""),
            std::string::npos)
      << r.err;
  // It stops there, not after the script's last wait.
  EXPECT_EQ(Slurp(dir.File("run.log")).find("after 300 frames"), std::string::npos);
}

TEST(RunnerTrace, OneLinePerFrameWithStateRatioEnergyTouchAndRunner) {
  TempDir dir;
  dir.Write("script.txt", "start\nwait 1\n");
  auto r = RunRunner({"--headless", "--frames", "90", "--script", dir.File("script.txt"), "--trace",
                      dir.File("trace.jsonl"), "--data-dir", dir.File("data")},
                     dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::istringstream lines(Slurp(dir.File("trace.jsonl")));
  // The whole line has to match, so a missing, added or reordered field fails. Only touch and
  // runner may be null; the other fields must have a value in every frame.
  const std::regex form(
      R"(\{"frame":\d+,"time":[0-9.]+,"state":"[A-Z_]+","ratio":[0-9.]+,"energy":[0-9.]+,"touch":("[A-Z]+"|null),"runner":(\[[-0-9.,]+\]|null)\})");
  std::string line, first, last;
  int count = 0;
  while (std::getline(lines, line)) {
    EXPECT_TRUE(std::regex_match(line, form)) << line;
    // The counter is raised inside the test, so the first line is kept once while every line, this
    // one included, is counted and becomes the last seen so far.
    if (count++ == 0) first = line;
    last = line;
  }
  EXPECT_EQ(count, 90);
  // The start step opens the script, but the first traced frame still shows the state from before
  // the run began.
  EXPECT_NE(first.find("\"state\":\"WARMUP\""), std::string::npos) << first;
  EXPECT_NE(last.find("\"state\":\"STARTED\""), std::string::npos) << "the script's start began the run\n" << last;
}

TEST(RunnerScript, ATapOnNothingShownStopsTheRunWithTheScriptLine) {
  TempDir dir;
  dir.Write("script.txt", "wait 0.1\ntap Menus/NoSuchButton\nwait 5\n");
  // The script would last 5.1 s and the run is cut at 3 s, so a tap that was silently skipped
  // would end with status 0 and be noticed.
  auto r = RunRunner({"--headless", "--seconds", "3", "--script", dir.File("script.txt")}, dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("script.txt:2: tap Menus/NoSuchButton: nothing shown to tap"), std::string::npos) << r.err;
}

TEST(RunnerScript, TapsPressAndReleaseThroughTheInterface) {
  // A button that opens a popup, whose close button can only be tapped once it is shown.
  TempDir dir;
  // This scene is the entire content folder; nothing shipped is copied in. The button finds the
  // popup by its id, "#popup", while script steps use the path of names, Canvas/Popup. The popup
  // starts inactive, so Close can be tapped only after Open.
  dir.Write("assets/scenes/game.json", R"({"objects": [
    {"name": "Canvas", "components": [{"$type": "RectTransform"}, {"$type": "Canvas"}, {"$type": "CanvasScaler"}],
     "children": [
       {"name": "Open", "components": [
          {"$type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [400, 150]},
          {"$type": "Image"},
          {"$type": "Button", "onClick": {"calls": [{"target": "#popup", "method": "SetActive", "argument": true}]}}]},
       {"name": "Popup", "id": "popup", "active": false, "components": [
          {"$type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [800, 600]}, {"$type": "Image"}],
        "children": [
          {"name": "Close", "components": [
             {"$type": "RectTransform", "sizeDelta": [300, 120]}, {"$type": "Image"}, {"$type": "Button"}]}]}
     ]}
  ]})");
  struct Case {
    const char* script;
    int exitCode;
  };
  // The same scene serves both scripts. The first opens the popup before closing it; the second
  // taps Close straight away and must fail. Each case starts a new process, so the popup is hidden
  // again at the start of the second.
  for (const Case& c :
       {Case{"await Canvas/Open\ntap Canvas/Open\nawait Canvas/Popup/Close\ntap Canvas/Popup/Close\n", 0},
        Case{"tap Canvas/Popup/Close\n", 2}}) {
    dir.Write("script.txt", c.script);
    auto r = RunRunner({"--headless", "--frames", "30", "--assets", dir.File("assets"), "--data-dir", dir.File("data"),
                        "--script", dir.File("script.txt")},
                       dir);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.script << r.err;
  }
}

TEST(RunnerScript, AnAwaitGoesOnOnceTheObjectTakesTapsAndStopsTheRunWithItsLineWhenItNeverDoes) {
  TempDir dir;
  // The settings popup opens only after its button's tap; its close button is awaited.
  dir.Write("opens.txt",
            "await GameUI/MainMenu/SettingsButton\ntap GameUI/MainMenu/SettingsButton\n"
            "await GameUI/Settings/Panel/CloseButton 2\ntap GameUI/Settings/Panel/CloseButton\n");
  auto opens = RunRunner({"--headless", "--seconds", "1", "--data-dir", dir.File("data"), "--script",
                          dir.File("opens.txt"), "--log", dir.File("opens.log")},
                         dir);
  EXPECT_EQ(opens.exitCode, 0) << opens.err;

  // Never opened: the wait runs out after its half second, well before the run's end.
  dir.Write("never.txt", "wait 0.1\nawait GameUI/Settings/Panel/CloseButton 0.5\ntap GameUI/MainMenu/StartButton\n");
  // The script gives up after about 0.1 + 0.5 = 0.6 s, near frame 36 of the 300 that five seconds
  // allow.
  auto never = RunRunner({"--headless", "--seconds", "5", "--data-dir", dir.File("data"), "--script",
                          dir.File("never.txt"), "--log", dir.File("never.log")},
                         dir);
  EXPECT_EQ(never.exitCode, 2);
  // The message holds the path twice: once in the step as written and once, quoted, as the object
  // that was not found. The time limit of the step follows.
  EXPECT_NE(never.err.find("never.txt:2: await GameUI/Settings/Panel/CloseButton: \"GameUI/Settings/Panel/CloseButton\""
                           " was not shown to tap within 0.5 s"),
            std::string::npos)
      << never.err;
  // A run that went on to its time limit would log 300 frames, so the absence of that count shows
  // the early stop.
  EXPECT_EQ(Slurp(dir.File("never.log")).find("after 300 frames"), std::string::npos);
}
