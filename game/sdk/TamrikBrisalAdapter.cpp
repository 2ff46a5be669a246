// The facade's operations on the ads controller, the cohort provider and the analytics SDK.
#include "game/sdk/TamrikBrisalAdapter.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Url.h"
#include "sdks/analytics/MetricorAnalytics.h"

namespace TAMRIK::TamrikBrisal {

using Metricor::MetricorAnalytics;
using Metricor::ProgressionStatus;

// Carries out the facade's operations with the components set in the scene, treating each of them
// as optional. Creation gives the cohort provider its storage, so that step comes before cohort
// queries. A rewarded show travels through the ads controller and returns as an ad result, which
// becomes a yes or no for the requester. Finished runs raise the capping counter, and a rewarded
// video watched to the end resets it.
void TamrikBrisalAdapter::OnCreated() {
  if (!cohortProvider) return;
  // Neither function captures the adapter, so both stay usable if the cohort provider outlives it.
  cohortProvider->Setup(
      [] { return engine::Preferences::GetString(CURRENT_COHORT_SAVE_KEY, ""); },
      [](const std::string& cohort) { engine::Preferences::SetString(CURRENT_COHORT_SAVE_KEY, cohort); });
}

std::vector<std::string> TamrikBrisalAdapter::GetAbTests() {
  return cohortProvider ? cohortProvider->GetAvailableCohorts() : std::vector<std::string>{};
}

std::string TamrikBrisalAdapter::GetPlayerCohort() { return cohortProvider ? cohortProvider->GetPlayerCohort() : ""; }

void TamrikBrisalAdapter::SetPlayerCohort(const std::string& cohortName) {
  if (cohortProvider) cohortProvider->SetCurrentCohort(cohortName);
}

bool TamrikBrisalAdapter::IsRewardedVideoAvailable() {
  return tamrikAdsController && tamrikAdsController->RewardedVideoReady();
}

void TamrikBrisalAdapter::ShowRewardedVideo(std::function<void(bool)> callback, const std::string& /*rewardedType*/) {
  if (!tamrikAdsController) {
    engine::Log::Error("TamrikBrisal : no ads controller set", this);
    callback(false);
    return;
  }
  // The result can arrive long after this call, so the adapter is held by a reference that can
  // turn up empty. In that case the requester still gets its answer, but nothing is logged and the
  // counters stay as they are.
  engine::Ref<TamrikBrisalAdapter> self(this);
  tamrikAdsController->ShowRewardedAd([self, callback](Ads::AdResult result) {
    if (TamrikBrisalAdapter* adapter = self.Get()) {
      adapter->ConvertCallback(result, callback);
    } else {
      callback(result == Ads::AdResult::Finished);
    }
  });
}

// Skipped and Failed both become false and leave the capping counters alone. On Finished the
// counters restart before the callback, so code run by the callback already sees the new state.
void TamrikBrisalAdapter::ConvertCallback(Ads::AdResult result, const std::function<void(bool)>& callback) {
  engine::Log::Info(std::string("TamrikBrisal : rewarded video ") + Ads::AdResultName(result), this);
  if (result == Ads::AdResult::Finished) {
    if (tamrikAdsFrequenciesManager) tamrikAdsFrequenciesManager->AdsSeen();
    callback(true);
  } else {
    callback(false);
  }
}

// Completes inside the call, without touching the ads controller or the capping counters.
void TamrikBrisalAdapter::ShowInterstitial(std::function<void()> onComplete) { onComplete(); }

void TamrikBrisalAdapter::OnGameStarted(const std::string& levelNumber) {
  MetricorAnalytics::AddProgressionEvent(ProgressionStatus::Start, levelNumber);
}

int TamrikBrisalAdapter::ScoreForEvents(float score) {
  // NaN and the infinities have no integer value and count as 0.
  if (!std::isfinite(score)) return 0;
  const double truncated = std::trunc(static_cast<double>(score));
  // Converting an out-of-range value to int is undefined, so the limits are tested first. The
  // comparison is in double because 2147483647 is exact there but not in float. Thus 12.9 gives
  // 12, -3.7 gives -3 and 3e9 gives 2147483647.
  if (truncated >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (truncated <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(truncated);
}

void TamrikBrisalAdapter::OnGameFinished(bool levelComplete, float score, const std::string& levelNumber) {
  MetricorAnalytics::AddProgressionEvent(levelComplete ? ProgressionStatus::Complete : ProgressionStatus::Fail,
                                         levelNumber, ScoreForEvents(score));
  // Won and lost runs count alike towards the capping limit.
  if (tamrikAdsFrequenciesManager) tamrikAdsFrequenciesManager->UpdateNoAdsGamesNumber();
}

void TamrikBrisalAdapter::RequestGdprApplicability(std::function<void(bool)> gdprApplicabilityCallback) {
  gdprApplicabilityCallback(true);
}

void TamrikBrisalAdapter::ShowGDPRSettings() {
  const std::string address = tamrikBrisalDef ? tamrikBrisalDef->privacyPolicyUrl : std::string();
  const std::string host = tamrikBrisalDef ? tamrikBrisalDef->privacyHost : std::string();
  const std::optional<engine::UrlParts> parts = engine::Url::Parse(address);
  std::string lowerHost = host;
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (char& c : lowerHost) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The parse result is tested first because the later conditions dereference it. The path must
  // match exactly, so "/privacy" without the final slash is refused. A missing definition leaves
  // the host empty and is refused too.
  if (!parts || parts->scheme != "https" || host.empty() || parts->host != lowerHost || parts->path != "/privacy/" ||
      (parts->port != -1 && parts->port != 443)) {
    engine::Log::Warning("TamrikBrisal : the privacy page \"" + address + "\" is not an https address of \"" + host +
                             "\" with the path /privacy/; nothing opened",
                         this);
    return;
  }
  engine::Url::Open(address);
}

void TamrikBrisalAdapter::HideBanner() {
  if (tamrikAdsController) tamrikAdsController->HideBanner();
}

}  // namespace TAMRIK::TamrikBrisal
