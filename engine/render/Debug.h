// Debug drawing: world-space lines that show up only in development mode, for looking at
// paths, sensors and bounds while the game runs.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {

struct DebugLine {
  Vec3 from{0, 0, 0};
  Vec3 to{0, 0, 0};
  Color color = Color::White();
  /// Game time (scaled) until which the line is drawn.
  float until = 0;
};

class Debug {
 public:
  /// Draws a line for duration seconds of game time (0: the coming frame only). Ignored
  /// outside development mode, so release builds keep no lines at all.
  static void DrawLine(Vec3 from, Vec3 to, Color color = Color::White(), float duration = 0);
  /// Lines waiting to be drawn.
  static const std::vector<DebugLine>& Lines();
  /// Drops the lines whose time is over at game time now (the render system calls it after
  /// each frame is drawn).
  static void ExpireLines(float now);
  static void ClearLines();
};

}  // namespace engine
