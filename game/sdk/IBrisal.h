// The facade's operations through which the game reaches advertising, run analytics, A/B
// cohorts and the privacy page.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace TAMRIK {

class IBrisal {
 public:
  virtual ~IBrisal() = default;
  virtual std::vector<std::string> GetAbTests() = 0;
  virtual std::string GetPlayerCohort() = 0;
  virtual void SetPlayerCohort(const std::string& cohortName) = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  /// callback gets true only when the video was watched to the end; it runs exactly once.
  virtual void ShowRewardedVideo(std::function<void(bool)> callback, const std::string& rewardedType) = 0;
  /// onComplete runs before the call returns.
  virtual void ShowInterstitial(std::function<void()> onComplete) = 0;
  virtual void OnGameStarted(const std::string& levelNumber) = 0;
  virtual void OnGameFinished(bool levelComplete, float score, const std::string& levelNumber) = 0;
  /// The callback runs before the call returns.
  virtual void RequestGdprApplicability(std::function<void(bool)> gdprApplicabilityCallback) = 0;
  virtual void ShowGDPRSettings() = 0;
  virtual void ShowGDPRBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void ShowCrossPromo() = 0;
  virtual void HideCrossPromo() = 0;
};

}  // namespace TAMRIK
