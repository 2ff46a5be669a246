// GrowingReserve: room ahead for geometry rebuilt every frame into reused arrays.
// Reserving the exact size would reallocate each time a trail or an effect grows a little.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

/// Makes room for n elements, at least doubling the capacity when it has to grow.
template <class T>
void ReserveGrowing(std::vector<T>& v, std::size_t n) {
  if (v.capacity() < n) v.reserve(std::max(n, v.capacity() * 2));
}

}  // namespace engine
