// Default seeds (time-based or derived from a fixed seed) and the shared generator behind
// Value and Range.
#include "engine/platform/RandomSource.h"

#include <chrono>
#include <cstdint>
#include <optional>

#include "engine/core/EngineContext.h"
#include "engine/platform/Random.h"

namespace engine {
namespace {

// Distinguishes the default-seed sequence of FixSeed(n) from the shared source's Random(n).
constexpr std::uint64_t kSeedStreamSalt = 0xd1b54a32d192ed03ull;

struct SourceState {
  std::optional<std::uint64_t> seedCounter;  // splitmix64 counter; none until first needed
  std::optional<Random> shared;
};

SourceState& State() { return EngineContext::Current().Get<SourceState>(); }

std::uint64_t ClockBits() {
  const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
  const auto mono = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<std::uint64_t>(wall) ^ (static_cast<std::uint64_t>(mono) << 17);
}

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

Random& Shared() {
  SourceState& state = State();
  if (!state.shared) {
    // Seeded from the clock directly, not from the default-seed sequence, so touching the shared
    // source never shifts the seeds that later generators receive.
    std::uint64_t bits = ClockBits() ^ kSeedStreamSalt;
    state.shared.emplace(static_cast<int>(static_cast<std::uint32_t>(SplitMix64(bits) >> 32)));
  }
  return *state.shared;
}

}  // namespace

int RandomSource::NextDefaultSeed() {
  SourceState& state = State();
  // A plain clock reading would hand two generators made in the same tick the same seed;
  // stepping a counter seeded once from the clock keeps successive seeds distinct.
  if (!state.seedCounter) state.seedCounter = ClockBits();
  return static_cast<int>(static_cast<std::uint32_t>(SplitMix64(*state.seedCounter) >> 32));
}

void RandomSource::FixSeed(int seed) {
  State().seedCounter = static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) ^ kSeedStreamSalt;
  InitState(seed);
}

float RandomSource::Value() {
  constexpr int kSteps = 1 << 24;  // floats hold every integer up to 2^24 exactly
  return static_cast<float>(Shared().Next(0, kSteps)) / static_cast<float>(kSteps - 1);
}

float RandomSource::Range(float min, float max) { return min + (max - min) * Value(); }

int RandomSource::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  return Shared().Next(min, maxExclusive);
}

void RandomSource::InitState(int seed) { State().shared.emplace(seed); }

}  // namespace engine
