// Firing a platform trigger: starts what registered with it and hides its listed objects.
#include "game/core/obstacles/TriggerMovingPlatforme.h"

#include "game/core/obstacles/EnemyIA.h"
#include "game/core/obstacles/MovingPlatforme.h"

void TriggerMovingPlatforme::Init(MovingPlatforme& plateforme) { _ListPlatforme.emplace_back(&plateforme); }

void TriggerMovingPlatforme::Init(EnemyIA& enemyIA) { _ListIA.emplace_back(&enemyIA); }

void TriggerMovingPlatforme::ActiveObstacle() {
  // Members of a destroyed section are skipped rather than kept from the others.
  for (const engine::Ref<MovingPlatforme>& platform : _ListPlatforme)
    if (MovingPlatforme* p = platform.Get()) p->Activate(true);
  for (const engine::Ref<EnemyIA>& enemy : _ListIA)
    if (EnemyIA* e = enemy.Get(); e && !e->Started()) e->Activate(true);
  for (const engine::Ref<engine::GameObject>& object : _ListObjectToDisable)
    if (engine::GameObject* go = object.Get()) go->SetActive(false);
}
