// The one background thread that writes a saved file, so a slow flash never stalls a frame:
// the main thread hands over encoded text, the writer coalesces (the newest text wins).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/Files.h"

// A build without threads (WebAssembly without shared memory) writes within Submit, by the
// same steps: the browser's in-memory files take no time a frame would miss.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define RUNNER_SAVE_WRITER_INLINE 1
#else
#define RUNNER_SAVE_WRITER_INLINE 0
#endif

namespace TAMRIK::PellorToolkit {

/// One per saved file. Submit, Flush, Last and SetPreviousGood may be called from any thread
/// (the game calls them from the main thread); the writing happens on the writer's own thread,
/// started at the first Submit. Each write first keeps the previous good text as the backup
/// (by the same atomic steps), then writes the checksums of both texts (SaveChecksums), then
/// replaces the file. A backup or checksums that cannot be written cost only themselves: the
/// file is written all the same. Text buffers are swapped, not copied, so saves in steady state
/// allocate nothing.
class SaveWriter {
 public:
  /// The outcome of one write; sequence numbers count Submit calls from 1.
  struct Result {
    std::uint64_t sequence = 0;
    bool ok = true;
    std::string error;
    /// Why the backup or the checksums could not be written; empty when both were.
    std::string companionError;
  };

  SaveWriter();
  /// Writes what is still pending, then stops the thread.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  /// Queues text for target, replacing a text not yet started. text is swapped with a spare
  /// buffer of the writer (its content afterwards is unspecified). Returns the sequence number.
  std::uint64_t Submit(const engine::Files::AtomicTarget& target, const engine::Files::AtomicTarget& backup,
                       const engine::Files::AtomicTarget& sums, std::string& text);
  /// The text the file holds now (as read at start), kept as the backup by the next write.
  void SetPreviousGood(std::string text);
  /// Waits until every submitted text is written or has failed; returns the last result.
  Result Flush();
  /// The result of the latest finished write (sequence 0 before any).
  Result Last() const;
  /// The sequence number of the latest Submit.
  std::uint64_t Submitted() const;
  /// Flush on every live writer: everything saved so far is on disk (or has failed) after it.
  static void FlushAll();

 private:
  void Run();
  /// Writes the pending text; called with lock held on mutex_, returns with it held again.
  void WritePending(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::thread thread_;
  bool stop_ = false;
  bool busy_ = false;
  bool pending_ = false;
  std::uint64_t submitted_ = 0;
  std::uint64_t pendingSequence_ = 0;
  std::string pendingText_;
  engine::Files::AtomicTarget pendingTarget_;
  engine::Files::AtomicTarget pendingBackup_;
  engine::Files::AtomicTarget pendingSums_;
  bool previousSet_ = false;
  std::string previousPending_;
  Result last_;

  // Touched by the writer thread only.
  std::string writing_;
  std::string previousGood_;
  engine::Files::AtomicTarget target_;
  engine::Files::AtomicTarget backup_;
  engine::Files::AtomicTarget sums_;
  std::string sumsText_;
};

}  // namespace TAMRIK::PellorToolkit
