// A gun with a bullet template and a cooldown that sections may carry; it has no behaviour of
// its own (enemies that shoot are EnemyIA).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Bullet;

class Gunner : public engine::Component {
 public:
  engine::Ref<Bullet> prefabBullet;
  float cooldownTime = 0;

  template <class V>
  void Fields(V& v) {
    v("prefabBullet", prefabBullet);
    v("cooldownTime", cooldownTime);
  }

  /// Does nothing, and nothing calls it.
  void ManagedUpdate() {}
};
