// The analytics stand-in's file: one JSON object a line with the event's fields, events sent
// before initialization written once it comes, a file that cannot be written logged once, and
// the file's bounds: a second instance writes nothing, a full file rotates, a planted link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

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

// Drives the static analytics calls and judges them by what reaches analytics.jsonl in a temporary
// data folder. SetUp points the persistent folder at that directory before a test body runs, so
// Initialize and later events resolve their file there. Lines reads the file back as parsed JSON,
// while the log capture gives a second view of events that never reach the disk. The order of
// calls matters in each test: obstacles such as a folder, a held lock or a link are put in place
// before Initialize, and the nearly full file after it.
class MetricorAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::PersistentDataFolder::Set(data.Path()); }
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> out;
    std::stringstream in(data.Read("analytics.jsonl"));
    // Parsing throws on a blank or broken line, so a partly written event fails the test instead
    // of being skipped. A newline at the end of the file adds no extra entry.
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
  // Without a score argument the key is absent, not zero or null, so a reader can tell "no score"
  // from a score of 0.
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
  // Until Initialize runs, events must leave no file at all, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(data.File("analytics.jsonl")));
  MetricorAnalytics::Initialize();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["names"][0], "a");
  EXPECT_EQ(lines[1]["names"][0], "b");
  // An event queued early must still carry the same id that SessionId reports after
  // initialization.
  EXPECT_EQ(lines[1]["session"], MetricorAnalytics::SessionId());
}

TEST_F(MetricorAnalyticsTest, AnUnwritableFileIsLoggedOnceAndTheEventsGoOn) {
  // A directory at this path makes opening it for writing fail whatever the user's rights, whereas
  // permission bits would not stop root.
  std::filesystem::create_directories(data.File("analytics.jsonl"));  // a folder where the file goes
  MetricorAnalytics::Initialize();
  for (int i = 0; i < 3; ++i) MetricorAnalytics::AddProgressionEvent(ProgressionStatus::Start, "level_1");
  EXPECT_EQ(logs.CountLevel(engine::LogLevel::Error), 1);
  int logged = 0;
  // Adds 1 for each log entry that holds the quoted name. Three events must give 3 here, although
  // the failure itself is reported once.
  for (const auto& l : logs.entries) logged += l.message.find("\"level_1\"") != std::string::npos;
  EXPECT_EQ(logged, 3);
}

TEST_F(MetricorAnalyticsTest, ASecondInstanceOnTheFolderWritesNothing) {
  // The first instance's lock: flock locks of separate open files conflict even within one process.
  const int other = ::open(data.File(".lock").c_str(), O_RDWR | O_CREAT, 0644);
  // LOCK_NB makes flock return at once instead of waiting. The assertion ensures the lock is
  // really held, otherwise the checks below would prove nothing.
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(engine::PersistentDataFolder::Lock());
  MetricorAnalytics::Initialize();
  MetricorAnalytics::AddProgressionEvent(ProgressionStatus::Start, "level_1");
  EXPECT_FALSE(std::filesystem::exists(data.File("analytics.jsonl")));
  EXPECT_TRUE(logs.Contains("\"level_1\"")) << "the event is still logged";
  ::close(other);
}

TEST_F(MetricorAnalyticsTest, AFullFileBecomesThePreviousOneAndANewOneStarts) {
  MetricorAnalytics::Initialize();
  // A file a few bytes short of the limit, as long play leaves it.
  const std::string full(MetricorAnalytics::kMaxFileBytes - 10, 'x');
  // Written after Initialize, so the size has to be noticed when the event is added. Only 10 bytes
  // remain and one JSON event line is longer than that, which forces the rotation.
  data.Write("analytics.jsonl", full);
  data.Write("analytics.jsonl.1", "the oldest");
  MetricorAnalytics::AddProgressionEvent(ProgressionStatus::Start, "level_1");
  // Compared as a whole, reported by size: a mismatch would print a megabyte otherwise.
  EXPECT_TRUE(data.Read("analytics.jsonl.1") == full) << "one previous file is kept, the one before it goes; it holds "
                                                      << data.Read("analytics.jsonl.1").size() << " bytes";
  // The x filler is not JSON, so Lines would throw if the full file were still in place.
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0]["names"][0], "level_1");
  // Below the limit, events are appended.
  MetricorAnalytics::AddProgressionEvent(ProgressionStatus::Complete, "level_1", 4);
  EXPECT_EQ(Lines().size(), 2u);
  // An unchanged size shows that the second event did not rotate the files again.
  EXPECT_EQ(data.Read("analytics.jsonl.1").size(), full.size());
}

TEST_F(MetricorAnalyticsTest, ALinkPlantedAsTheFileIsReplacedNotWrittenThrough) {
  // A directory of its own keeps the link's target outside the data folder.
  testsupport::TempDir outside;
  outside.Write("victim.txt", "outside");
  std::filesystem::create_symlink(outside.File("victim.txt"), data.File("analytics.jsonl"));
  MetricorAnalytics::Initialize();
  MetricorAnalytics::AddProgressionEvent(ProgressionStatus::Start, "level_1");
  EXPECT_EQ(outside.Read("victim.txt"), "outside");
  // is_symlink looks at the entry itself and not at its target, so a surviving link would be seen
  // here.
  EXPECT_FALSE(std::filesystem::is_symlink(data.File("analytics.jsonl")));
  EXPECT_EQ(Lines().size(), 1u);
}

}  // namespace

TEST_F(MetricorAnalyticsTest, ADeathIsOneEventLineWithWhereAndOfWhat) {
  MetricorAnalytics::ConfigureBuild("1.4");
  MetricorAnalytics::Initialize();
  Metricor::DeathEvent death;
  death.level = 3;
  death.section = "Obstacle_02";
  death.sectionIndex = 2;
  death.obstacle = "Sweeper";
  // 7.5 and -1.25 are exact in binary, so the floats compare equal to the double literals below
  // without a tolerance.
  death.distance = 7.5f;
  death.x = -1.25f;
  death.z = 7.5f;
  death.content = "0123456789abcdef";
  MetricorAnalytics::AddDeathEvent(death);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  const nlohmann::json& j = lines[0];
  std::vector<std::string> fields;
  for (const auto& [key, value] : j.items()) fields.push_back(key);
  // Sorting makes the comparison independent of the order in which the keys are stored.
  std::sort(fields.begin(), fields.end());
  // The full key list is compared, so a missing field fails the test and so does an extra one,
  // such as the score of a progression event.
  EXPECT_EQ(fields, (std::vector<std::string>{"build", "content", "distance", "event", "level", "obstacle", "section",
                                              "section_index", "session", "time", "x", "z"}));
  EXPECT_EQ(j["event"], "death");
  EXPECT_EQ(j["level"], 3);
  EXPECT_EQ(j["section"], "Obstacle_02");
  EXPECT_EQ(j["section_index"], 2);
  EXPECT_EQ(j["obstacle"], "Sweeper");
  EXPECT_EQ(j["distance"], 7.5);
  EXPECT_EQ(j["x"], -1.25);
  EXPECT_EQ(j["z"], 7.5);
  EXPECT_EQ(j["content"], "0123456789abcdef");
  EXPECT_EQ(j["build"], "1.4");
  EXPECT_EQ(j["session"], MetricorAnalytics::SessionId());
}
