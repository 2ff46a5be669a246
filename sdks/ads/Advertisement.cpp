// The advertising stand-in: initialization, readiness, shows and the banner, each answering a
// few frames later (shows after their length in real time) with what the settings choose.
#include "sdks/ads/Advertisement.h"

#include <algorithm>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdks/SdkClock.h"

namespace PellorAds {

namespace {

// One requested banner load waiting for its report. The other fields mean something only while
// active is true; Update counts framesLeft down and then calls one of the two callbacks in
// options.
struct PendingBanner {
  bool active = false;
  int framesLeft = 0;
  std::string placementId;
  BannerLoadOptions options;
};

struct RunningShow {
  bool active = false;
  bool startReported = false;
  std::string placementId;
  double startedAt = 0;
  // Fixed when the show starts, so changing showSeconds through Configure does not alter a running
  // show.
  double endsAt = 0;
  /// Set by the viewer: report at the next update (skipped or as the settings say).
  bool skipped = false;
  bool closed = false;
};

// The whole state of the network, kept in the current engine context. The public calls mostly just
// record requests here, and Update later turns them into reports, which keeps every listener call
// out of the call that caused it.
struct NetworkState {
  AdsStandInSettings settings;
  bool initializing = false;
  bool initialized = false;
  bool initRefused = false;
  int initFramesLeft = 0;
  // Not owned: a plain pointer, cleared by the report or by ForgetInitializationListener.
  IInitializationListener* initListener = nullptr;
  std::vector<std::shared_ptr<IShowListener>> listeners;
  std::vector<std::string> pendingErrors;
  RunningShow show;
  BannerPosition bannerPosition = BannerPosition::BottomCenter;
  PendingBanner bannerLoad;
  bool bannerLoaded = false;
  bool bannerShown = false;
};

NetworkState& State() { return engine::EngineContext::Current().Get<NetworkState>(); }

// Reports go to the listeners registered now; a listener that removes itself while being
// called stays alive until its call returns.
template <class F>
void Broadcast(F&& report) {
  // Looping over a copy also lets a listener add or remove listeners inside its report without
  // invalidating the loop. One removed midway still hears this report.
  const std::vector<std::shared_ptr<IShowListener>> listeners = State().listeners;
  for (const auto& l : listeners) report(*l);
}

void FinishShow() {
  NetworkState& s = State();
  const std::string placement = s.show.placementId;
  const bool skipped = s.show.skipped;
  // Cleared before any report, so a listener may start the next show from inside OnShowFinished:
  // IsReady no longer sees an active one. The placement and the skip flag are copied first because
  // this wipes them.
  s.show = RunningShow{};
  // A skip by the viewer wins over the configured mode: even with Error or Never the listeners
  // hear Skipped.
  if (skipped) {
    Broadcast([&](IShowListener& l) { l.OnShowFinished(placement, ShowResult::Skipped); });
    return;
  }
  switch (s.settings.mode) {
    case AdsMode::Finished:
      Broadcast([&](IShowListener& l) { l.OnShowFinished(placement, ShowResult::Finished); });
      break;
    case AdsMode::Skipped:
      Broadcast([&](IShowListener& l) { l.OnShowFinished(placement, ShowResult::Skipped); });
      break;
    case AdsMode::Failed:
      Broadcast([&](IShowListener& l) { l.OnShowFinished(placement, ShowResult::Failed); });
      break;
    case AdsMode::Error:
      Broadcast([&](IShowListener& l) { l.OnAdError("Video player error during the show of " + placement); });
      break;
    // Unavailable and NoInit also end up here, when Configure switches the mode while a show is
    // running.
    default:  // never: the show ends and nobody hears of it
      break;
  }
}

}  // namespace

const char* InitializationErrorName(InitializationError error) {
  switch (error) {
    case InitializationError::Unknown:
      return "Unknown";
    case InitializationError::InternalError:
      return "InternalError";
    case InitializationError::InvalidArgument:
      return "InvalidArgument";
    case InitializationError::AdBlockerDetected:
      return "AdBlockerDetected";
  }
  return "Unknown";
}

bool Advertisement::IsSupported() { return State().settings.platformSupported; }

void Advertisement::Initialize(const std::string& gameId, bool /*testMode*/, bool /*enablePerPlacementLoad*/,
                               IInitializationListener* listener) {
  NetworkState& s = State();
  // After a refused initialization both flags are false, so a later call tries again.
  if (s.initializing || s.initialized) return;
  sdks::SdkClock::EnsureInstalled();
  s.initListener = listener;
  s.initializing = true;
  // Decided at the call: a mode configured before the report arrives no longer changes the result.
  // An empty game id is refused in every mode.
  s.initRefused = gameId.empty() || s.settings.mode == AdsMode::NoInit;
  // With 3 frames the counter goes 2, 1, 0 and the third Update reports. Zero or less is raised to
  // 1, which means the next Update.
  s.initFramesLeft = std::max(1, s.settings.initFrames);
}

void Advertisement::ForgetInitializationListener(IInitializationListener* listener) {
  // Initialization itself carries on and still sets its result; only the report is dropped. A
  // different listener stays registered.
  if (State().initListener == listener) State().initListener = nullptr;
}

bool Advertisement::IsInitialized() { return State().initialized; }

bool Advertisement::IsReady(const std::string& placementId) {
  const NetworkState& s = State();
  return s.initialized && !placementId.empty() && s.settings.mode != AdsMode::Unavailable && !s.show.active;
}

void Advertisement::Show(const std::string& placementId) {
  NetworkState& s = State();
  sdks::SdkClock::EnsureInstalled();
  if (!IsReady(placementId)) {
    // Queued for Update instead of reported here. A show already running is not disturbed by the
    // refused request.
    s.pendingErrors.push_back("Placement \"" + placementId + "\" is not ready");
    return;
  }
  s.show.active = true;
  s.show.startReported = false;
  s.show.placementId = placementId;
  // Unscaled time keeps the show advancing while the game is paused or slowed. Started at 12.5
  // with a length of 30, it ends at 42.5.
  s.show.startedAt = engine::Time::Mutable().unscaledTime;
  s.show.endsAt = s.show.startedAt + s.settings.showSeconds;
  s.show.skipped = s.show.closed = false;
}

float Advertisement::ShowElapsedSeconds() {
  const RunningShow& show = State().show;
  return show.active ? static_cast<float>(engine::Time::Mutable().unscaledTime - show.startedAt) : 0.0f;
}

void Advertisement::SkipShow() {
  RunningShow& show = State().show;
  if (show.active) show.skipped = true;
}

void Advertisement::CloseShow() {
  RunningShow& show = State().show;
  // The small tolerance, the same as in Update, accepts a time that rounding left just short of
  // endsAt.
  if (show.active && engine::Time::Mutable().unscaledTime + 1e-9 >= show.endsAt) show.closed = true;
}

void Advertisement::AddListener(std::shared_ptr<IShowListener> listener) {
  // Null is dropped here because Broadcast dereferences every entry. A listener added twice hears
  // each report twice, and RemoveListener takes out both entries.
  if (listener) State().listeners.push_back(std::move(listener));
}

void Advertisement::RemoveListener(const IShowListener* listener) {
  std::erase_if(State().listeners, [&](const std::shared_ptr<IShowListener>& l) { return l.get() == listener; });
}

int Advertisement::ListenerCount() { return static_cast<int>(State().listeners.size()); }

bool Advertisement::IsShowing() { return State().show.active; }

float Advertisement::ShowLengthSeconds() { return State().settings.showSeconds; }

void Advertisement::Banner::SetPosition(BannerPosition position) { State().bannerPosition = position; }

BannerPosition Advertisement::Banner::Position() { return State().bannerPosition; }

void Advertisement::Banner::Load(const std::string& placementId, BannerLoadOptions options) {
  NetworkState& s = State();
  sdks::SdkClock::EnsureInstalled();
  s.bannerLoad = PendingBanner{true, std::max(1, s.settings.bannerLoadFrames), placementId, std::move(options)};
}

void Advertisement::Banner::Show(const std::string& placementId) {
  NetworkState& s = State();
  if (!s.bannerLoaded || placementId.empty()) {
    // Only logged, not queued: the banner has to be shown again once its load has succeeded.
    engine::Log::Warning("Pellor Ads : banner \"" + placementId + "\" shown before it was loaded");
    return;
  }
  s.bannerShown = true;
}

void Advertisement::Banner::Hide(bool destroy) {
  NetworkState& s = State();
  s.bannerShown = false;
  if (destroy) s.bannerLoaded = false;
}

bool Advertisement::Banner::IsShown() { return State().bannerShown; }

void Advertisement::Configure(const AdsStandInSettings& settings) { State().settings = settings; }

const AdsStandInSettings& Advertisement::Settings() { return State().settings; }

void Advertisement::Update() {
  NetworkState& s = State();
  if (s.initializing && --s.initFramesLeft <= 0) {
    // The state is settled before the listener is called, so it may call Initialize again from a
    // failure report, or already find the network initialized on success.
    s.initializing = false;
    IInitializationListener* listener = s.initListener;
    s.initListener = nullptr;
    if (s.initRefused) {
      if (listener)
        listener->OnInitializationFailed(InitializationError::InvalidArgument,
                                         "The game id was refused by the ad network");
    } else {
      s.initialized = true;
      if (listener) listener->OnInitializationComplete();
    }
  }
  if (!s.pendingErrors.empty()) {
    // Taken out of the queue first: an error caused by a listener during this loop waits for the
    // next Update.
    const std::vector<std::string> errors = std::move(s.pendingErrors);
    s.pendingErrors.clear();
    for (const std::string& e : errors) Broadcast([&](IShowListener& l) { l.OnAdError(e); });
  }
  // Comes before the end check, so even a show of zero length reports its start and then its end,
  // in that order, within one Update.
  if (s.show.active && !s.show.startReported) {
    s.show.startReported = true;
    const std::string placement = s.show.placementId;
    Broadcast([&](IShowListener& l) { l.OnShowStarted(placement); });
  }
  if (s.show.active) {
    const double now = engine::Time::Mutable().unscaledTime + 1e-9;
    // A viewer's show ends when closed or skipped, or a grace after its end if left open.
    const double end =
        s.settings.viewerCloses ? s.show.endsAt + std::max(0.0f, s.settings.closeGraceSeconds) : s.show.endsAt;
    // With viewerCloses, an end at 42.5 and a grace of 5, a show left open finishes at 47.5.
    if (s.show.skipped || s.show.closed || now >= end) FinishShow();
  }
  // Runs after the initialization step, so a load due in the same Update already finds the network
  // initialized. With the default 3 and 2 frames, a load requested together with Initialize comes
  // due one Update too early and gets the error callback.
  if (s.bannerLoad.active && --s.bannerLoad.framesLeft <= 0) {
    PendingBanner load = std::move(s.bannerLoad);
    // Emptied before the callbacks, so a new Load made inside one is kept.
    s.bannerLoad = PendingBanner{};
    if (!s.initialized) {
      if (load.options.errorCallback) load.options.errorCallback("The ad network is not initialized");
    } else if (s.settings.mode == AdsMode::Unavailable || load.placementId.empty()) {
      if (load.options.errorCallback) load.options.errorCallback("No fill for placement \"" + load.placementId + "\"");
    } else {
      s.bannerLoaded = true;
      if (load.options.loadCallback) load.options.loadCallback();
    }
  }
}

void Advertisement::Reset() {
  // Saved across the wipe so the configured behaviour survives. A running show and pending reports
  // vanish without any listener being told.
  const AdsStandInSettings settings = State().settings;
  State() = NetworkState{};
  State().settings = settings;
}

}  // namespace PellorAds
