// The platform's seedable pseudo-random generator: integers, ranges and doubles, with a byte
// snapshot of its whole state. Same seed, same sequence, on every platform and standard library.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// Algorithm: xoshiro128** 1.0 (Blackman and Vigna, public domain), a 128-bit state with
/// 32-bit outputs that passes BigCrush and PractRand. The state is seeded from an int through
/// splitmix64 (Vigna, public domain): its first two 64-bit outputs, low word first, fill the
/// four state words, which can never all be zero. All reductions to ranges are done here with
/// integer arithmetic (no std::uniform_*_distribution), so sequences are identical everywhere.
///
/// Not thread-safe: use one generator per thread (the game only draws on the main thread).
/// The members are virtual so that tests can script the values a caller receives.
class Random {
 public:
  /// Seeds from RandomSource::NextDefaultSeed(): time-based, or repeatable after FixSeed.
  Random();
  explicit Random(int seed);
  virtual ~Random() = default;
  Random(const Random&) = default;
  Random& operator=(const Random&) = default;

  /// A value with 0 <= v < INT32_MAX (INT32_MAX itself is never returned).
  virtual int Next();
  /// A value with minValue <= v < maxValue, without modulo bias. Returns minValue without
  /// drawing when both are equal; otherwise draws (at least once, even for a range of one).
  /// Throws std::out_of_range when minValue > maxValue.
  virtual int Next(int minValue, int maxValue);
  /// A value with 0 <= v < 1, with 53 random bits (two 32-bit draws).
  virtual double NextDouble();

  /// The whole state: a 4-byte tag "TRNG", a version byte (1), then the four 32-bit state
  /// words in little-endian order, 21 bytes in all.
  std::vector<std::uint8_t> SaveState() const;
  /// A generator continuing exactly where the saved one was. Throws std::invalid_argument for
  /// bytes that do not hold a generator state (wrong size, tag or version, or a zero state).
  static Random RestoreState(std::span<const std::uint8_t> bytes);

 private:
  // The raw 32-bit output; every public draw is built on it.
  std::uint32_t NextUInt32();

  struct FromState {};
  Random(FromState, const std::array<std::uint32_t, 4>& state) : state_(state) {}

  std::array<std::uint32_t, 4> state_{};
};

}  // namespace engine
