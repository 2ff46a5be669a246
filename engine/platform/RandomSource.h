// The default seed source of new generators and the engine's shared random source, both made
// repeatable by one fixed seed (the runner's --seed option).
#pragma once

namespace engine {

/// Static. Main thread only, like every draw of the game.
class RandomSource {
 public:
  /// The seed of the next default-constructed Random. Time-based (successive calls still
  /// differ), until FixSeed: then a sequence derived from that seed, the same in every run.
  static int NextDefaultSeed();
  /// Makes the default seeds a repeatable sequence derived from seed and re-seeds the shared
  /// source with InitState(seed). Generators made before the call keep their sequences.
  static void FixSeed(int seed);

  /// Shared source: a value in [0, 1], both ends included.
  static float Value();
  /// Shared source: min + (max - min) * Value(), so both ends can be returned (up to rounding).
  static float Range(float min, float max);
  /// Shared source: a value with min <= v < maxExclusive; min when maxExclusive <= min.
  static int Range(int min, int maxExclusive);
  /// Re-seeds the shared source only; the default seeds are untouched.
  static void InitState(int seed);
};

}  // namespace engine
