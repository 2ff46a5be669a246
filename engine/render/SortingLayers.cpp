// The program's sorting layer list (with "Default" always at 0) and the check of a layer
// table from content.
#include "engine/render/SortingLayers.h"

#include "engine/assets/AssetError.h"
#include "engine/core/EngineContext.h"

namespace engine {
namespace {

// Holds the layer list and its version counter in the current engine context, where every static
// method reaches them through State(). Set is the one writer: Reset and a table's Apply go through
// it, while lookups scan the list from the front. A table is checked in OnAfterLoad, before its
// layers are put in force.
struct LayerState {
  std::vector<SortingLayer> layers{{SortingLayers::kDefault, 0}};
  std::uint32_t version = 1;
};

LayerState& State() { return EngineContext::Current().Get<LayerState>(); }

}  // namespace

void SortingLayers::Set(const std::vector<SortingLayer>& layers) {
  LayerState& s = State();
  s.layers.assign(1, {kDefault, 0});
  // Other repeated names are kept here, and a lookup then finds the first.
  for (const SortingLayer& l : layers)
    if (l.name != kDefault) s.layers.push_back(l);
  ++s.version;
}

bool SortingLayers::TryGetOrder(std::string_view name, int& order) {
  for (const SortingLayer& l : State().layers)
    if (l.name == name) {
      order = l.order;
      return true;
    }
  return false;
}

int SortingLayers::OrderOf(std::string_view name) {
  int order = 0;
  // A miss leaves order untouched, so the 0 above is the answer for unknown names.
  TryGetOrder(name, order);
  return order;
}

const std::vector<SortingLayer>& SortingLayers::All() { return State().layers; }
std::uint32_t SortingLayers::Version() { return State().version; }

void SortingLayers::Reset() { Set({}); }

void SortingLayerTable::OnAfterLoad() {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const std::string path = "/layers/" + std::to_string(i);
    if (layers[i].name.empty()) throw AssetError(AssetPath(), path + "/name", "expected a layer name");
    if (layers[i].name == SortingLayers::kDefault && layers[i].order != 0)
      throw AssetError(AssetPath(), path + "/order", "the \"Default\" layer has order 0");
    // Looks only at earlier entries, so names A, B, A report /layers/2/name.
    for (std::size_t j = 0; j < i; ++j)
      if (layers[j].name == layers[i].name)
        throw AssetError(AssetPath(), path + "/name", "the layer \"" + layers[i].name + "\" is listed twice");
  }
}

}  // namespace engine
