// Tests of the key-value preferences: typed values survive a restart, every change reaches the
// file at once, and bad files or failed writes are reported without losing data.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PersistentDataFolder.h"
#include "engine/platform/Preferences.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using engine::Files;
using engine::LogLevel;
using engine::Preferences;

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = dir + "/prefs.json";
    engine::PersistentDataFolder::Set(dir);
    // The store is shared by the whole process, so without this the values of the previous test
    // would still be there. It follows Set so that the next read goes to the new folder.
    Preferences::Reload();
  }
  void TearDown() override { fs::remove_all(dir); }

  // What a new run of the game would see: the cache is dropped and the file read again.
  static void Restart() { Preferences::Reload(); }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next line runs. Binary mode keeps the bytes as given.
  void PutFile(const std::string& text) const { std::ofstream(file, std::ios::binary) << text; }
  // The values the file holds; its format version is checked on the way.
  nlohmann::json FileJson() const {
    std::string text;
    // ASSERT cannot be used in a function that returns a value. If the read fails, parse throws on
    // the empty text and the test still ends as failed.
    EXPECT_TRUE(Files::ReadText(file, text));
    const nlohmann::json doc = nlohmann::json::parse(text);
    // A missing version counts as 0 and fails here. Files of another version have to be parsed
    // directly instead.
    EXPECT_EQ(doc.value("version", 0), 1) << text;
    return doc.value("values", nlohmann::json());
  }
  // The file's text for values, as the game writes it.
  static std::string FileText(const std::string& values) { return R"({"values":)" + values + R"(,"version":1})"; }

  bool NoTemporaryFileLeft() const {
    // Looks only at the folder itself, not below it; extension() is the part from the last dot, so
    // any name ending in .tmp is found.
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".tmp") return false;
    return true;
  }
  std::string Text(const std::string& path) const {
    std::string text;
    EXPECT_TRUE(Files::ReadText(path, text)) << path;
    return text;
  }

  // Being a member, it captures from before SetUp on. Tests that count lines per round clear the
  // entries themselves.
  testsupport::LogCapture log;
  std::string dir;
  std::string file;
};

TEST_F(PreferencesTest, ValuesOfEachTypeSurviveARestart) {
  Preferences::SetString("TamrikBrisalAdapter_Current_Cohort", "Control");
  Preferences::SetString("empty", "");
  // The two escaped bytes are one UTF-8 character. The quotes and the line break need escaping in
  // JSON and must come back unchanged.
  Preferences::SetString("utf8", "caf\xc3\xa9 \"quoted\"\n");
  Preferences::SetInt("min", INT_MIN);
  Preferences::SetInt("max", INT_MAX);
  // 0.1f has no exact binary value and is compared exactly after the restart, so the file must
  // hold enough digits to give back the same float.
  Preferences::SetFloat("tenth", 0.1f);
  Preferences::SetFloat("whole", 3.0f);
  // Close to the lowest float, about -3.4028e38, so a range check on reading must not cut it off.
  Preferences::SetFloat("big", -3.4e38f);
  Restart();
  EXPECT_EQ(Preferences::GetString("TamrikBrisalAdapter_Current_Cohort"), "Control");
  EXPECT_TRUE(Preferences::HasKey("empty"));
  EXPECT_EQ(Preferences::GetString("empty", "default"), "");
  EXPECT_EQ(Preferences::GetString("utf8"), "caf\xc3\xa9 \"quoted\"\n");
  EXPECT_EQ(Preferences::GetInt("min"), INT_MIN);
  EXPECT_EQ(Preferences::GetInt("max"), INT_MAX);
  EXPECT_EQ(Preferences::GetFloat("tenth"), 0.1f);
  EXPECT_EQ(Preferences::GetFloat("whole"), 3.0f) << "a whole float must stay a float, not become an int";
  EXPECT_EQ(Preferences::GetFloat("big"), -3.4e38f);
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(PreferencesTest, MissingKeysAndOtherTypesGiveTheDefault) {
  Preferences::SetInt("count", 5);
  Preferences::SetFloat("volume", 0.5f);
  // Text that looks like a number, on purpose: GetInt must give its default and not parse out a 7.
  Preferences::SetString("name", "7");
  EXPECT_EQ(Preferences::GetInt("nothing"), 0);
  EXPECT_EQ(Preferences::GetInt("nothing", -1), -1);
  EXPECT_EQ(Preferences::GetFloat("nothing"), 0.f);
  EXPECT_EQ(Preferences::GetString("nothing"), "");
  EXPECT_EQ(Preferences::GetString("count", "d"), "d");
  EXPECT_EQ(Preferences::GetFloat("count", -1.f), -1.f);
  EXPECT_EQ(Preferences::GetInt("volume", -1), -1);
  EXPECT_EQ(Preferences::GetInt("name", -1), -1);
  EXPECT_FALSE(Preferences::HasKey("nothing"));
}

TEST_F(PreferencesTest, SettingAnotherTypeReplacesTheValue) {
  Preferences::SetInt("key", 5);
  Preferences::SetString("key", "five");
  Restart();
  EXPECT_EQ(Preferences::GetString("key"), "five");
  EXPECT_EQ(Preferences::GetInt("key", -1), -1);
}

TEST_F(PreferencesTest, EveryChangeIsInTheFileAtOnce) {
  Preferences::SetInt("a", 1);
  // JSON values are compared by content, so neither the order of the keys nor the spacing matters
  // here.
  EXPECT_EQ(FileJson(), nlohmann::json::parse(R"({"a":1})"));
  Preferences::SetString("b", "x");
  Preferences::SetFloat("c", 0.25f);
  EXPECT_EQ(FileJson(), nlohmann::json::parse(R"({"a":1,"b":"x","c":0.25})"));
  Preferences::DeleteKey("a");
  EXPECT_EQ(FileJson(), nlohmann::json::parse(R"({"b":"x","c":0.25})"));
  Preferences::DeleteAll();
  // Deleting everything leaves a file with an empty set of values, not a missing file.
  EXPECT_EQ(FileJson(), nlohmann::json::object());
  EXPECT_TRUE(NoTemporaryFileLeft());
}

TEST_F(PreferencesTest, DeletesSurviveARestart) {
  Preferences::SetInt("keep", 1);
  Preferences::SetInt("drop", 2);
  Preferences::DeleteKey("drop");
  // Deleting a key that was never set must leave the other values alone.
  Preferences::DeleteKey("never-set");
  Restart();
  EXPECT_TRUE(Preferences::HasKey("keep"));
  EXPECT_FALSE(Preferences::HasKey("drop"));
  Preferences::DeleteAll();
  Restart();
  EXPECT_FALSE(Preferences::HasKey("keep"));
}

TEST_F(PreferencesTest, FileIsReadOnFirstUseNotBefore) {
  PutFile(R"({"cohort":"A","level":3,"volume":0.75})");
  // The file was written after the Reload in SetUp, so finding its values shows that Reload only
  // drops the cache and the first getter reads.
  EXPECT_EQ(Preferences::GetString("cohort"), "A");
  EXPECT_EQ(Preferences::GetInt("level"), 3);
  EXPECT_EQ(Preferences::GetFloat("volume"), 0.75f);
  // Later edits of the file are not seen until Reload.
  PutFile(R"({"cohort":"B"})");
  EXPECT_EQ(Preferences::GetString("cohort"), "A");
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetString("cohort"), "B");
}

TEST_F(PreferencesTest, NoFileMeansEmptyPreferencesAndNoFileUntilAChange) {
  EXPECT_FALSE(Preferences::HasKey("anything"));
  // There is nothing to delete, so this is no change and must not create the file.
  Preferences::DeleteAll();
  EXPECT_FALSE(Files::Exists(file));
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(PreferencesTest, MalformedFileIsMovedAsideWithAWarning) {
  // The texts are broken JSON, a top level that is not an object, value types the store does not
  // have, and numbers out of range: 4294967296 is 2^32, -2147483649 is one below INT_MIN, and
  // 1e300 is beyond the largest float of about 3.4e38. The last one shows that a single bad value
  // condemns the whole file: "ok" is not rescued.
  for (const std::string& bad :
       {std::string("not json"), std::string("{\"a\":1"), std::string("[1,2]"), std::string("\"text\""),
        std::string(R"({"a":true})"), std::string(R"({"a":null})"), std::string(R"({"a":{"b":1}})"),
        std::string(R"({"a":[1]})"), std::string(R"({"a":4294967296})"), std::string(R"({"a":-2147483649})"),
        std::string(R"({"a":1e300})"), std::string(R"({"ok":1,"a":false})")}) {
    SCOPED_TRACE(bad);
    // Copies take the next free number, so the previous round's copy has to go for this round's to
    // be .bad-1 again.
    fs::remove(file + ".bad-1");
    log.entries.clear();
    PutFile(bad);
    Preferences::Reload();
    // This first use triggers the read, so the checks of the log and of the moved file must come
    // after it.
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_FALSE(Preferences::HasKey("ok"));
    ASSERT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(file));
    std::string aside;
    EXPECT_TRUE(Files::ReadText(file + ".bad-1", aside));
    EXPECT_EQ(aside, bad);
    // The file is moved, not copied, which leaves the path free for the next write.
    EXPECT_FALSE(Files::Exists(file));
  }
  Preferences::SetInt("fresh", 1);
  EXPECT_EQ(FileJson(), nlohmann::json::parse(R"({"fresh":1})"));
}

TEST_F(PreferencesTest, UnreadableFileIsMovedAsideWithAWarning) {
  // A folder in the file's place cannot be read as text but can still be renamed.
  fs::create_directory(file);
  EXPECT_EQ(Preferences::GetInt("a", 7), 7);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(file));
  EXPECT_TRUE(fs::is_directory(file + ".bad-1"));
  Preferences::SetInt("a", 1);
  Restart();
  EXPECT_EQ(Preferences::GetInt("a"), 1);
}

TEST_F(PreferencesTest, EveryFailingWriteStepIsLoggedOnceKeptInMemoryAndRetried) {
  const Files::Step steps[] = {Files::Step::Open,  Files::Step::Write,  Files::Step::Flush,
                               Files::Step::Close, Files::Step::Rename, Files::Step::FolderFlush};
  int value = 0;
  // A first good write, so that FileJson has a file to read as the state before the first fault.
  Preferences::SetInt("a", ++value);
  for (Files::Step step : steps) {
    for (int code : {ENOSPC, EROFS}) {
      const nlohmann::json before = FileJson();
      log.entries.clear();
      // The hook returns the errno a step should fail with, or 0 to let it run.
      Files::SetFaultHook([step, code](Files::Step s, const std::string&) { return s == step ? code : 0; });
      Preferences::SetInt("a", ++value);
      EXPECT_FALSE(Preferences::Save());
      // The failing SetInt and the two Save calls make three attempts, the count that the recovery
      // message names below.
      EXPECT_FALSE(Preferences::Save());
      // Removed here so that the retry further down can succeed.
      Files::SetFaultHook(nullptr);
      EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << "one line for three failures";
      EXPECT_TRUE(log.Contains("Could not save the preferences to " + file));
      EXPECT_TRUE(log.Contains(std::strerror(code)));
      EXPECT_EQ(Preferences::GetInt("a"), value);
      // The folder flush comes after the rename, so the new content is already in place when it
      // fails. It still counts as a failed save, since without the flush the rename might not
      // survive a power loss.
      if (step != Files::Step::FolderFlush) {
        EXPECT_EQ(FileJson(), before) << "the old file stays whole";
      }
      EXPECT_TRUE(NoTemporaryFileLeft());

      // The same value again still writes: the file is behind memory. The recovery is logged.
      Preferences::SetInt("a", value);
      EXPECT_EQ(FileJson()["a"], value);
      EXPECT_TRUE(log.Contains("Saved the preferences to " + file + " again after 3 failed attempts"));
    }
  }
}

TEST_F(PreferencesTest, AFailureWithAnotherReasonIsLoggedAgainWithTheCount) {
  Files::SetFaultHook([](Files::Step s, const std::string&) { return s == Files::Step::Write ? ENOSPC : 0; });
  Preferences::SetInt("a", 1);
  Preferences::SetInt("a", 2);
  Files::SetFaultHook([](Files::Step s, const std::string&) { return s == Files::Step::Open ? EROFS : 0; });
  Preferences::SetInt("a", 3);
  Files::SetFaultHook(nullptr);
  // The first ENOSPC is logged and the second is silent. The EROFS on the third attempt is a new
  // reason, so it is logged again with the total of 3.
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("(failed 3 times in a row)"));
}

TEST_F(PreferencesTest, EachWriteKeepsThePreviousFileAsTheBackup) {
  Preferences::SetInt("a", 1);
  EXPECT_FALSE(Files::Exists(file + ".bak")) << "a first write has no previous file";
  Preferences::SetInt("a", 2);
  EXPECT_EQ(Text(file + ".bak"), FileText(R"({"a":1})"));
  Preferences::SetInt("b", 3);
  // The backup stays one write behind: after a=1, a=2 and b=3 the file holds both keys, and the
  // backup holds only a=2.
  EXPECT_EQ(Text(file + ".bak"), FileText(R"({"a":2})"));
  EXPECT_EQ(FileJson(), nlohmann::json::parse(R"({"a":2,"b":3})"));
  EXPECT_TRUE(NoTemporaryFileLeft());
}

TEST_F(PreferencesTest, AnUnreadableFileGivesWayToTheBackupAndEachCopyIsNumbered) {
  Preferences::SetInt("a", 1);
  // The second write is what creates the backup, which now holds a=1.
  Preferences::SetInt("a", 2);
  // The second round works only if loading the backup leaves it in place and undamaged.
  for (int round = 1; round <= 2; ++round) {
    PutFile("{\"a\":");  // a damaged file
    Restart();
    EXPECT_EQ(Preferences::GetInt("a"), 1) << "the backup holds the file before the last write";
    EXPECT_EQ(Text(file + ".bad-" + std::to_string(round)), "{\"a\":") << "no earlier copy is overwritten";
    EXPECT_TRUE(log.Contains("loaded the backup " + file + ".bak instead"));
  }
  // Both unreadable: empty preferences, both kept.
  PutFile("x");
  std::ofstream(file + ".bak", std::ios::binary) << "y";
  Restart();
  EXPECT_FALSE(Preferences::HasKey("a"));
  // Copies are numbered per file name: the main file has reached 3, while the backup gets its
  // first.
  EXPECT_EQ(Text(file + ".bad-3"), "x");
  EXPECT_EQ(Text(file + ".bak.bad-1"), "y");
}

TEST_F(PreferencesTest, NothingIsWrittenWhileAnotherInstanceHoldsTheFolder) {
  const int other = ::open((dir + "/.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  // It is the refused lock that stops the writes; the other tests here never take the lock and
  // still save.
  EXPECT_FALSE(engine::PersistentDataFolder::Lock());
  Preferences::SetInt("a", 1);
  Preferences::SetInt("a", 2);
  EXPECT_FALSE(Files::Exists(file));
  EXPECT_EQ(Preferences::GetInt("a"), 2) << "the values still work in memory";
  // Two changes, but only one warning.
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "Preferences are not saved: the data folder is in use by another instance of the game"),
            1);
  ::close(other);
}

TEST_F(PreferencesTest, NonFiniteFloatsAreRefused) {
  Preferences::SetFloat("f", 1.5f);
  // JSON has no notation for these values and nlohmann writes them as null. A null makes the whole
  // file count as damaged on the next read, so one bad float would cost all the preferences.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    log.entries.clear();
    Preferences::SetFloat("f", bad);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_EQ(Preferences::GetFloat("f"), 1.5f);
  }
  // Reads the file again, to show that the refused values did not reach it either.
  Restart();
  EXPECT_EQ(Preferences::GetFloat("f"), 1.5f);
}

TEST_F(PreferencesTest, ReloadAfterAFolderChangeReadsTheNewFolder) {
  Preferences::SetString("where", "first");
  const std::string second = dir + "/second";
  // Set also creates the folder, which the stream on the next line needs. It lies inside dir, so
  // TearDown removes it too.
  engine::PersistentDataFolder::Set(second);
  std::ofstream(second + "/prefs.json") << R"({"where":"second"})";
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetString("where"), "second");
  Preferences::SetInt("n", 1);
  // FileJson still reads the first folder's path, so the missing "n" shows that the write followed
  // the change of folder.
  EXPECT_EQ(FileJson(), nlohmann::json::parse(R"({"where":"first"})")) << "the first folder's file is untouched";
}

TEST_F(PreferencesTest, FolderRemovedDuringTheRunIsRecreatedOnWrite) {
  Preferences::SetInt("a", 1);
  // The folder was created by Set in SetUp, so the next write has to create it again by itself.
  fs::remove_all(dir);
  Preferences::SetInt("a", 2);
  EXPECT_TRUE(log.entries.empty());
  Restart();
  EXPECT_EQ(Preferences::GetInt("a"), 2);
}

TEST_F(PreferencesTest, AFileFromBeforeTheVersionIsReadAndRewrittenWithIt) {
  // Written without spaces and with its keys in sorted order, uppercase before lowercase, as
  // nlohmann writes them. That lets the rewritten file be compared as plain text.
  const std::string old = R"({"TamrikBrisalAdapter_Current_Cohort":"B","launches":4,"volume":0.5})";
  PutFile(old);
  // This first getter both loads the old file and rewrites it.
  EXPECT_EQ(Preferences::GetString("TamrikBrisalAdapter_Current_Cohort"), "B");
  EXPECT_EQ(Preferences::GetInt("launches"), 4);
  EXPECT_EQ(Preferences::GetFloat("volume"), 0.5f);
  // Rewritten on reading, before any change; the old file is the backup.
  EXPECT_EQ(Text(file), FileText(old));
  EXPECT_EQ(Text(file + ".bak"), old);
  EXPECT_TRUE(log.Contains("rewritten with format version 1"));
  Restart();
  EXPECT_EQ(Preferences::GetInt("launches"), 4);
  // The rewritten file passes as a good one on the second read and is not moved aside.
  EXPECT_FALSE(Files::Exists(file + ".bad-1"));
}

TEST_F(PreferencesTest, AFileOfANewerVersionKeepsWhatThisBuildCannotRead) {
  // A later build's file: a member and value types this one does not know.
  PutFile(R"({"version":3,"values":{"launches":4,"reducedMotion":true,"fonts":[1,2]},"battery":{"saver":1}})");
  EXPECT_EQ(Preferences::GetInt("launches"), 4);
  // HasKey reports a key even when its value has a type this build does not know.
  EXPECT_TRUE(Preferences::HasKey("reducedMotion"));
  EXPECT_FALSE(Files::Exists(file + ".bad-1")) << "not taken for damage";
  Preferences::SetInt("launches", 5);
  // The version must stay 3: in a file marked 1, the true under "reducedMotion" would count as
  // damage. FileJson accepts only version 1, so the text is parsed directly.
  EXPECT_EQ(nlohmann::json::parse(Text(file)),
            nlohmann::json::parse(
                R"({"version":3,"values":{"launches":5,"reducedMotion":true,"fonts":[1,2]},"battery":{"saver":1}})"))
      << "nothing of the newer file is lost";
  // Deleting goes by the key, so it also works on a value of an unknown type.
  Preferences::DeleteKey("fonts");
  Preferences::SetString("reducedMotion", "on");  // a type this build knows replaces the other
  Restart();
  EXPECT_EQ(Preferences::GetString("reducedMotion"), "on");
  EXPECT_FALSE(Preferences::HasKey("fonts"));
  EXPECT_EQ(nlohmann::json::parse(Text(file))["battery"], nlohmann::json::parse(R"({"saver":1})"));
}

TEST_F(PreferencesTest, AVersionedFileWithWhatThisVersionNeverWritesIsDamage) {
  // In turn: a value type that version 1 does not have, "values" without a version, a version
  // below 1, a version given as text, and an extra member beside "values". Unknown content is kept
  // only when the version is newer than this build's.
  for (const std::string& bad :
       {std::string(R"({"version":1,"values":{"a":true}})"), std::string(R"({"values":{"a":1}})"),
        std::string(R"({"version":0,"values":{"a":1}})"), std::string(R"({"version":"1","values":{"a":1}})"),
        std::string(R"({"version":1,"values":{"a":1},"extra":2})")}) {
    SCOPED_TRACE(bad);
    fs::remove(file + ".bad-1");
    PutFile(bad);
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_EQ(Text(file + ".bad-1"), bad);
  }
}

TEST_F(PreferencesTest, ABackupThatCannotBeMadeCostsTheBackupNeverTheWrite) {
  Preferences::SetInt("a", 1);
  // A folder that is not empty cannot be replaced by a rename or removed by a plain delete, so
  // every attempt at a backup fails.
  fs::create_directories(file + ".bak/inside");
  for (int value = 2; value <= 4; ++value) {
    Preferences::SetInt("a", value);
    EXPECT_EQ(FileJson()["a"], value);
  }
  // Three writes lose their backup, for one line in the log.
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << "the lost backup is logged once";
  EXPECT_TRUE(log.Contains("Could not save the backup of the preferences to " + file + ".bak"));
  Restart();
  // The last value comes from the main file, which each write replaced in spite of the lost
  // backup.
  EXPECT_EQ(Preferences::GetInt("a"), 4);
}

}  // namespace
