// The damaged-file test of the saves and the preferences: every truncation and random bit
// flips of a real file, each loaded as the game would at start with the previous file as the
// backup. The load must not crash and must overwrite nothing readable. A damaged save, even one
// that still parses, must give the backup's record (the checksums saved with it tell it from
// the record the game wrote) and be kept aside byte for byte; damaged checksums beside a sound
// save must leave the save to load as it is; a damaged preferences file must give its own
// values (when still readable) or the backup's. Usage: save_damage_test FOLDER [FLIPS] [SEED]
#include <cstdint>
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
#include "toolkit/persistence/SaveChecksums.h"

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
  int parsed = 0;        // damaged files that still read as a record
  int loadedFile = 0;    // the file loaded: its damage changed nothing the game keeps
  int loadedBackup = 0;  // damaged: kept aside, the backup loaded
  int wrong = 0;         // anything else: a fault
};

// The saved files of a real player, written by the game's own saves: the file after the last
// save, the backup (the save before) and the checksums of both.
struct SavedFiles {
  std::string file, backup, sums;
};

SavedFiles SaveAPlayer(const std::string& folder) {
  Empty(folder);
  {
    reliability::SaveHarness harness(folder);
    SavedData& d = harness.controller().SavedData();
    d.inventory.SetCount(SavedDataTUType::CURRENCY, 1234);
    d.inventory.SetCount(SavedDataTUType::LEVEL_IDX, 56);
    d.inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, 98);
    d.vibrationEnabled = false;
    harness.controller().SaveData();
    harness.controller().FlushSaves();
    d.inventory.SetCount(SavedDataTUType::LEVEL_IDX, 57);
    harness.controller().SaveData();
    harness.controller().FlushSaves();
  }
  return {Read(folder + "/saveddata.json"), Read(folder + "/saveddata.json.bak"), Read(folder + "/saveddata.json.sum")};
}

std::string LoadAsTheGame(const std::string& folder, const SavedFiles& files) {
  Empty(folder);
  Write(folder + "/saveddata.json", files.file);
  Write(folder + "/saveddata.json.bak", files.backup);
  Write(folder + "/saveddata.json.sum", files.sums);
  reliability::SaveHarness harness(folder);
  const std::string loaded = engine::JsonRecords::ToJson(harness.controller().SavedData());
  harness.controller().FlushSaves();
  return loaded;
}

// A damaged file beside an intact backup and checksums: only the backup may load (or the file,
// when the damage turned it into the backup's own text), and the damaged file is kept aside.
void CheckSave(const std::string& folder, const std::string& damaged, const SavedFiles& good, Tally& t) {
  SavedData parsed;
  std::string error;
  ++t.cases;
  t.parsed += engine::JsonRecords::FromJson(damaged, parsed, error, "x", true);
  const std::string loaded = LoadAsTheGame(folder, {damaged, good.backup, good.sums});
  const bool keptAside = Read(folder + "/saveddata.json.unreadable-1") == damaged;
  if (damaged == good.backup && loaded == good.backup) {
    ++t.loadedFile;
  } else if (loaded == good.backup && keptAside && Read(folder + "/saveddata.json.bak") == good.backup) {
    ++t.loadedBackup;
  } else {
    ++t.wrong;
    std::fprintf(stderr, "save damaged as %s loaded %s\n", damaged.c_str(), loaded.c_str());
  }
}

// Damaged checksums beside a sound file: the file is read without them and loads.
void CheckSums(const std::string& folder, const std::string& damaged, const SavedFiles& good, Tally& t) {
  ++t.cases;
  std::vector<std::uint32_t> sums;
  t.parsed += TAMRIK::PellorToolkit::SaveChecksums::Parse(damaged, sums);
  const std::string loaded = LoadAsTheGame(folder, {good.file, good.backup, damaged});
  if (loaded == good.file && !fs::exists(folder + "/saveddata.json.unreadable-1")) {
    ++t.loadedFile;
  } else {
    ++t.wrong;
    std::fprintf(stderr, "checksums damaged as %s loaded %s\n", damaged.c_str(), loaded.c_str());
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
  t.parsed += fileReadable;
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
      "save_damage_test: %s: %d damaged files, %d of them still parse; %d loaded as they are, %d kept aside with "
      "the backup loaded, %d wrong\n",
      what, t.cases, t.parsed, t.loadedFile, t.loadedBackup, t.wrong);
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
  const SavedFiles good = SaveAPlayer(folder);
  Tally saves;
  Damage(good.file, flips, random, [&](const std::string& d) { CheckSave(folder, d, good, saves); });
  Tally sums;
  Damage(good.sums, flips, random, [&](const std::string& d) { CheckSums(folder, d, good, sums); });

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
  Print("saveddata.json.sum", sums);
  Print("prefs.json", preferences);
  fs::remove_all(folder);
  return saves.wrong + sums.wrong + preferences.wrong == 0 ? 0 : 1;
}
