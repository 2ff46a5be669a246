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
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/app/AppController.h"
#include "game/autoplay/RunnerGeometry.h"
#include "game/core/def/Accessibility.h"
#include "game/core/def/CoreDef.h"
#include "game/core/def/LevelMarkers.h"
#include "game/core/def/Section.h"
#include "game/core/obstacles/Bullet.h"
#include "game/core/obstacles/EnemyIA.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/CoreController.h"
#include "game/core/runner/Player.h"

namespace {

// Obstacles further along the path than this, or further behind, are not sampled: the runner
// meets them later, or has passed them.
constexpr float kAheadSampled = 40.0f;
constexpr float kBehindSampled = 10.0f;

// How far in front of the camera a hazard counts as seen: the far plane, or with distance fog
// the depth where the fog hides half of what is behind it.
float SightDepth(const engine::Camera& camera) {
  const engine::RenderSettings* settings = engine::RenderSettings::Active();
  if (!settings || !settings->fog) return camera.farClipPlane;
  return std::min(camera.farClipPlane, 0.5f * (settings->fogStartDistance + settings->fogEndDistance));
}

// Whether any corner or the centre of a local box under a world matrix is in the camera's view
// and within sight.
bool InView(const engine::Camera& camera, float sight, const engine::Aabb& local, const engine::Matrix4x4& world) {
  for (int i = 0; i < 9; ++i) {
    const engine::Vec3 p = i == 8
                               ? local.Center()
                               : engine::Vec3{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                                              (i & 4) ? local.max.z : local.min.z};
    const engine::Vec3 v = camera.WorldToViewportPoint(world.MultiplyPoint3x4(p));
    if (v.z >= camera.nearClipPlane && v.z <= sight && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) return true;
  }
  return false;
}

// Steps an obstacle's motion is cut into between two frames, and the furthest it may move in
// one frame and still be taken to have moved steadily.
constexpr int kSubSteps = 4;
constexpr float kLongestStep = 2.0f;

// How far along the path from the runner's body an obstacle is still cut into sub-steps: at
// the runner's speed its margin is more than 0.2 s beyond that.
constexpr float kNearBody = 2.0f;

// Whether some of the box lies within reach ahead of or behind the runner along its path.
bool NearAlongPath(const FrameBox& box, float reach) {
  float half = 0;
  for (int i = 0; i < 3; ++i) half += std::fabs(box.axis[i].z) * box.halfExtents[i];
  return box.center.z - half < reach && box.center.z + half > -reach;
}

engine::Matrix4x4 Lerp(const engine::Matrix4x4& a, const engine::Matrix4x4& b, float t) {
  engine::Matrix4x4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = a.m[i] + t * (b.m[i] - a.m[i]);
  return r;
}

// A turret is seen once its base or its gun is in view.
const engine::Aabb kTurretBox{{-0.5f, 0, -0.5f}, {0.5f, 1.5f, 0.5f}};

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
  // Sections only a fixed level plays (the first level's lesson) are sections to work on too.
  for (const LevelDef& level : def->levels)
    for (const engine::Ref<Section>& s : level.forcedSections) add(s);
  add(def->GroundLeft);
  add(def->GroundRight);
  add(def->SafeZoneAfterTurn);
  return jobs;
}

bool LevelChecker::AllPassed() const {
  if (results_.size() != jobs_.size()) return false;
  return std::all_of(results_.begin(), results_.end(), [](const Result& r) { return r.passed && r.warned; });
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
  if (MapsWanted()) {
    map_ = LevelMap::Collect(
        *core, (job.section ? "Section " + job.name : "Level " + std::to_string(job.level + 1)) + mapNote);
  }
  if (!play) {
    // Maps only: the level as built is all there is to draw.
    Result r;
    r.name = job.name;
    DrawMap(r);
    results_.push_back(r);
    ++current_;
    attempt_ = 0;
    StartJob();
  }
}

void LevelChecker::DrawMap(Result& r) {
  if (!MapsWanted()) return;
  const Job& job = jobs_[current_];
  if (!job.section) {
    auto found = deaths.find(job.level);
    if (found != deaths.end())
      for (const Death& d : found->second) {
        // The same draw of the level has the section at its index; another draw may have it
        // elsewhere, or not at all.
        int at = -1;
        if (d.sectionIndex >= 0 && d.sectionIndex < static_cast<int>(map_.sections.size()) &&
            map_.sections[static_cast<std::size_t>(d.sectionIndex)].name == d.section)
          at = d.sectionIndex;
        for (std::size_t i = 0; at < 0 && i < map_.sections.size(); ++i)
          if (map_.sections[i].name == d.section) at = static_cast<int>(i);
        if (at < 0) {
          ++r.deathsElsewhere;
          continue;
        }
        map_.deaths.push_back({at, {d.x, d.z}, false});
        ++r.deathsDrawn;
      }
  }
  std::string file = mapFile;
  if (file.empty()) {
    file = mapsDir + "/" + mapNamePrefix + job.name + ".png";
    for (std::size_t i = mapsDir.size() + 1; i < file.size(); ++i)
      if (file[i] == ' ' || file[i] == '/' || file[i] == '\\') file[i] = '-';
  }
  std::string error;
  if (map_.Draw(file, error)) {
    r.map = file;
  } else {
    engine::Log::Error("Level map not written: " + error);
  }
}

void LevelChecker::EndAttempt(CoreController& core, bool won) {
  running_ = false;
  const Job& job = jobs_[current_];
  const bool last = won || attempt_ >= maxAttempts;
  if (!won && saveLostReplay) lostReplay_ = saveLostReplay(job.name);
  if (!last) {
    // Where it was lost, for the designer to look at: the obstacle that met the runner.
    const RunSummary lost = recorder_.Summarize(halfDepth_);
    engine::Log::Info("Level check: " + job.name + " lost at attempt " + std::to_string(attempt_) + " after " +
                      Fixed(lost.duration, 1) + " s near " +
                      (lost.hardestSection.empty() ? std::string("no obstacle") : lost.hardestSection) + ", retrying");
    StartJob();
    return;
  }
  Result r;
  r.name = job.name;
  r.passed = won;
  r.firstAttempt = won && attempt_ == 1;
  r.attempts = attempt_;
  r.run = recorder_.Summarize(halfDepth_);
  r.warned = !job.section || !(r.run.shortestWarning < minWarning);
  r.lostReplay = std::move(lostReplay_);
  lostReplay_.clear();
  DrawMap(r);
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
    lastPoses_.clear();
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
  if (MapsWanted()) map_.AddRunner(core, TimeRatio::currentRatio() < 1.0f);
  const engine::Camera* camera = engine::Camera::main();
  const float sight = camera ? SightDepth(*camera) : 0;
  // Turrets have no body of their own: the hazard a player sees is the turret, so bullets
  // count as the turret nearest to where they were fired from.
  std::vector<EnemyIA*> turrets;
  gameObject().scene().FindComponents(turrets);
  for (EnemyIA* turret : turrets)
    if (camera && turret->gameObject().activeInHierarchy() &&
        InView(*camera, sight, kTurretBox, turret->transform().localToWorldMatrix()))
      recorder_.AddSeen(turret->gameObject().GetInstanceID(), time);
  std::vector<Obstacle*> obstacles;
  gameObject().scene().FindComponents(obstacles);
  for (Obstacle* obstacle : obstacles) {
    if (!obstacle->gameObject().activeInHierarchy()) continue;
    const engine::Collider* collider = obstacle->GetComponent<engine::Collider>();
    if (!collider || !collider->enabled()) continue;
    const engine::Aabb local = LocalBox(*collider);
    const engine::Matrix4x4 world = collider->transform().localToWorldMatrix();
    int id = collider->GetInstanceID();
    const engine::Transform* owner = &collider->transform();
    if (const Bullet* bullet = obstacle->GetComponent<Bullet>()) {
      const EnemyIA* nearest = nullptr;
      for (const EnemyIA* turret : turrets)
        if (!nearest || (turret->transform().position() - bullet->origin).Magnitude() <
                            (nearest->transform().position() - bullet->origin).Magnitude())
          nearest = turret;
      if (nearest) {
        id = nearest->gameObject().GetInstanceID();
        owner = &nearest->transform();
      }
    } else if (camera && InView(*camera, sight, local, world)) {
      recorder_.AddSeen(id, time);
    }
    const Section* section = InSelfOrParents<Section>(*owner);
    const std::string sectionName = section ? section->gameObject().Name() : std::string("?");
    auto block = [&](float at, const engine::Matrix4x4& pose) {
      const PathSpan span = CorridorSpan(BoxOf(local, pose, frame), body.corridor);
      if (span.Empty() || span.min > kAheadSampled || span.max < -kBehindSampled) return;
      recorder_.AddBlock(id, sectionName, at, distance_ + span.min, distance_ + span.max);
    };
    // Between the last frame and this one the obstacle is taken to move steadily, so that a
    // stretch it stops blocking mid-frame shows in the margin. An obstacle not sampled at the
    // last frame, or one that jumped (a pooled bullet fired anew), has nothing to move from;
    // one far from the body along the path then and now is seconds away from it, where a
    // fraction of a frame does not matter.
    const int key = collider->GetInstanceID();
    auto past = lastPoses_.find(key);
    if (past != lastPoses_.end() && past->second.sample + 1 == sampleCount_ && time > lastSampleTime_ &&
        (world.GetPosition() - past->second.world.GetPosition()).Magnitude() < kLongestStep &&
        (NearAlongPath(BoxOf(local, world, frame), body.halfDepth + kNearBody) ||
         NearAlongPath(BoxOf(local, past->second.world, frame), body.halfDepth + kNearBody)))
      for (int k = 1; k < kSubSteps; ++k) {
        const float a = static_cast<float>(k) / static_cast<float>(kSubSteps);
        block(lastSampleTime_ + a * (time - lastSampleTime_), Lerp(past->second.world, world, a));
      }
    lastPoses_[key] = {sampleCount_, world};
    block(time, world);
  }
  lastSampleTime_ = time;
  ++sampleCount_;
}

std::string LevelChecker::Table() const {
  std::string out;
  char line[320];
  std::snprintf(line, sizeof line, "%-28s %-6s %4s %8s %9s %6s %7s %7s %9s  %-16s %s\n", "name", "first", "try",
                "time s", "first obs", "held", "energy", "margin", "warning s", "hardest section", "least warned");
  out += line;
  for (const Result& r : results_) {
    const RunSummary& s = r.run;
    const std::string warning =
        std::isfinite(s.shortestWarning) ? Fixed(s.shortestWarning, 2) + (r.warned ? "" : "!") : std::string("-");
    std::snprintf(line, sizeof line, "%-28s %-6s %4d %8.1f %9s %5.1f%% %7.2f %7s %9s  %-16s %s\n", r.name.c_str(),
                  r.passed ? (r.firstAttempt ? "yes" : "later") : "NO", r.attempts, s.duration,
                  s.timeToFirstObstacle < 0 ? "-" : Fixed(s.timeToFirstObstacle, 1).c_str(), 100.0f * s.heldFraction,
                  s.lowestEnergy, std::isfinite(s.tightestMargin) ? Fixed(s.tightestMargin, 3).c_str() : "-",
                  warning.c_str(), s.hardestSection.empty() ? "-" : s.hardestSection.c_str(),
                  s.warningSection.empty() ? "-" : s.warningSection.c_str());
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
           ",\"hardestSection\":" + (s.hardestSection.empty() ? "null" : JsonString(s.hardestSection)) +
           ",\"shortestWarning\":" + Fixed(s.shortestWarning, 3) +
           ",\"warnedInTime\":" + (r.warned ? "true" : "false") +
           ",\"warningSection\":" + (s.warningSection.empty() ? "null" : JsonString(s.warningSection)) +
           (r.map.empty() ? std::string() : ",\"map\":" + JsonString(r.map)) +
           ",\"lostReplay\":" + (r.lostReplay.empty() ? "null" : JsonString(r.lostReplay)) +
           // The whole check plays with one control: a held finger, or taps with tap to slow.
           ",\"control\":" + (Accessibility::TapToSlowOn() ? "\"taps\"" : "\"hold\"") + "}";
  }
  return out + "\n]\n";
}
