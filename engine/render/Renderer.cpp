// Renderer materials (shared and per-renderer copies), sorting layer lookups and the list of
// live renderers.
#include "engine/render/Renderer.h"

#include <set>

#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RendererIndex.h"
#include "engine/render/SortingLayers.h"

namespace engine {
namespace {

std::vector<Renderer*>& LiveList() {
  static std::vector<Renderer*> list;
  return list;
}

}  // namespace

// A renderer destroyed while still listed would leave dangling pointers in the live list and the
// spatial index; after OnDisabled this does nothing.
Renderer::~Renderer() { Unlist(); }

void Renderer::SetSharedMaterial(Material* material) {
  if (materials.empty())
    materials.emplace_back(material);
  else
    materials.front() = Ref<Material>(material);
}

Material* Renderer::InstanceMaterial(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= materials.size()) return nullptr;
  Material* current = materials[static_cast<std::size_t>(index)].Get();
  if (!current) return nullptr;
  // A material already cloned for this renderer is handed back as it is. Two slots sharing one
  // material get separate clones, since only the asked slot is replaced.
  for (const auto& owned : ownedMaterials_)
    if (owned.get() == current) return current;
  ownedMaterials_.push_back(current->Clone());
  materials[static_cast<std::size_t>(index)] = Ref<Material>(ownedMaterials_.back().get());
  return ownedMaterials_.back().get();
}

int Renderer::SortingLayerOrder() const {
  // The cached order holds until the layer table's version or this renderer's layer name changes.
  if (layerVersion_ == SortingLayers::Version() && layerName_ == sortingLayer) return layerOrder_;
  layerVersion_ = SortingLayers::Version();
  layerName_ = sortingLayer;
  if (!SortingLayers::TryGetOrder(sortingLayer, layerOrder_)) {
    // The fallback is cached too, so an unknown name is not looked up again on every call.
    layerOrder_ = 0;
    // Once a layer name and context.
    struct Reported {
      std::set<std::string> names;
    };
    if (EngineContext::Current().Get<Reported>().names.insert(sortingLayer).second)
      Log::Warning("Unknown sorting layer \"" + sortingLayer + "\": drawn in \"Default\"", this);
  }
  return layerOrder_;
}

const std::vector<Renderer*>& Renderer::Live() { return LiveList(); }

bool Renderer::StaticWorldBounds(Bounds&) const { return false; }

void Renderer::BoundsChanged() {
  // When not live there is nothing to refile: OnEnabled starts it in the loose list, and the next
  // Refresh reads its box afresh.
  if (liveIndex_ >= 0) RendererIndex::Stale(*this);
}

void Renderer::OnEnabled() {
  if (liveIndex_ >= 0) return;
  std::vector<Renderer*>& list = LiveList();
  liveIndex_ = static_cast<int>(list.size());
  list.push_back(this);
  RendererIndex::Added(*this);
}

void Renderer::OnDisabled() { Unlist(); }

void Renderer::Unlist() {
  if (liveIndex_ < 0) return;
  RendererIndex::Removed(*this);
  std::vector<Renderer*>& list = LiveList();
  // Swap-remove: unloading a level of thousands of renderers stays linear. Draw order never
  // depends on this list's order (ties are broken by instance id).
  Renderer* last = list.back();
  // Removing A from [A, B, C] gives [C, B], with C's index now 0.
  list[static_cast<std::size_t>(liveIndex_)] = last;
  last->liveIndex_ = liveIndex_;
  list.pop_back();
  // Must come last: when this renderer is itself the last entry, the line that renumbers last
  // writes its old index back.
  liveIndex_ = -1;
}

}  // namespace engine
