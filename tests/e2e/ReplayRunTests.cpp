// Replays as a user makes and plays them: a recorded session played back headless or in the
// window gives the same trace frame for frame, and a replay that does not fit is refused
// before anything is played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "RunnerProcess.h"
#include "support/TempDir.h"

using e2e::RunRunner;
using e2e::Slurp;
using testsupport::TempDir;

namespace {

// OpenAL Soft's null driver plays into nothing, so the runs need no sound device.
constexpr const char* kHeadlessEnv = "env ALSOFT_DRIVERS=null";

/// A saved record at the given level index.
std::string SaveAtLevel(int index) {
  // The one number in "values" belongs to the one entry in "keys". SaveAtLevel(3) writes
  // "values":[3], which the log reports as "level index 3".
  return R"({"inventory":{"keys":[{"type":11,"id":""}],"values":[)" + std::to_string(index) +
         R"(]},"vibrationEnabled":false,"audioEnabled":true})";
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

/// Whether a program is on the PATH.
bool OnPath(const char* program) {
  // The shell's command -v exits with 0 only when it finds the name; its output, the path, is
  // thrown away.
  return std::system((std::string("command -v ") + program + " >/dev/null").c_str()) == 0;
}

}  // namespace

TEST(ReplayRun, AHeadlessRecordingReplaysToTheSameTrace) {
  // A scripted session on a saved level (start, a revive through the video, a hold, the pause
  // and back), and the built-in player's, which plays again in the replay.
  const struct {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"script", {"--script", "script.txt", "--ads-seconds", "1", "--seconds", "20"}},
      {"built-in player", {"--autoplay", "--seconds", "60"}},
      // Tap to slow changes what a touch does: the replay must play it as recorded.
      {"script with tap to slow", {"--script", "script.txt", "--tap-to-slow", "--ads-seconds", "1", "--seconds", "20"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a folder of its own, so no save, trace or log carries over from the case
    // before.
    TempDir dir;
    dir.Write("data/saveddata.json", SaveAtLevel(3));
    // The waits and the hold add up to 15.3 s, inside the 20 s the scripted cases run. The revive
    // tap needs the run to be lost by then, so a change to the level or to the timing can leave it
    // without its button.
    dir.Write("script.txt",
              "wait 0.3\nstart\nwait 4.5\ntap GameUI/GameOver/Respawn/ReviveButton\nwait 2\nhold 1.0 200 300\n"
              "wait 0.5\nkey back\nwait 1\nkey back\nwait 6\n");
    std::vector<std::string> record = {"--headless",           "--data-dir", dir.File("data"),          "--record",
                                       dir.File("run.replay"), "--trace",    dir.File("recorded.jsonl")};
    // The table cannot know the temporary folder, so the bare name "script.txt" stands in it and
    // becomes a full path here.
    for (const std::string& a : c.args) record.push_back(a == "script.txt" ? dir.File(a) : a);
    auto recorded = RunRunner(record, dir, kHeadlessEnv);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // Taken after the recording, since the session itself may change the save; the replay is then
    // held to this state.
    const std::string saveAfter = Slurp(dir.File("data/saveddata.json"));

    // No script, seed or data folder is passed: what the replay needs has to come out of the
    // recording.
    auto replayed = RunRunner({"--headless", "--replay", dir.File("run.replay"), "--trace", dir.File("replayed.jsonl"),
                               "--log", dir.File("replay.log")},
                              dir, kHeadlessEnv);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    const std::string trace = Slurp(dir.File("recorded.jsonl"));
    // Without this, two traces that never left the menu would match and the test would prove
    // nothing.
    EXPECT_TRUE(Has(trace, "\"state\":\"STARTED\"")) << "the session never played";
    EXPECT_EQ(Slurp(dir.File("replayed.jsonl")), trace);
    // The recorded session's data folder was not passed to the replay, so level index 3 shows that
    // the starting save travels inside the recording.
    EXPECT_TRUE(Has(Slurp(dir.File("replay.log")), "level index 3")) << Slurp(dir.File("replay.log"));
    EXPECT_FALSE(Has(Slurp(dir.File("replay.log")), "out of step"));
    // The replay plays on a copy of the starting save: the player's progress is left alone.
    EXPECT_EQ(Slurp(dir.File("data/saveddata.json")), saveAfter);
  }
}

TEST(ReplayRun, AWindowSessionWithRealInputReplaysHeadlessAndInTheWindow) {
#if defined(RUNNER_EMULATOR)
  GTEST_SKIP() << "the window under an emulator is not tested";
#endif
  if (!OnPath("xvfb-run") || !OnPath("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
  TempDir dir;
  // Real clicks and a drag on the window: the main menu's play button, holds on the track,
  // the back key twice (pause and resume).
  dir.Write("play.sh",
            "#!/bin/sh\n" +
                e2e::RunnerCommand({"--msaa", "0", "--seconds", "10", "--data-dir", dir.File("data"), "--record",
                                    dir.File("run.replay"), "--trace", dir.File("recorded.jsonl")}) +
                " &\npid=$!\n"
                "for i in $(seq 100); do w=$(xdotool search --name Runner 2>/dev/null | head -1);"
                " [ -n \"$w\" ] && break; sleep 0.1; done\n"
                "sleep 1.5\nxdotool mousemove --window \"$w\" 270 750 click 1\nsleep 1.2\n"
                "xdotool mousemove --window \"$w\" 270 600 mousedown 1\nsleep 0.5\n"
                "xdotool mousemove --window \"$w\" 290 640\nsleep 0.3\nxdotool mouseup 1\nsleep 0.6\n"
                "xdotool mousedown 1\nsleep 0.8\nxdotool mouseup 1\nsleep 0.5\n"
                "xdotool key Escape\nsleep 0.8\nxdotool key Escape\nwait $pid\n");
  // With -a, xvfb-run picks a free display number, so runs side by side do not collide. The
  // trailing space matters: the string is used as a prefix to a command.
  const std::string xvfb = "xvfb-run -a -s '-screen 0 1280x1024x24' ";
  // Leak reports are turned off because they would make a run under the address sanitizer exit
  // with an error.
  const std::string env = "env ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 ";
  // The script ends by waiting for the game's process, so the status tested here is the game's
  // own.
  ASSERT_EQ(std::system((env + xvfb + "sh " + e2e::Quote(dir.File("play.sh")) + " >/dev/null 2>&1").c_str()), 0);
  const std::string trace = Slurp(dir.File("recorded.jsonl"));
  ASSERT_TRUE(Has(trace, "\"touch\":\"BEGAN\"")) << "no click reached the game";

  auto headless = RunRunner({"--headless", "--replay", dir.File("run.replay"), "--trace", dir.File("headless.jsonl")},
                            dir, kHeadlessEnv);
  ASSERT_EQ(headless.exitCode, 0) << headless.err;
  EXPECT_EQ(Slurp(dir.File("headless.jsonl")), trace);

  // In the window the live mouse is ignored: the replay brings its own input.
  auto window = RunRunner({"--msaa", "0", "--replay", dir.File("run.replay"), "--trace", dir.File("window.jsonl")}, dir,
                          env + xvfb);
  ASSERT_EQ(window.exitCode, 0) << window.err;
  EXPECT_EQ(Slurp(dir.File("window.jsonl")), trace);
}

TEST(ReplayRun, AReplayThatDoesNotFitIsRefusedBeforeAnythingIsPlayed) {
  TempDir dir;
  auto recorded = RunRunner({"--headless", "--autoplay", "--seconds", "5", "--data-dir", dir.File("data"), "--record",
                             dir.File("run.replay")},
                            dir, kHeadlessEnv);
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  const std::string good = Slurp(dir.File("run.replay"));
  // Keeps the edits below in range: byte 14, the middle byte, and the cut of the last three.
  ASSERT_GT(good.size(), 20u);
  std::string damaged = good;
  // Flips a single bit, so the length stays the same and the checksum has to notice the change.
  damaged[good.size() / 2] = static_cast<char>(damaged[good.size() / 2] ^ 0x04);
  std::string otherVersion = good;
  // The value 9 itself, not the character '9'; the refusal is expected to name it as the format
  // version.
  otherVersion[14] = 9;
  // The same content with one file more.
  std::filesystem::copy(RUNNER_ASSETS, dir.File("content"), std::filesystem::copy_options::recursive);
  // The game's own files are untouched, yet the added file alone must make this count as other
  // content.
  std::ofstream(dir.File("content/readme-extra.txt")) << "one more file";

  const struct {
    const char* name;
    std::string bytes;
    // Options added after the common ones. The last case uses the intact recording, so its refusal
    // can only come from --script.
    std::vector<std::string> extra;
    const char* says;
  } cases[] = {
      {"damaged", damaged, {}, "damaged: its checksum does not match"},
      {"cut short", good.substr(0, good.size() - 3), {}, "damaged"},
      {"another format version", otherVersion, {}, "format version 9; this build plays version 1"},
      {"not a replay", "wait 1\nstart\n", {}, "not a replay file"},
      {"other content", good, {"--assets", dir.File("content")}, "recorded on other content"},
      {"with input of its own", good, {"--script", dir.File("run.replay")}, "leave out --script"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
    // runner starts. Each case overwrites the one before.
    std::ofstream(dir.File("try.replay"), std::ios::binary) << c.bytes;
    // A trace left by an earlier case would be mistaken for one made by this run. Removing a file
    // that is not there is no error.
    std::filesystem::remove(dir.File("trace.jsonl"));
    std::vector<std::string> args = {"--headless", "--replay", dir.File("try.replay"), "--trace",
                                     dir.File("trace.jsonl")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    auto r = RunRunner(args, dir, kHeadlessEnv);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(Has(r.err, c.says)) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("trace.jsonl"))) << "a refused replay was played";
  }
  auto missing = RunRunner({"--headless", "--replay", dir.File("nothing.replay")}, dir, kHeadlessEnv);
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_TRUE(Has(missing.err, "cannot read the replay")) << missing.err;
}

TEST(ReplayRun, EverySessionKeepsItsReplayInTheDataFolderAndOnlyTheLastFewStay) {
  TempDir dir;
  dir.Write("script.txt", "wait 0.3\nstart\nhold 1.5\nwait 2\n");
  auto played = RunRunner({"--headless", "--seconds", "6", "--script", dir.File("script.txt"), "--data-dir",
                           dir.File("data"), "--trace", dir.File("played.jsonl")},
                          dir, kHeadlessEnv);
  ASSERT_EQ(played.exitCode, 0) << played.err;
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("data/replays")))
    kept.push_back(entry.path().string());
  // One session was played, without --record, so one file; kept[0] below relies on it.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(Has(kept[0], "/session-")) << kept[0];
  auto replayed =
      RunRunner({"--headless", "--replay", kept[0], "--trace", dir.File("replayed.jsonl")}, dir, kHeadlessEnv);
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_EQ(Slurp(dir.File("replayed.jsonl")), Slurp(dir.File("played.jsonl")));

  // With the session above this makes seven, two more than may stay. The names must also differ
  // between such quick runs, or the count would fall short of five.
  for (int i = 0; i < 6; ++i)
    ASSERT_EQ(RunRunner({"--headless", "--frames", "10", "--data-dir", dir.File("data")}, dir, kHeadlessEnv).exitCode,
              0);
  std::size_t sessions = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("data/replays")))
    sessions += Has(entry.path().filename().string(), "session-") ? 1 : 0;
  EXPECT_EQ(sessions, 5u);
}

TEST(ReplayRun, ASessionThatEditsATextFieldIsMarkedSinceTypedTextIsNeverRecorded) {
  // The debug panel's unlock word is typed into such a field: it must not land in a file.
  TempDir dir;
  std::string script = "await GameUI/Debug/DebugToggle\n";
  // The toggle is tapped four times before the password field is touched.
  for (int i = 0; i < 4; ++i) script += "tap GameUI/Debug/DebugToggle\n";
  // The field is only tapped and nothing is typed: starting to edit is enough to mark the
  // recording.
  script += "wait 0.3\ntap GameUI/Debug/Password/Input\nwait 0.5\n";
  dir.Write("script.txt", script);
  auto recorded = RunRunner({"--headless", "--seconds", "2", "--data-dir", dir.File("data"), "--script",
                             dir.File("script.txt"), "--record", dir.File("run.replay")},
                            dir, kHeadlessEnv);
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  EXPECT_TRUE(Has(recorded.err, "what is typed into a text field is not recorded")) << recorded.err;
  auto replayed = RunRunner({"--headless", "--replay", dir.File("run.replay")}, dir, kHeadlessEnv);
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  // The replay still plays and exits with 0; the gap is a warning, not a refusal.
  EXPECT_TRUE(Has(replayed.err, "typed into a text field, which was not recorded")) << replayed.err;
}

TEST(ReplayRun, ALevelTheCheckerLosesIsSavedAsAReplayThatPlaysTheLossAgain) {
  // Levels 25-32 at seed 3: the built-in player loses level 30 once before it passes it.
  TempDir dir;
  auto check = RunRunner(
      {"--check-levels", "25-32", "--seed", "3", "--data-dir", dir.File("data"), "--log", dir.File("check.log")}, dir,
      kHeadlessEnv);
  // 1 is accepted too, because this test is about the saved loss and not about whether the check
  // passes.
  ASSERT_TRUE(check.exitCode == 0 || check.exitCode == 1) << check.err;
  const nlohmann::json report = nlohmann::json::parse(Slurp(dir.File("data/level-check.json")));
  std::string lost;
  for (const auto& row : report)
    if (row["lostReplay"].is_string()) lost = row["lostReplay"].get<std::string>();
  if (lost.empty()) GTEST_SKIP() << "the content changed: no level of this range is lost any more";
  ASSERT_TRUE(std::filesystem::exists(lost)) << lost;

  auto replayed = RunRunner({"--headless", "--replay", lost, "--log", dir.File("replay.log")}, dir, kHeadlessEnv);
  // The replay ends at the loss, so the check it plays again is cut short.
  EXPECT_EQ(replayed.exitCode, 1) << replayed.err;
  const std::string checkLog = Slurp(dir.File("check.log"));
  const std::string replayLog = Slurp(dir.File("replay.log"));
  const std::size_t at = replayLog.rfind("Level check: ");
  ASSERT_NE(at, std::string::npos) << replayLog;
  // The text runs from the last "Level check: " to the end of its line, leaving out whatever the
  // log puts in front. If no line break follows, the count is huge and substr stops at the end of
  // the log.
  const std::string lastLoss = replayLog.substr(at, replayLog.find('\n', at) - at);
  EXPECT_TRUE(Has(lastLoss, "lost at attempt")) << lastLoss;
  // The whole check log is searched, not its last line, since the check goes on after the loss
  // while the replay stops there.
  EXPECT_TRUE(Has(checkLog, lastLoss)) << "the replay lost differently: " << lastLoss;
  EXPECT_FALSE(Has(replayLog, "out of step"));
}
