// The analytics stand-in's file: one JSON object a line with the event's fields, events sent
// before initialization written once it comes, and a file that cannot be written logged once.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/PersistentDataFolder.h"
#include "sdks/analytics/MetricorAnalytics.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using Metricor::MetricorAnalytics;
using Metricor::ProgressionStatus;

namespace {

// These tests drive the static analytics API and then read back what it left on disk and in the
// log. State shared through the static class is reset before and after each test, and the data
// folder is pointed at a temporary directory, so no test sees another's events or file. Lines()
// parses the written file, while the log capture shows what was reported along the way.
class MetricorAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MetricorAnalytics::Reset();
    engine::PersistentDataFolder::Set(data.Path());
  }
  void TearDown() override {
    MetricorAnalytics::Reset();
    engine::PersistentDataFolder::Reset();
  }
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> out;
    // A file that does not exist reads as an empty string, so the result is then an empty vector;
    // a malformed line makes parse throw and fails the test.
    std::stringstream in(data.Read("analytics.jsonl"));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  testsupport::LogCapture logs;
  testsupport::TempDir data;
};

TEST_F(MetricorAnalyticsTest, EventsAreAppendedAsJsonLinesWithTheirFields) {
  MetricorAnalytics::ConfigureBuild("1.4");
  MetricorAnalytics::Initialize();
  MetricorAnalytics::AddProgressionEvent(ProgressionStatus::Start, "level_3");
  MetricorAnalytics::AddProgressionEvent(ProgressionStatus::Fail, "game", -7);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["status"], "start");
  EXPECT_EQ(lines[0]["names"], nlohmann::json::array({"level_3"}));
  // An event added without a score must leave the key out altogether, so readers can tell it from
  // a score of 0.
  EXPECT_FALSE(lines[0].contains("score"));
  EXPECT_EQ(lines[1]["status"], "fail");
  EXPECT_EQ(lines[1]["score"], -7);
  for (const auto& l : lines) {
    EXPECT_EQ(l["build"], "1.4");
    EXPECT_EQ(l["session"], MetricorAnalytics::SessionId());
    EXPECT_TRUE(l["time"].is_string());
  }
  EXPECT_EQ(MetricorAnalytics::SessionId().size(), 16u);
  EXPECT_TRUE(logs.Contains("Metricor : "));
}

TEST_F(MetricorAnalyticsTest, EventsBeforeInitializationAreWrittenInOrderOnceItComes) {
  MetricorAnalytics::AddProgressionEvent(ProgressionStatus::Start, "a");
  MetricorAnalytics::AddProgressionEvent(ProgressionStatus::Complete, "b", 3);
  // Checked before Initialize, as the file appearing earlier would mean the events were not held
  // back.
  EXPECT_FALSE(std::filesystem::exists(data.File("analytics.jsonl")));
  MetricorAnalytics::Initialize();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["names"][0], "a");
  EXPECT_EQ(lines[1]["names"][0], "b");
  EXPECT_EQ(lines[1]["session"], MetricorAnalytics::SessionId());
}

TEST_F(MetricorAnalyticsTest, AnUnwritableFileIsLoggedOnceAndTheEventsGoOn) {
  // Opening a folder for writing fails whatever the user's permissions, which makes the failure
  // reproducible.
  std::filesystem::create_directories(data.File("analytics.jsonl"));  // a folder where the file goes
  MetricorAnalytics::Initialize();
  for (int i = 0; i < 3; ++i) MetricorAnalytics::AddProgressionEvent(ProgressionStatus::Start, "level_1");
  EXPECT_EQ(logs.CountLevel(engine::LogLevel::Error), 1);
  int logged = 0;
  // The quotes match the name as a JSON string; the bool from the comparison adds 0 or 1, so three
  // events must give three log lines even though none reached the file.
  for (const auto& l : logs.entries) logged += l.message.find("\"level_1\"") != std::string::npos;
  EXPECT_EQ(logged, 3);
}

}  // namespace
