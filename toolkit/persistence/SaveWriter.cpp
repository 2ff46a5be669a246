// The writer thread: takes the newest pending text, writes the backup then the file, and
// publishes the result for the main thread to read.
#include "toolkit/persistence/SaveWriter.h"

#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "toolkit/persistence/SaveChecksums.h"

namespace TAMRIK::PellorToolkit {
namespace {

// Copies only when the names changed (a new file or data folder), so steady saves allocate nothing.
void Follow(engine::Files::AtomicTarget& mine, const engine::Files::AtomicTarget& given) {
  if (mine.path != given.path || mine.temp != given.temp) mine = given;
}

struct Registry {
  std::mutex mutex;
  std::vector<SaveWriter*> writers;
};
Registry& Writers() {
  static Registry registry;
  return registry;
}

}  // namespace

SaveWriter::SaveWriter() {
  Registry& r = Writers();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.writers.push_back(this);
}

void SaveWriter::FlushAll() {
  Registry& r = Writers();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (SaveWriter* w : r.writers) w->Flush();
}

SaveWriter::~SaveWriter() {
  {
    Registry& r = Writers();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.writers.erase(std::remove(r.writers.begin(), r.writers.end(), this), r.writers.end());
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::uint64_t SaveWriter::Submit(const engine::Files::AtomicTarget& target, const engine::Files::AtomicTarget& backup,
                                 const engine::Files::AtomicTarget& sums, std::string& text) {
  std::uint64_t sequence = 0;
  {
    std::unique_lock<std::mutex> lock(mutex_);
#if !RUNNER_SAVE_WRITER_INLINE
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
#endif
    // Only a newer text of the same file may replace a pending one.
    if (pending_ && pendingTarget_.path != target.path) done_.wait(lock, [this] { return !pending_; });
    pendingText_.swap(text);
    Follow(pendingTarget_, target);
    Follow(pendingBackup_, backup);
    Follow(pendingSums_, sums);
    pending_ = true;
    sequence = pendingSequence_ = ++submitted_;
#if RUNNER_SAVE_WRITER_INLINE
    WritePending(lock);
#endif
  }
  wake_.notify_one();
  return sequence;
}

void SaveWriter::SetPreviousGood(std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  previousPending_ = std::move(text);
  previousSet_ = true;
}

SaveWriter::Result SaveWriter::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return !pending_ && !busy_; });
  return last_;
}

SaveWriter::Result SaveWriter::Last() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_;
}

std::uint64_t SaveWriter::Submitted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return submitted_;
}

void SaveWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || stop_; });
    if (!pending_) return;  // stopping, nothing left to write
    WritePending(lock);
  }
}

void SaveWriter::WritePending(std::unique_lock<std::mutex>& lock) {
  writing_.swap(pendingText_);
  const std::uint64_t sequence = pendingSequence_;
  if (target_.path != pendingTarget_.path) previousGood_.clear();  // the old file's text is no backup of this one
  Follow(target_, pendingTarget_);
  Follow(backup_, pendingBackup_);
  Follow(sums_, pendingSums_);
  if (previousSet_) {
    previousGood_.swap(previousPending_);
    previousSet_ = false;
  }
  pending_ = false;
  busy_ = true;
  lock.unlock();

  std::string error;
  std::string companionError;
  // The backup is written first, so the text the file held is safe before it is replaced. One
  // that cannot be made (a folder in its place) costs the backup, never the save.
  if (!previousGood_.empty() && previousGood_ != writing_)
    engine::Files::WriteTextAtomic(backup_, previousGood_, &companionError, /*createMissingFolder=*/true);
  // The checksums before the file: whichever of the two texts a crash leaves in it is listed.
  SaveChecksums::Format(writing_, previousGood_, sumsText_);
  std::string sumsError;
  if (!engine::Files::WriteTextAtomic(sums_, sumsText_, &sumsError, /*createMissingFolder=*/true)) {
    // Stale checksums would make the new file look damaged; without any it is read unchecked.
    ::unlink(sums_.path.c_str());
    if (companionError.empty()) companionError.swap(sumsError);
  }
  const bool ok = engine::Files::WriteTextAtomic(target_, writing_, &error, /*createMissingFolder=*/true);
  if (ok) previousGood_.swap(writing_);

  lock.lock();
  busy_ = false;
  last_.sequence = sequence;
  last_.ok = ok;
  last_.error.swap(error);
  last_.companionError.swap(companionError);
  done_.notify_all();
}

}  // namespace TAMRIK::PellorToolkit
