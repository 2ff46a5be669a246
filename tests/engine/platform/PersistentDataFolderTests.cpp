// Tests of the persistent data folder: a given folder is created and used, otherwise the
// platform's preference folder for the game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/platform/PersistentDataFolder.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using engine::PersistentDataFolder;

// Checks how the persistent data folder is chosen and created, and how a flock on its .lock file
// keeps a second instance from writing. The chosen folder and the lock belong to the current
// EngineContext, so a nested Scope plays a new run of the game and its end gives the lock back.
// The lock tests open .lock a second time and try a non-blocking flock, whose failure shows that
// the lock is held. The fixture gives every test its own temporary folder and restores
// XDG_DATA_HOME afterwards.
class PersistentDataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so it needs this writable string and not a literal.
    std::string pattern = (fs::temp_directory_path() / "datafolder-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // Copied, because a later setenv may invalidate the pointer from getenv. An unset variable
    // leaves savedXdg empty, which TearDown uses to unset it again.
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) savedXdg = xdg;
  }
  void TearDown() override {
    // The environment is shared by the whole process; a leftover value would send later tests to a
    // deleted folder.
    if (savedXdg) {
      setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    fs::remove_all(dir);
  }

  std::string dir;
  std::optional<std::string> savedXdg;
};

TEST_F(PersistentDataFolderTest, SetFolderIsCreatedAndReturnedWithoutTrailingSlash) {
  // Neither data nor run1 exists yet, so the missing parent has to be created too.
  PersistentDataFolder::Set(dir + "/data/run1/");
  EXPECT_EQ(PersistentDataFolder::Path(), dir + "/data/run1");
  EXPECT_TRUE(fs::is_directory(dir + "/data/run1"));
}

TEST_F(PersistentDataFolderTest, WithoutASetFolderUsesThePlatformPreferenceFolder) {
  // On Linux the platform folder lives under XDG_DATA_HOME.
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  EXPECT_EQ(PersistentDataFolder::Path(), dir + "/TAMRIK/Runner");
  EXPECT_TRUE(fs::is_directory(dir + "/TAMRIK/Runner"));
}

TEST_F(PersistentDataFolderTest, EmptyPathAndAFreshContextGoBackToThePlatformFolder) {
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  PersistentDataFolder::Set(dir + "/custom");
  PersistentDataFolder::Set("");
  EXPECT_EQ(PersistentDataFolder::Path(), dir + "/TAMRIK/Runner");
  // Chosen again so that the outer context has a folder the fresh one could wrongly inherit.
  PersistentDataFolder::Set(dir + "/custom");
  {
    engine::EngineContext::Scope fresh;
    EXPECT_EQ(PersistentDataFolder::Path(), dir + "/TAMRIK/Runner");
  }
  EXPECT_EQ(PersistentDataFolder::Path(), dir + "/custom") << "the outer context keeps its own folder";
}

TEST_F(PersistentDataFolderTest, FolderThatCannotBeCreatedIsReported) {
  // A regular file in the place of a parent folder makes creation fail for every user, even root,
  // which missing permissions would not.
  std::ofstream(dir + "/file") << "x";
  testsupport::LogCapture log;
  PersistentDataFolder::Set(dir + "/file/data");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Could not create the persistent data folder " + dir + "/file/data"),
            1);
}

}  // namespace

namespace {

TEST_F(PersistentDataFolderTest, ASecondLockOfTheFolderIsRefusedAndStopsWrites) {
  PersistentDataFolder::Set(dir);
  // Another process's lock: flock locks of separate open files conflict even within one process.
  const int other = ::open((dir + "/.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(other, 0);
  // LOCK_NB makes a conflict return at once instead of blocking the test.
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  // Both files exist before Lock is called, because taking the lock is what clears out leftovers.
  // Only the first has a name of the game's own form.
  std::ofstream(dir + "/saveddata.json.4242-0.tmp") << "half";
  std::ofstream(dir + "/notes.tmp") << "someone else's";
  {
    testsupport::LogCapture logs;
    EXPECT_FALSE(PersistentDataFolder::Lock());
    EXPECT_FALSE(PersistentDataFolder::WritesAllowed());
    EXPECT_TRUE(logs.Contains("is in use by another instance of the game; this one runs without saving"));
  }
  EXPECT_TRUE(fs::exists(dir + "/saveddata.json.4242-0.tmp")) << "the other instance's files are not touched";

  ::close(other);
  // Closing the other descriptor ended its flock. The new context starts without the refusal above
  // and without a folder, hence the second Set.
  engine::EngineContext::Scope nextInstance;
  PersistentDataFolder::Set(dir);
  EXPECT_TRUE(PersistentDataFolder::Lock());
  EXPECT_TRUE(PersistentDataFolder::WritesAllowed());
  EXPECT_FALSE(fs::exists(dir + "/saveddata.json.4242-0.tmp")) << "a killed process's temporary file is removed";
  EXPECT_TRUE(fs::exists(dir + "/notes.tmp")) << "a file the game did not name is kept";
  // The lock is held: another taker is refused.
  const int late = ::open((dir + "/.lock").c_str(), O_RDWR);
  EXPECT_NE(::flock(late, LOCK_EX | LOCK_NB), 0);
  ::close(late);
}

TEST_F(PersistentDataFolderTest, TheLockIsReleasedWithTheContextThatTookIt) {
  {
    engine::EngineContext::Scope game;
    PersistentDataFolder::Set(dir);
    ASSERT_TRUE(PersistentDataFolder::Lock());
    const int during = ::open((dir + "/.lock").c_str(), O_RDWR);
    EXPECT_NE(::flock(during, LOCK_EX | LOCK_NB), 0) << "held while the context lives";
    ::close(during);
  }
  // Opened without O_CREAT: the lock file itself stays behind, and only the lock on it ends with
  // the context.
  const int after = ::open((dir + "/.lock").c_str(), O_RDWR);
  EXPECT_EQ(::flock(after, LOCK_EX | LOCK_NB), 0) << "the ended context's lock is gone";
  ::close(after);
}

TEST_F(PersistentDataFolderTest, ALinkPlantedAsTheLockFileIsReplacedNotFollowed) {
  const std::string data = dir + "/data";
  fs::create_directory(data);
  const std::string outside = dir + "/outside.lock";
  // The target does not exist, so an open with O_CREAT that followed the link would create it.
  // That makes its absence a proof that the link was not followed.
  fs::create_symlink(outside, data + "/.lock");
  PersistentDataFolder::Set(data);
  EXPECT_TRUE(PersistentDataFolder::Lock());
  EXPECT_FALSE(fs::exists(outside)) << "nothing is created outside the data folder";
  EXPECT_FALSE(fs::is_symlink(data + "/.lock"));
  // The lock is real: another taker of the file in the folder is refused.
  const int late = ::open((data + "/.lock").c_str(), O_RDWR);
  // flock also fails on an invalid descriptor, so the open is checked first to give the refusal
  // below its meaning.
  ASSERT_GE(late, 0);
  EXPECT_NE(::flock(late, LOCK_EX | LOCK_NB), 0);
  ::close(late);
}

}  // namespace
