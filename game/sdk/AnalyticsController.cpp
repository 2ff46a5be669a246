// Run events to the facade's progression reports.
#include "game/sdk/AnalyticsController.h"

#include "engine/core/Log.h"
#include "game/app/AppController.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/ScoreController.h"
#include "game/sdk/MetaBrisal.h"
#include "sdks/analytics/MetricorAnalytics.h"
#include "toolkit/version/VersionUtils.h"

// Forwards run events to analytics by two routes. The first frame attaches listeners to the run
// reached through app; starts and finishes then go to the facade, while a loss also sends a death
// event directly to the SDK, after its finish report. The content hash is shared by all instances
// and must be set before a death for that event to carry it.
void AnalyticsController::OnFirstFrame() {
  if (CoreController* core = app ? app->coreGame.Get() : nullptr) {
    core->onGameStarted.AddListener(*this, [this] { OnGameStarted(); });
    core->onGameWon.AddListener(*this, [this] { OnGameWon(); });
    core->onGameOver.AddListener(*this, [this] { OnGameOver(); });
  } else {
    engine::Log::Error("AnalyticsController: no AppController with a run set", this);
  }
  // The version asset the build writes is the one source of the version, as the settings
  // screen shows it.
  Metricor::MetricorAnalytics::ConfigureBuild(TAMRIK::PellorToolkit::VersionUtils::GetVersionData().GetVersionName());
}

std::string AnalyticsController::GetLevelTrackingIndex() const {
  // With no run the index falls back to 0, so the result is "1".
  const CoreController* core = app ? app->coreGame.Get() : nullptr;
  return std::to_string((core ? core->CurrentLevelIdx : 0) + 1);
}

float AnalyticsController::ScoreForFacade(std::int64_t score) {
  // Going through unsigned keeps the low 32 bits: 4294967301 becomes 5 and 3000000000 becomes
  // -1294967296. The float then rounds whole numbers beyond 2^24.
  return static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(score)));
}

void AnalyticsController::OnGameStarted() {
  if (auto facade = TAMRIK::MetaBrisal::Instance()) facade->OnGameStarted("level_" + GetLevelTrackingIndex());
}

void AnalyticsController::OnGameWon() { Finished(true); }

void AnalyticsController::OnGameOver() {
  Finished(false);
  SendDeath();
}

namespace {
std::string& ContentHashText() {
  // Built on first use, so it is ready even for a call made during static initialisation.
  static std::string hash;
  return hash;
}
}  // namespace

void AnalyticsController::SetContentHash(std::string hash) { ContentHashText() = std::move(hash); }

const std::string& AnalyticsController::ContentHash() { return ContentHashText(); }

void AnalyticsController::SendDeath() {
  const CoreController* core = app ? app->coreGame.Get() : nullptr;
  if (!core) return;
  const RunDeath& d = core->LastDeath();
  Metricor::DeathEvent e;
  // Counted from one, to match the number in the facade's level name.
  e.level = core->CurrentLevelIdx + 1;
  e.section = d.sectionName;
  e.sectionIndex = d.sectionIndex;
  e.obstacle = DeathCauseName(d.cause);
  e.distance = d.z;
  e.x = d.x;
  e.z = d.z;
  e.content = ContentHashText();
  Metricor::MetricorAnalytics::AddDeathEvent(e);
}

void AnalyticsController::Finished(bool won) {
  const CoreController* core = app ? app->coreGame.Get() : nullptr;
  // A missing run or score controller gives 0, and the finish is still reported.
  const std::int64_t score = core && core->scoreController ? core->scoreController->Score() : 0;
  if (auto facade = TAMRIK::MetaBrisal::Instance())
    facade->OnGameFinished(won, ScoreForFacade(score), "level_" + GetLevelTrackingIndex());
}
