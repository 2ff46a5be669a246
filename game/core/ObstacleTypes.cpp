// The obstacle components' registered names.
#include "game/core/ObstacleTypes.h"

#include "engine/anim/Animator.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/Bullet.h"
#include "game/core/EnemyIA.h"
#include "game/core/Gunner.h"
#include "game/core/MovingPlatforme.h"
#include "game/core/ObstacleController.h"
#include "game/core/TriggerMovingPlatforme.h"
#include "game/core/TriggerMovingPlatformeHandler.h"

// Binds each obstacle component class to the name under which content refers to it, keeping no
// flag of its own, so a repeated call registers every type again.
void RegisterObstacleTypes() {
  using engine::TypeRegistry;
  // The strings are independent of the C++ identifiers: renaming a class leaves content loading,
  // while changing a string orphans content that uses it.
  TypeRegistry::Register<ObstacleController>("ObstacleController");
  TypeRegistry::Register<MovingPlatforme>("MovingPlatforme");
  TypeRegistry::Register<TriggerMovingPlatforme>("TriggerMovingPlatforme");
  TypeRegistry::Register<TriggerMovingPlatformeHandler>("TriggerMovingPlatformeHandler");
  TypeRegistry::Register<EnemyIA>("EnemyIA");
  TypeRegistry::Register<Bullet>("Bullet");
  TypeRegistry::Register<Gunner>("Gunner");
}
