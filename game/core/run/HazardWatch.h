// HazardWatch: which obstacles stand within warning distance ahead of the runner during a run,
// and the moment each one comes within it, for the sound cues and the hazard contrast check.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "engine/physics/Aabb.h"

class CoreController;
class Obstacle;

class HazardWatch : public engine::Component {
 public:
  engine::Ref<CoreController> core;
  /// Metres ahead of the runner, along its running direction, that an obstacle's box must come
  /// within; about a second and a half at the runner's speed.
  float warningDistance = 14.0f;
  /// Metres to either side of the runner's line that count (a turn's walls further out do not).
  float sideReach = 4.0f;

  template <class V>
  void Fields(V& v) {
    v("core", core);
    v("warningDistance", warningDistance);
    v("sideReach", sideReach);
  }

  /// An obstacle within warning distance: its box, how far ahead it is and on which side
  /// (-1 left to 1 right of the runner's line, 0 straight ahead).
  struct Hazard {
    engine::Ref<Obstacle> obstacle;
    engine::Aabb box;
    float ahead = 0;
    float side = 0;
  };
  /// The obstacles within warning distance at the last frame of a run; empty between runs.
  const std::vector<Hazard>& InWarning() const { return inWarning_; }
  /// Raised once as each obstacle comes within warning distance.
  engine::Signal<const Hazard&> HazardEntered;

  /// Where box stands from a runner at position facing forward (right its right): ahead and
  /// side as in Hazard, the box's nearest point taken. False when it is not in warning range.
  static bool Measure(const engine::Aabb& box, engine::Vec3 position, engine::Vec3 forward, engine::Vec3 right,
                      float warningDistance, float sideReach, float& ahead, float& side);

 protected:
  void OnFrame() override;

 private:
  std::vector<Hazard> inWarning_;
  std::vector<const Obstacle*> previous_;
  std::vector<Obstacle*> obstacles_;
  std::uint64_t foundVersion_ = 0;
  bool foundValid_ = false;
};
