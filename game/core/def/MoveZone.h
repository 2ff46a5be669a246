// The turn zone of a turn piece: the waypoints the runner follows through the turn and the
// run direction it takes when it leaves, which the level builder writes on every placed piece.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

class MoveZone : public engine::Component {
 public:
  /// Run direction after the turn. Written on the placed clone by the level builder, so a
  /// value stored in the template is overwritten whenever turns are on.
  engine::Vec3 movePosEnd{0, 0, 0};
  /// Ordered waypoints of the turn: the runner walks to each one's position in turn and ends
  /// with the last one's rotation.
  std::vector<engine::Ref<engine::GameObject>> listPoints;

  template <class V>
  void Fields(V& v) {
    v("movePosEnd", movePosEnd);
    v("listPoints", listPoints);
  }
};
