// The renderers' spatial index: columns of the ground plane holding the renderers whose world
// box meets them, a loose list of those looked at by every view, and the refiling of what moved.
#include "engine/render/RendererIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

struct State {
  std::unordered_map<std::uint64_t, std::vector<Renderer*>> cells;
  std::vector<Renderer*> loose;
  std::vector<std::pair<const Scene*, std::size_t>> liveByScene;
  std::vector<Transform*> moved;
  std::uint32_t stamp = 0;
};

State& Index() {
  static State state;
  return state;
}

std::uint64_t CellKey(int x, int z) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
}

// Columns of a coordinate range; false when it is not finite or beyond what a column index holds.
bool CellRange(float lo, float hi, int& first, int& last) {
  constexpr float kLimit = 1e9f;
  if (!(lo >= -kLimit && hi <= kLimit && lo <= hi)) return false;
  first = static_cast<int>(std::floor(lo / RendererIndex::kCellSize));
  last = static_cast<int>(std::floor(hi / RendererIndex::kCellSize));
  return true;
}

// The columns r's box covers now; false when r cannot be filed (no box of its own, or one too
// wide or not finite).
struct Span {
  int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
};
bool SpanOf(const Renderer& r, Span& span) {
  Bounds box;
  return r.StaticWorldBounds(box) &&
         CellRange(box.center.x - box.extents.x, box.center.x + box.extents.x, span.x0, span.x1) &&
         CellRange(box.center.z - box.extents.z, box.center.z + box.extents.z, span.z0, span.z1) &&
         (span.x1 - span.x0 + 1) * (span.z1 - span.z0 + 1) <= RendererIndex::kMaxCells;
}

}  // namespace

void RendererIndex::Added(Renderer& r) {
  State& s = Index();
  r.looseIndex_ = static_cast<int>(s.loose.size());
  s.loose.push_back(&r);
  const Scene* scene = &r.gameObject().scene();
  for (auto& entry : s.liveByScene)
    if (entry.first == scene) {
      ++entry.second;
      return;
    }
  // A scene's entry is kept once its renderers are gone, for the next scene there.
  for (auto& entry : s.liveByScene)
    if (entry.second == 0) {
      entry = {scene, 1};
      return;
    }
  s.liveByScene.emplace_back(scene, 1);
}

namespace {

void Unfile(State& s, Renderer& r, int x0, int z0, int x1, int z1) {
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z) {
      auto it = s.cells.find(CellKey(x, z));
      if (it == s.cells.end()) continue;
      std::vector<Renderer*>& cell = it->second;
      auto at = std::find(cell.begin(), cell.end(), &r);
      if (at == cell.end()) continue;
      *at = cell.back();
      cell.pop_back();
    }
}

void FileIn(State& s, Renderer& r, const Span& span) {
  for (int x = span.x0; x <= span.x1; ++x)
    for (int z = span.z0; z <= span.z1; ++z) s.cells[CellKey(x, z)].push_back(&r);
}

}  // namespace

void RendererIndex::Removed(Renderer& r) {
  State& s = Index();
  if (r.looseIndex_ >= 0) {
    Renderer* last = s.loose.back();
    s.loose[static_cast<std::size_t>(r.looseIndex_)] = last;
    last->looseIndex_ = r.looseIndex_;
    s.loose.pop_back();
    r.looseIndex_ = -1;
  }
  if (r.filed_) {
    Unfile(s, r, r.cellX0_, r.cellZ0_, r.cellX1_, r.cellZ1_);
    r.filed_ = false;
    r.transform().Unwatch(Transform::kRenderWatch);
  }
  const Scene* scene = &r.gameObject().scene();
  for (auto& entry : s.liveByScene)
    if (entry.first == scene && entry.second > 0) --entry.second;
}

void RendererIndex::Stale(Renderer& r) {
  State& s = Index();
  if (!r.filed_) return;  // loose ones are looked at again at every Refresh
  Unfile(s, r, r.cellX0_, r.cellZ0_, r.cellX1_, r.cellZ1_);
  r.filed_ = false;
  r.transform().Unwatch(Transform::kRenderWatch);
  r.looseIndex_ = static_cast<int>(s.loose.size());
  s.loose.push_back(&r);
}

void RendererIndex::Refresh() {
  State& s = Index();
  // Filed renderers whose placement went stale are filed again from their new box.
  Transform::TakeMoved(Transform::kRenderWatch, s.moved);
  for (Transform* t : s.moved)
    for (const auto& c : t->gameObject().components()) {
      auto* r = FastCast<Renderer>(c.get());
      if (!r || !r->filed_) continue;
      Span span;
      if (!SpanOf(*r, span)) {
        Stale(*r);
        continue;
      }
      if (span.x0 == r->cellX0_ && span.x1 == r->cellX1_ && span.z0 == r->cellZ0_ && span.z1 == r->cellZ1_) continue;
      Unfile(s, *r, r->cellX0_, r->cellZ0_, r->cellX1_, r->cellZ1_);
      FileIn(s, *r, span);
      r->cellX0_ = span.x0, r->cellX1_ = span.x1, r->cellZ0_ = span.z0, r->cellZ1_ = span.z1;
    }
  // Loose renderers whose box now follows from their transform are filed.
  for (std::size_t i = 0; i < s.loose.size();) {
    Renderer& r = *s.loose[i];
    Span span;
    if (!SpanOf(r, span)) {
      ++i;
      continue;
    }
    Renderer* last = s.loose.back();
    s.loose[i] = last;
    last->looseIndex_ = static_cast<int>(i);
    s.loose.pop_back();
    r.looseIndex_ = -1;
    FileIn(s, r, span);
    r.cellX0_ = span.x0, r.cellX1_ = span.x1, r.cellZ0_ = span.z0, r.cellZ1_ = span.z1;
    r.filed_ = true;
    r.transform().Watch(Transform::kRenderWatch);
  }
}

void RendererIndex::Query(const Bounds* regions, std::size_t regionCount, std::vector<Renderer*>& out) {
  State& s = Index();
  if (++s.stamp == 0) {
    // The stamp wrapped: no renderer may keep a mark that the new stamps could repeat.
    for (auto& cell : s.cells)
      for (Renderer* r : cell.second) r->queryStamp_ = 0;
    s.stamp = 1;
  }
  const std::uint32_t stamp = s.stamp;
  for (Renderer* r : s.loose) out.push_back(r);
  auto take = [&](const std::vector<Renderer*>& cell) {
    for (Renderer* r : cell)
      if (r->queryStamp_ != stamp) {
        r->queryStamp_ = stamp;
        out.push_back(r);
      }
  };
  for (std::size_t k = 0; k < regionCount; ++k) {
    const Bounds& region = regions[k];
    int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
    const bool bounded = CellRange(region.center.x - region.extents.x, region.center.x + region.extents.x, x0, x1) &&
                         CellRange(region.center.z - region.extents.z, region.center.z + region.extents.z, z0, z1);
    const double span = bounded ? static_cast<double>(x1 - x0 + 1) * static_cast<double>(z1 - z0 + 1)
                                : std::numeric_limits<double>::infinity();
    if (span > static_cast<double>(s.cells.size())) {
      // Wider than what is filed: walking the filed columns is cheaper than the region's.
      for (const auto& [key, cell] : s.cells) {
        const int x = static_cast<int>(static_cast<std::uint32_t>(key >> 32));
        const int z = static_cast<int>(static_cast<std::uint32_t>(key));
        if (!bounded || (x >= x0 && x <= x1 && z >= z0 && z <= z1)) take(cell);
      }
      continue;
    }
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z)
        if (auto it = s.cells.find(CellKey(x, z)); it != s.cells.end()) take(it->second);
  }
}

std::size_t RendererIndex::LiveCount(const Scene& scene) {
  for (const auto& entry : Index().liveByScene)
    if (entry.first == &scene) return entry.second;
  return 0;
}

}  // namespace engine
