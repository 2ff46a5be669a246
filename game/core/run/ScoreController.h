// The run's score: a counter that the core controller raises on target hits and zeroes at
// every warm-up, announcing each increase to the in-game screen.
#pragma once

#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/events/EditorEvent.h"
#include "game/core/def/CoreBehaviour.h"

enum class ScoreType : int {
  DEFAULT_SCORE = 0,
};

/// A score increase: the amount, the transform of the object that scored, and its kind.
class ScoreEvent : public engine::EditorEvent<int, engine::Transform*, ScoreType> {};

class ScoreController : public CoreBehaviour {
 public:
  /// Raised at every increase; listeners are added in code.
  ScoreEvent onScore;

  std::int64_t Score() const { return score; }

  /// Adds inc to the score, then raises onScore with the low 32 bits of inc. obj may be null.
  void IncScore(std::int64_t inc, engine::Transform* obj, ScoreType type);
  void Setup();
  void Reset();

 private:
  std::int64_t score = 0;
};
