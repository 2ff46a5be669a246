// A trigger volume further along a section that wakes the platforms and enemies that name it
// and hides a list of objects when the runner's platform-trigger sensor enters it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class MovingPlatforme;
class EnemyIA;

class TriggerMovingPlatforme : public engine::Component {
 public:
  /// Objects hidden when the trigger fires.
  std::vector<engine::Ref<engine::GameObject>> _ListObjectToDisable;
  /// Filled by the platforms and enemies that name this trigger, before their first frame.
  std::vector<engine::Ref<MovingPlatforme>> _ListPlatforme;
  std::vector<engine::Ref<EnemyIA>> _ListIA;

  template <class V>
  void Fields(V& v) {
    v("_ListObjectToDisable", _ListObjectToDisable);
  }

  void Init(MovingPlatforme& plateforme);
  void Init(EnemyIA& enemyIA);
  /// Starts every registered platform and enemy that is not started yet and hides the listed
  /// objects. Safe to fire again: started obstacles ignore it, hidden objects stay hidden.
  void ActiveObstacle();
};
