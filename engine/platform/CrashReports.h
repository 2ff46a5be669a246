// Reports from the field: a fatal signal or a main thread that stops finishing frames writes a
// report (the backtrace, the last log lines and an attached file such as the session's replay)
// into a folder, so that the next start can say one is waiting.
#pragma once

#include <string>
#include <vector>

namespace engine {

/// Static. Install once on the main thread; what the signal handler writes is prepared ahead
/// (the folder opened, the log lines kept in fixed buffers, the backtrace code loaded), since
/// a crashed process can do little else safely.
class CrashReports {
 public:
  /// At most this many reports are kept: Install removes the oldest beyond it.
  static constexpr int kMaxReports = 3;
  static constexpr int kLogLines = 200;
  /// A main thread that finishes no frame for this long is reported as hung.
  static constexpr double kHangSeconds = 5.0;

  /// Handles fatal signals and starts the hang watchdog; reports go into folder (created when
  /// missing). False with the reason when the folder cannot be used.
  static bool Install(const std::string& folder, std::string& error);
  /// Stops the watchdog and puts the default signal handling back.
  static void Uninstall();
  /// The file whose bytes each report carries after its text (the session's replay); its
  /// path is fixed now, its contents read at report time.
  static void SetAttachment(const std::string& path);
  /// The main thread finished a frame.
  static void FrameDone();
  /// Whether frames are expected: not while the game is in the background, where the
  /// platform may hold the main thread (the wait starts again on return).
  static void ExpectFrames(bool expected);
  /// The reports Install found that no earlier start had found: the ones to tell the player
  /// of, once (the names told are kept in the folder's "announced.txt").
  static const std::vector<std::string>& NewAtStart();
  /// The reports in folder, oldest first ("crash-..." and "hang-..." files).
  static std::vector<std::string> Waiting(const std::string& folder);
};

}  // namespace engine
