// Placement of a level in the scene: clones a list of section templates end to end under a
// level root, lays ground tiles along straight sections, turns the sections that follow a turn
// piece and tells each placed turn piece the direction the runner leaves it in.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/def/CoreDef.h"
#include "game/core/def/Section.h"

/// Static.
class LevelBuilder {
 public:
  LevelBuilder() = delete;

  /// Length of one ground tile in world units; a straight section is rounded up to a whole
  /// number of tiles, and the first tile's centre lies half a tile along its local z.
  static constexpr float lenghtGround = 9.8868f;

  /// A new empty object named "Level" at the world origin with no rotation, made a child of
  /// container keeping that world placement (at the root of the active scene when container
  /// is null). The core controller keeps it as its level root.
  static engine::Transform& CreateLevelRoot(engine::Transform* container);

  /// Clones every template of prefabs, in order, as a child of levelRoot, and fills placed
  /// with the clones (its previous content is dropped). Each clone starts where the previous
  /// one ended (world coordinates from the origin); a straight clone gets its `lenght` rounded
  /// up to whole ground tiles with one `def.ground` clone per tile; with `def.useTurn` every
  /// clone after a turn piece is turned by 90 degrees and each turn piece's MoveZone gets its
  /// exit direction in `movePosEnd`. Templates are never changed. An unset template, a turn
  /// piece without a MoveZone and a missing ground tile are content errors: each is logged and
  /// placement carries on without it.
  static void CreateAllSection(const CoreDef& def, const std::vector<engine::Ref<Section>>& prefabs,
                               engine::Transform& levelRoot, std::vector<engine::Ref<Section>>& placed);
};
