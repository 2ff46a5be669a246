// The level checker's run flow (warm-up of each job, retries, the move to the next job) and its
// per-frame samples of the runner and the obstacles in its way.
#include "game/autoplay/LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/app/AppController.h"
#include "game/autoplay/RunnerGeometry.h"
#include "game/core/level/LevelMarkers.h"
#include "game/core/level/Section.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/CoreDef.h"
#include "game/core/runner/Player.h"

namespace {

// Obstacles further along the path than this, or further behind, are not sampled: the runner
// meets them later, or has passed them.
constexpr float kAheadSampled = 40.0f;
constexpr float kBehindSampled = 10.0f;

std::string Fixed(float v, int decimals) {
  if (!std::isfinite(v)) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + "\"";
}

}  // namespace

LevelChecker* LevelChecker::AddTo(engine::Scene& scene, std::vector<Job> jobs) {
  std::vector<AppController*> apps;
  scene.FindComponents(apps);
  if (apps.empty() || !apps.front()->coreGame) {
    engine::Log::Error("Level check: the scene has no AppController with a run to play");
    return nullptr;
  }
  LevelChecker& checker = scene.CreateGameObject("LevelChecker").AddComponent<LevelChecker>();
  checker.app = apps.front();
  checker.jobs_ = std::move(jobs);
  return &checker;
}

std::vector<LevelChecker::Job> LevelChecker::LevelJobs(const CoreController& core, std::int64_t first,
                                                       std::int64_t last) {
  std::vector<Job> jobs;
  const ::CoreDef* def = core.CoreDef();
  if (!def) return jobs;
  std::int64_t count = 0;
  for (const LevelDef& level : def->levels) count += std::max(level.levelCount, 0);
  first = std::max<std::int64_t>(first, 0);
  last = std::min(last, count - 1);
  for (std::int64_t i = first; i <= last; ++i) jobs.push_back({i, {}, "level " + std::to_string(i + 1)});
  return jobs;
}

std::vector<LevelChecker::Job> LevelChecker::SectionJobs(const CoreController& core) {
  std::vector<Job> jobs;
  const ::CoreDef* def = core.CoreDef();
  if (!def) return jobs;
  auto add = [&](const engine::Ref<Section>& section) {
    Section* s = section.Get();
    if (!s) return;
    for (const Job& j : jobs)
      if (j.section.Get() == s) return;
    jobs.push_back({0, section, s->gameObject().Name()});
  };
  for (const engine::Ref<Section>& s : def->sections) add(s);
  add(def->GroundLeft);
  add(def->GroundRight);
  add(def->SafeZoneAfterTurn);
  return jobs;
}

bool LevelChecker::AllPassed() const {
  if (results_.size() != jobs_.size()) return false;
  return std::all_of(results_.begin(), results_.end(), [](const Result& r) { return r.passed; });
}

void LevelChecker::StartJob() {
  AppController* controller = app.Get();
  CoreController* core = controller ? controller->coreGame.Get() : nullptr;
  if (!core) return;
  if (current_ >= jobs_.size()) {
    done_ = true;
    engine::Application::Quit();
    return;
  }
  const Job& job = jobs_[current_];
  if (attempt_ == 0) {
    // A job after a lost one must not replay the lost level: the next warm-up draws anew.
    core->ForgetLostRun();
    if (job.section) core->debugForcedLevel = {job.section};
  }
  ++attempt_;
  running_ = false;
  core->Warmup(job.level);
}

void LevelChecker::EndAttempt(CoreController& core, bool won) {
  running_ = false;
  const Job& job = jobs_[current_];
  const bool last = won || attempt_ >= maxAttempts;
  if (!last) {
    engine::Log::Info("Level check: " + job.name + " lost at attempt " + std::to_string(attempt_) + ", retrying");
    StartJob();
    return;
  }
  Result r;
  r.name = job.name;
  r.passed = won;
  r.firstAttempt = won && attempt_ == 1;
  r.attempts = attempt_;
  r.run = recorder_.Summarize(halfDepth_);
  results_.push_back(r);
  engine::Log::Info("Level check: " + job.name + (won ? " passed" : " NOT passed") + " after " +
                    std::to_string(attempt_) + " attempt(s)");
  (void)core;
  ++current_;
  attempt_ = 0;
  StartJob();
}

void LevelChecker::OnFrame() {
  AppController* controller = app.Get();
  CoreController* core = controller ? controller->coreGame.Get() : nullptr;
  if (!core || done_) return;
  const GameStateType* state = core->GameStateMachine.CurrentState();
  // The scene's own first warm-up comes first; the checker takes over from there.
  if (!jobStarted_) {
    if (state != core->GS_WARMUP) return;
    jobStarted_ = true;
    StartJob();
    seenState_ = core->GameStateMachine.CurrentState();
    return;
  }
  if (state == seenState_) return;
  seenState_ = state;
  if (state == core->GS_STARTED && !running_) {
    running_ = true;
    runStart_ = engine::Time::time();
    distance_ = 0;
    recorder_.Begin();
    if (Player* player = core->CurrentPlayer()) lastPosition_ = player->transform().position();
  } else if (running_ && (state == core->GS_WON || state == core->GS_GAME_OVER)) {
    // Where the run ended counts too: a runner killed by an obstacle stands against it now.
    Sample(*core);
    EndAttempt(*core, state == core->GS_WON);
    seenState_ = core->GameStateMachine.CurrentState();
  }
}

void LevelChecker::OnLateFrame() {
  AppController* controller = app.Get();
  CoreController* core = controller ? controller->coreGame.Get() : nullptr;
  if (core && running_) Sample(*core);
}

void LevelChecker::Sample(CoreController& core) {
  Player* player = core.CurrentPlayer();
  if (!player) return;
  const engine::Transform& runner = player->transform();
  const RunnerFrame frame = FrameOf(runner);
  const RunnerBody body = BodyOf(*player, frame);
  halfDepth_ = body.halfDepth;
  distance_ += (runner.position() - lastPosition_).Magnitude();
  lastPosition_ = runner.position();
  const float time = engine::Time::time() - runStart_;
  recorder_.AddRunner(time, distance_, TimeRatio::currentRatio(), TimeRatio::currentEnergy(),
                      engine::Time::DeltaTime());
  std::vector<Obstacle*> obstacles;
  gameObject().scene().FindComponents(obstacles);
  for (Obstacle* obstacle : obstacles) {
    if (!obstacle->gameObject().activeInHierarchy()) continue;
    const engine::Collider* collider = obstacle->GetComponent<engine::Collider>();
    if (!collider || !collider->enabled()) continue;
    const PathSpan span =
        CorridorSpan(BoxOf(LocalBox(*collider), collider->transform().localToWorldMatrix(), frame), body.corridor);
    if (span.Empty() || span.min > kAheadSampled || span.max < -kBehindSampled) continue;
    const Section* section = InSelfOrParents<Section>(collider->transform());
    recorder_.AddBlock(collider->GetInstanceID(), section ? section->gameObject().Name() : std::string("?"), time,
                       distance_ + span.min, distance_ + span.max);
  }
}

std::string LevelChecker::Table() const {
  std::string out;
  char line[256];
  std::snprintf(line, sizeof line, "%-28s %-6s %4s %8s %9s %6s %7s %7s  %s\n", "name", "first", "try", "time s",
                "first obs", "held", "energy", "margin", "hardest section");
  out += line;
  for (const Result& r : results_) {
    const RunSummary& s = r.run;
    std::snprintf(line, sizeof line, "%-28s %-6s %4d %8.1f %9s %5.1f%% %7.2f %7s  %s\n", r.name.c_str(),
                  r.passed ? (r.firstAttempt ? "yes" : "later") : "NO", r.attempts, s.duration,
                  s.timeToFirstObstacle < 0 ? "-" : Fixed(s.timeToFirstObstacle, 1).c_str(), 100.0f * s.heldFraction,
                  s.lowestEnergy, std::isfinite(s.tightestMargin) ? Fixed(s.tightestMargin, 2).c_str() : "-",
                  s.hardestSection.empty() ? "-" : s.hardestSection.c_str());
    out += line;
  }
  return out;
}

std::string LevelChecker::Json() const {
  std::string out = "[";
  for (std::size_t i = 0; i < results_.size(); ++i) {
    const Result& r = results_[i];
    const RunSummary& s = r.run;
    out += i ? ",\n " : "\n ";
    out += "{\"name\":" + JsonString(r.name) + ",\"passed\":" + (r.passed ? "true" : "false") +
           ",\"firstAttempt\":" + (r.firstAttempt ? "true" : "false") + ",\"attempts\":" + std::to_string(r.attempts) +
           ",\"duration\":" + Fixed(s.duration, 2) +
           ",\"timeToFirstObstacle\":" + (s.timeToFirstObstacle < 0 ? "null" : Fixed(s.timeToFirstObstacle, 2)) +
           ",\"heldFraction\":" + Fixed(s.heldFraction, 4) + ",\"lowestEnergy\":" + Fixed(s.lowestEnergy, 3) +
           ",\"tightestMargin\":" + Fixed(s.tightestMargin, 3) +
           ",\"hardestSection\":" + (s.hardestSection.empty() ? "null" : JsonString(s.hardestSection)) + "}";
  }
  return out + "\n]\n";
}
