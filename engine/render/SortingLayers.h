// Sorting layers: a small named list with order values that decides which transparent
// renderers draw over which. "Default" (order 0) always exists; content adds the others.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

struct SortingLayer {
  std::string name;
  int order = 0;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("order", order);
  }
};

/// The layers in force for the whole program (static; main thread only).
class SortingLayers {
 public:
  static constexpr const char* kDefault = "Default";

  /// Replaces the list; "Default" at 0 is kept whether or not layers names it.
  static void Set(const std::vector<SortingLayer>& layers);
  /// The order of the named layer, or none when no layer has that name.
  static bool TryGetOrder(std::string_view name, int& order);
  /// The order of the named layer; an unknown name sorts as "Default".
  static int OrderOf(std::string_view name);
  static const std::vector<SortingLayer>& All();
  /// Grows whenever the list changes (renderers cache their layer's order against it).
  static std::uint32_t Version();
  /// Back to "Default" alone.
  static void Reset();
};

/// A definition asset listing the game's layers:
/// {"$type": "SortingLayerTable", "layers": [{"name": "Effects", "order": 10}]}.
class SortingLayerTable final : public Asset {
 public:
  std::vector<SortingLayer> layers;

  template <class V>
  void Fields(V& v) {
    v("layers", layers);
  }
  /// Rejects empty or repeated names and a "Default" with an order other than 0.
  void OnAfterLoad();
  /// Makes these layers the ones in force.
  void Apply() const { SortingLayers::Set(layers); }
};

}  // namespace engine
