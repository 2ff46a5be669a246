// A transaction unit: an item key with a count, used as a price or a reward of the inventory
// (Inventory::HasCost, PayCost, AddReward).
#pragma once

#include <cstdint>
#include <utility>

namespace TAMRIK::PellorToolkit::Inventory {

template <class TUType>
struct TransactionUnit {
  TUType type{};
  std::int64_t count = 0;

  TransactionUnit() = default;
  TransactionUnit(TUType typeValue, std::int64_t countValue) : type(std::move(typeValue)), count(countValue) {}

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("count", count);
  }
};

}  // namespace TAMRIK::PellorToolkit::Inventory
