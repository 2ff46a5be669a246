// RendererIndex: the live renderers filed by where they draw, in a grid of columns over the
// ground plane, so that a view looks at the renderers near it instead of every one of a level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Bounds.h"

namespace engine {

class Renderer;
class Scene;
class Transform;

/// Renderers whose world box follows from their transform alone (Renderer::StaticWorldBounds)
/// are filed in every column their box covers, and filed again when their transform (or an
/// ancestor's) changes; the others, and boxes too wide for the grid, stay loose and are handed
/// to every query. What a query returns is a superset of the renderers whose box meets its
/// region: the caller still tests each one exactly.
class RendererIndex {
 public:
  RendererIndex() = delete;

  /// Column width in world units.
  static constexpr float kCellSize = 32;
  /// A box over more columns than this stays loose.
  static constexpr int kMaxCells = 64;

  /// Files again what moved and files what became fileable. Cheap when nothing changed.
  static void Refresh();
  /// Appends to out every live renderer (of every scene) that may draw inside one of the
  /// regions, each once, loose ones included. Regions that are not finite stand for
  /// everywhere. Call Refresh first.
  static void Query(const Bounds* regions, std::size_t regionCount, std::vector<Renderer*>& out);
  /// Live renderers of scene (filed and loose).
  static std::size_t LiveCount(const Scene& scene);

 private:
  friend class Renderer;
  static void Added(Renderer& r);
  static void Removed(Renderer& r);
  /// r's box or transform may have changed: it is looked at again at the next Refresh.
  static void Stale(Renderer& r);
};

}  // namespace engine
