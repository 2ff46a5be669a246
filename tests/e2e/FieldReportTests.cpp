// Reports from the field, from a real runner: a forced fatal signal and a forced hang of the main
// thread (RUNNER_TEST_FAULT) each leave a report in the data folder's "reports" with the
// backtrace and the last log lines, and the next start says one is waiting.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunnerProcess.h"

using e2e::RunRunner;
using e2e::Slurp;
using testsupport::TempDir;

namespace {

std::vector<std::string> Reports(const TempDir& dir, const std::string& kind) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir.File("data/reports"), ec))
    if (e.path().filename().string().rfind(kind + "-", 0) == 0) out.push_back(e.path().string());
  return out;
}

}  // namespace

TEST(FieldReports, AFatalSignalAndAHangEachLeaveAReportThatTheNextStartAnnounces) {
  struct Case {
    const char* fault;
    const char* title;
    bool fails;  // the process ends by the signal
  };
  for (const Case& c : {Case{"crash", "runner crash report: fatal signal 11", true},
                        Case{"hang", "runner hang report: the main thread finished no frame for 5 s", false}}) {
    SCOPED_TRACE(c.fault);
    TempDir dir;
    const auto r = RunRunner({"--headless", "--seconds", "2", "--data-dir", dir.File("data")}, dir,
                             std::string("env RUNNER_TEST_FAULT=") + c.fault);
    EXPECT_EQ(r.exitCode != 0, c.fails) << r.err;
    const std::vector<std::string> reports = Reports(dir, c.fault);
    ASSERT_EQ(reports.size(), 1u);
    const std::string text = Slurp(reports[0]);
    EXPECT_EQ(text.rfind(c.title, 0), 0u) << text.substr(0, 200);
    const std::size_t trace = text.find("== backtrace ==\n");
    const std::size_t log = text.find("== last log lines ==\n");
    ASSERT_NE(trace, std::string::npos);
    ASSERT_NE(log, std::string::npos);
    EXPECT_GT(log - trace, 40u) << "the backtrace has frames";
    EXPECT_NE(text.find("INFO ", log), std::string::npos) << "the log lines before the fault";
    EXPECT_NE(text.find("== attachment ==\n", log), std::string::npos);

    const auto next =
        RunRunner({"--headless", "--frames", "5", "--data-dir", dir.File("data"), "--log", dir.File("next.log")}, dir);
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_NE(Slurp(dir.File("next.log")).find("A report from an earlier session is waiting: " + reports[0]),
              std::string::npos);
  }
}
