// SortingLayer: gives the mesh renderer on its object a sorting layer and an order, so that
// a transparent mesh (an effect card) draws over or under the others as content wants.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"

namespace TAMRIK::PellorToolkit {

class SortingLayer : public engine::Component {
 public:
  std::string SortingLayerName = "Default";
  std::int32_t SortingOrder = 0;

  template <class V>
  void Fields(V& v) {
    v("SortingLayerName", SortingLayerName);
    v("SortingOrder", SortingOrder);
  }

  /// Writes the layer and the order into the mesh renderer on this object, if any.
  void Apply() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
      renderer->sortingLayer = SortingLayerName;
      renderer->sortingOrder = SortingOrder;
    }
  }
  /// Edits that take effect at once.
  void SetSortingLayerName(std::string name) {
    SortingLayerName = std::move(name);
    Apply();
  }
  void SetSortingOrder(std::int32_t order) {
    SortingOrder = order;
    Apply();
  }

 protected:
  void OnCreated() override { Apply(); }
};

}  // namespace TAMRIK::PellorToolkit
