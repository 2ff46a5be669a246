// What the advertising stand-in does with the shows it is asked for: the outcome every show
// reports, how long a show lasts and how long initialization takes. Set from the command line.
#pragma once

#include <optional>
#include <string_view>

namespace PellorAds {

/// The outcome of every show, and the two ways the network can be out of reach.
enum class AdsMode {
  Finished,     // the video plays to its end
  Skipped,      // the viewer skips it
  Failed,       // the show ends with a failed result
  Error,        // an error report instead of a finish
  Never,        // the show ends without any report
  Unavailable,  // no ad is ever ready
  NoInit,       // initialization fails
};

struct AdsStandInSettings {
  AdsMode mode = AdsMode::Finished;
  /// Seconds of real time a show lasts, whatever the game's time scale.
  float showSeconds = 30;
  /// Frames between the initialize call and its report.
  int initFrames = 3;
  /// Frames between a banner load request and its report.
  int bannerLoadFrames = 2;
  /// A viewer closes the show: once its time is up it waits for CloseShow (or, after
  /// closeGraceSeconds more, closes itself), and SkipShow ends it early as skipped. Set in
  /// the window, where the show is drawn; headless shows end on their own.
  bool viewerCloses = false;
  float closeGraceSeconds = 5;
  /// Answer of the platform-supported query.
  bool platformSupported = true;
};

/// "finished", "skipped", "failed", "error", "never", "unavailable" or "noinit".
std::optional<AdsMode> ParseAdsMode(std::string_view name);
const char* AdsModeName(AdsMode mode);

}  // namespace PellorAds
