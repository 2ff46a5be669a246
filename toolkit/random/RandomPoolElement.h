// One weighted entry of a random pool: a value and its relative chance of being drawn by
// RandomPoolUtils::DrawElementFromPool.
#pragma once

namespace TAMRIK::PellorToolkit {

template <class T>
struct RandomPoolElement {
  /// The value that can be drawn.
  T element{};
  /// Relative chance; entries with a weight of 0 or less are never drawn.
  int weight = 1;

  template <class V>
  void Fields(V& v) {
    v("element", element);
    v("weight", weight);
  }
};

}  // namespace TAMRIK::PellorToolkit
