// Counts heap allocations for the benchmarks: replaces the global operator new (every form)
// and hooks Bullet's own allocator. Include it from exactly one file of a benchmark program.
#pragma once

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replaced global operators below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace benchalloc {

inline std::atomic<long long> allocations{0};

/// Heap allocations so far (operator new and Bullet's allocator).
inline long long Count() { return allocations.load(std::memory_order_relaxed); }

inline void* CountedMalloc(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
inline void* BulletAlloc(std::size_t size) { return CountedMalloc(size); }
inline void BulletFree(void* p) { std::free(p); }

// Bullet allocates through its own hook, not operator new.
inline const bool bulletHooked = [] {
  btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
  return true;
}();

}  // namespace benchalloc

void* operator new(std::size_t size) {
  if (void* p = benchalloc::CountedMalloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  benchalloc::allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
