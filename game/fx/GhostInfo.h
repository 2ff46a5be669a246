// One ghost of a ghost trail: the scene object that shows a snapshot of a character, its own
// mesh copy and materials, and when the snapshot was taken.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

struct GhostInfo {
  /// The ghost's object: active while on display, parked inactive in the pool otherwise.
  engine::Ref<engine::GameObject> snappedObject;
  /// The ghost's own copy of the trail's mesh, owned by its mesh filter (vertex colours fade).
  engine::Mesh* mesh = nullptr;
  /// Game time of the snapshot, seconds.
  float snapTime = 0;
  /// The materials of the ghost's renderer (its one copy of the ghost material; tint fades).
  std::vector<engine::Ref<engine::Material>> listMat;
};
