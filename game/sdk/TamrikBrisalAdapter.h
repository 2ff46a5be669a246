// The facade's one implementation: rewarded videos through the ads controller and its capping
// counters, cohorts through the toolkit's cohort provider stored in the preferences, run
// progression events to the analytics SDK, and the privacy page.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/sdk/IBrisal.h"
#include "game/sdk/TamrikAdsController.h"
#include "game/sdk/TamrikAdsFrequenciesManager.h"
#include "game/sdk/TamrikBrisalDef.h"
#include "toolkit/abtests/ToolkitABCohortProvider.h"

namespace TAMRIK::TamrikBrisal {

class TamrikBrisalAdapter : public engine::Component, public IBrisal {
 public:
  static constexpr const char* CURRENT_COHORT_SAVE_KEY = "TamrikBrisalAdapter_Current_Cohort";

  engine::Ref<PellorToolkit::ABTests::ToolkitABCohortProvider> cohortProvider;
  engine::Ref<Ads::TamrikAdsController> tamrikAdsController;
  engine::Ref<Ads::TamrikAdsFrequenciesManager> tamrikAdsFrequenciesManager;
  /// Holds the privacy page's address.
  engine::Ref<TamrikBrisalDef> tamrikBrisalDef;

  template <class V>
  void Fields(V& v) {
    v("cohortProvider", cohortProvider);
    v("tamrikAdsController", tamrikAdsController);
    v("tamrikAdsFrequenciesManager", tamrikAdsFrequenciesManager);
    v("tamrikBrisalDef", tamrikBrisalDef);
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
  /// Opens the privacy page only when its address is https on the configured host with the
  /// path "/privacy/"; otherwise logs the refusal and opens nothing.
  void ShowGDPRSettings() override;
  void ShowGDPRBanner() override {}
  void ShowBanner() override {}
  void ShowCrossPromo() override {}
  void HideCrossPromo() override {}
  void HideBanner();

  /// The float score as the events carry it: truncated toward zero, to the 32-bit range.
  static int ScoreForEvents(float score);

 protected:
  void OnCreated() override;

 private:
  void ConvertCallback(Ads::AdResult result, const std::function<void(bool)>& callback);
};

}  // namespace TAMRIK::TamrikBrisal
