// A counted inventory: a serializable map from an item key to a 64-bit count, with rewards,
// prices and payments. A key that is not in the map has the count 0.
#pragma once

#include <cstdint>
#include <limits>

#include "toolkit/SerializableDictionary.h"
#include "toolkit/inventory/TransactionUnit.h"
#include "toolkit/inventory/TransactionUnitList.h"

namespace TAMRIK::PellorToolkit::Inventory {

/// Keys are added on their first AddReward or SetCount and never removed by these operations,
/// so the enumeration (and stored) order is the order in which items were first stored.
/// Counts are not checked for sign: a negative reward lowers a count and a negative cost
/// raises it. Sums that would leave the 64-bit range stop at its limit instead of wrapping.
template <class TUType>
class Inventory : public SerializableDictionary<TUType, std::int64_t> {
 public:
  using Unit = TransactionUnit<TUType>;

  /// The stored count, or 0 for a key never stored (the key is not added).
  std::int64_t GetCount(const TUType& type) const {
    auto it = this->find(type);
    return it == this->end() ? 0 : it->second;
  }

  /// Adds count to the key's count, adding the key with count when it is new.
  void AddReward(const TUType& tuType, std::int64_t count) {
    auto [it, added] = this->try_emplace(tuType, count);
    if (!added) it->second = SaturatingAdd(it->second, count);
  }
  void AddReward(const Unit& tu) { AddReward(tu.type, tu.count); }
  /// AddReward of every unit of rewards.content, in order.
  template <class T>
  void AddRewards(const TransactionUnitList<T>& rewards) {
    for (const T& tu : rewards.content) AddReward(tu.type, tu.count);
  }

  /// The key's count becomes count; the key is added when absent.
  void SetCount(const TUType& type, std::int64_t count) { this->insert_or_assign(type, count); }

  /// True for a zero cost (even when the key is absent); otherwise false for an absent key,
  /// else whether the stored count is at least tu.count.
  bool HasCost(const Unit& tu) const {
    if (tu.count == 0) return true;
    auto it = this->find(tu.type);
    return it != this->end() && it->second >= tu.count;
  }

  /// Subtracts tu.count when HasCost(tu) holds and returns true; otherwise changes nothing and
  /// returns false. A zero cost succeeds without touching the map.
  bool PayCost(const Unit& tu) {
    if (tu.count == 0) return true;
    if (!HasCost(tu)) return false;
    std::int64_t& stored = this->at(tu.type);
    stored = SaturatingSub(stored, tu.count);
    return true;
  }

 private:
  static std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  }
  static std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  }
};

}  // namespace TAMRIK::PellorToolkit::Inventory
