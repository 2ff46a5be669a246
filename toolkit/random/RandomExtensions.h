// Small draws over the platform generator: a fair coin, integer and float ranges, a uniform
// pick from a list, and a byte snapshot of a generator's state.
#pragma once

#include <cassert>
#include <cstdint>
#include <iterator>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/platform/Random.h"

namespace TAMRIK::PellorToolkit {

/// Static. Every draw takes the generator first and draws only from it.
class RandomExtensions {
 public:
  RandomExtensions() = delete;

  /// True when NextDouble() >= 0.5.
  static bool Bool(engine::Random& random);
  /// An integer from the smaller to the larger of n1 and n2, both included, as
  /// lo + Next() mod (hi - lo + 1). Equal bounds return n1 without drawing, so a one-element
  /// range leaves the generator's sequence untouched.
  static int MinMax(engine::Random& random, int n1, int n2);
  /// min + (max - min) * NextDouble(), computed in double and rounded to float.
  static float MinMax(engine::Random& random, float min, float max);
  /// MinMax(random, 0, listCount - 1). A count of 0 gives -1 or 0: not a valid index.
  static int ListIndex(engine::Random& random, int listCount);
  /// ListIndex over the collection's size.
  template <class Collection>
  requires requires(const Collection& c) { std::size(c); }
  static int ListIndex(engine::Random& random, const Collection& collection) {
    return ListIndex(random, static_cast<int>(std::size(collection)));
  }
  /// A uniformly drawn element of list. The list must not be empty: that is a programming
  /// error, asserted in debug builds and thrown as std::out_of_range in release builds.
  template <class List>
  static decltype(auto) ListElem(engine::Random& random, List& list) {
    assert(std::size(list) > 0 && "RandomExtensions::ListElem needs a non-empty list");
    if (std::size(list) == 0) throw std::out_of_range("RandomExtensions::ListElem needs a non-empty list");
    return list[static_cast<std::size_t>(ListIndex(random, list))];
  }

  /// The generator's whole state as bytes (see engine::Random::SaveState).
  static std::vector<std::uint8_t> Save(const engine::Random& random);
  /// A new generator in the saved state. Throws std::invalid_argument for bytes that do not
  /// hold a generator state.
  static engine::Random Restore(std::span<const std::uint8_t> state);
};

}  // namespace TAMRIK::PellorToolkit
