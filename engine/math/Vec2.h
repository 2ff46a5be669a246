// Two-component float vector for screen positions, touch deltas and UI layout.
// Value type with exact equality; tolerance checks belong to the caller.
#pragma once

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;

  static constexpr Vec2 Zero() { return {0, 0}; }
  static constexpr Vec2 One() { return {1, 1}; }
  static constexpr Vec2 Up() { return {0, 1}; }
  static constexpr Vec2 Down() { return {0, -1}; }
  static constexpr Vec2 Right() { return {1, 0}; }
  static constexpr Vec2 Left() { return {-1, 0}; }

  constexpr float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector in the same direction; vectors shorter than 1e-5 give zero.
  Vec2 Normalized() const {
    const float mag = Magnitude();
    return mag > 1e-5f ? Vec2{x / mag, y / mag} : Zero();
  }

  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return Vec2{a.x - b.x, a.y - b.y}.Magnitude(); }
  static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  /// t is clamped to 0..1.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  /// Moves current toward target by at most maxDistanceDelta without passing it.
  static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta) {
    const Vec2 delta{target.x - current.x, target.y - current.y};
    const float sqr = delta.SqrMagnitude();
    if (sqr == 0 || (maxDistanceDelta >= 0 && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    const float scale = maxDistanceDelta / std::sqrt(sqr);
    return {current.x + delta.x * scale, current.y + delta.y * scale};
  }
  /// Component-wise product.
  static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vec2 Min(Vec2 a, Vec2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
  static constexpr Vec2 Max(Vec2 a, Vec2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
  /// Unsigned angle between the two directions in degrees (0..180); 0 if either is zero.
  static float Angle(Vec2 from, Vec2 to) {
    // atan2 of cross and dot stays accurate for tiny angles, where acos of the dot does not.
    const float cross = from.x * to.y - from.y * to.x;
    return std::atan2(std::fabs(cross), Dot(from, to)) * Mathf::kRad2Deg;
  }

  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vec2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(Vec2 a, Vec2 b) { return !(a == b); }

}  // namespace engine
