// Three-component float vector for positions, directions and scales in the left-handed world
// frame (x right, y up, z forward), with the vector smoothing step used by followers.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vec2.h"

namespace engine {

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }

  /// (v.x, v.y, z): a screen or plane point lifted into 3D.
  static constexpr Vec3 FromVec2(Vec2 v, float z = 0) { return {v.x, v.y, z}; }
  /// (x, y), dropping z.
  constexpr Vec2 ToVec2() const { return {x, y}; }

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector in the same direction; vectors shorter than 1e-5 give zero.
  Vec3 Normalized() const {
    const float mag = Magnitude();
    return mag > 1e-5f ? Vec3{x / mag, y / mag, z / mag} : Zero();
  }
  void Normalize() { *this = Normalized(); }

  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  /// Cross(Right, Up) = Forward in this left-handed frame.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}.Magnitude(); }
  static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  /// t is clamped to 0..1.
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  /// Moves current toward target by at most maxDistanceDelta without passing it.
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
    const Vec3 delta{target.x - current.x, target.y - current.y, target.z - current.z};
    const float sqr = delta.SqrMagnitude();
    if (sqr == 0 || (maxDistanceDelta >= 0 && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    const float scale = maxDistanceDelta / std::sqrt(sqr);
    return {current.x + delta.x * scale, current.y + delta.y * scale, current.z + delta.z * scale};
  }
  /// Component-wise product.
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vec3 Min(Vec3 a, Vec3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vec3 Max(Vec3 a, Vec3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  /// Unsigned angle between the two directions in degrees (0..180); 0 if either is zero.
  static float Angle(Vec3 from, Vec3 to) {
    // atan2 of |cross| and dot stays accurate for tiny angles, where acos of the dot does not.
    return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::kRad2Deg;
  }
  /// The part of v along onNormal (any length); zero when onNormal is zero.
  static constexpr Vec3 Project(Vec3 v, Vec3 onNormal) {
    const float sqr = Dot(onNormal, onNormal);
    if (sqr < Mathf::kEpsilon) return Zero();
    const float s = Dot(v, onNormal) / sqr;
    return {onNormal.x * s, onNormal.y * s, onNormal.z * s};
  }
  /// v with its part along planeNormal removed (planeNormal need not be unit length).
  static constexpr Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
    const Vec3 along = Project(v, planeNormal);
    return {v.x - along.x, v.y - along.y, v.z - along.z};
  }
  /// v shortened to at most maxLength.
  static Vec3 ClampMagnitude(Vec3 v, float maxLength) {
    const float sqr = v.SqrMagnitude();
    if (sqr <= maxLength * maxLength) return v;
    const float s = maxLength / std::sqrt(sqr);
    return {v.x * s, v.y * s, v.z * s};
  }

  /// One step of a critically damped spring from current toward target, the vector form of
  /// Mathf::SmoothDamp: the distance covered is limited by length to maxSpeed * smoothTime, and a
  /// step that would pass the target lands on it with zero velocity. currentVelocity is read and
  /// written; keep it between steps and start it at zero.
  static Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& currentVelocity, float smoothTime, float maxSpeed,
                         float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float od = omega * deltaTime;
    const float k = 1.0f / (1.0f + od + 0.48f * od * od + 0.235f * od * od * od);

    Vec3 change{current.x - target.x, current.y - target.y, current.z - target.z};
    const float maxChange = maxSpeed * smoothTime;
    const float sqr = change.SqrMagnitude();
    if (sqr > maxChange * maxChange) {
      const float s = maxChange / std::sqrt(sqr);
      change = {change.x * s, change.y * s, change.z * s};
    }
    const Vec3 limitedTarget{current.x - change.x, current.y - change.y, current.z - change.z};

    const Vec3 temp{(currentVelocity.x + omega * change.x) * deltaTime,
                    (currentVelocity.y + omega * change.y) * deltaTime,
                    (currentVelocity.z + omega * change.z) * deltaTime};
    currentVelocity = {(currentVelocity.x - omega * temp.x) * k, (currentVelocity.y - omega * temp.y) * k,
                       (currentVelocity.z - omega * temp.z) * k};
    Vec3 output{limitedTarget.x + (change.x + temp.x) * k, limitedTarget.y + (change.y + temp.y) * k,
                limitedTarget.z + (change.z + temp.z) * k};

    const Vec3 toTarget{target.x - current.x, target.y - current.y, target.z - current.z};
    const Vec3 past{output.x - target.x, output.y - target.y, output.z - target.z};
    if (Dot(toTarget, past) > 0) {
      // Overshot: land on the target at rest (the velocity (output - target) / deltaTime is zero).
      output = target;
      currentVelocity = Zero();
    }
    return output;
  }

  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vec3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
constexpr bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(Vec3 a, Vec3 b) { return !(a == b); }

}  // namespace engine
