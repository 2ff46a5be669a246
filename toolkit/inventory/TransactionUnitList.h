// A storable list of transaction units, such as a bundle of rewards handed to
// Inventory::AddRewards.
#pragma once

#include <vector>

namespace TAMRIK::PellorToolkit::Inventory {

/// TUType is the transaction unit type held (a TransactionUnit or a type derived from it).
template <class TUType>
struct TransactionUnitList {
  std::vector<TUType> content;

  template <class V>
  void Fields(V& v) {
    v("content", content);
  }
};

}  // namespace TAMRIK::PellorToolkit::Inventory
