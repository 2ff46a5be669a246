// xoshiro128** generator seeded through splitmix64, with range reductions and state snapshots
// that give the same results on every platform.
#include "engine/platform/Random.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/platform/RandomSource.h"

namespace engine {
namespace {

// NextUInt32 advances the four words of state_, and the public draws only reduce its output, so
// the number of raw draws each one makes is part of the repeatable sequence. StateFromSeed spreads
// an int seed over those words. RestoreState skips seeding and takes them from bytes in the layout
// SaveState writes, checking size, tag and version before it reads them.
constexpr std::uint8_t kStateTag[4] = {'T', 'R', 'N', 'G'};
constexpr std::uint8_t kStateVersion = 1;
constexpr std::size_t kStateSize = sizeof(kStateTag) + 1 + 4 * 4;

// Advances x in place, so repeated calls on one variable walk the sequence; the mixing steps then
// scramble a copy of the counter.
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// k must stay within 1 to 31: with 0 the right shift would be by 32, which is undefined.
constexpr std::uint32_t RotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::array<std::uint32_t, 4> StateFromSeed(int seed) {
  // Going through uint32_t zero-extends negative seeds: -1 becomes 0x00000000FFFFFFFF, not 64 one
  // bits.
  std::uint64_t sm = static_cast<std::uint32_t>(seed);
  const std::uint64_t a = SplitMix64(sm);
  const std::uint64_t b = SplitMix64(sm);
  // splitmix64 is a bijection of its counter, so two consecutive outputs are never both zero.
  return {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
          static_cast<std::uint32_t>(b >> 32)};
}

}  // namespace

Random::Random() : Random(RandomSource::NextDefaultSeed()) {}

Random::Random(int seed) : state_(StateFromSeed(seed)) {}

std::uint32_t Random::NextUInt32() {
  std::array<std::uint32_t, 4>& s = state_;
  const std::uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
  // Taken before s[1] changes below; the order of these updates defines the sequence.
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = RotateLeft(s[3], 11);
  return result;
}

int Random::Next() {
  constexpr std::uint32_t kMax = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
  for (;;) {
    const std::uint32_t v = NextUInt32() >> 1;
    // The 31-bit output can equal INT32_MAX, which the contract excludes; redraw (chance 2^-31).
    if (v != kMax) return static_cast<int>(v);
  }
}

int Random::Next(int minValue, int maxValue) {
  if (minValue > maxValue) {
    throw std::out_of_range("Random::Next: minValue " + std::to_string(minValue) + " is greater than maxValue " +
                            std::to_string(maxValue));
  }
  if (minValue == maxValue) return minValue;
  // Subtracting in 64 bits avoids int overflow: INT32_MIN to INT32_MAX gives 4294967295, which
  // still fits 32 unsigned bits.
  const std::uint32_t range =
      static_cast<std::uint32_t>(static_cast<std::int64_t>(maxValue) - static_cast<std::int64_t>(minValue));
  // Lemire's multiply-and-reject reduction: unbiased, and integer-only so it is portable.
  std::uint64_t m = static_cast<std::uint64_t>(NextUInt32()) * range;
  std::uint32_t low = static_cast<std::uint32_t>(m);
  // The threshold is below range, so a low word of at least range is accepted without paying for
  // the modulo.
  if (low < range) {
    // Unsigned wraparound makes this 2^32 mod range: for range 10 it is 6, so low words under 6
    // are redrawn.
    const std::uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextUInt32()) * range;
      low = static_cast<std::uint32_t>(m);
    }
  }
  // The high word is an offset from 0 to range - 1. It can exceed INT32_MAX, hence the 64-bit sum.
  return static_cast<int>(static_cast<std::int64_t>(minValue) + static_cast<std::int64_t>(m >> 32));
}

double Random::NextDouble() {
  const std::uint64_t high = NextUInt32() >> 5;                                 // 27 bits
  const std::uint64_t low = NextUInt32() >> 6;                                  // 26 bits
  // The largest result is (2^53 - 1) / 2^53, which a double holds exactly, so rounding never
  // yields 1.
  return static_cast<double>((high << 26) | low) * (1.0 / 9007199254740992.0);  // / 2^53
}

std::vector<std::uint8_t> Random::SaveState() const {
  std::vector<std::uint8_t> bytes(std::begin(kStateTag), std::end(kStateTag));
  bytes.reserve(kStateSize);
  bytes.push_back(kStateVersion);
  for (std::uint32_t word : state_) {
    // Shifting sends the low byte first whatever the host's byte order: 0x01020304 is stored as 04
    // 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(word >> shift));
  }
  return bytes;
}

Random Random::RestoreState(std::span<const std::uint8_t> bytes) {
  // Checked first because the fixed indexes below rely on all 21 bytes being present.
  if (bytes.size() != kStateSize) {
    throw std::invalid_argument("Random::RestoreState: expected " + std::to_string(kStateSize) + " bytes, got " +
                                std::to_string(bytes.size()));
  }
  for (std::size_t i = 0; i < sizeof(kStateTag); ++i) {
    if (bytes[i] != kStateTag[i]) throw std::invalid_argument("Random::RestoreState: not a generator state");
  }
  if (bytes[sizeof(kStateTag)] != kStateVersion) {
    throw std::invalid_argument("Random::RestoreState: unsupported state version " +
                                std::to_string(bytes[sizeof(kStateTag)]));
  }
  std::array<std::uint32_t, 4> state{};
  std::size_t at = sizeof(kStateTag) + 1;
  for (std::uint32_t& word : state) {
    for (int shift = 0; shift < 32; shift += 8) word |= static_cast<std::uint32_t>(bytes[at++]) << shift;
  }
  // xoshiro stays at zero forever from an all-zero state; no seeded generator can reach it.
  if (state[0] == 0 && state[1] == 0 && state[2] == 0 && state[3] == 0) {
    throw std::invalid_argument("Random::RestoreState: all-zero state");
  }
  return Random(FromState{}, state);
}

}  // namespace engine
