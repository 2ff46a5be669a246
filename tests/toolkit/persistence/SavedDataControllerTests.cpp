// The saved record's controller over a small record: lazy load, first start, unreadable files
// kept aside, failed writes retried, the save event, and reset.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/JsonFieldReader.h"
#include "engine/core/Engine.h"
#include "engine/platform/PersistentDataFolder.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "toolkit/persistence/PersitantDataUtils.h"
#include "toolkit/persistence/SavedDataController.h"

using engine::LogLevel;
using TAMRIK::PellorToolkit::PersitantDataUtils;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

struct Progress {
  std::int64_t level = 0;
  std::string name;
  bool sound = true;
  template <class V>
  void Fields(V& v) {
    v("level", level);
    v("name", name);
    v("sound", sound);
  }
};

// The initial record differs from a constructed one, so tests see that it was completed.
class ProgressController : public TAMRIK::PellorToolkit::SavedDataController<Progress> {
 protected:
  void FillInitialData(Progress& initialData) override { initialData.name = "new player"; }
};

constexpr const char* kInitialText = R"({"level":0,"name":"new player","sound":true})";

// Sets the stored fields the way a scene file does.
template <class C>
void ReadFields(C& component, const std::string& json) {
  const nlohmann::json j = nlohmann::json::parse(json);
  engine::ReadContext context{"test", {}};
  engine::JsonFieldReader reader(j, "", context);
  component.Fields(reader);
}

class SavedDataControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::PersistentDataFolder::Set(dir.Path()); }
  void TearDown() override { engine::PersistentDataFolder::Reset(); }

  ProgressController& MakeController(engine::Engine& engine, const std::string& dataPath = "progress.json") {
    auto& controller = engine.scene().CreateGameObject("saved").AddComponent<ProgressController>();
    ReadFields(controller, R"({"dataPath": ")" + dataPath + R"("})");
    return controller;
  }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(dir.File(relative)); }

  TempDir dir;
};

// Makes every write in the folder fail, for root too (who ignores permission bits): the name
// of the temporary file the write goes through is taken by a folder.
class WriteBlocker {
 public:
  WriteBlocker(const TempDir& dir, const std::string& file) : folder_(dir.Path()), temp_(dir.File(file + ".tmp")) {
    std::filesystem::create_directory(temp_);
    ::chmod(folder_.c_str(), 0555);
  }
  ~WriteBlocker() { Lift(); }
  void Lift() {
    ::chmod(folder_.c_str(), 0755);
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
  }

 private:
  std::string folder_;
  std::string temp_;
};

}  // namespace

TEST_F(SavedDataControllerTest, FirstStartWritesTheInitialRecordOnFirstUse) {
  LogCapture logs;
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  engine.Step(1.0f / 60.0f);
  EXPECT_FALSE(logs.Contains("Loading")) << "the file is read at the first use, not at creation";
  EXPECT_FALSE(Exists("progress.json"));

  EXPECT_EQ(controller.SavedData().name, "new player");
  EXPECT_EQ(dir.Read("progress.json"), kInitialText);
  EXPECT_EQ(logs.Count(LogLevel::Info, "Loading " + dir.File("progress.json")), 1);
  EXPECT_EQ(logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error), 0);
  EXPECT_FALSE(Exists("progress.json.tmp"));
}

TEST_F(SavedDataControllerTest, ExistingFileIsLoadedOnceAndEverySaveRewritesIt) {
  dir.Write("progress.json", R"({"level":7,"name":"ann","sound":false,"fromANewerVersion":1})");
  LogCapture logs;
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  EXPECT_EQ(controller.SavedData().level, 7);
  EXPECT_EQ(controller.SavedData().name, "ann");
  EXPECT_FALSE(controller.SavedData().sound);
  EXPECT_EQ(logs.Count(LogLevel::Info, "Loading " + dir.File("progress.json")), 1);

  controller.SavedData().level = 8;
  EXPECT_TRUE(controller.SaveData());
  EXPECT_EQ(dir.Read("progress.json"), R"({"level":8,"name":"ann","sound":false})");
}

TEST_F(SavedDataControllerTest, UnreadableFileIsKeptAsideAndReplacedByTheInitialRecord) {
  const std::string valid = R"({"level":7,"name":"ann","sound":false})";
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"truncated", valid.substr(0, valid.size() / 2)},
      {"garbage", "\x01\x02 not json at all \xff"},
      {"empty", ""},
      {"wrong field type", R"({"level":"seven","name":"ann","sound":false})"},
      {"not an object", "[7]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir caseDir;
    engine::PersistentDataFolder::Set(caseDir.Path());
    caseDir.Write("progress.json", c.text);
    LogCapture logs;
    engine::Engine engine;
    ProgressController& controller = MakeController(engine);

    EXPECT_EQ(controller.SavedData().level, 0);
    EXPECT_EQ(controller.SavedData().name, "new player");
    EXPECT_EQ(caseDir.Read("progress.json"), kInitialText);
    EXPECT_EQ(caseDir.Read("progress.json.unreadable-1"), c.text);
    EXPECT_EQ(logs.CountLevel(LogLevel::Error), 1) << "the reason the file could not be read";
    EXPECT_EQ(logs.Count(LogLevel::Warning, "Kept the unreadable file " + caseDir.File("progress.json") + " as " +
                                                caseDir.File("progress.json.unreadable-1")),
              1);
  }
}

TEST_F(SavedDataControllerTest, AnEarlierKeptCopyIsNeverOverwritten) {
  dir.Write("progress.json", "first bad file");
  dir.Write("progress.json.unreadable-1", "kept earlier");
  LogCapture logs;
  engine::Engine engine;
  MakeController(engine).SavedData();
  EXPECT_EQ(dir.Read("progress.json.unreadable-1"), "kept earlier");
  EXPECT_EQ(dir.Read("progress.json.unreadable-2"), "first bad file");
  EXPECT_EQ(dir.Read("progress.json"), kInitialText);
}

TEST_F(SavedDataControllerTest, UnreadableFileThatCannotBeKeptAsideIsNotOverwritten) {
  // Long enough that "<name>.tmp" is a valid file name but "<name>.unreadable-1" is not.
  const std::string name = std::string(244, 'p') + ".j";
  dir.Write(name, "bad progress");
  LogCapture logs;
  engine::Engine engine;
  ProgressController& controller = MakeController(engine, name);
  EXPECT_EQ(controller.SavedData().name, "new player");
  EXPECT_FALSE(controller.SaveData());
  EXPECT_EQ(dir.Read(name), "bad progress");
  EXPECT_TRUE(logs.Contains("Not saving over the unreadable file"));
}

TEST_F(SavedDataControllerTest, FailedWriteIsLoggedAndTheNextSaveWritesTheRecord) {
  LogCapture logs;
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  WriteBlocker blocker(dir, "progress.json");

  EXPECT_EQ(controller.SavedData().name, "new player");  // its first write fails
  controller.SavedData().level = 3;
  EXPECT_FALSE(controller.SaveData());
  EXPECT_EQ(logs.CountLevel(LogLevel::Error), 2);
  EXPECT_TRUE(logs.Contains("Could not save " + dir.File("progress.json")));
  EXPECT_EQ(controller.SavedData().level, 3) << "the record in memory is unchanged";

  blocker.Lift();
  EXPECT_TRUE(controller.SaveData());
  EXPECT_EQ(dir.Read("progress.json"), R"({"level":3,"name":"new player","sound":true})");
}

TEST_F(SavedDataControllerTest, SaveEventRunsBeforeTheWriteAndAFailingListenerDoesNotStopIt) {
  LogCapture logs;
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  controller.SavedData();
  int raised = 0;
  controller.onStoredPlayerDataUpdated.AddListener([&] {
    ++raised;
    controller.SavedData().level = 42;  // a listener puts its state into the record
  });
  controller.onStoredPlayerDataUpdated.AddListener([] { throw std::runtime_error("listener broke"); });
  EXPECT_TRUE(controller.SaveData());
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(dir.Read("progress.json"), R"({"level":42,"name":"new player","sound":true})");
  EXPECT_TRUE(logs.Contains("listener broke"));
}

TEST_F(SavedDataControllerTest, ListenerThatSavesAgainDoesNotRaiseTheEventAgain) {
  LogCapture logs;
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  int raised = 0;
  controller.onStoredPlayerDataUpdated.AddListener([&] {
    ++raised;
    controller.SaveData();
  });
  controller.SavedData().level = 5;
  EXPECT_TRUE(controller.SaveData());
  EXPECT_EQ(raised, 2) << "once for the first write at first use, once for this save";
  EXPECT_EQ(dir.Read("progress.json"), R"({"level":5,"name":"new player","sound":true})");
}

TEST_F(SavedDataControllerTest, ResetWritesTheInitialRecordAndRaisesTheEventOnce) {
  dir.Write("progress.json", R"({"level":9,"name":"ann","sound":false})");
  LogCapture logs;
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  EXPECT_EQ(controller.SavedData().level, 9);
  int raised = 0;
  controller.onStoredPlayerDataUpdated.AddListener([&] { ++raised; });
  EXPECT_TRUE(controller.ResetData());
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(controller.SavedData().level, 0);
  EXPECT_EQ(controller.SavedData().name, "new player");
  EXPECT_EQ(dir.Read("progress.json"), kInitialText);
}

TEST_F(SavedDataControllerTest, ControllerWithoutAFileNameNeitherReadsNorMovesTheDataFolder) {
  dir.Write("other.json", "{}");
  LogCapture logs;
  engine::Engine engine;
  auto& controller = engine.scene().CreateGameObject("saved").AddComponent<ProgressController>();
  EXPECT_EQ(controller.SavedData().name, "new player");
  EXPECT_FALSE(controller.SaveData());
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path()));
  EXPECT_EQ(dir.Read("other.json"), "{}");
  EXPECT_GE(logs.CountLevel(LogLevel::Error), 1);
}

TEST(PersitantDataUtils, RecordsRoundTripThroughASubFolder) {
  TempDir dir;
  engine::PersistentDataFolder::Set(dir.Path());
  LogCapture logs;
  Progress saved;
  saved.level = 12;
  saved.name = "kim";
  EXPECT_EQ(PersitantDataUtils::GetFullPersitantPath("slots/a.json"), dir.Path() + "/slots/a.json");
  EXPECT_TRUE(PersitantDataUtils::SaveData("slots/a.json", saved));
  std::unique_ptr<Progress> loaded;
  ASSERT_TRUE(PersitantDataUtils::LoadData("slots/a.json", loaded));
  EXPECT_EQ(loaded->level, 12);
  EXPECT_EQ(loaded->name, "kim");
  EXPECT_FALSE(PersitantDataUtils::LoadData("slots/missing.json", loaded));
  EXPECT_EQ(loaded, nullptr);
  engine::PersistentDataFolder::Reset();
}

TEST_F(SavedDataControllerTest, SavesFollowAChangeOfDataFolder) {
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  controller.SavedData().level = 1;
  ASSERT_TRUE(controller.SaveData());

  TempDir other;
  engine::PersistentDataFolder::Set(other.Path());
  controller.SavedData().level = 2;
  ASSERT_TRUE(controller.SaveData());
  EXPECT_EQ(other.Read("progress.json"), R"({"level":2,"name":"new player","sound":true})");
  EXPECT_EQ(dir.Read("progress.json"), R"({"level":1,"name":"new player","sound":true})");

  engine::PersistentDataFolder::Set(dir.Path());
  controller.SavedData().level = 3;
  ASSERT_TRUE(controller.SaveData());
  EXPECT_EQ(dir.Read("progress.json"), R"({"level":3,"name":"new player","sound":true})");
}

TEST_F(SavedDataControllerTest, ASaveRecreatesItsFolderWhenItWasRemovedWhileRunning) {
  engine::Engine engine;
  ProgressController& controller = MakeController(engine, "slots/one/progress.json");
  EXPECT_EQ(controller.SavedData().name, "new player");
  ASSERT_TRUE(Exists("slots/one/progress.json"));

  std::filesystem::remove_all(dir.File("slots"));
  controller.SavedData().level = 5;
  EXPECT_TRUE(controller.SaveData());
  EXPECT_EQ(dir.Read("slots/one/progress.json"), R"({"level":5,"name":"new player","sound":true})");
}

TEST(PersitantDataUtils, OneSaveStorageFollowsAChangeOfFileName) {
  TempDir dir;
  engine::PersistentDataFolder::Set(dir.Path());
  PersitantDataUtils::SaveStorage storage;
  Progress first;
  first.name = "first";
  Progress second;
  second.name = "second";
  EXPECT_TRUE(PersitantDataUtils::SaveData("a.json", first, storage));
  EXPECT_TRUE(PersitantDataUtils::SaveData("b.json", second, storage));
  EXPECT_EQ(dir.Read("a.json"), R"({"level":0,"name":"first","sound":true})");
  EXPECT_EQ(dir.Read("b.json"), R"({"level":0,"name":"second","sound":true})");
  engine::PersistentDataFolder::Reset();
}

TEST(PersitantDataUtils, ARecordThatCannotBeWrittenAsTextLeavesTheFileAsItWas) {
  TempDir dir;
  engine::PersistentDataFolder::Set(dir.Path());
  LogCapture logs;
  PersitantDataUtils::SaveStorage storage;
  Progress progress;
  progress.name = "kim";
  ASSERT_TRUE(PersitantDataUtils::SaveData("p.json", progress, storage));
  progress.name = "broken \xC3";
  progress.level = 4;
  EXPECT_FALSE(PersitantDataUtils::SaveData("p.json", progress, storage));
  EXPECT_TRUE(logs.Contains("Could not save " + dir.File("p.json") + ": invalid UTF-8"));
  EXPECT_EQ(dir.Read("p.json"), R"({"level":0,"name":"kim","sound":true})");
  progress.name = "kim again";
  EXPECT_TRUE(PersitantDataUtils::SaveData("p.json", progress, storage)) << "a bad save does not spoil the next";
  EXPECT_EQ(dir.Read("p.json"), R"({"level":4,"name":"kim again","sound":true})");
  engine::PersistentDataFolder::Reset();
}
