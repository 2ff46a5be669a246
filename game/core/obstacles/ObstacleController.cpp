// The slowing control: touch to time ratio, energy drain and recharge, the climb back to 1
// after an empty reserve, and the start and stop of the level's obstacles with the run.
#include "game/core/obstacles/ObstacleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "game/app/AppController.h"
#include "game/core/def/Accessibility.h"
#include "game/core/obstacles/EnemyIA.h"
#include "game/core/obstacles/MovingPlatforme.h"
#include "game/core/run/CoreController.h"

using engine::Mathf;

namespace {
constexpr float kInvuStartDuration = 0.5f;
}

void ObstacleController::OnCreated() {
  CoreController* core = app ? app->coreGame.Get() : nullptr;
  if (!core) return;
  core->onWarmup.AddListener(*this, [this] { OnWarmup(); });
  core->onGameStarted.AddListener(*this, [this] { OnGameStarted(); });
  core->onGameWon.AddListener(*this, [this] { OnGameEnded(); });
  core->onGameOver.AddListener(*this, [this] { OnGameEnded(); });
}

void ObstacleController::Init() {
  canInit = false;
  TimeRatio::SetCurrentRatio(1);
  TimeRatio::SetCurrentEnergy(1);
  if (const ::CoreDef* def = CoreDef(); def && def->useInvuStart) invuStart = kInvuStartDuration;
  recoveryTimeProgressive = false;
  canChargeEnergy = false;
  Accessibility::SetTapHold(false);

  listMovingPlatform.clear();
  listIA.clear();
  std::vector<MovingPlatforme*> platforms;
  std::vector<EnemyIA*> enemies;
  gameObject().scene().FindComponents(platforms);
  gameObject().scene().FindComponents(enemies);
  for (MovingPlatforme* platform : platforms) {
    platform->_obstacleController = this;
    listMovingPlatform.emplace_back(platform);
  }
  for (EnemyIA* enemy : enemies) {
    enemy->_obstacleController = this;
    listIA.emplace_back(enemy);
  }
  for (const engine::Ref<MovingPlatforme>& platform : listMovingPlatform)
    if (MovingPlatforme* p = platform.Get()) p->ActivatePlateforme(true);
  for (const engine::Ref<EnemyIA>& enemy : listIA)
    if (EnemyIA* e = enemy.Get()) e->ActivateIA(true);
  isInit = true;
}

void ObstacleController::OnWarmup() {
  // The warm-up event comes before the level is rebuilt: initialise the new level next frame.
  if (const ::CoreDef* def = CoreDef(); def && def->obstacleMoveOnMenu) canInit = true;
}

void ObstacleController::OnGameStarted() {
  started_ = true;
  if (!isInit) Init();
}

void ObstacleController::OnGameEnded() {
  isInit = false;
  started_ = false;
  for (const engine::Ref<MovingPlatforme>& platform : listMovingPlatform)
    if (MovingPlatforme* p = platform.Get()) p->ActivatePlateforme(false);
  for (const engine::Ref<EnemyIA>& enemy : listIA)
    if (EnemyIA* e = enemy.Get()) e->ActivateIA(false);
  // After an exhausted reserve the ratio stays where it is until the next initialisation.
  if (!recoveryTimeProgressive) TimeRatio::SetCurrentRatio(1);
  canChargeEnergy = true;
  Accessibility::SetTapHold(false);
}

void ObstacleController::OnFrame() {
  const float dt = engine::Time::DeltaTime();
  if (canInit) {
    Init();
    return;
  }
  if (!started_) return;
  if (invuStart > 0) {
    invuStart -= dt;
    return;
  }
  // A finger that left without an up call (a cancelled touch) must not keep the obstacles
  // slowed; a tap's hold has no finger on the screen on purpose.
  if (!TimeRatio::isNormalRatio() && engine::Input::touchCount() == 0 && !Accessibility::TapHoldActive()) {
    if (!recoveryTimeProgressive) TimeRatio::SetCurrentRatio(1);
    canChargeEnergy = true;
  }
  const ::CoreDef* def = CoreDef();
  if (!def) return;
  if (recoveryTimeProgressive && TimeRatio::currentRatio() < 1) {
    // Two stores on purpose: listeners see the overshoot past 1, then the clamped 1.
    TimeRatio::SetCurrentRatio(TimeRatio::currentRatio() + dt * def->player.speedRecoveryTimeNorm);
    TimeRatio::SetCurrentRatio(Mathf::Clamp01(TimeRatio::currentRatio()));
  }
  if (!def->EnergyTime) return;
  if (canChargeEnergy) {
    if (TimeRatio::currentEnergy() < 1) {
      TimeRatio::SetCurrentEnergy(TimeRatio::currentEnergy() + def->speedIncrease * dt);
      TimeRatio::SetCurrentEnergy(Mathf::Clamp01(TimeRatio::currentEnergy()));
    }
  } else if (!TimeRatio::isNormalRatio() && TimeRatio::currentEnergy() > 0) {
    TimeRatio::SetCurrentEnergy(TimeRatio::currentEnergy() - def->speedDecrease * dt);
    TimeRatio::SetCurrentEnergy(Mathf::Clamp01(TimeRatio::currentEnergy()));
  }
  if (TimeRatio::currentEnergy() <= 0) {
    canChargeEnergy = true;
    recoveryTimeProgressive = true;
    // As the finger must be lifted, a tap's hold ends: the next tap starts a new one.
    Accessibility::SetTapHold(false);
  }
}

void ObstacleController::InputDown(engine::Vec3 screenPos) {
  lastScreenPosition = screenPos;
  if (!started_ || !canFreeze_ || invuStart > 0) return;
  // Ends a gradual recovery; the slowing itself starts with the next move.
  recoveryTimeProgressive = false;
  canChargeEnergy = false;
  TimeRatio::SetCurrentRatio(1);
}

void ObstacleController::InputMove(engine::Vec3 screenPosition) {
  // An exhausted reserve sets canChargeEnergy: the finger must be lifted and put down again.
  if (!started_ || !canFreeze_ || canChargeEnergy || invuStart > 0) return;
  recoveryTimeProgressive = false;
  canChargeEnergy = false;
  const ::CoreDef* def = CoreDef();
  if (!def) return;
  const PlayerDef& player = def->player;
  if (!player.controlTime) {
    TimeRatio::SetCurrentRatio(player.ratioInputDownObstacle);
    return;
  }
  const float d = (screenPosition.x - lastScreenPosition.x) / static_cast<float>(engine::Screen::height());
  if (d > 0) {
    TimeRatio::SetCurrentRatio(Mathf::LerpUnclamped(player.ratioInputDownObstacle, player.ratioMaxFreezeObstacle,
                                                    Mathf::Clamp01(d / maxDrag)));
  } else if (d < 0) {
    TimeRatio::SetCurrentRatio(Mathf::LerpUnclamped(player.ratioInputDownObstacle, player.ratioMinFreezeObstacle,
                                                    Mathf::Clamp01(-d / maxDrag)));
  } else {
    TimeRatio::SetCurrentRatio(player.ratioInputDownObstacle);
  }
}

void ObstacleController::InputUp() {
  canChargeEnergy = true;
  if (!recoveryTimeProgressive) TimeRatio::SetCurrentRatio(1);
}

void ObstacleController::InputCancel() {
  if (!recoveryTimeProgressive) TimeRatio::SetCurrentRatio(1);
  canChargeEnergy = true;
}
