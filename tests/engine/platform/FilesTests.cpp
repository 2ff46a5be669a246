// Tests of the file helpers: whole-file reads, the atomic replace and its failure paths,
// folder creation and path joining.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Files.h"

namespace {

namespace fs = std::filesystem;
using engine::Files;

// Gives each test a new folder of its own, so files left by one test cannot change the result of
// another.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "files-test-XXXXXX").string();
    // mkdtemp overwrites the X characters in place with the name it chose, so it needs the
    // string's own buffer, and dir may only be set from pattern afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string In(const std::string& name) const { return dir + "/" + name; }
  // Writes without going through Files, so the setup does not rely on the code under test. The
  // stream is a temporary that closes at the end of the statement, so the text is in the file when
  // Put returns.
  static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // A failed read is recorded as a test failure but does not stop the test; the caller then
  // compares against an empty string.
  static std::string Get(const std::string& path) {
    std::string text;
    EXPECT_TRUE(Files::ReadText(path, text)) << path;
    return text;
  }

  // No temporary file of an atomic write is left in the folder.
  bool NoTemporaryFileLeft() const {
    // Looks at the top level of dir only, not into subfolders.
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".tmp") return false;
    return true;
  }

  std::string dir;
};

// Makes one step of every atomic write fail with an error, for as long as it lives.
class StepFault {
 public:
  // The step and code are captured by value because the hook outlives the constructor's arguments.
  // Returning 0 lets a step go ahead; another value makes it fail with that errno code.
  StepFault(Files::Step step, int code) {
    Files::SetFaultHook([step, code](Files::Step s, const std::string&) { return s == step ? code : 0; });
  }
  // The hook is static state shared by every write in the process, so leaving it set would make
  // later writes and tests fail too.
  ~StepFault() { Files::SetFaultHook(nullptr); }
};

TEST_F(FilesTest, WriteThenReadGivesTheExactBytes) {
  const std::string path = In("data.json");
  // Covers a normal text, an empty one, one with a carriage return and a zero byte, and a large
  // one. The length 15 is given because a plain C string would end at the zero byte: 5 + 2 + 3 + 1
  // + 4 characters.
  for (const std::string& text :
       {std::string("{\"a\":1}\n"), std::string(), std::string("line1\r\nnul\0byte", 15), std::string(100000, 'x')}) {
    std::string error;
    ASSERT_TRUE(Files::WriteTextAtomic(path, text, &error)) << error;
    EXPECT_EQ(Get(path), text);
  }
  EXPECT_TRUE(NoTemporaryFileLeft()) << "the temporary file must not stay behind";
}

TEST_F(FilesTest, WriteReplacesAnExistingFile) {
  const std::string path = In("data.json");
  // The old text is longer on purpose: writing over it in place without truncating would leave its
  // tail behind "new".
  Put(path, "old content that is longer than the new one");
  ASSERT_TRUE(Files::WriteTextAtomic(path, "new"));
  EXPECT_EQ(Get(path), "new");
}

TEST_F(FilesTest, EachFailingStepReportsItsPathAndReasonAndKeepsTheOldFile) {
  const std::string path = In("data.json");
  struct Case {
    Files::Step step;
    int code;
    const char* expected;
  };
  // One row per step of the write, in the order they run, with the errno to inject and the start
  // of the message it must produce. Open appears twice to show that the reason follows the code.
  const Case cases[] = {
      {Files::Step::Open, EROFS, "cannot create "},
      {Files::Step::Open, EACCES, "cannot create "},
      {Files::Step::Write, ENOSPC, "cannot write "},
      {Files::Step::Flush, EIO, "cannot flush "},
      {Files::Step::Close, EIO, "cannot close "},
      {Files::Step::Rename, EXDEV, "cannot replace "},
      {Files::Step::FolderFlush, EIO, "cannot flush the folder "},
  };
  for (const Case& c : cases) {
    // Each case starts from "old" again, because the retry at the end of the previous case
    // replaced it.
    Put(path, "old");
    std::string error;
    {
      // The inner block ends the fault before the checks and the retry, which need the steps to
      // work again.
      StepFault fault(c.step, c.code);
      EXPECT_FALSE(Files::WriteTextAtomic(path, "new", &error)) << c.expected;
    }
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    EXPECT_NE(error.find(std::strerror(c.code)), std::string::npos) << error;
    // A folder flush concerns the folder, so its message names dir; the other steps name the file.
    EXPECT_NE(error.find(c.step == Files::Step::FolderFlush ? dir : path), std::string::npos) << error;
    // Only a failed folder flush comes after the new content is in place.
    EXPECT_EQ(Get(path), c.step == Files::Step::FolderFlush ? "new" : "old") << c.expected;
    EXPECT_TRUE(NoTemporaryFileLeft()) << c.expected;
    // Retrying the same path shows that the failed attempt left nothing that blocks the next one.
    ASSERT_TRUE(Files::WriteTextAtomic(path, "retried", &error)) << error;
    EXPECT_EQ(Get(path), "retried");
  }
}

TEST_F(FilesTest, TemporaryNamesDifferPerTargetAndProcess) {
  Files::AtomicTarget a;
  Files::AtomicTarget b;
  Files::PrepareAtomicTarget(In("data.json"), a);
  Files::PrepareAtomicTarget(In("data.json"), b);
  // Both targets have the same path and process, so something beyond the process id must tell
  // their temporary names apart.
  EXPECT_NE(a.temp, b.temp);
  // With process id 4242 the name would begin with "data.json.4242-".
  EXPECT_EQ(a.temp.rfind(In("data.json.") + std::to_string(::getpid()) + "-", 0), 0u) << a.temp;
}

TEST_F(FilesTest, ALinkOrLeftoverPlantedUnderTheTemporaryNameIsNeverWrittenThrough) {
  // A sibling of dir rather than a subfolder, so it lies outside the folder being written to.
  // TearDown does not remove it, which is why the test does so at its end.
  const std::string outsideDir = dir + "-outside";
  fs::create_directory(outsideDir);
  const std::string outside = outsideDir + "/victim.txt";
  struct Case {
    const char* name;
    bool linkAtTemporary;  // else a link at the target itself
  };
  for (const Case c : {Case{"a link at the temporary name", true}, Case{"a link at the target", false}}) {
    SCOPED_TRACE(c.name);
    Put(outside, "outside");
    Files::AtomicTarget target;
    Files::PrepareAtomicTarget(In("data.json"), target);
    // The second case finds the file saved by the first, and create_symlink fails on a name that
    // exists. Removing a missing file, as in the first case, is no error.
    fs::remove(target.path);
    // Writing through either link would change the victim file. Replacing the target by rename
    // swaps the link itself for the new file and leaves what it points to alone.
    fs::create_symlink(outside, c.linkAtTemporary ? target.temp : target.path);
    std::string error;
    ASSERT_TRUE(Files::WriteTextAtomic(target, "saved", &error)) << error;
    EXPECT_EQ(Get(outside), "outside") << "the file outside the folder is untouched";
    EXPECT_EQ(Get(target.path), "saved");
    // The saved path must be a regular file now; reading "saved" back through a surviving link
    // would not prove that.
    EXPECT_FALSE(fs::is_symlink(target.path));
    EXPECT_TRUE(NoTemporaryFileLeft());
  }
  // A regular leftover of the same name (a killed writer's) is replaced, not appended to.
  Files::AtomicTarget target;
  Files::PrepareAtomicTarget(In("data.json"), target);
  Put(target.temp, "a much longer leftover text");
  ASSERT_TRUE(Files::WriteTextAtomic(target, "new"));
  EXPECT_EQ(Get(target.path), "new");
  fs::remove_all(outsideDir);
}

TEST_F(FilesTest, WriteFailsWithoutTheFolderOrOverAFolder) {
  const std::string overFolder = In("sub");
  fs::create_directory(overFolder);
  // Two different failures: the parent folder does not exist and its creation was not asked for,
  // or the target name belongs to a folder, which a file cannot replace.
  for (const std::string& path : {In("missing/data.json"), overFolder}) {
    std::string error;
    EXPECT_FALSE(Files::WriteTextAtomic(path, "text", &error)) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
  EXPECT_TRUE(NoTemporaryFileLeft());
  EXPECT_TRUE(fs::is_directory(overFolder));
}

TEST_F(FilesTest, ReadFailsForMissingFilesAndFolders) {
  std::string out = "unchanged";
  EXPECT_FALSE(Files::ReadText(In("missing.txt"), out));
  EXPECT_FALSE(Files::ReadText(dir, out));
  // A failed read must leave the caller's string as it was, not cleared or half filled.
  EXPECT_EQ(out, "unchanged");
}

TEST_F(FilesTest, ExistsSeesFilesAndFolders) {
  Put(In("file"), "x");
  EXPECT_TRUE(Files::Exists(In("file")));
  EXPECT_TRUE(Files::Exists(dir));
  EXPECT_FALSE(Files::Exists(In("nothing")));
}

TEST_F(FilesTest, RenameMovesAndReplaces) {
  Put(In("a"), "A");
  Put(In("b"), "B");
  ASSERT_TRUE(Files::Rename(In("a"), In("b")));
  EXPECT_FALSE(Files::Exists(In("a")));
  EXPECT_EQ(Get(In("b")), "A");
  std::string error;
  // "a" was moved away above, so this second rename has no source.
  EXPECT_FALSE(Files::Rename(In("a"), In("c"), &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(FilesTest, CreateDirectoriesMakesParentsAndAcceptsExistingFolders) {
  const std::string nested = In("a/b/c");
  EXPECT_TRUE(Files::CreateDirectories(nested));
  EXPECT_TRUE(fs::is_directory(nested));
  // A folder that already exists counts as success, so callers need not check first.
  EXPECT_TRUE(Files::CreateDirectories(nested));
  Put(In("file"), "x");
  // An existing path is accepted only if it is a folder; a file in that place, or as a parent in
  // the next line, is a failure.
  EXPECT_FALSE(Files::CreateDirectories(In("file")));
  EXPECT_FALSE(Files::CreateDirectories(In("file/sub")));
  EXPECT_FALSE(Files::CreateDirectories(""));
}

TEST(FilesAtomicTarget, WorksOutTheTemporaryNameAndTheFolderOfAPath) {
  struct Case {
    const char* path;
    const char* temp;
    const char* folder;
  };
  // The temp column holds only the start of the name, as the rest varies. A file in the root gets
  // the folder "/" and a bare name gets ".", so the folder is never an empty string.
  const Case cases[] = {
      {"/data/slots/a.json", "/data/slots/a.json.", "/data/slots"},
      {"/a.json", "/a.json.", "/"},
      {"a.json", "a.json.", "."},
      {"rel/a.json", "rel/a.json.", "rel"},
  };
  // One target is reused for every case, as a saved file's target is when the folder changes.
  Files::AtomicTarget target;
  for (const Case& c : cases) {
    Files::PrepareAtomicTarget(c.path, target);
    EXPECT_EQ(target.path, c.path);
    EXPECT_EQ(target.temp.rfind(c.temp, 0), 0u) << c.path;
    // The name ends in ".tmp", which is what NoTemporaryFileLeft looks for.
    EXPECT_EQ(target.temp.substr(target.temp.size() - 4), ".tmp") << target.temp;
    EXPECT_EQ(target.folder, c.folder) << c.path;
  }
}

TEST_F(FilesTest, PreparedWriteCreatesAMissingFolderOnlyWhenAskedTo) {
  const std::string path = In("new/deeper/data.json");
  Files::AtomicTarget target;
  Files::PrepareAtomicTarget(path, target);
  std::string error;
  EXPECT_FALSE(Files::WriteTextAtomic(target, "first", &error));
  EXPECT_EQ(error.rfind("cannot create " + target.temp + ": ", 0), 0u) << error;
  // The refused write must not leave even the first of the two missing folders behind.
  EXPECT_FALSE(fs::exists(In("new")));

  ASSERT_TRUE(Files::WriteTextAtomic(target, "first", &error, /*createMissingFolder=*/true)) << error;
  EXPECT_EQ(Get(path), "first");
  // The same target is used again now that the folder exists, so asking for creation must also
  // work when there is nothing to create.
  ASSERT_TRUE(Files::WriteTextAtomic(target, "second", &error, /*createMissingFolder=*/true)) << error;
  EXPECT_EQ(Get(path), "second");
  EXPECT_FALSE(Files::Exists(target.temp));
}

TEST_F(FilesTest, PreparedWriteThatFailsForAnotherReasonCreatesNothingAndKeepsTheOldFile) {
  const std::string path = In("data.json");
  Put(path, "old");
  Files::AtomicTarget target;
  Files::PrepareAtomicTarget(path, target);
  fs::create_directory(target.temp);  // the temporary name taken by a folder
  std::string error;
  // Creation of missing folders is allowed here, but the folder is not what is missing, so the
  // write must fail as it would without the flag.
  EXPECT_FALSE(Files::WriteTextAtomic(target, "new", &error, /*createMissingFolder=*/true));
  EXPECT_EQ(error.rfind("cannot create " + target.temp + ": ", 0), 0u) << error;
  EXPECT_EQ(Get(path), "old");

  // A file where the folder should be is not a missing folder: it is neither replaced nor moved.
  Put(In("blocked"), "a file");
  // The parent of this target is a regular file, so the temporary file cannot be created under it.
  Files::PrepareAtomicTarget(In("blocked/data.json"), target);
  EXPECT_FALSE(Files::WriteTextAtomic(target, "new", &error, /*createMissingFolder=*/true));
  EXPECT_NE(error.find("cannot create " + target.temp), std::string::npos) << error;
  EXPECT_EQ(Get(In("blocked")), "a file");
}

TEST(FilesJoin, PutsExactlyOneSeparatorBetweenParts) {
  struct Case {
    const char* a;
    const char* b;
    const char* joined;
  };
  for (const Case& c :
       {Case{"dir", "prefs.json", "dir/prefs.json"}, Case{"dir/", "prefs.json", "dir/prefs.json"},
        Case{"dir//", "/prefs.json", "dir/prefs.json"}, Case{"/", "prefs.json", "/prefs.json"},
        Case{"", "prefs.json", "prefs.json"}, Case{"dir", "", "dir"}, Case{"a/b", "c/d.txt", "a/b/c/d.txt"}}) {
    // Separators at the joint are reduced to one, as in "dir//" + "/prefs.json", but the root "/"
    // is kept. An empty part adds no separator, so "dir" + "" stays "dir".
    EXPECT_EQ(Files::Join(c.a, c.b), c.joined) << c.a << " + " << c.b;
  }
}

}  // namespace
