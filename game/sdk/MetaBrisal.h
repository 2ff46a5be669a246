// The scene's facade that game code calls through MetaBrisal::Instance(): forwards every
// operation to the adapter and sends the run's own progression events beside the adapter's.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "game/sdk/IBrisal.h"
#include "game/sdk/TamrikBrisalAdapter.h"
#include "toolkit/UniqueInstance.h"

namespace TAMRIK {

/// Scene singleton: the first live one registers; a second logs a warning and stays unused.
class MetaBrisal : public PellorToolkit::UniqueInstance<MetaBrisal>, public IBrisal {
 public:
  engine::Ref<TamrikBrisal::TamrikBrisalAdapter> source;

  template <class V>
  void Fields(V& v) {
    v("source", source);
  }

  std::vector<std::string> GetAbTests() override;
  std::string GetPlayerCohort() override;
  void SetPlayerCohort(const std::string& cohortName) override;
  bool IsRewardedVideoAvailable() override;
  void ShowRewardedVideo(std::function<void(bool)> callback, const std::string& rewardedType) override;
  void ShowInterstitial(std::function<void()> onComplete) override;
  void OnGameStarted(const std::string& levelNumber) override;
  void OnGameFinished(bool levelComplete, float score, const std::string& levelNumber) override;
  void RequestGdprApplicability(std::function<void(bool)> gdprApplicabilityCallback) override;
  void ShowGDPRSettings() override;
  void ShowGDPRBanner() override;
  void ShowBanner() override;
  void ShowCrossPromo() override;
  void HideCrossPromo() override;
  void HideBanner();

  /// Logs at error level: the registered facade's source type, " : ", then error.
  static void LogError(const std::string& error);

  /// Whether an ad show is running: the game is paused and touches are kept from it.
  static bool IsShowingAd();
  /// Raised with true when a show pauses the game and false when it resumes: what the sound
  /// follows to mute and unmute.
  static engine::Signal<bool>& AdShowPauseChanged();

 private:
  TamrikBrisal::TamrikBrisalAdapter* Source();
};

}  // namespace TAMRIK
