// The file watcher over a real folder: an editor's save counts once, in both modes; new
// folders are watched; editors' scratch files are left out.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/platform/FileWatcher.h"
#include "support/TempDir.h"

using engine::FileWatcher;

namespace {

/// Every batch the watcher reports within seconds.
std::vector<std::vector<std::string>> Batches(FileWatcher& watcher, double seconds) {
  std::vector<std::vector<std::string>> batches;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    // An empty batch means the watcher had nothing to report at that moment, so it is skipped. The
    // size of the result is therefore the number of separate reports, which is what the tests
    // count.
    if (auto batch = watcher.Poll(); !batch.empty()) batches.push_back(std::move(batch));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return batches;
}

class FileWatcherModes : public ::testing::TestWithParam<FileWatcher::Mode> {};

}  // namespace

TEST_P(FileWatcherModes, AnEditorsSaveRenameWriteCountsOnce) {
  testsupport::TempDir dir;
  dir.Write("templates/sections/A.json", "{}");
  dir.Write("templates/sections/B.json", "{}");
  FileWatcher watcher(dir.Path(), 0.15, GetParam());
  ASSERT_TRUE(watcher.Start());
  // Both files were written before Start, so neither may be reported. The quiet half second also
  // ensures that the batch counted below comes from the save alone.
  EXPECT_TRUE(Batches(watcher, 0.5).empty()) << "nothing changed yet";
  // What an editor does on save: a new file beside the old one, renamed over it, written again.
  dir.Write("templates/sections/A.json.new", "{\"name\": \"A\"}");
  std::filesystem::rename(dir.File("templates/sections/A.json.new"), dir.File("templates/sections/A.json"));
  dir.Write("templates/sections/A.json", "{\"name\": \"A\", \"x\": 1}");
  const auto batches = Batches(watcher, 1.2);
  // The write, the rename and the second write must arrive as one batch. This is an ASSERT because
  // the next lines index batches[0].
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_NE(std::find(batches[0].begin(), batches[0].end(), "templates/sections/A.json"), batches[0].end());
  EXPECT_EQ(std::find(batches[0].begin(), batches[0].end(), "templates/sections/B.json"), batches[0].end());
}

TEST_P(FileWatcherModes, AFileInAFolderMadeAfterTheStartIsSeen) {
  testsupport::TempDir dir;
  FileWatcher watcher(dir.Path(), 0.1, GetParam());
  ASSERT_TRUE(watcher.Start());
  std::filesystem::create_directories(dir.File("sounds"));
  // The file is written a little after its folder, with no Poll in between, so the watcher has to
  // pick up both from later polls.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  dir.Write("sounds/Hit.json", "{}");
  const auto batches = Batches(watcher, 1.2);
  ASSERT_FALSE(batches.empty());
  // The new folder may cause an earlier batch of its own, so only the last batch is searched for
  // the file.
  EXPECT_NE(std::find(batches.back().begin(), batches.back().end(), "sounds/Hit.json"), batches.back().end());
}

// Runs each TEST_P above once per mode, so both modes must meet the same expectations.
INSTANTIATE_TEST_SUITE_P(NotifyAndScan, FileWatcherModes,
                         ::testing::Values(FileWatcher::Mode::Notify, FileWatcher::Mode::Scan));

TEST(FileWatcher, EditorScratchFilesAreNotReported) {
  testsupport::TempDir dir;
  FileWatcher watcher(dir.Path(), 0.1);
  ASSERT_TRUE(watcher.Start());
  // These are written after Start, so only the scratch filter keeps them out of the batches.
  for (const char* name : {".A.json.swp", "A.json~", "4913", ".#A.json"}) dir.Write(name, "x");
  EXPECT_TRUE(Batches(watcher, 0.6).empty());
  // Near misses that must still count as real files: "swp" has no dot before it, and "A.swp.json"
  // has it in the middle rather than at the end.
  for (const char* name : {"A.json", "swp", "A.swp.json"}) EXPECT_FALSE(FileWatcher::IsEditorScratch(name)) << name;
}

TEST(FileWatcher, AMissingFolderIsRefused) {
  testsupport::TempDir dir;
  FileWatcher watcher(dir.File("nowhere"));
  std::string error;
  EXPECT_FALSE(watcher.Start(&error));
  EXPECT_NE(error.find("no folder to watch"), std::string::npos) << error;
}
