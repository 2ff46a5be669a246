// Score counting and its announcement.
// The event carries a 32-bit amount while the score itself is 64-bit.
#include "game/core/run/ScoreController.h"

void ScoreController::IncScore(std::int64_t inc, engine::Transform* obj, ScoreType type) {
  // Two's-complement sum, so a runaway score wraps instead of being undefined.
  score = static_cast<std::int64_t>(static_cast<std::uint64_t>(score) + static_cast<std::uint64_t>(inc));
  onScore.Invoke(static_cast<std::int32_t>(inc), obj, type);
}

void ScoreController::Setup() { score = 0; }

void ScoreController::Reset() { score = 0; }
