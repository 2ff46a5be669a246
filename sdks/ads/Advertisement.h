// The advertising network as the game links it: initialization with a game id, readiness per
// placement, shows reported to registered listeners, and a banner. This build carries a local
// stand-in that behaves like the network (late reports, failures) as its settings say.
#pragma once

#include <memory>
#include <string>

#include "sdks/ads/AdsListeners.h"
#include "sdks/ads/AdsStandInSettings.h"

namespace PellorAds {

/// Static. Main thread only. Reports arrive on the main thread at the end of a later frame,
/// never inside the call that caused them. One show runs at a time: while it runs no
/// placement is ready.
class Advertisement {
 public:
  static bool IsSupported();
  /// Starts initialization; the listener hears the result a few frames later. The listener
  /// must outlive the report or be forgotten first (ForgetInitializationListener). A second
  /// call while initializing or initialized is ignored.
  static void Initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                         IInitializationListener* listener);
  static void ForgetInitializationListener(IInitializationListener* listener);
  static bool IsInitialized();
  static bool IsReady(const std::string& placementId);
  /// Shows the placement's ad. Its start, then its finish or an error, go to every listener
  /// registered when the report is sent; a show that cannot start reports an error.
  static void Show(const std::string& placementId);
  /// The network keeps a registered listener alive until it is removed.
  static void AddListener(std::shared_ptr<IShowListener> listener);
  static void RemoveListener(const IShowListener* listener);
  static int ListenerCount();
  /// Whether a show is running, and the length of a show in seconds of real time.
  static bool IsShowing();
  static float ShowLengthSeconds();
  /// Seconds of real time the running show has played; 0 without one.
  static float ShowElapsedSeconds();
  /// The viewer skips the running show: it reports skipped at the next update.
  static void SkipShow();
  /// The viewer closes the running show after its end: it reports as its settings say at the
  /// next update. Before the end (or without a show) nothing happens.
  static void CloseShow();

  class Banner {
   public:
    static void SetPosition(BannerPosition position);
    static BannerPosition Position();
    /// Loads the banner; one of the two callbacks is called a few frames later.
    static void Load(const std::string& placementId, BannerLoadOptions options);
    static void Show(const std::string& placementId);
    /// Hides the banner; with destroy false it stays loaded.
    static void Hide(bool destroy);
    static bool IsShown();
  };

  /// The stand-in's behaviour; takes effect for later calls.
  static void Configure(const AdsStandInSettings& settings);
  static const AdsStandInSettings& Settings();
  /// Advances pending reports; the frame clock calls it once a frame.
  static void Update();
  /// Back to an uninitialized network with no listeners (tests, new sessions).
  static void Reset();
};

}  // namespace PellorAds
