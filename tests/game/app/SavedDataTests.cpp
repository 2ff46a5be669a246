// The game's saved record: its exact file form, the first start, and the game's item keys and
// transaction units over the inventory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/JsonRecords.h"
#include "engine/assets/JsonStreamWriter.h"
#include "engine/core/Engine.h"
#include "engine/platform/PersistentDataFolder.h"
#include "game/app/SavedData.h"
#include "game/app/SavedDataController.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "toolkit/persistence/SaveWriter.h"

using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// The file's text once every save handed to a writer is on disk.
[[maybe_unused]] std::string FlushedRead(const testsupport::TempDir& folder, const std::string& file) {
  // The writer may still hold the last save, so it is emptied before the file is read.
  TAMRIK::PellorToolkit::SaveWriter::FlushAll();
  return folder.Read(file);
}

constexpr const char* kInitialRecord =
    R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":true})";

// Three counts in the order 11, 10, 0, matched by position with 3, 12 and 250. Vibration is off,
// unlike in a new record, so a reader that falls back to defaults is noticed.
constexpr const char* kStoredPlayer =
    R"({"inventory":{"keys":[{"type":11,"id":""},{"type":10,"id":""},{"type":0,"id":""}],"values":[3,12,250]},)"
    R"("vibrationEnabled":false,"audioEnabled":true})";

// A controller for the game's file, its dataPath set the way the scene sets it.
SavedDataController& MakeController(engine::Engine& engine) {
  // The path goes in through Fields() and a JSON reader, as it would for a component in a scene
  // file, so the tests need no scene of their own.
  auto& controller = engine.scene().CreateGameObject("saved").AddComponent<SavedDataController>();
  const nlohmann::json fields = nlohmann::json::parse(R"({"dataPath": "saveddata.json"})");
  engine::ReadContext context{"test", {}};
  engine::JsonFieldReader reader(fields, "", context);
  controller.Fields(reader);
  return controller;
}

}  // namespace

TEST(SavedData, StoresAPlayerInTheDocumentedCompactForm) {
  SavedData data;
  // Keys are written in the order they were first stored, so the order of these three calls is
  // part of the expected text.
  data.inventory.SetCount(SavedDataTUType::LEVEL_IDX, 3);
  data.inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, 12);
  data.inventory.AddReward(SavedDataTUType::CURRENCY, 250);
  data.vibrationEnabled = false;
  EXPECT_EQ(engine::JsonRecords::ToJson(data), kStoredPlayer);
  // Saves stream the record into a kept buffer: the file is the same text.
  std::string streamed;
  // Two separate writers produce this form, and a change to one must be matched in the other or
  // this comparison fails.
  ASSERT_TRUE(engine::JsonStreamWriter::Write(data, streamed));
  EXPECT_EQ(streamed, kStoredPlayer);

  SavedData read;
  std::string error;
  ASSERT_TRUE(engine::JsonRecords::FromJson(kStoredPlayer, read, error)) << error;
  EXPECT_EQ(read.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 3);
  EXPECT_EQ(read.inventory.GetCount(SavedDataTUType::BEST_SCORE_DEFAULT), 12);
  EXPECT_EQ(read.inventory.GetCount(SavedDataTUType::CURRENCY), 250);
  EXPECT_FALSE(read.vibrationEnabled);
  EXPECT_TRUE(read.audioEnabled);
  EXPECT_EQ(engine::JsonRecords::ToJson(read), kStoredPlayer) << "the order of first storing survives a reload";
}

TEST(SavedData, KeysAndValuesOfDifferentLengthAreUnreadable) {
  SavedData read;
  std::string error;
  // Two values for one key cannot be paired, and the whole record is refused instead of keeping
  // the part that fits.
  EXPECT_FALSE(engine::JsonRecords::FromJson(
      R"({"inventory":{"keys":[{"type":0,"id":""}],"values":[1,2]},"vibrationEnabled":true,"audioEnabled":true})", read,
      error));
  EXPECT_NE(error.find("keys"), std::string::npos) << error;
}

TEST(SavedData, FirstStartIsLevelZeroWithNothingOwnedAndBothSwitchesOn) {
  TempDir dir;
  engine::PersistentDataFolder::Set(dir.Path());
  LogCapture logs;
  {
    // The engine lives in an inner scope, so the controller is gone before the file is checked.
    engine::Engine engine;
    const SavedData& data = MakeController(engine).SavedData();
    EXPECT_EQ(data.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 0);
    EXPECT_EQ(data.inventory.GetCount(SavedDataTUType::BEST_SCORE_DEFAULT), 0);
    EXPECT_EQ(data.inventory.GetCount(SavedDataTUType::CURRENCY), 0);
    EXPECT_TRUE(data.vibrationEnabled);
    EXPECT_TRUE(data.audioEnabled);
  }
  EXPECT_EQ(FlushedRead(dir, "saveddata.json"), kInitialRecord);
}

TEST(SavedData, DamagedFileIsKeptAsideAndTheGameStartsFromTheInitialRecord) {
  const std::string stored = kStoredPlayer;
  // Cutting nine characters removes the end from "ed" onward, so the text stops inside the name
  // "audioEnabled". The third text is valid JSON that fails because its lists differ in length.
  std::vector<std::string> damaged = {
      stored.substr(0, stored.size() - 9),  // cut off mid-write
      "\x89PNG garbage",
      R"({"inventory":{"keys":[{"type":0,"id":""}],"values":[1,2]},"vibrationEnabled":true,"audioEnabled":true})",
  };
  // One damaged byte in a key name leaves valid JSON that lacks a field of the record.
  for (const char* key : {"\"inventory\"", "\"vibrationEnabled\"", "\"keys\"", "\"type\""}) {
    std::string text = stored;
    // The key includes its opening quote, so offset 2 is the name's second letter. Flipping the
    // lowest bit turns "inventory" into "ioventory" and "type" into "txpe".
    text[text.find(key) + 2] ^= 0x01;
    damaged.push_back(text);
  }
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    TempDir dir;
    engine::PersistentDataFolder::Set(dir.Path());
    dir.Write("saveddata.json", text);
    LogCapture logs;
    {
      engine::Engine engine;
      const SavedData& data = MakeController(engine).SavedData();
      // Nothing is salvaged from a damaged file: the inventory is empty, and vibration is on
      // although most of these texts say it is off.
      EXPECT_EQ(data.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 0);
      EXPECT_EQ(data.inventory.size(), 0u);
      EXPECT_TRUE(data.vibrationEnabled);
    }
    EXPECT_EQ(FlushedRead(dir, "saveddata.json"), kInitialRecord);
    // The damaged text is kept byte for byte. Each case has a fresh folder, so the number at the
    // end of the name is always 1.
    EXPECT_EQ(FlushedRead(dir, "saveddata.json.unreadable-1"), text);
    EXPECT_TRUE(logs.Contains("saveddata.json.unreadable-1"));
  }
}

TEST(SavedData, GameUnitsCountAgainstTheSharedKeys) {
  SavedDataInventory inventory;
  SavedDataTUList rewards;
  // The first two units name the same item in two ways, by its ready-made key and by category with
  // an empty id, so 30 and 20 add up to 50 under one key.
  rewards.content = {SavedDataTU(SavedDataTUType::CURRENCY, 30), SavedDataTU(SavedDataTUCategory::CURRENCY, "", 20),
                     SavedDataTU(SavedDataTUCategory::SKIN, "a", 1)};
  inventory.AddRewards(rewards);
  EXPECT_EQ(inventory.GetCount(SavedDataTUType::CURRENCY), 50);
  EXPECT_EQ(inventory.GetCount(SavedDataTUType(SavedDataTUCategory::SKIN, "a")), 1);
  EXPECT_EQ(inventory.GetCount(SavedDataTUType(SavedDataTUCategory::SKIN, "")), 0) << "ids tell items apart";
  EXPECT_NE(SavedDataTUType::LEVEL_IDX, SavedDataTUType::BEST_SCORE_DEFAULT);

  // A cost above the count is refused and takes nothing; the payment of 50 on the next line
  // succeeds only because all 50 are still there.
  EXPECT_FALSE(inventory.PayCost(SavedDataTU(SavedDataTUType::CURRENCY, 51)));
  EXPECT_TRUE(inventory.PayCost(SavedDataTU(SavedDataTUType::CURRENCY, 50)));
  EXPECT_EQ(inventory.GetCount(SavedDataTUType::CURRENCY), 0);
}

namespace {

// The folder's saved files: the record, its backup and its checksums.
struct SavedFiles {
  std::string file, backup, sums;
};

// A player one save after another, as the game writes it: level 57 in the file, 56 in the
// backup, both listed in the checksums.
SavedFiles SavePlayer() {
  TempDir dir;
  engine::PersistentDataFolder::Set(dir.Path());
  {
    engine::Engine engine;
    SavedDataController& controller = MakeController(engine);
    // This is a reference to the controller's own record, so the second save needs only the level
    // changed.
    SavedData& data = controller.SavedData();
    data.inventory.SetCount(SavedDataTUType::LEVEL_IDX, 56);
    data.inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, 98);
    data.inventory.SetCount(SavedDataTUType::CURRENCY, 1234);
    data.vibrationEnabled = false;
    controller.SaveData();
    // Flushing here puts level 56 on disk as a complete file, which the second save then turns
    // into the backup.
    EXPECT_TRUE(controller.FlushSaves());
    data.inventory.SetCount(SavedDataTUType::LEVEL_IDX, 57);
    controller.SaveData();
    EXPECT_TRUE(controller.FlushSaves());
  }
  // The texts are read into strings because the folder belongs to this function and the caller
  // uses them after it has returned.
  SavedFiles files{dir.Read("saveddata.json"), dir.Read("saveddata.json.bak"), dir.Read("saveddata.json.sum")};
  return files;
}

}  // namespace

TEST(SavedData, NoSingleBitFlipOfTheFileLosesProgressOrAddsCoinsWhileTheBackupIsIntact) {
  engine::Log::SetConsoleEnabled(false);
  const SavedFiles good = SavePlayer();
  ASSERT_NE(good.file.find("\"values\":[57,98,1234]"), std::string::npos) << good.file;
  // With equal texts the test could not tell which of the two files was loaded.
  ASSERT_NE(good.backup, good.file);
  int stillParsing = 0;
  for (std::size_t bit = 0; bit < good.file.size() * 8; ++bit) {
    std::string damaged = good.file;
    // Bit 13, for example, is bit 5 of byte 1, since 13 / 8 = 1 and 13 % 8 = 5, and is flipped
    // with the mask 32. Every bit of the file gets its turn.
    damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
    SavedData parsed;
    std::string error;
    // Parsing alone cannot catch these flips: one bit turns the coins from 1234 into 1235, and the
    // record still reads with all its fields. The count must end above zero, to show that the loop
    // has met such cases.
    if (engine::JsonRecords::FromJson(damaged, parsed, error, "flip", /*requireAllFields=*/true)) ++stillParsing;
    TempDir dir(TempDir::InMemoryBase());
    engine::PersistentDataFolder::Set(dir.Path());
    dir.Write("saveddata.json", damaged);
    dir.Write("saveddata.json.bak", good.backup);
    dir.Write("saveddata.json.sum", good.sums);
    std::string loaded;
    {
      engine::Engine engine;
      // The record belongs to the controller, so it is turned into text while the engine still
      // exists.
      loaded = engine::JsonRecords::ToJson(MakeController(engine).SavedData());
    }
    // Only the last save may be lost: the damaged file never loads in the backup's place.
    EXPECT_EQ(loaded, good.backup) << "bit " << bit << " flipped: " << damaged;
    // A flip can turn 57 into 56, the backup's own text, which is then a sound file to load.
    if (damaged != good.backup) EXPECT_EQ(dir.Read("saveddata.json.unreadable-1"), damaged) << "bit " << bit;
  }
  EXPECT_GT(stillParsing, 0) << "some flips leave a record that reads";
  engine::Log::SetConsoleEnabled(true);
}

TEST(SavedData, ImpossibleValuesMarkAFileWithoutChecksumsAsDamaged) {
  // As an install from before the checksums has it: the file and its backup, nothing else.
  auto record = [](const std::string& levelType, const std::string& values) {
    return R"({"inventory":{"keys":[{"type":)" + levelType + R"(,"id":""},{"type":10,"id":""},{"type":0,"id":""}],)" +
           R"("values":[)" + values + R"(]},"vibrationEnabled":false,"audioEnabled":true})";
  };
  const std::string backup = record("11", "56,98,1234");
  struct Case {
    const char* name;
    std::string file;
    const char* problem;
  };
  // All three files are well-formed JSON with every field present, so only the values give them
  // away. The level index 9223372036854775807 still fits 64 bits and is refused for lying past
  // 999999.
  const Case cases[] = {
      {"an unknown category", record("13", "57,98,1234"), "the item of category 13 is of no category the game knows"},
      {"negative coins", record("11", "57,98,-1234"), "the item of category 0 has a negative count -1234"},
      {"a level index past the last", record("11", "9223372036854775807,98,1234"),
       "the level index 9223372036854775807 is past the last level 999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    engine::PersistentDataFolder::Set(dir.Path());
    // No checksum file is written, which leaves the file to be judged by its values.
    dir.Write("saveddata.json", c.file);
    dir.Write("saveddata.json.bak", backup);
    LogCapture logs;
    std::string loaded;
    {
      engine::Engine engine;
      loaded = engine::JsonRecords::ToJson(MakeController(engine).SavedData());
    }
    // The backup's level 56 is loaded, not the initial record: one rejected file costs the player
    // a single save.
    EXPECT_EQ(loaded, backup);
    EXPECT_TRUE(logs.Contains(c.problem));
    EXPECT_EQ(FlushedRead(dir, "saveddata.json.unreadable-1"), c.file);
  }
}
