// The runner facing a hostile environment: a second instance on the same data folder, a log
// stream that stops accepting lines, a script saved with a byte-order mark.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "RunnerProcess.h"

using e2e::RunRunner;
using e2e::Slurp;
using testsupport::TempDir;

TEST(Hardening, ASecondInstanceOnTheDataFolderSaysSoAndRunsWithoutSaving) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("data"));
  // The first instance's lock, held by this test process.
  const int lock = ::open(dir.File("data/.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  auto r =
      RunRunner({"--headless", "--frames", "30", "--data-dir", dir.File("data"), "--log", dir.File("run.log")}, dir);
  ::close(lock);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("is in use by another instance of the game; this one runs without saving"), std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("data/saveddata.json"))) << "nothing written";

  // Alone on the folder, the same command saves.
  r = RunRunner({"--headless", "--frames", "30", "--data-dir", dir.File("data")}, dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir.File("data/saveddata.json")));
}

TEST(Hardening, ALogStreamThatFailsIsReportedOnceOnStderr) {
  TempDir dir;
  // Every write to /dev/full fails as on a full disk; the open succeeds.
  auto r = RunRunner({"--headless", "--frames", "30", "--data-dir", dir.File("data"), "--log", "/dev/full"}, dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string message = "cannot write the log file \"/dev/full\" any more";
  const std::size_t first = r.err.find(message);
  EXPECT_NE(first, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(message, first + 1), std::string::npos) << "reported once: " << r.err;
}

TEST(Hardening, AScriptsByteOrderMarkIsSkipped) {
  TempDir dir;
  dir.Write("good.txt", "\xEF\xBB\xBFwait 0.1\nstart\n");
  auto r = RunRunner({"--headless", "--frames", "10", "--data-dir", dir.File("data"), "--script", dir.File("good.txt")},
                     dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The first word is read without the mark: the error names it as written.
  dir.Write("bad.txt", "\xEF\xBB\xBFjump\n");
  r = RunRunner({"--headless", "--frames", "10", "--script", dir.File("bad.txt")}, dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("bad.txt:1: unknown step \"jump\""), std::string::npos) << r.err;
}
