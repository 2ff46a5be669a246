// A saved generator state as a storable record; the bytes are those of
// RandomExtensions::Save and are turned back into a generator by RandomExtensions::Restore.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace TAMRIK::PellorToolkit {

struct RandomState {
  std::vector<std::uint8_t> State;

  RandomState() = default;
  explicit RandomState(std::vector<std::uint8_t> state) : State(std::move(state)) {}

  template <class V>
  void Fields(V& v) {
    v("State", State);
  }
};

}  // namespace TAMRIK::PellorToolkit
