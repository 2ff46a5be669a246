// Forwarding to the adapter, and the facade's own run events.
#include "game/sdk/MetaBrisal.h"

#include "engine/core/Log.h"
#include "game/sdk/AdShowPause.h"
#include "sdks/analytics/MetricorAnalytics.h"

namespace TAMRIK {

using Metricor::MetricorAnalytics;
using Metricor::ProgressionStatus;

// Passes game calls on to the scene's adapter, which is looked up anew for each forwarded call,
// with an error logged when none is set. Without an adapter, queries return empty or false and
// callbacks are still answered before the call returns. A run's start and finish also send
// progression events from here, after the adapter's and even without one. The static members at
// the end work without a registered facade.
TamrikBrisal::TamrikBrisalAdapter* MetaBrisal::Source() {
  TamrikBrisal::TamrikBrisalAdapter* adapter = source.Get();
  if (!adapter) engine::Log::Error("MetaBrisal : no source adapter set", this);
  return adapter;
}

std::vector<std::string> MetaBrisal::GetAbTests() {
  auto* s = Source();
  return s ? s->GetAbTests() : std::vector<std::string>{};
}

std::string MetaBrisal::GetPlayerCohort() {
  auto* s = Source();
  return s ? s->GetPlayerCohort() : std::string();
}

void MetaBrisal::SetPlayerCohort(const std::string& cohortName) {
  if (auto* s = Source()) s->SetPlayerCohort(cohortName);
}

bool MetaBrisal::IsRewardedVideoAvailable() {
  auto* s = Source();
  return s && s->IsRewardedVideoAvailable();
}

void MetaBrisal::ShowRewardedVideo(std::function<void(bool)> callback, const std::string& rewardedType) {
  // The callback is moved only on the path that returns here, so it is still intact for the false
  // answer below.
  if (auto* s = Source()) return s->ShowRewardedVideo(std::move(callback), rewardedType);
  callback(false);
}

void MetaBrisal::ShowInterstitial(std::function<void()> onComplete) {
  if (auto* s = Source()) return s->ShowInterstitial(std::move(onComplete));
  onComplete();
}

void MetaBrisal::OnGameStarted(const std::string& levelNumber) {
  if (auto* s = Source()) s->OnGameStarted(levelNumber);
  // Sent outside the adapter check, so a run is still counted under "game" when no adapter is set.
  MetricorAnalytics::AddProgressionEvent(ProgressionStatus::Start, "game");
  MetricorAnalytics::AddProgressionEvent(ProgressionStatus::Start, levelNumber);
}

void MetaBrisal::OnGameFinished(bool levelComplete, float score, const std::string& levelNumber) {
  if (auto* s = Source()) s->OnGameFinished(levelComplete, score, levelNumber);
  const ProgressionStatus status = levelComplete ? ProgressionStatus::Complete : ProgressionStatus::Fail;
  // Uses the adapter's own conversion, so both sets of events carry the same number: a score of
  // 12.9 is 12 in each.
  const int events = TamrikBrisal::TamrikBrisalAdapter::ScoreForEvents(score);
  MetricorAnalytics::AddProgressionEvent(status, "game", events);
  MetricorAnalytics::AddProgressionEvent(status, "level_" + levelNumber, events);
}

void MetaBrisal::RequestGdprApplicability(std::function<void(bool)> gdprApplicabilityCallback) {
  if (auto* s = Source()) return s->RequestGdprApplicability(std::move(gdprApplicabilityCallback));
  // With no adapter to ask, the answer is "does not apply"; the adapter itself answers true.
  gdprApplicabilityCallback(false);
}

void MetaBrisal::ShowGDPRSettings() {
  if (auto* s = Source()) s->ShowGDPRSettings();
}

void MetaBrisal::ShowGDPRBanner() {
  if (auto* s = Source()) s->ShowGDPRBanner();
}

void MetaBrisal::ShowBanner() {
  if (auto* s = Source()) s->ShowBanner();
}

void MetaBrisal::ShowCrossPromo() {
  if (auto* s = Source()) s->ShowCrossPromo();
}

void MetaBrisal::HideCrossPromo() {
  if (auto* s = Source()) s->HideCrossPromo();
}

void MetaBrisal::HideBanner() {
  if (auto* s = Source()) s->HideBanner();
}

void MetaBrisal::LogError(const std::string& error) {
  std::string name = "none";
  // Reads source directly, because Source() would log a second error when no adapter is set. The
  // name then stays "none". Dereferencing inside typeid yields the adapter's runtime type, not the
  // declared one.
  if (auto facade = Instance())
    if (auto* adapter = facade->source.Get()) name = PellorToolkit::ReadableTypeName(typeid(*adapter));
  engine::Log::Error(name + " : " + error);
}

bool MetaBrisal::IsShowingAd() { return AdShowPause::IsPaused(); }

engine::Signal<bool>& MetaBrisal::AdShowPauseChanged() { return AdShowPause::Changed(); }

}  // namespace TAMRIK
