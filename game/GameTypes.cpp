// The game's registered types.
#include "game/GameTypes.h"

#include "engine/anim/Animator.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "game/app/AppController.h"
#include "game/app/AutoPlayer.h"
#include "game/app/GameAppTypes.h"
#include "game/app/SavedDataController.h"
#include "game/core/CamController.h"
#include "game/core/CoreController.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/InputController.h"
#include "game/core/LevelMarkers.h"
#include "game/core/ObstacleController.h"
#include "game/core/ObstacleTypes.h"
#include "game/core/Player.h"
#include "game/core/RunnerSensors.h"
#include "game/core/ScoreController.h"
#include "game/core/TriggerMovingPlatformeHandler.h"
#include "game/fx/GameFxTypes.h"

namespace game {

void RegisterGameTypes() {
  using engine::TypeRegistry;
  RegisterGameCoreTypes();
  RegisterGameAppTypes();
  RegisterGameFxTypes();
  RegisterObstacleTypes();
  TypeRegistry::Register<Obstacle>("Obstacle");
  TypeRegistry::Register<WinZone>("WinZone");
  TypeRegistry::Register<SampleTarget>("SampleTarget");
  TypeRegistry::Register<ObstacleHandler>("ObstacleHandler");
  TypeRegistry::Register<MoveHandler>("MoveHandler");
  TypeRegistry::Register<WinHandler>("WinHandler");
  TypeRegistry::Register<TargetHandler>("TargetHandler");
  TypeRegistry::Register<Player>("Player");
  TypeRegistry::Register<CamController>("CamController");
  TypeRegistry::Register<CoreController>("CoreController");
  TypeRegistry::Register<ObstacleController>("ObstacleController");
  TypeRegistry::Register<AppController>("AppController");
  TypeRegistry::Register<InputController>("InputController");
  TypeRegistry::Register<AutoPlayer>("AutoPlayer");
}

}  // namespace game
