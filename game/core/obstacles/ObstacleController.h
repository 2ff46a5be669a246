// The obstacle controller, the only writer of the shared time ratio and energy (TimeRatio.h).
// The scene's controller turns the player's touch into that ratio (hold to slow, drag to move
// between two tuned limits, drain and recharge the energy, climb back to 1 after the reserve
// ran empty) and starts and stops the level's moving platforms and enemies with the run.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "engine/math/Vec3.h"
#include "game/core/def/CoreBehaviour.h"
#include "game/core/def/IInputsListener.h"
#include "game/core/obstacles/TimeRatio.h"

class AppController;
class CoreController;
class MovingPlatforme;
class EnemyIA;

class ObstacleController : public CoreBehaviour, public IInputsListener {
 public:
  /// The application controller; only its core controller's run events are used.
  engine::Ref<AppController> app;
  /// The obstacles found by the last initialisation.
  std::vector<engine::Ref<MovingPlatforme>> listMovingPlatform;
  std::vector<engine::Ref<EnemyIA>> listIA;
  /// The reserve may recharge: no slowing input is in progress.
  bool canChargeEnergy = false;
  /// Seconds left of the start delay during which input is ignored.
  float invuStart = 0;
  /// The reserve ran empty: the ratio climbs back to 1 on its own.
  bool recoveryTimeProgressive = false;
  /// An initialisation is due at the next frame.
  bool canInit = false;
  /// The obstacles of the current level are initialised.
  bool isInit = false;
  /// Screen position of the last touch-down, in pixels; drags are measured from it.
  engine::Vec3 lastScreenPosition{0, 0, 0};
  /// Horizontal drag, in screen heights, that reaches a ratio limit.
  float maxDrag = 0.2f;

  template <class V>
  void Fields(V& v) {
    v("app", app);
    v("maxDrag", maxDrag);
  }

  /// True between the run's start and its end (won or game over).
  bool Started() const { return started_; }
  /// Input is ignored while false.
  bool canFreeze() const { return canFreeze_; }

  /// Resets the ratio and energy to 1, finds every active platform and enemy of the scene,
  /// hands them this controller and activates them (those waiting for a trigger stay put).
  void Init();

  void InputDown(engine::Vec3 screenPos) override;
  /// Called every frame while the finger is down, moved or not; the drag is measured from the
  /// touch-down position, horizontally, in screen heights.
  void InputMove(engine::Vec3 screenPosition) override;
  void InputUp() override;
  void InputCancel() override;

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  void OnWarmup();
  void OnGameStarted();
  void OnGameEnded();

  bool started_ = false;
  bool canFreeze_ = true;
};
