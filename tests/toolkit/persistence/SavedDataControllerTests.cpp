// The saved record's controller over a small record: lazy load, first start, unreadable files
// kept aside, failed writes retried, the save event, and reset.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/JsonFieldReader.h"
#include "engine/core/Engine.h"
#include "engine/platform/PersistentDataFolder.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "toolkit/persistence/PersitantDataUtils.h"
#include "toolkit/persistence/SaveWriter.h"
#include "toolkit/persistence/SavedDataController.h"

using engine::LogLevel;
using TAMRIK::PellorToolkit::PersitantDataUtils;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// The file's text once every save handed to a writer is on disk.
[[maybe_unused]] std::string FlushedRead(const testsupport::TempDir& folder, const std::string& file) {
  // SaveData only hands the text to the writer thread, so a read without this flush could still
  // see the file as it was before the save.
  TAMRIK::PellorToolkit::SaveWriter::FlushAll();
  return folder.Read(file);
}

// The record the tests save. The order of the calls in Fields is the order of the keys in the
// file, and the tests compare whole texts, so adding, moving or renaming a field means changing
// the expected texts below as well.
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
  // Only the name is set here; level and sound keep their constructed values, which is how
  // kInitialText comes to hold 0 and true.
  void FillInitialData(Progress& initialData) override { initialData.name = "new player"; }
  // The record's one impossible value.
  std::string RepairLoadedData(Progress& loaded) override {
    // An empty string reports that nothing was wrong. Any other text is the reason, which turns up
    // in the log after "looks damaged: ". The repair changes only the level, so a record with
    // level -5 and name "ann" comes back with level 0 and still "ann".
    if (loaded.level >= 0) return "";
    loaded.level = 0;
    return "a negative level";
  }
};

// Compared byte for byte with the file, so it has to follow Progress::Fields, the defaults in
// Progress and FillInitialData.
constexpr const char* kInitialText = R"({"level":0,"name":"new player","sound":true})";

// Sets the stored fields the way a scene file does.
template <class C>
void ReadFields(C& component, const std::string& json) {
  // The text must be valid JSON: parse throws on anything else, which would fail the test before
  // the component is touched.
  const nlohmann::json j = nlohmann::json::parse(json);
  engine::ReadContext context{"test", {}};
  engine::JsonFieldReader reader(j, "", context);
  component.Fields(reader);
}

// GoogleTest builds a new fixture for every test, so each one starts with its own folder. Engines
// are locals of the test bodies and are therefore gone before dir is destroyed.
class SavedDataControllerTest : public ::testing::Test {
 protected:
  // The data folder is one setting for the whole process. Tests that loop over cases point it at a
  // folder of their own again, and from then on dir is no longer the folder being saved to.
  void SetUp() override { engine::PersistentDataFolder::Set(dir.Path()); }

  // The controller belongs to the engine's scene, so the reference must not be used after the
  // engine is gone. dataPath is pasted into the JSON without escaping and so must not contain
  // quotes or backslashes.
  ProgressController& MakeController(engine::Engine& engine, const std::string& dataPath = "progress.json") {
    auto& controller = engine.scene().CreateGameObject("saved").AddComponent<ProgressController>();
    ReadFields(controller, R"({"dataPath": ")" + dataPath + R"("})");
    return controller;
  }
  // Flushes first, so that "does not exist" cannot merely mean that the write is still waiting. It
  // looks in dir only; tests with a folder per case ask the file system or read the file
  // themselves.
  bool Exists(const std::string& relative) const {
    TAMRIK::PellorToolkit::SaveWriter::FlushAll();
    return std::filesystem::exists(dir.File(relative));
  }

  TempDir dir;
};

// Makes one step of every atomic write fail with an error, for as long as it lives (or until
// Lift). The writer thread calls the hook; the test thread only sets and clears it.
class StepFault {
 public:
  /// Which writes fail: all of them, only the backup's, or only the file's own.
  enum class Which { Any, Backup, File };
  // A non-zero result makes the step fail with that errno, and 0 lets it go ahead. The write is
  // told apart by its path: with Which::File a path containing ".bak." gives false == true, so it
  // is spared, while any other path gives false == false and fails. The values are captured by
  // copy, so the hook does not depend on this object. There is a single hook, so a second
  // StepFault replaces the first.
  StepFault(engine::Files::Step step, int code, Which which = Which::Any) {
    engine::Files::SetFaultHook([step, code, which](engine::Files::Step s, const std::string& path) {
      const bool backup = path.find(".bak.") != std::string::npos;
      const bool chosen = which == Which::Any || (which == Which::Backup) == backup;
      return s == step && chosen ? code : 0;
    });
  }
  // Clearing the hook here also covers a test that leaves early through a failed ASSERT; otherwise
  // the fault would carry over into the tests that follow.
  ~StepFault() { Lift(); }
  // May be called more than once: a test that lifts the fault early has it cleared again by the
  // destructor.
  void Lift() { engine::Files::SetFaultHook(nullptr); }
};

}  // namespace

TEST_F(SavedDataControllerTest, FirstStartWritesTheInitialRecordOnFirstUse) {
  LogCapture logs;
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  // A whole frame runs before the record is asked for, to show that neither creating the component
  // nor updating it touches the disk.
  engine.Step(1.0f / 60.0f);
  EXPECT_FALSE(logs.Contains("Loading")) << "the file is read at the first use, not at creation";
  EXPECT_FALSE(Exists("progress.json"));

  // This call does the loading. It finds no file, fills in the initial record and writes it at
  // once, without any SaveData from the test.
  EXPECT_EQ(controller.SavedData().name, "new player");
  EXPECT_EQ(FlushedRead(dir, "progress.json"), kInitialText);
  EXPECT_EQ(logs.Count(LogLevel::Info, "Loading " + dir.File("progress.json")), 1);
  // A missing file is the normal state of a first start, so it must not be reported as a problem.
  EXPECT_EQ(logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error), 0);
  EXPECT_FALSE(Exists("progress.json.tmp"));
}

// The file has a key that the record does not know. Loading accepts it, and the next save drops
// it, because only the record's own fields are written.
TEST_F(SavedDataControllerTest, ExistingFileIsLoadedOnceAndEverySaveRewritesIt) {
  dir.Write("progress.json", R"({"level":7,"name":"ann","sound":false,"fromANewerVersion":1})");
  LogCapture logs;
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  EXPECT_EQ(controller.SavedData().level, 7);
  EXPECT_EQ(controller.SavedData().name, "ann");
  EXPECT_FALSE(controller.SavedData().sound);
  // SavedData was called three times above, yet the file was read once: later calls return the
  // record in memory.
  EXPECT_EQ(logs.Count(LogLevel::Info, "Loading " + dir.File("progress.json")), 1);

  controller.SavedData().level = 8;
  EXPECT_TRUE(controller.SaveData());
  EXPECT_EQ(FlushedRead(dir, "progress.json"), R"({"level":8,"name":"ann","sound":false})");
}

TEST_F(SavedDataControllerTest, UnreadableFileIsKeptAsideAndReplacedByTheInitialRecord) {
  const std::string valid = R"({"level":7,"name":"ann","sound":false})";
  struct Case {
    const char* name;
    std::string text;
  };
  // The cases fail at different depths: some texts are not JSON at all, while the last two parse
  // well but do not fit the record.
  const std::vector<Case> cases = {
      {"truncated", valid.substr(0, valid.size() / 2)},
      {"garbage", "\x01\x02 not json at all \xff"},
      {"empty", ""},
      {"wrong field type", R"({"level":"seven","name":"ann","sound":false})"},
      {"not an object", "[7]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a folder per case the kept copy is always number 1. In a shared folder the second case
    // would find that name taken and get number 2.
    TempDir caseDir;
    engine::PersistentDataFolder::Set(caseDir.Path());
    caseDir.Write("progress.json", c.text);
    LogCapture logs;
    engine::Engine engine;
    ProgressController& controller = MakeController(engine);

    EXPECT_EQ(controller.SavedData().level, 0);
    EXPECT_EQ(controller.SavedData().name, "new player");
    EXPECT_EQ(FlushedRead(caseDir, "progress.json"), kInitialText);
    // The kept copy must equal the original bytes, so that a player's progress can still be
    // recovered by hand.
    EXPECT_EQ(FlushedRead(caseDir, "progress.json.unreadable-1"), c.text);
    EXPECT_EQ(logs.CountLevel(LogLevel::Error), 1) << "the reason the file could not be read";
    EXPECT_EQ(logs.Count(LogLevel::Warning, "Kept the unreadable file " + caseDir.File("progress.json") + " as " +
                                                caseDir.File("progress.json.unreadable-1")),
              1);
  }
}

// The number in the kept name is the first free one: "unreadable-1" is taken here, so the bad file
// becomes "unreadable-2". Both copies and the new save must exist afterwards.
TEST_F(SavedDataControllerTest, AnEarlierKeptCopyIsNeverOverwritten) {
  dir.Write("progress.json", "first bad file");
  dir.Write("progress.json.unreadable-1", "kept earlier");
  LogCapture logs;
  engine::Engine engine;
  MakeController(engine).SavedData();
  EXPECT_EQ(FlushedRead(dir, "progress.json.unreadable-1"), "kept earlier");
  EXPECT_EQ(FlushedRead(dir, "progress.json.unreadable-2"), "first bad file");
  EXPECT_EQ(FlushedRead(dir, "progress.json"), kInitialText);
}

TEST_F(SavedDataControllerTest, UnreadableFileThatCannotBeKeptAsideIsNotOverwritten) {
  // Long enough that "<name>.tmp" is a valid file name but "<name>.unreadable-1" is not.
  const std::string name = std::string(244, 'p') + ".j";
  // The name has 246 characters. With ".tmp" it has 250, within the usual limit of 255 for a file
  // name, but ".unreadable-1" adds 13 and makes 259, so the move aside fails while an ordinary
  // write would succeed. Only the controller's own refusal can therefore protect the old file.
  dir.Write(name, "bad progress");
  LogCapture logs;
  engine::Engine engine;
  ProgressController& controller = MakeController(engine, name);
  // The game still gets a usable record in memory, although nothing may be written for it.
  EXPECT_EQ(controller.SavedData().name, "new player");
  // Every save tries again (a read-only folder may become writable); the log hears of it once.
  for (int save = 0; save < 5; ++save) EXPECT_FALSE(controller.SaveData());
  EXPECT_EQ(FlushedRead(dir, name), "bad progress");
  int refusals = 0;
  // find returns 0 only when the message begins with this text, and the comparison then adds 1.
  // The write at first use and the five saves are all refused, but together they may log one such
  // line.
  for (const auto& line : logs.entries) refusals += line.message.find("Not saving over the unreadable file") == 0;
  EXPECT_EQ(refusals, 1);
  EXPECT_TRUE(logs.Contains("until it can be kept aside: cannot move"));
  EXPECT_FALSE(logs.Contains("Could not keep the unreadable file")) << "one line for a refused save, not two";
}

// For each step of an atomic write, a good save is made first, then three saves fail at that step,
// then the fault is lifted and one more save must succeed. SaveData stays true throughout, because
// it only reports the handing over; the result of the write comes from FlushSaves and LastWrite.
TEST_F(SavedDataControllerTest, EveryFailingWriteStepKeepsTheSaveIsLoggedOnceAndTheNextSaveRetries) {
  using Step = engine::Files::Step;
  struct Case {
    const char* name;
    Step step;
    int code;
  };
  const Case cases[] = {
      {"open, read-only folder", Step::Open, EROFS},
      {"open, no permission", Step::Open, EACCES},
      {"write, full disk", Step::Write, ENOSPC},
      {"write, quota", Step::Write, EDQUOT},
      {"flush", Step::Flush, EIO},
      {"close", Step::Close, EIO},
      {"rename", Step::Rename, EROFS},
      {"folder flush", Step::FolderFlush, EIO},
  };
  // Each step fails in the write of the file itself (the folder flush is one step for every
  // write). A failing backup alone does not stop the save (below).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir caseDir;
    engine::PersistentDataFolder::Set(caseDir.Path());
    LogCapture logs;
    engine::Engine engine;
    ProgressController& controller = MakeController(engine);
    controller.SavedData().level = 1;
    ASSERT_TRUE(controller.SaveData());
    ASSERT_TRUE(controller.FlushSaves());
    // The text with level 1. The failing saves below use levels 2 to 4, so any of them reaching
    // the file would show.
    const std::string good = FlushedRead(caseDir, "progress.json");

    // The folder flush is not tied to the path of one file, so it has to fail for any path; the
    // other steps spare the backup, which is checked further down.
    StepFault fault(c.step, c.code, c.step == Step::FolderFlush ? StepFault::Which::Any : StepFault::Which::File);
    for (int level = 2; level <= 4; ++level) {
      controller.SavedData().level = level;
      EXPECT_TRUE(controller.SaveData()) << "handed to the writer";
      EXPECT_FALSE(controller.FlushSaves());
      engine.Step(1.0f / 60.0f);  // the game keeps running
    }
    EXPECT_FALSE(controller.LastWrite().ok);
    // Levels 2, 3 and 4 each fail to be written, but a disk that stays full must not fill the log
    // with the same complaint.
    EXPECT_EQ(logs.CountLevel(LogLevel::Error), 1) << "one line for every failed write";
    EXPECT_TRUE(logs.Contains("Could not save " + caseDir.File("progress.json") + ": ")) << "the path";
    EXPECT_TRUE(logs.Contains(std::strerror(c.code))) << "the reason";
    // A failed folder flush comes after the rename: the file then holds the newer record.
    if (c.step != Step::FolderFlush) {
      EXPECT_EQ(FlushedRead(caseDir, "progress.json"), good) << "the previous save stays intact";
    }
    // This holds for the folder flush too, where the file has already moved on: a save whose write
    // failed does not count as the previous good one, so the backup stays at level 1.
    EXPECT_EQ(FlushedRead(caseDir, "progress.json.bak"), good) << "the backup holds the previous save too";
    EXPECT_EQ(controller.SavedData().level, 4) << "the record in memory is unchanged";

    // From here the writes work again. The record saved next carries level 5, so the three failed
    // ones need not be written separately, and the log tells once more that saving has recovered.
    fault.Lift();
    controller.SavedData().level = 5;
    EXPECT_TRUE(controller.SaveData());
    EXPECT_TRUE(controller.FlushSaves());
    EXPECT_EQ(FlushedRead(caseDir, "progress.json"), R"({"level":5,"name":"new player","sound":true})");
    EXPECT_TRUE(logs.Contains("Saved " + caseDir.File("progress.json") + " again after"));
    // Looks at the whole folder, since a temporary file left by any of the failed writes would lie
    // beside the save.
    for (const auto& entry : std::filesystem::directory_iterator(caseDir.Path()))
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
}

// The opposite of the test above: here the backup's write fails and the file's own write does not,
// so the flush must report success every time.
TEST_F(SavedDataControllerTest, ABackupThatCannotBeMadeCostsTheBackupNeverTheSave) {
  using Step = engine::Files::Step;
  struct Case {
    const char* name;
    Step step;  // a failing step of the backup's write; Open with code 0: a folder in its place
    int code;
  };
  const Case cases[] = {
      {"a folder in the backup's place", Step::Open, 0},
      {"open, read-only", Step::Open, EROFS},
      {"write, full disk", Step::Write, ENOSPC},
      {"rename", Step::Rename, EIO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir caseDir;
    engine::PersistentDataFolder::Set(caseDir.Path());
    // A file cannot be renamed over a folder, and the folder inside keeps this one from being
    // removed as an empty one. This case needs no hook, hence the code 0.
    if (c.code == 0) std::filesystem::create_directories(caseDir.File("progress.json.bak/inside"));
    engine::Engine engine;
    ProgressController& controller = MakeController(engine);
    // The first use writes the initial record before the fault is set. The saves below then have a
    // previous file that ought to be backed up.
    controller.SavedData();
    LogCapture logs;  // from the first save on
    // Optional, because the folder case sets no fault, and because it has to be taken away before
    // the restart below while the test goes on.
    std::optional<StepFault> fault;
    if (c.code != 0) fault.emplace(c.step, c.code, StepFault::Which::Backup);
    for (int level = 1; level <= 3; ++level) {
      controller.SavedData().level = level;
      ASSERT_TRUE(controller.SaveData());
      EXPECT_TRUE(controller.FlushSaves()) << "the file itself is written";
      engine.Step(1.0f / 60.0f);
      EXPECT_EQ(FlushedRead(caseDir, "progress.json"),
                R"({"level":)" + std::to_string(level) + R"(,"name":"new player","sound":true})");
    }
    EXPECT_EQ(logs.CountLevel(LogLevel::Error), 1) << "the lost backup is logged once";
    EXPECT_TRUE(logs.Contains("Could not save the backup or checksums of " + caseDir.File("progress.json")));
    fault.reset();
    // The progress survives a restart.
    engine::Engine again;
    // A new engine with a new controller has no record in memory, so level 3 can only have come
    // from the file.
    EXPECT_EQ(MakeController(again).SavedData().level, 3);
  }
}

TEST_F(SavedDataControllerTest, FocusLossFlushesAPendingSaveThatFailedBefore) {
  LogCapture logs;
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  controller.SavedData();
  {
    // The fault lives only in this block. The flush must run inside it, so that the write has
    // certainly failed before the hook is cleared; otherwise the writer could succeed late and the
    // test would prove nothing about losing the focus.
    StepFault fault(engine::Files::Step::Write, ENOSPC);
    controller.SavedData().level = 9;
    controller.SaveData();
    EXPECT_FALSE(controller.FlushSaves());
  }
  // No save follows; losing the focus writes the record that is still only in memory.
  engine.SetFocus(false);
  EXPECT_EQ(FlushedRead(dir, "progress.json"), R"({"level":9,"name":"new player","sound":true})");
  // LastWrite must now describe the retry and no longer the failed attempt.
  EXPECT_TRUE(controller.LastWrite().ok);
}

TEST_F(SavedDataControllerTest, QuittingWaitsForTheSaveStillOnItsWay) {
  // A slow disk: the write is still going on when the game quits.
  engine::Files::SetFaultHook([](engine::Files::Step s, const std::string&) {
    // The pause is long enough that a quit which did not wait would find the older text in the
    // file. Returning 0 lets the write itself succeed.
    if (s == engine::Files::Step::Write) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return 0;
  });
  {
    engine::Engine engine;
    ProgressController& controller = MakeController(engine);
    controller.SavedData().level = 12;
    controller.SaveData();
    engine.Shutdown();
    // Read without FlushAll: the quit itself waited for the writer.
    EXPECT_EQ(dir.Read("progress.json"), R"({"level":12,"name":"new player","sound":true})");
  }
  // Cleared after the block, when the engine is gone and its last write has run with the slow
  // disk. The hook belongs to the whole process and would slow down later tests.
  engine::Files::SetFaultHook(nullptr);
}

TEST_F(SavedDataControllerTest, EachSaveKeepsThePreviousFileAsTheBackup) {
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  controller.SavedData();  // writes the initial record
  EXPECT_FALSE(Exists("progress.json.bak")) << "no previous file yet";
  for (int level = 1; level <= 3; ++level) {
    controller.SavedData().level = level;
    controller.SaveData();
    // Waiting after each save is needed here: without it a pending record may be replaced by a
    // newer one, and the backup would not be exactly one level behind. With it, saving level 1
    // leaves level 0 in the backup, level 2 leaves 1, and level 3 leaves 2.
    ASSERT_TRUE(controller.FlushSaves());
    EXPECT_EQ(FlushedRead(dir, "progress.json"),
              R"({"level":)" + std::to_string(level) + R"(,"name":"new player","sound":true})");
    EXPECT_EQ(FlushedRead(dir, "progress.json.bak"),
              R"({"level":)" + std::to_string(level - 1) + R"(,"name":"new player","sound":true})");
  }
}

// Covers a save that cannot be parsed, one that parses but lacks a field, and one that is not
// there at all. A missing field counts as unreadable rather than being filled with its default,
// since that would silently lose part of the progress.
TEST_F(SavedDataControllerTest, AnUnreadableSaveGivesWayToTheBackup) {
  const std::string backup = R"({"level":6,"name":"ann","sound":false})";
  struct Case {
    const char* name;
    std::string text;
  };
  // A damaged key leaves valid JSON without one of the record's fields.
  const Case cases[] = {
      {"bad JSON", "{\"level\":7,"},
      {"a damaged key", R"({"levek":7,"name":"ann","sound":false})"},
      {"a missing field", R"({"level":7,"name":"ann"})"},
      {"missing", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir caseDir;
    engine::PersistentDataFolder::Set(caseDir.Path());
    // The case named "missing" writes no file, so there is nothing to keep aside and the check for
    // the kept copy is skipped as well.
    if (std::string(c.name) != "missing") caseDir.Write("progress.json", c.text);
    caseDir.Write("progress.json.bak", backup);
    LogCapture logs;
    engine::Engine engine;
    ProgressController& controller = MakeController(engine);
    EXPECT_EQ(controller.SavedData().level, 6) << "at most the last save is lost";
    EXPECT_EQ(controller.SavedData().name, "ann");
    EXPECT_TRUE(logs.Contains("Loaded the backup " + caseDir.File("progress.json.bak")));
    EXPECT_EQ(FlushedRead(caseDir, "progress.json"), backup) << "the save is whole again";
    if (std::string(c.name) != "missing") {
      EXPECT_EQ(FlushedRead(caseDir, "progress.json.unreadable-1"), c.text) << "kept aside";
    }
    // Writing the save back must not push the bad text into the backup, which would destroy the
    // only good copy.
    EXPECT_EQ(FlushedRead(caseDir, "progress.json.bak"), backup);
  }
}

TEST_F(SavedDataControllerTest, OnlyWhenBothAreUnreadableDoesTheInitialRecordLoadAndBothAreKept) {
  dir.Write("progress.json", "bad");
  // Valid JSON, but without name and sound, so it is refused like broken text. The log names the
  // first field that was not found.
  dir.Write("progress.json.bak", R"({"level":3})");
  LogCapture logs;
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  EXPECT_EQ(controller.SavedData().name, "new player");
  EXPECT_EQ(FlushedRead(dir, "progress.json"), kInitialText);
  EXPECT_EQ(FlushedRead(dir, "progress.json.unreadable-1"), "bad");
  EXPECT_EQ(FlushedRead(dir, "progress.json.bak.unreadable-1"), R"({"level":3})");
  EXPECT_TRUE(logs.Contains("missing field \"name\""));
}

namespace {

// The exact text of a record named "ann" with sound on: ProgressText(2) gives
// {"level":2,"name":"ann","sound":true}.
std::string ProgressText(int level) {
  return R"({"level":)" + std::to_string(level) + R"(,"name":"ann","sound":true})";
}

// Three real saves: the file holds level 3, the backup level 2, the checksums both.
void SaveThreeLevels(engine::Engine& engine, ProgressController& controller) {
  // The first access also loads, and so writes the initial record; the three saves come on top of
  // that. Each is flushed so that none is skipped and the backup ends one level behind the file. A
  // failed ASSERT leaves only this helper and not the test that called it.
  controller.SavedData().name = "ann";
  for (int level = 1; level <= 3; ++level) {
    controller.SavedData().level = level;
    controller.SaveData();
    ASSERT_TRUE(controller.FlushSaves());
  }
  engine.Shutdown();
}

}  // namespace

TEST_F(SavedDataControllerTest, AFileThatReadsButIsNotTheOneSavedGivesWayToTheBackup) {
  {
    engine::Engine engine;
    // The helper shuts the engine down and the block then destroys it, so the file changed by hand
    // below is not written again by this controller.
    SaveThreeLevels(engine, MakeController(engine));
  }
  ASSERT_TRUE(Exists("progress.json.sum"));
  // One flipped bit in a digit: valid JSON, a record the game never saved.
  const std::string damaged = ProgressText(7);
  // The digit 3 is 0x33 and 7 is 0x37, a difference of one bit. The length is the same, the text
  // parses, and RepairLoadedData accepts a level of 7, so only the checksum can tell that this is
  // not the saved file.
  dir.Write("progress.json", damaged);
  LogCapture logs;
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  EXPECT_EQ(controller.SavedData().level, 2) << "the backup, one save earlier";
  EXPECT_TRUE(logs.Contains("reads but looks damaged: its checksum is not one saved with it"));
  EXPECT_TRUE(logs.Contains("Loaded the backup " + dir.File("progress.json.bak") + " instead of the damaged file"));
  EXPECT_EQ(FlushedRead(dir, "progress.json.unreadable-1"), damaged) << "kept aside";
  EXPECT_EQ(FlushedRead(dir, "progress.json"), ProgressText(2));
  EXPECT_EQ(FlushedRead(dir, "progress.json.bak"), ProgressText(2));
  // The save written after the load has its own checksums: the next start reads it cleanly.
  engine.Shutdown();
  // A third start, with a capture of its own: the warnings of the recovery belong to the run
  // before, and this one must log none.
  LogCapture again;
  engine::Engine next;
  EXPECT_EQ(MakeController(next).SavedData().level, 2);
  EXPECT_EQ(again.CountLevel(LogLevel::Warning) + again.CountLevel(LogLevel::Error), 0);
}

// The checksums may only ever help. When there are none to compare with, a readable file is taken
// as it is: level 7 from the file, not 6 from the backup, and nothing is moved aside. Only a sums
// file that exists but does not check out earns a warning.
TEST_F(SavedDataControllerTest, WithoutSoundChecksumsTheFileIsReadUnchecked) {
  struct Case {
    const char* name;
    const char* sums;  // nullptr: no sums file, as before the first save that writes one
    bool warned;
  };
  const Case cases[] = {
      {"no sums file", nullptr, false},
      {"a damaged sums file", "crc32 00000000 12345678\n", true},
      {"a folder in the sums file's place", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir caseDir;
    engine::PersistentDataFolder::Set(caseDir.Path());
    caseDir.Write("progress.json", ProgressText(7));
    caseDir.Write("progress.json.bak", ProgressText(6));
    // A null pointer leaves the sums file out, a text is written as its content, and the remaining
    // case puts a folder where the file would be.
    if (c.sums && *c.sums) caseDir.Write("progress.json.sum", c.sums);
    if (c.sums && !*c.sums) std::filesystem::create_directories(caseDir.File("progress.json.sum/inside"));
    LogCapture logs;
    engine::Engine engine;
    ProgressController& controller = MakeController(engine);
    EXPECT_EQ(controller.SavedData().level, 7);
    EXPECT_EQ(logs.Contains("are damaged; the saved file is read without them"), c.warned);
    EXPECT_FALSE(std::filesystem::exists(caseDir.File("progress.json.unreadable-1")));
  }
}

// No sums file exists here, so the damage is found by RepairLoadedData alone. The saved file is
// preferred to a backup that is damaged too: the name stays "ann" and does not become "bob".
TEST_F(SavedDataControllerTest, ADamagedFileLoadsRepairedWhenTheBackupIsNoBetter) {
  const std::string damaged = R"({"level":-5,"name":"ann","sound":false})";
  struct Case {
    const char* name;
    const char* backup;  // nullptr: none
  };
  const Case cases[] = {
      {"no backup", nullptr},
      {"an unreadable backup", "{\"lev"},
      {"a damaged backup", R"({"level":-2,"name":"bob","sound":true})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir caseDir;
    engine::PersistentDataFolder::Set(caseDir.Path());
    caseDir.Write("progress.json", damaged);
    // The two backups fail differently: one cannot be parsed, the other parses but has an
    // impossible level of its own.
    if (c.backup) caseDir.Write("progress.json.bak", c.backup);
    LogCapture logs;
    engine::Engine engine;
    ProgressController& controller = MakeController(engine);
    EXPECT_EQ(controller.SavedData().level, 0) << "repaired";
    EXPECT_EQ(controller.SavedData().name, "ann") << "the rest of the file is kept";
    EXPECT_FALSE(controller.SavedData().sound);
    EXPECT_TRUE(logs.Contains("looks damaged: a negative level"));
    EXPECT_TRUE(logs.Contains("Loaded the damaged file " + caseDir.File("progress.json") + ", repaired"));
    // The repaired record is written back during the load, so the next start does not meet the
    // same damage.
    EXPECT_EQ(FlushedRead(caseDir, "progress.json"), R"({"level":0,"name":"ann","sound":false})");
    if (c.backup && std::string(c.backup) == "{\"lev") {
      EXPECT_EQ(FlushedRead(caseDir, "progress.json.bak.unreadable-1"), c.backup) << "kept aside";
    }
  }
}

TEST_F(SavedDataControllerTest, ADataPathLeavingTheDataFolderIsRefused) {
  TempDir outside;
  // Three ways out of the folder: straight to the parent, through a subfolder whose two steps up
  // end in the parent as well, and an absolute path.
  for (const std::string& path :
       {std::string("../outside.json"), std::string("a/../../outside.json"), outside.File("abs.json")}) {
    SCOPED_TRACE(path);
    LogCapture logs;
    engine::Engine engine;
    ProgressController& controller = MakeController(engine, path);
    controller.SavedData().level = 2;
    EXPECT_FALSE(controller.SaveData());
    // The refusal happens before the writer is involved, so SaveData reports it and the flush has
    // nothing to wait for or to fail on.
    EXPECT_TRUE(controller.FlushSaves()) << "nothing was handed over";
    EXPECT_TRUE(logs.Contains("its path must stay inside the data folder"));
  }
  // The first two paths would have ended up beside the data folder, the absolute one inside the
  // other temporary folder, so both places are checked.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.Path()).parent_path() / "outside.json"));
  EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));
}

TEST_F(SavedDataControllerTest, ASecondInstanceOnTheFolderRunsWithoutSaving) {
  // An flock lock belongs to the opened file and not to the process, so this separate open can
  // play the other instance within one test. It must hold the lock before Lock() is tried below,
  // and closing it gives the lock back.
  const int other = ::open(dir.File(".lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  dir.Write("progress.json", R"({"level":4,"name":"ann","sound":true})");
  LogCapture logs;
  EXPECT_FALSE(engine::PersistentDataFolder::Lock());
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  EXPECT_EQ(controller.SavedData().level, 4) << "it reads";
  controller.SavedData().level = 5;
  EXPECT_FALSE(controller.SaveData());
  EXPECT_FALSE(controller.SaveData());
  EXPECT_EQ(FlushedRead(dir, "progress.json"), R"({"level":4,"name":"ann","sound":true})");
  // The failed Lock and the two refused saves together give one warning.
  EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 1) << "said once";
  ::close(other);
}

// Saves faster than the disk: the writer is slowed down by the hook, the newest record wins,
// and the main thread never waits for a write. Run under the thread sanitizer too.
TEST_F(SavedDataControllerTest, SavesFasterThanTheDiskCoalesceAndTheNewestWins) {
  // Atomic because the hook counts on the writer thread while the test thread reads the total.
  std::atomic<int> writes{0};
  engine::Files::SetFaultHook([&writes](engine::Files::Step s, const std::string& path) {
    // Paths containing ".bak" are neither counted nor slowed down, so that the count is not
    // inflated by the backups made along the way.
    if (s == engine::Files::Step::Write && path.find(".bak") == std::string::npos) {
      ++writes;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
  });
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  controller.SavedData();
  const auto start = std::chrono::steady_clock::now();
  for (int level = 1; level <= 200; ++level) {
    controller.SavedData().level = level;
    controller.SaveData();
    engine.Step(1.0f / 60.0f);
  }
  // Measured before the flush, so it covers only the saves and frames of the main thread and not
  // the time the disk still needs.
  const auto handedOver = std::chrono::steady_clock::now() - start;
  // The flush must come before the hook is cleared: the hook refers to the local counter, and
  // pending writes should still be slowed down and counted.
  EXPECT_TRUE(controller.FlushSaves());
  engine::Files::SetFaultHook(nullptr);
  EXPECT_EQ(FlushedRead(dir, "progress.json"), R"({"level":200,"name":"new player","sound":true})");
  EXPECT_LT(writes.load(), 150) << "pending records were replaced by newer ones";
  // The last write carries the number of the last record handed over, so it was the newest one
  // that reached the disk and not an older one arriving late.
  EXPECT_EQ(controller.LastWrite().sequence, controller.SavesSubmitted());
  // 200 synchronous writes would take at least a second.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(handedOver).count(), 900);
}

TEST_F(SavedDataControllerTest, SaveEventRunsBeforeTheWriteAndAFailingListenerDoesNotStopIt) {
  LogCapture logs;
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  // Loads before the listeners are added, because the write at first use raises the event too and
  // would be counted.
  controller.SavedData();
  int raised = 0;
  controller.onStoredPlayerDataUpdated.AddListenerUnowned([&] {
    ++raised;
    // The level set here must reach the file, which requires the record to be turned into text
    // only after the event has run.
    controller.SavedData().level = 42;  // a listener puts its state into the record
  });
  // Added after the listener that works, so the exception comes when the level is already 42. The
  // save goes on and still reports success.
  controller.onStoredPlayerDataUpdated.AddListenerUnowned([] { throw std::runtime_error("listener broke"); });
  EXPECT_TRUE(controller.SaveData());
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(FlushedRead(dir, "progress.json"), R"({"level":42,"name":"new player","sound":true})");
  EXPECT_TRUE(logs.Contains("listener broke"));
}

TEST_F(SavedDataControllerTest, ListenerThatSavesAgainDoesNotRaiseTheEventAgain) {
  LogCapture logs;
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  int raised = 0;
  controller.onStoredPlayerDataUpdated.AddListenerUnowned([&] {
    ++raised;
    // Saving from within the event must not raise it again, or this listener would call itself
    // without end.
    controller.SaveData();
  });
  // This is the first use, so it loads and writes the initial record with the listener already in
  // place. That accounts for the first of the two calls counted below.
  controller.SavedData().level = 5;
  EXPECT_TRUE(controller.SaveData());
  EXPECT_EQ(raised, 2) << "once for the first write at first use, once for this save";
  EXPECT_EQ(FlushedRead(dir, "progress.json"), R"({"level":5,"name":"new player","sound":true})");
}

TEST_F(SavedDataControllerTest, ResetWritesTheInitialRecordAndRaisesTheEventOnce) {
  dir.Write("progress.json", R"({"level":9,"name":"ann","sound":false})");
  LogCapture logs;
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  // The record is loaded before the listener is added, so the count below belongs to the reset
  // alone.
  EXPECT_EQ(controller.SavedData().level, 9);
  int raised = 0;
  controller.onStoredPlayerDataUpdated.AddListenerUnowned([&] { ++raised; });
  EXPECT_TRUE(controller.ResetData());
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(controller.SavedData().level, 0);
  EXPECT_EQ(controller.SavedData().name, "new player");
  EXPECT_EQ(FlushedRead(dir, "progress.json"), kInitialText);
}

TEST_F(SavedDataControllerTest, ControllerWithoutAFileNameNeitherReadsNorMovesTheDataFolder) {
  dir.Write("other.json", "{}");
  LogCapture logs;
  engine::Engine engine;
  // Created without MakeController, since that would read a dataPath into the component.
  auto& controller = engine.scene().CreateGameObject("saved").AddComponent<ProgressController>();
  EXPECT_EQ(controller.SavedData().name, "new player");
  EXPECT_FALSE(controller.SaveData());
  // With no file name the path could come down to the data folder itself. It must not be taken for
  // an unreadable file and moved aside, as that would carry off every other save in it.
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path()));
  EXPECT_EQ(FlushedRead(dir, "other.json"), "{}");
  EXPECT_GE(logs.CountLevel(LogLevel::Error), 1);
}

// Uses the utilities directly, without a controller. The folder "slots" does not exist yet, so the
// save has to create it, and the load follows with no flush in between and must still see the
// record.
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
  // A failed load also clears the pointer: the record from the load before must not pass for the
  // content of the missing file.
  EXPECT_FALSE(PersitantDataUtils::LoadData("slots/missing.json", loaded));
  EXPECT_EQ(loaded, nullptr);
}

// The full path is worked out at each save and not fixed when the controller is created. The
// record in memory moves along to the new folder, the old folder keeps level 1, and switching back
// writes there again.
TEST_F(SavedDataControllerTest, SavesFollowAChangeOfDataFolder) {
  engine::Engine engine;
  ProgressController& controller = MakeController(engine);
  controller.SavedData().level = 1;
  ASSERT_TRUE(controller.SaveData());

  TempDir other;
  engine::PersistentDataFolder::Set(other.Path());
  controller.SavedData().level = 2;
  ASSERT_TRUE(controller.SaveData());
  EXPECT_EQ(FlushedRead(other, "progress.json"), R"({"level":2,"name":"new player","sound":true})");
  EXPECT_EQ(FlushedRead(dir, "progress.json"), R"({"level":1,"name":"new player","sound":true})");

  engine::PersistentDataFolder::Set(dir.Path());
  controller.SavedData().level = 3;
  ASSERT_TRUE(controller.SaveData());
  EXPECT_EQ(FlushedRead(dir, "progress.json"), R"({"level":3,"name":"new player","sound":true})");
}

TEST_F(SavedDataControllerTest, ASaveRecreatesItsFolderWhenItWasRemovedWhileRunning) {
  engine::Engine engine;
  ProgressController& controller = MakeController(engine, "slots/one/progress.json");
  EXPECT_EQ(controller.SavedData().name, "new player");
  // Exists flushes the writer, so no write is under way when the folder is removed and the save
  // below has to create both levels anew.
  ASSERT_TRUE(Exists("slots/one/progress.json"));

  std::filesystem::remove_all(dir.File("slots"));
  controller.SavedData().level = 5;
  EXPECT_TRUE(controller.SaveData());
  EXPECT_EQ(FlushedRead(dir, "slots/one/progress.json"), R"({"level":5,"name":"new player","sound":true})");
}

// The storage is handed from one save to the next. The second call names another file, and
// whatever the storage kept from the first must not send the text to "a.json".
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
  EXPECT_EQ(FlushedRead(dir, "a.json"), R"({"level":0,"name":"first","sound":true})");
  EXPECT_EQ(FlushedRead(dir, "b.json"), R"({"level":0,"name":"second","sound":true})");
}

TEST(PersitantDataUtils, ARecordThatCannotBeWrittenAsTextLeavesTheFileAsItWas) {
  TempDir dir;
  engine::PersistentDataFolder::Set(dir.Path());
  LogCapture logs;
  PersitantDataUtils::SaveStorage storage;
  Progress progress;
  progress.name = "kim";
  ASSERT_TRUE(PersitantDataUtils::SaveData("p.json", progress, storage));
  // The byte C3 starts a two-byte UTF-8 character, and nothing follows it, so the name cannot be
  // written as JSON text. The save fails before the file is touched.
  progress.name = "broken \xC3";
  progress.level = 4;
  EXPECT_FALSE(PersitantDataUtils::SaveData("p.json", progress, storage));
  EXPECT_TRUE(logs.Contains("Could not save " + dir.File("p.json") + ": invalid UTF-8"));
  EXPECT_EQ(FlushedRead(dir, "p.json"), R"({"level":0,"name":"kim","sound":true})");
  progress.name = "kim again";
  EXPECT_TRUE(PersitantDataUtils::SaveData("p.json", progress, storage)) << "a bad save does not spoil the next";
  // The level 4 was set for the save that failed. It stayed in the record and reaches the file
  // with this one, through the same storage.
  EXPECT_EQ(FlushedRead(dir, "p.json"), R"({"level":4,"name":"kim again","sound":true})");
}
