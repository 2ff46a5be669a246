// The damaged-file test of the saves and the preferences: every truncation and random bit
// flips of a real file, each loaded as the game would at start with the previous file as the
// backup. The load must not crash, must give the file's record (when the damage left it
// readable) or the backup's, and must overwrite nothing readable: an unreadable file is kept
// aside byte for byte and the backup is left as it was. Usage: save_damage_test FOLDER [FLIPS] [SEED]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "SaveHarness.h"
#include "engine/assets/JsonRecords.h"
#include "engine/platform/Preferences.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
void Empty(const std::string& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
}

struct Tally {
  int cases = 0;
  int loadedFile = 0;    // the damage left a readable record, which loaded
  int loadedBackup = 0;  // unreadable: kept aside, the backup loaded
  int wrong = 0;         // anything else: a fault
};

// A real save after some progress: level, coins, best score, one switch off.
std::string SampleSave() {
  SavedData d;
  d.inventory.SetCount(SavedDataTUType::CURRENCY, 1234);
  d.inventory.SetCount(SavedDataTUType::LEVEL_IDX, 57);
  d.inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, 98);
  d.vibrationEnabled = false;
  return engine::JsonRecords::ToJson(d);
}

void CheckSave(const std::string& folder, const std::string& damaged, const std::string& backup, Tally& t) {
  Empty(folder);
  Write(folder + "/saveddata.json", damaged);
  Write(folder + "/saveddata.json.bak", backup);
  SavedData expectFile;
  std::string error;
  const bool fileReadable = engine::JsonRecords::FromJson(damaged, expectFile, error, "x", true);
  std::string loaded;
  {
    reliability::SaveHarness harness(folder);
    loaded = engine::JsonRecords::ToJson(harness.controller().SavedData());
    harness.controller().FlushSaves();
  }
  ++t.cases;
  const bool keptAside = Read(folder + "/saveddata.json.unreadable-1") == damaged;
  if (fileReadable && loaded == engine::JsonRecords::ToJson(expectFile) &&
      !fs::exists(folder + "/saveddata.json.unreadable-1")) {
    ++t.loadedFile;
  } else if (!fileReadable && loaded == backup && keptAside && Read(folder + "/saveddata.json.bak") == backup) {
    ++t.loadedBackup;
  } else {
    ++t.wrong;
    std::fprintf(stderr, "save damaged as %s loaded %s\n", damaged.c_str(), loaded.c_str());
  }
}

std::string Dump(const std::string& folder) {
  engine::Preferences::Reload();
  std::string out;
  for (const char* key : {"cohort", "lang"}) out += engine::Preferences::GetString(key, "-") + ";";
  for (const char* key : {"launches", "sound"}) out += std::to_string(engine::Preferences::GetInt(key, -1)) + ";";
  out += std::to_string(engine::Preferences::GetFloat("volume", -1));
  (void)folder;
  return out;
}

void CheckPrefs(const std::string& folder, const std::string& damaged, const std::string& backup,
                const std::string& backupValues, Tally& t) {
  Empty(folder);
  engine::PersistentDataFolder::Set(folder);
  // What the damaged file holds when it is still readable: read alone, without a backup.
  Write(folder + "/prefs.json", damaged);
  const std::string alone = Dump(folder);
  const bool fileReadable = fs::exists(folder + "/prefs.json");
  Empty(folder);
  Write(folder + "/prefs.json", damaged);
  Write(folder + "/prefs.json.bak", backup);
  const std::string loaded = Dump(folder);
  ++t.cases;
  if (fileReadable && loaded == alone) {
    ++t.loadedFile;
  } else if (!fileReadable && loaded == backupValues && Read(folder + "/prefs.json.bad-1") == damaged &&
             Read(folder + "/prefs.json.bak") == backup) {
    ++t.loadedBackup;
  } else {
    ++t.wrong;
    std::fprintf(stderr, "preferences damaged as %s loaded %s\n", damaged.c_str(), loaded.c_str());
  }
  engine::PersistentDataFolder::Reset();
}

template <class Check>
void Damage(const std::string& good, int flips, std::mt19937& random, Check check) {
  for (std::size_t n = 0; n < good.size(); ++n) check(good.substr(0, n));
  for (int i = 0; i < flips; ++i) {
    std::string damaged = good;
    const std::size_t bit = std::uniform_int_distribution<std::size_t>(0, good.size() * 8 - 1)(random);
    damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
    check(damaged);
  }
}

void Print(const char* what, const Tally& t) {
  std::printf(
      "save_damage_test: %s: %d damaged files, %d still readable and loaded, %d kept aside with the backup "
      "loaded, %d wrong\n",
      what, t.cases, t.loadedFile, t.loadedBackup, t.wrong);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: save_damage_test FOLDER [FLIPS] [SEED]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int flips = argc > 2 ? std::atoi(argv[2]) : 2000;
  std::mt19937 random(argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 1u);
  game::RegisterGameTypes();
  engine::Log::SetConsoleEnabled(false);

  // The backup is the save before the last one: one level less.
  const std::string save = SampleSave();
  SavedData previous;
  std::string error;
  engine::JsonRecords::FromJson(save, previous, error);
  previous.inventory.SetCount(SavedDataTUType::LEVEL_IDX, 56);
  const std::string saveBackup = engine::JsonRecords::ToJson(previous);
  Tally saves;
  Damage(save, flips, random, [&](const std::string& d) { CheckSave(folder, d, saveBackup, saves); });

  const std::string prefs = R"({"cohort":"Control","lang":"fr","launches":12,"sound":1,"volume":0.75})";
  const std::string prefsBackup = R"({"cohort":"Control","lang":"en","launches":11,"sound":1,"volume":0.5})";
  Empty(folder);
  engine::PersistentDataFolder::Set(folder);
  Write(folder + "/prefs.json", prefsBackup);
  const std::string backupValues = Dump(folder);
  engine::PersistentDataFolder::Reset();
  Tally preferences;
  Damage(prefs, flips, random,
         [&](const std::string& d) { CheckPrefs(folder, d, prefsBackup, backupValues, preferences); });

  Print("saveddata.json", saves);
  Print("prefs.json", preferences);
  fs::remove_all(folder);
  return saves.wrong + preferences.wrong == 0 ? 0 : 1;
}
