// Weighted draw from a pool of RandomPoolElement entries, held by value or through pointers
// (a null pointer is an absent entry and is skipped).
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/platform/Random.h"

namespace TAMRIK::PellorToolkit {

/// Static.
class RandomPoolUtils {
 public:
  RandomPoolUtils() = delete;

  /// Draws one entry's `element` by weight: r = Next(0, W + 1) with W the sum of all weights,
  /// then the first drawable entry (weight > 0, not absent) whose running weight sum reaches r.
  /// r = 0 also picks the first drawable entry, so it has the chance (w1 + 1) / (W + 1) and
  /// every later entry k has wk / (W + 1). When nothing can be drawn (empty pool, no positive
  /// weight) the result is the element type's default value (0, nullptr), after one draw.
  ///
  /// The pool is any range of entries with `element` and `weight` members (such as
  /// RandomPoolElement<T> or a type derived from it), or of pointers to them (raw, smart or
  /// std::optional), where an empty pointer is skipped.
  template <class Pool>
  static auto DrawElementFromPool(engine::Random& random, const Pool& pool) {
    using Element = std::remove_cvref_t<decltype(Entry(*std::begin(pool)).element)>;
    const std::int64_t total = GetPoolMaxValue(pool);
    // A negative sum has no r in [0, W]; treating it as 0 draws the first drawable entry instead
    // of failing, and a sum past the int range is capped where Next can still take W + 1.
    const int maxValue = static_cast<int>(std::clamp<std::int64_t>(total, 0, std::numeric_limits<int>::max() - 1));
    const int r = random.Next(0, maxValue + 1);
    std::int64_t sum = 0;
    for (const auto& item : pool) {
      if (IsAbsent(item)) continue;
      const auto& entry = Entry(item);
      if (entry.weight <= 0) continue;
      sum += entry.weight;
      if (r <= sum) return static_cast<Element>(entry.element);
    }
    return Element{};
  }

 private:
  template <class Item>
  static constexpr bool kIsPointerLike = requires(const Item& item) {
    static_cast<bool>(item);
    (*item).weight;
  };

  template <class Item>
  static bool IsAbsent(const Item& item) {
    if constexpr (kIsPointerLike<Item>) {
      return !static_cast<bool>(item);
    } else {
      return false;
    }
  }

  template <class Item>
  static const auto& Entry(const Item& item) {
    if constexpr (kIsPointerLike<Item>) {
      return *item;
    } else {
      return item;
    }
  }

  // The sum of all weights, those of 0 or less included; absent entries count as nothing.
  template <class Pool>
  static std::int64_t GetPoolMaxValue(const Pool& pool) {
    std::int64_t total = 0;
    for (const auto& item : pool) {
      if (!IsAbsent(item)) total += Entry(item).weight;
    }
    return total;
  }
};

}  // namespace TAMRIK::PellorToolkit
