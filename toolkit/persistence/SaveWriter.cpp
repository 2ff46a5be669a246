// The writer thread: takes the newest pending text, writes the backup then the file, and
// publishes the result for the main thread to read.
#include "toolkit/persistence/SaveWriter.h"

#include <algorithm>
#include <utility>
#include <vector>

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
                                 std::string& text) {
  std::uint64_t sequence = 0;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    // Only a newer text of the same file may replace a pending one.
    if (pending_ && pendingTarget_.path != target.path) done_.wait(lock, [this] { return !pending_; });
    pendingText_.swap(text);
    Follow(pendingTarget_, target);
    Follow(pendingBackup_, backup);
    pending_ = true;
    sequence = pendingSequence_ = ++submitted_;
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
    writing_.swap(pendingText_);
    const std::uint64_t sequence = pendingSequence_;
    if (target_.path != pendingTarget_.path) previousGood_.clear();  // the old file's text is no backup of this one
    Follow(target_, pendingTarget_);
    Follow(backup_, pendingBackup_);
    if (previousSet_) {
      previousGood_.swap(previousPending_);
      previousSet_ = false;
    }
    pending_ = false;
    busy_ = true;
    lock.unlock();

    std::string error;
    // The backup is written first: the file is replaced only once the text it held is safe.
    bool ok = previousGood_.empty() || previousGood_ == writing_ ||
              engine::Files::WriteTextAtomic(backup_, previousGood_, &error, /*createMissingFolder=*/true);
    ok = ok && engine::Files::WriteTextAtomic(target_, writing_, &error, /*createMissingFolder=*/true);
    if (ok) previousGood_.swap(writing_);

    lock.lock();
    busy_ = false;
    last_.sequence = sequence;
    last_.ok = ok;
    last_.error.swap(error);
    done_.notify_all();
  }
}

}  // namespace TAMRIK::PellorToolkit
