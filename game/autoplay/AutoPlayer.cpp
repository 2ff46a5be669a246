// Screen actions of the built-in player and, during a run, its forecast of the obstacles and
// the hold it chooses from it.
#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/app/AppController.h"
#include "game/autoplay/RunnerGeometry.h"
#include "game/core/def/Accessibility.h"
#include "game/core/def/CoreDef.h"
#include "game/core/def/LevelMarkers.h"
#include "game/core/def/Section.h"
#include "game/core/obstacles/Bullet.h"
#include "game/core/obstacles/MovingPlatforme.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/CoreController.h"
#include "game/core/runner/Player.h"
#include "game/core/runner/RunnerSensors.h"
#include "game/sdk/MetaBrisal.h"

namespace {

// Obstacles standing further than this to the side of the runner's line, or behind it, cannot
// reach it in time; ahead, one further than this past the look ahead's end does not matter.
constexpr float kSideReach = 20.0f;
constexpr float kBeyondLook = 6.0f;
// Extra wait on the menu before each further retry of a lost level.
constexpr float kRetryPause = 0.35f;
// Energy kept in reserve: an empty reserve takes the control away until the finger is lifted.
constexpr float kEnergyReserve = 0.02f;

// The screens' buttons the player presses, by their path in the scene.
constexpr const char* kStartButton = "GameUI/MainMenu/StartButton";
constexpr const char* kContinueButton = "GameUI/Victory/ContinueButton";
constexpr const char* kReviveButton = "GameUI/GameOver/Respawn/ReviveButton";
constexpr const char* kNoThanksButton = "GameUI/GameOver/Respawn/NoThanks";
constexpr const char* kRetryButton = "GameUI/GameOver/RetryCont/RetryButton";

bool SameBits(const engine::Quat& a, const engine::Quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Entry (row, 3) of a * b where b's last column is column: the sums in the order the matrix
// product makes them, so that the result is the product's to the last bit.
float ProductEntry(const engine::Matrix4x4& a, const float (&column)[4], int row) {
  float sum = 0;
  for (int k = 0; k < 4; ++k) sum += a(row, k) * column[k];
  return sum;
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

void AutoPlayer::SetHolding(bool hold) {
  const float x = engine::Screen::width() * 0.5f;
  const float y = engine::Screen::height() * 0.3f;
  if (Accessibility::TapToSlowOn()) {
    // Taps instead of a held finger: one starts the slowing, the next ends it. The game ends a
    // hold on its own (an empty reserve, the run's end); once the last tap has been taken, the
    // game's hold is the truth.
    if (framesSinceTap_ < kTapSettleFrames) ++framesSinceTap_;
    if (framesSinceTap_ >= kTapSettleFrames) holding_ = Accessibility::TapHoldActive();
    if (hold == holding_ || framesSinceTap_ < kTapSettleFrames) return;
    holding_ = hold;
    framesSinceTap_ = 0;
    engine::Input::PushTouch(engine::TouchPhase::Began, x, y);
    engine::Input::PushTouch(engine::TouchPhase::Ended, x, y);
    return;
  }
  if (hold == holding_) return;
  holding_ = hold;
  engine::Input::PushTouch(hold ? engine::TouchPhase::Began : engine::TouchPhase::Ended, x, y);
}

bool AutoPlayer::Forecast(const engine::Collider& collider, const RunnerFrame& frame, float ahead,
                          ForecastTrack& track) {
  const engine::Transform& t = collider.transform();
  const engine::Vec3 now = frame.Point(t.position());
  if (now.z < -kSideReach || now.z > ahead + kBeyondLook || std::fabs(now.x) > kSideReach) return false;

  const engine::Aabb local = LocalBox(collider);
  const float sampleTime = planner_.settings.sampleTime;
  const int samples = static_cast<int>(std::ceil(lookAhead / sampleTime)) + 2;
  track.spans.clear();
  track.realTime = false;
  track.reach = PathSpan{};
  auto add = [&](const FrameBox& box) {
    const PathSpan span = CorridorSpan(box, corridor_);
    track.spans.push_back(span);
    if (!span.Empty()) {
      track.reach.Include(span.min);
      track.reach.Include(span.max);
    }
  };

  if (MovingPlatforme* platform = InSelfOrParents<MovingPlatforme>(t); platform && platform->Started()) {
    // The platform's own steps, run ahead on a copy of its motion at ratio 1: sample i is
    // where it stands once its clock has run i sample times.
    const engine::Transform& pt = platform->transform();
    const engine::Matrix4x4 relative = pt.worldToLocalMatrix() * t.localToWorldMatrix();
    const engine::Matrix4x4 parent =
        platform->local && pt.parent() ? pt.parent()->localToWorldMatrix() : engine::Matrix4x4::Identity();
    const engine::Vec3 scale = platform->local ? pt.localScale() : pt.lossyScale();
    MovingPlatforme::Motion motion = platform->CurrentMotion();
    track.realTime = platform->ignoreFreeze;
    // Most platforms only slide: while the rotation stays the same, so do the box's axes, and
    // only the product's translation is worked out again (in the product's own order of sums).
    engine::Matrix4x4 placed;  // parent * TRS of the last full product
    engine::Matrix4x4 world;
    engine::Quat turnedBy{};
    FrameBox box;
    const float offset[4] = {relative(0, 3), relative(1, 3), relative(2, 3), relative(3, 3)};
    for (int i = 0; i < samples; ++i) {
      if (i > 0) platform->Advance(motion, 1.0f, sampleTime);
      if (i == 0 || !SameBits(motion.rotation, turnedBy)) {
        placed = parent * engine::Matrix4x4::TRS(motion.position, motion.rotation, scale);
        world = placed * relative;
        turnedBy = motion.rotation;
        box = BoxOf(local, world, frame);
      } else {
        const float moved[4] = {motion.position.x, motion.position.y, motion.position.z, 1.0f};
        for (int row = 0; row < 4; ++row) placed(row, 3) = ProductEntry(parent, moved, row);
        for (int row = 0; row < 4; ++row) world(row, 3) = ProductEntry(placed, offset, row);
        box.center = frame.Point(world.MultiplyPoint3x4(local.Center()));
      }
      add(box);
    }
  } else if (Bullet* bullet = InSelfOrParents<Bullet>(t); bullet && bullet->Started()) {
    // A bullet flies straight to the end of its range and is gone.
    const engine::Transform& bt = bullet->transform();
    const engine::Matrix4x4 relative = bt.worldToLocalMatrix() * t.localToWorldMatrix();
    track.realTime = bullet->_ignoreFreeze;
    for (int i = 0; i < samples; ++i) {
      const float clock = bullet->currentTimeMove + static_cast<float>(i) * sampleTime;
      if (clock >= bullet->_moveDuration) {
        track.spans.push_back(PathSpan{});
        break;
      }
      add(BoxOf(local, engine::Matrix4x4::TRS(bullet->PositionAt(clock), bt.rotation(), bt.lossyScale()) * relative,
                frame));
    }
  } else {
    add(BoxOf(local, t.localToWorldMatrix(), frame));
  }
  return !track.reach.Empty();
}

void AutoPlayer::PlayRun(CoreController& core) {
  // The runner and the obstacles are looked up again only once the scene's components changed.
  engine::Scene& scene = gameObject().scene();
  if (!foundValid_ || foundVersion_ != scene.ComponentsVersion()) {
    players_.clear();
    scene.FindComponents(players_);
    obstacles_.clear();
    scene.FindComponents(obstacles_);
    foundVersion_ = scene.ComponentsVersion();
    foundValid_ = true;
  }
  if (players_.empty()) return SetHolding(false);
  const Player& player = *players_.front();
  const engine::Transform& runner = player.transform();
  const ::CoreDef* def = core.CoreDef();
  const float stepTime = engine::Time::FixedDeltaTime();

  const RunnerFrame frame = FrameOf(runner);
  // The corridor is the obstacle sensor's box, with the margin around it.
  const RunnerBody body = BodyOf(player, frame);
  corridor_ = body.corridor;
  const float halfDepth = body.halfDepth;
  corridor_.halfWidth += margin;
  corridor_.bottom -= margin;
  corridor_.top += margin;

  const float ahead = lookAhead * std::max(player.currentSpeed(), 1.0f);
  std::size_t used = 0;
  for (Obstacle* obstacle : obstacles_) {
    if (!obstacle->gameObject().activeInHierarchy()) continue;
    const engine::Collider* collider = obstacle->GetComponent<engine::Collider>();
    if (!collider || !collider->enabled()) continue;
    if (used == tracks_.size()) tracks_.emplace_back();
    if (Forecast(*collider, frame, ahead, tracks_[used])) ++used;
  }
  // Tracks past the used ones keep their storage for later frames but take no part.
  for (std::size_t i = used; i < tracks_.size(); ++i) tracks_[i].reach = PathSpan{};

  planner_.settings.stepTime = stepTime;
  planner_.settings.slowRatio = def ? def->player.ratioInputDownObstacle : 0.2f;
  planner_.settings.horizonSteps = static_cast<int>(lookAhead / stepTime);
  planner_.settings.bodyHalfDepth = halfDepth + margin;
  int holdable = planner_.settings.horizonSteps;
  if (def && def->EnergyTime) {
    const float drainPerStep = def->speedDecrease * stepTime;
    const float spare = TimeRatio::currentEnergy() - kEnergyReserve;
    holdable = drainPerStep > 0 ? std::max(0, static_cast<int>(spare / drainPerStep)) : holdable;
  }
  // While one section ends and the next comes in, the run takes no new touch: how long until it does.
  float untilControl = 0;
  const GameStateType* state = core.GameStateMachine.CurrentState();
  const float inState = core.GameStateMachine.GetCurrentStateDuration();
  if (def && state == core.GS_SECTION_ENDING)
    untilControl = def->sectionEndingDuration - inState + def->sectionTransitionDuration;
  else if (def && state == core.GS_SECTION_TRANSTION)
    untilControl = def->sectionTransitionDuration - inState;
  const int controlStep = untilControl > 0 ? static_cast<int>(std::ceil(untilControl / stepTime)) + 1 : 0;
  const HoldPlanner::Decision decision = planner_.Decide(
      std::max(player.currentSpeed(), 0.0f), TimeRatio::currentRatio(), holding_, holdable, tracks_, controlStep);
  const bool hold = decision.hold;
  // Kept for the game-over line: when the look ahead first found no clear way, and how it stood.
  if (decision.clearSteps >= decision.lookedSteps) {
    blockedSince_ = {};
  } else if (blockedSince_.lookedSteps == 0) {
    blockedSince_ = {decision.clearSteps, decision.lookedSteps, TimeRatio::currentEnergy(), 0};
  }
  ++blockedSince_.frames;
  // A touch that began while one section ended and the next came in is not the game's: lift
  // the finger and put it down again once the run takes touches.
  ineffectiveFrames_ = hold && holding_ && TimeRatio::isNormalRatio() ? ineffectiveFrames_ + 1 : 0;
  if (ineffectiveFrames_ > 3) {
    ineffectiveFrames_ = 0;
    SetHolding(false);
    return;
  }
  SetHolding(hold);
}

void AutoPlayer::PlayGameOverScreen(CoreController& core) {
  if (waitingForVideo_) {
    // The video runs; when it ends without a revive the offer stays open: take the retry.
    if (TAMRIK::MetaBrisal::IsShowingAd()) return;
    waitingForVideo_ = false;
    videoDeclined_ = true;
    engine::Log::Info("Autoplay: the video was not watched to the end; retry", this);
  }
  stateTime_ = 0;
  if (!videoDeclined_ && core.CanRevive() && Press(kReviveButton)) {
    engine::Log::Info("Autoplay: takes the revive offer", this);
    waitingForVideo_ = true;
    return;
  }
  if (Press(kRetryButton) || Press(kNoThanksButton)) {
    if (!Shown(kRetryButton)) return;  // the offer was closed: the retry comes next
  }
  if (!Shown(kReviveButton)) videoDeclined_ = false;
}

bool AutoPlayer::TryRevive(CoreController& core) {
  engine::Ref<TAMRIK::MetaBrisal> facade = TAMRIK::MetaBrisal::Instance();
  if (!core.CanRevive() || !facade || !facade->IsRewardedVideoAvailable()) return false;
  engine::Log::Info("Autoplay: takes the revive offer", this);
  waitingForVideo_ = true;
  engine::Ref<AutoPlayer> self(this);
  engine::Ref<CoreController> run(&core);
  facade->ShowRewardedVideo(
      [self, run](bool watched) {
        AutoPlayer* player = self.Get();
        CoreController* c = run.Get();
        if (!player || !c) return;
        player->waitingForVideo_ = false;
        player->stateTime_ = 0;
        if (!watched) {
          player->videoDeclined_ = true;
          engine::Log::Info("Autoplay: the video was not watched to the end; retry", player);
          return;  // the game-over screen stays: the next frames take the retry
        }
        engine::Log::Info("Autoplay: revive", player);
        c->Revive();
        // The revived runner waits at the marker for the menu's start.
        player->startAfterRevive_ = true;
      },
      "revive");
  return true;
}

bool AutoPlayer::Press(const char* path) {
  engine::GameObject* button = gameObject().scene().Find(path);
  if (!button || !button->activeInHierarchy()) return false;
  // Through the event system, as a finger's press and release on the button.
  return engine::EventSystem::Tap(*button);
}

bool AutoPlayer::Settling(const char* path) const {
  const engine::GameObject* button = gameObject().scene().Find(path);
  return button && button->activeInHierarchy() && !engine::EventSystem::TakesPresses(*button);
}

bool AutoPlayer::Shown(const char* path) const {
  engine::GameObject* button = gameObject().scene().Find(path);
  return button && button->activeInHierarchy();
}

void AutoPlayer::OnFrame() {
  AppController* controller = app.Get();
  CoreController* core = controller ? controller->coreGame.Get() : nullptr;
  if (!core) return;
  const GameStateType* state = core->GameStateMachine.CurrentState();
  // The runner keeps running while one section ends and the next comes in.
  const bool idle = retries_ < idleAttempts || startAfterRevive_;
  if (!idle && (state == core->GS_STARTED || state == core->GS_SECTION_ENDING || state == core->GS_SECTION_TRANSTION)) {
    PlayRun(*core);
  } else {
    SetHolding(false);
  }
  if (state != seenState_) {
    // Where the player lost is what balancing needs to know.
    if (state == core->GS_GAME_OVER) {
      const Section* section = core->CurrentSection();
      engine::Log::Info(std::string("Autoplay: game over in section ") + std::to_string(core->CurrentSectionIndex()) +
                        " (" + (section ? section->gameObject().Name() : std::string("none")) +
                        "); no clear way since " + std::to_string(blockedSince_.frames) + " frames, then " +
                        std::to_string(blockedSince_.clearSteps) + " of " + std::to_string(blockedSince_.lookedSteps) +
                        " steps clear at energy " + std::to_string(blockedSince_.energy));
      ++retries_;
    } else if (state == core->GS_WON) {
      retries_ = 0;
    }
    // A revive through the game-over screen's button: the runner waits for the menu's start.
    if (seenState_ == core->GS_GAME_OVER && state != core->GS_WARMUP && core->ReviveDone && waitingForVideo_) {
      waitingForVideo_ = false;
      startAfterRevive_ = true;
      engine::Log::Info("Autoplay: revive", this);
    }
    seenState_ = state;
    stateTime_ = 0;
    return;
  }
  stateTime_ += engine::Time::UnscaledDeltaTime();
  // A retry does not start at the very same instant as the lost run: the obstacles, which move
  // behind the menu, stand differently when the runner reaches them.
  const float pause = screenPause + (state == core->GS_WARMUP ? kRetryPause * static_cast<float>(retries_ % 8) : 0.0f);
  if (stateTime_ < pause) return;
  // A screen that has just appeared takes no press yet: wait for it as a person would.
  const bool onScreen =
      startAfterRevive_ || state == core->GS_WARMUP || state == core->GS_WON || state == core->GS_GAME_OVER;
  if (onScreen)
    for (const char* path : {kStartButton, kContinueButton, kReviveButton, kRetryButton, kNoThanksButton})
      if (Settling(path)) return;
  // Each screen's action goes through its button when the interface shows one, as a person
  // plays; a scene without the interface (tests, tools) gets the same actions called directly.
  if (startAfterRevive_) {
    startAfterRevive_ = false;
    if (state == core->GS_STARTED && !Press(kStartButton)) controller->Go();
  } else if (state == core->GS_WARMUP) {
    if (!Press(kStartButton)) controller->Go();
  } else if (state == core->GS_WON) {
    if (!Press(kContinueButton)) controller->Quit();
  } else if (state == core->GS_GAME_OVER) {
    if (Shown(kReviveButton) || Shown(kRetryButton)) {
      PlayGameOverScreen(*core);
      return;
    }
    if (waitingForVideo_) return;
    if (!videoDeclined_ && TryRevive(*core)) {
      stateTime_ = 0;
      return;
    }
    // The retry: the revive offer is declined, the same level is warmed up again.
    videoDeclined_ = false;
    core->ReviveDone = false;
    controller->Quit();
  } else {
    return;
  }
  stateTime_ = 0;
}
