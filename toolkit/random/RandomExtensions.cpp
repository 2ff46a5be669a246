// The non-generic draws of RandomExtensions; integer spans are widened to 64 bits so the
// widest ranges cannot overflow.
#include "toolkit/random/RandomExtensions.h"

#include <algorithm>

namespace TAMRIK::PellorToolkit {

// Turns generator output into coins, ranged numbers and list indexes, with list picks going
// through the integer range; the state calls pass straight to the generator.
bool RandomExtensions::Bool(engine::Random& random) { return random.NextDouble() >= 0.5; }

int RandomExtensions::MinMax(engine::Random& random, int n1, int n2) {
  if (n1 == n2) return n1;
  const std::int64_t lo = std::min(n1, n2);
  const std::int64_t hi = std::max(n1, n2);
  const std::int64_t a = random.Next();
  // Bounds 3 and -2 give lo -2 and a span of 6, so a draw of 10 yields -2 + 10 % 6 = 2.
  return static_cast<int>(lo + a % (hi - lo + 1));
}

float RandomExtensions::MinMax(engine::Random& random, float min, float max) {
  // Bounds work in either order: from 5 to 1, a draw of 0.25 gives 4.
  return static_cast<float>(static_cast<double>(min) +
                            (static_cast<double>(max) - static_cast<double>(min)) * random.NextDouble());
}

int RandomExtensions::ListIndex(engine::Random& random, int listCount) { return MinMax(random, 0, listCount - 1); }

std::vector<std::uint8_t> RandomExtensions::Save(const engine::Random& random) { return random.SaveState(); }

engine::Random RandomExtensions::Restore(std::span<const std::uint8_t> state) {
  return engine::Random::RestoreState(state);
}

}  // namespace TAMRIK::PellorToolkit
