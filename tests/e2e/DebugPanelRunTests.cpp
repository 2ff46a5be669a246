// The hidden debug panel from the command line: the password hash command, and the panel's
// toggle, password entry and section list reached by scripted taps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RunnerProcess.h"
#include "toolkit/ui/UIDebugToggle.h"

using e2e::Quote;
using e2e::RunRunner;
using e2e::Slurp;
using TAMRIK::PellorToolkit::UI::UIDebugToggle;
using testsupport::TempDir;

namespace {

/// runner --hash-password with input on its standard input.
e2e::RunResult HashCommand(const TempDir& dir, const std::string& input) {
  // The input goes through a file and a shell redirect, so its bytes, trailing line breaks
  // included, reach the command exactly as the test gives them.
  dir.Write("word.txt", input);
  std::string cmd = Quote(RUNNER_EXE);
#if defined(RUNNER_EMULATOR)
  cmd = std::string(RUNNER_EMULATOR) + " " + cmd;
#endif
  cmd += " --hash-password <" + Quote(dir.File("word.txt")) + " >" + Quote(dir.File("out.txt")) + " 2>" +
         Quote(dir.File("err.txt"));
  const int status = std::system(cmd.c_str());
  e2e::RunResult r;
  // std::system returns a wait status, so the exit code has to be unpacked from it. An abnormal
  // end becomes -1, which matches neither 0 nor 2 in the tests below.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = Slurp(dir.File("out.txt"));
  r.err = Slurp(dir.File("err.txt"));
  return r;
}

}  // namespace

TEST(HashPasswordCommand, PrintsAHashOfTheWordThatThePanelAccepts) {
  TempDir dir;
  auto r = HashCommand(dir, "tester's word\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), '\n');
  // Cuts off the final newline checked just above, so that VerifyPassword gets the hash alone. The
  // earlier assertion that the output is not empty keeps size() - 1 from wrapping round.
  const std::string hash = r.out.substr(0, r.out.size() - 1);
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
  EXPECT_EQ((r.out + r.err).find("tester"), std::string::npos) << "the word is never written out";
  EXPECT_TRUE(UIDebugToggle::VerifyPassword(hash, "tester's word"));
  // The input file ended in a newline, yet the word with that newline must not verify. Together
  // with the line above, this shows the line end was dropped before hashing.
  EXPECT_FALSE(UIDebugToggle::VerifyPassword(hash, "tester's word\n"));
}

TEST(HashPasswordCommand, AnEmptyWordIsRefused) {
  // No input at all, a bare LF and a bare CRLF each count as an empty word once the line end is
  // gone.
  for (const char* input : {"", "\n", "\r\n"}) {
    TempDir dir;
    auto r = HashCommand(dir, input);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("no word on standard input"), std::string::npos) << r.err;
  }
}

TEST(DebugPanelRun, FourScriptedTapsOnTheToggleShowThePasswordEntryAndThreeDoNot) {
  struct Case {
    int taps;
    int exitCode;
  };
  for (const Case c : {Case{3, 2}, Case{4, 0}}) {
    TempDir dir;
    std::string script = "await GameUI/Debug/DebugToggle\n";
    for (int i = 0; i < c.taps; ++i) script += "tap GameUI/Debug/DebugToggle\n";
    // The tap on the submit button is the probe. After three taps the button cannot be tapped and
    // the runner exits with 2; after four it can, and the script runs through to exit code 0.
    script += "tap GameUI/Debug/Password/SubmitButton\nwait 0.2\n";
    dir.Write("script.txt", script);
    auto r = RunRunner(
        {"--headless", "--seconds", "2", "--data-dir", dir.File("data"), "--script", dir.File("script.txt")}, dir);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.taps << " taps: " << r.err;
  }
}

TEST(DebugPanelRun, InDevelopmentModeASectionOfTheListIsPlayedFromItsEntry) {
  TempDir dir;
  // With --dev a single tap on the toggle is enough, and the script reaches the nodes under Locked
  // without touching the password entry.
  dir.Write("script.txt",
            "await GameUI/Debug/DebugToggle\ntap GameUI/Debug/DebugToggle\nawait GameUI/Debug/Locked/LevelsButton\n"
            "tap GameUI/Debug/Locked/LevelsButton\nawait GameUI/Debug/Locked/Levels/List/Obstacle_05\n"
            "tap GameUI/Debug/Locked/Levels/List/Obstacle_05\nwait 0.5\n");
  auto r = RunRunner({"--headless", "--dev", "--seconds", "2", "--data-dir", dir.File("data"), "--script",
                      dir.File("script.txt"), "--log", dir.File("run.log")},
                     dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(Slurp(dir.File("run.log")).find("INFO Enter Game"), std::string::npos);
}
