// Screen actions of the built-in player and its obstacle rule during a run.
#include "game/app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "game/app/AppController.h"
#include "game/core/CoreController.h"
#include "game/core/CoreDef.h"
#include "game/core/LevelMarkers.h"
#include "game/core/ObstacleController.h"
#include "game/core/Player.h"

namespace {

// The runner's body as its obstacle sensor sees it: half its width and depth, its feet and head.
constexpr float kBodyHalfWidth = 0.3f;
constexpr float kBodyBottom = 0.1f;
constexpr float kBodyTop = 1.7f;
// Obstacles further than this outside the corridor cannot reach it in time to matter.
constexpr float kIgnoreGap = 4.0f;

// Half of an axis-aligned box's extent along a unit axis.
float HalfExtentAlong(const engine::Aabb& box, engine::Vec3 axis) {
  const engine::Vec3 h = box.Size() * 0.5f;
  return std::fabs(axis.x) * h.x + std::fabs(axis.y) * h.y + std::fabs(axis.z) * h.z;
}

}  // namespace

AutoPlayer* AutoPlayer::AddTo(engine::Scene& scene) {
  std::vector<AppController*> apps;
  scene.FindComponents(apps);
  if (apps.empty()) {
    engine::Log::Error("Autoplay: the scene has no AppController to play with");
    return nullptr;
  }
  AutoPlayer& player = scene.CreateGameObject("AutoPlayer").AddComponent<AutoPlayer>();
  player.app = apps.front();
  return &player;
}

bool AutoPlayer::ShouldCommit(float gap, float closingRate, float exit, float slowRatio) const {
  if (gap <= 0 || exit > 2 * lookAhead) return false;
  // Just out and moving away: slowed, it needs a whole slow trip out and back to return.
  if (closingRate < 0) return gap < commitGap && exit <= lookAhead;
  // Standing (or caught at its turn-around): nothing to slow yet.
  if (closingRate == 0) return false;
  // Coming in: only when, slowed, it cannot arrive before the runner is through.
  return gap / (closingRate * slowRatio) > exit;
}

void AutoPlayer::SetHolding(bool hold) {
  if (hold == holding_) return;
  holding_ = hold;
  const float x = engine::Screen::width() * 0.5f;
  const float y = engine::Screen::height() * 0.3f;
  engine::Input::PushTouch(hold ? engine::TouchPhase::Began : engine::TouchPhase::Ended, x, y);
}

void AutoPlayer::PlayRun(CoreController& core) {
  std::vector<Player*> players;
  gameObject().scene().FindComponents(players);
  if (players.empty()) return SetHolding(false);
  const engine::Transform& runner = players.front()->transform();
  const engine::Vec3 origin = runner.position();
  const engine::Vec3 forward = runner.forward();
  const engine::Vec3 right = runner.right();
  const ::CoreDef* def = core.CoreDef();
  const float speed = std::max(players.front()->currentSpeed(), 1.0f);
  const float slowRatio = def ? def->player.ratioInputDownObstacle : 0.2f;
  const float dt = engine::Time::DeltaTime();
  // Rates are measured at the ratio the obstacles moved with during the last frame.
  const float ratioNow = std::max(ObstacleController::currentRatio(), 0.01f);

  std::vector<Obstacle*> obstacles;
  gameObject().scene().FindComponents(obstacles);
  std::unordered_map<const engine::Collider*, Watch> gaps;
  float nearestEnter = std::numeric_limits<float>::max();
  struct Request {
    const engine::Collider* collider = nullptr;
    bool hold = false;
    bool release = false;
  };
  Request nearest, laterHold;
  for (Obstacle* obstacle : obstacles) {
    if (!obstacle->gameObject().activeInHierarchy()) continue;
    const engine::Collider* collider = obstacle->gameObject().GetComponent<engine::Collider>();
    if (!collider) continue;
    const engine::Aabb box = collider->attachedBounds();
    const engine::Vec3 rel = box.Center() - origin;
    const float along = engine::Vec3::Dot(rel, forward);
    const float depth = HalfExtentAlong(box, forward);
    const float enter = (along - depth - kBodyHalfWidth) / speed;
    const float exit = (along + depth + kBodyHalfWidth) / speed;
    if (exit < 0 || enter > lookAhead * 3) continue;
    const float side = std::fabs(engine::Vec3::Dot(rel, right)) - HalfExtentAlong(box, right) - kBodyHalfWidth;
    const float above = box.min.y - origin.y - kBodyTop;
    const float below = origin.y + kBodyBottom - box.max.y;
    const float gap = std::max({side, above, below}) - margin;
    // Obstacles move on physics steps, not every frame: the rate is measured between changes.
    Watch watch;
    auto last = lastGap_.find(collider);
    if (last != lastGap_.end()) {
      watch = last->second;
      watch.elapsed += dt * ratioNow;
      if (gap != watch.gap && watch.elapsed > 0) {
        watch.previousClosing = watch.closing;
        watch.closing = (watch.gap - gap) / watch.elapsed;
        ++watch.samples;
        watch.gap = gap;
        watch.elapsed = 0;
      }
    } else {
      watch.gap = gap;
    }
    gaps[collider] = watch;
    // Steps and ratio changes make single measurements uneven, and a turn-around shows as one
    // mixed measurement: a direction counts once two measurements agree on it, and the faster
    // of the two is taken; until then it counts as coming in fast.
    const float c0 = watch.closing;
    const float c1 = watch.previousClosing;
    const float closing = (c0 < 0 && c1 < 0) || (c0 > 0 && c1 > 0) ? std::max(c0, c1)
                          : (c0 == 0 && c1 == 0)                  ? 0.0f
                                                                  : std::max(std::fabs(c0), std::fabs(c1)) * 4;
    // Far off to the side (another stretch of the track, or out of reach): not in the way.
    if (enter > 2 * lookAhead || gap > kIgnoreGap) continue;
    // Once slowed for an obstacle, letting go before it is passed only brings it back sooner,
    // unless it is in the way already: then it leaves soonest at full speed.
    const bool hold = (collider == committedTo_ && gap > 0) ||
                      (watch.samples >= 2 && ShouldCommit(gap, closing, exit, slowRatio));
    // In the way, or coming in too fast for a hold to help: it wants full speed.
    const bool release = !hold && (gap <= 0 || closing > 0);
    if (std::max(enter, 0.0f) < nearestEnter) {
      nearestEnter = std::max(enter, 0.0f);
      nearest = {collider, hold, release};
    }
    // A later obstacle that is already coming in (a drop woken by its trigger) is slowed too
    // while the nearest one does not mind either way.
    if (hold && closing > 0 && !laterHold.collider) laterHold = {collider, hold, release};
  }
  lastGap_ = std::move(gaps);
  // The nearest obstacle not yet passed decides; later ones only when it does not.
  const Request& decider = nearest.hold || nearest.release || !laterHold.collider ? nearest : laterHold;
  committedTo_ = decider.hold ? decider.collider : nullptr;
  const bool hold = decider.hold && ObstacleController::currentEnergy() > 0;
  // A touch that began while one section ended and the next came in is not the game's: lift
  // the finger and put it down again once the run takes touches.
  ineffectiveFrames_ = hold && holding_ && ObstacleController::isNormalRatio() ? ineffectiveFrames_ + 1 : 0;
  if (ineffectiveFrames_ > 3) {
    ineffectiveFrames_ = 0;
    SetHolding(false);
    return;
  }
  SetHolding(hold);
}

void AutoPlayer::OnFrame() {
  AppController* controller = app.Get();
  CoreController* core = controller ? controller->coreGame.Get() : nullptr;
  if (!core) return;
  const GameStateType* state = core->GameStateMachine.CurrentState();
  // The runner keeps running while one section ends and the next comes in.
  if (state == core->GS_STARTED || state == core->GS_SECTION_ENDING || state == core->GS_SECTION_TRANSTION) {
    PlayRun(*core);
  } else {
    SetHolding(false);
    lastGap_.clear();
    committedTo_ = nullptr;
  }
  if (state != seenState_) {
    seenState_ = state;
    stateTime_ = 0;
    return;
  }
  stateTime_ += engine::Time::UnscaledDeltaTime();
  if (stateTime_ < screenPause) return;
  if (state == core->GS_WARMUP) {
    controller->Go();
  } else if (state == core->GS_WON) {
    controller->Quit();
  } else if (state == core->GS_GAME_OVER) {
    // The retry: the revive offer is declined, the same level is warmed up again.
    core->ReviveDone = false;
    controller->Quit();
  } else {
    return;
  }
  stateTime_ = 0;
}
