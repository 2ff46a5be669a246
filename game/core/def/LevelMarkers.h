// Marker components that level designers place in section templates: what the runner's
// sensors look for. Obstacle kills, WinZone wins, SampleTarget scores (a target is consumed
// by its first hit).
#pragma once

#include "engine/core/Component.h"

/// Touching a collider with an Obstacle on its object or an ancestor kills the runner.
class Obstacle : public engine::Component {};

/// Reaching it wins the level.
class WinZone : public engine::Component {};

/// A collectible: the runner's target sensor reports it once, then it is hidden, so it can
/// never score twice. Place a section's last target close to its exit: the last hit of a
/// section ends the section.
class SampleTarget : public engine::Component {
 public:
  bool Consumed() const { return consumed_; }
  /// Marks the target as taken and hides it.
  void Consume();

 private:
  bool consumed_ = false;
};
