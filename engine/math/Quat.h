// Rotation quaternions in the left-handed frame (x right, y up, z forward), angles in degrees.
// Euler(x, y, z) turns about z first, then x, then y; a * b applies b first, then a.
#pragma once

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"

namespace engine {

/// A rotation as (x, y, z, w) with w the scalar part. A value-initialised Quat is all zeros,
/// which is what a smoothing velocity starts from; use Identity() for "no rotation".
/// A positive angle about an axis turns clockwise as seen from the axis tip looking back at the
/// origin: Euler(0, 90, 0) turns Forward into Right, Euler(-90, 0, 0) turns Forward into Up.
struct Quat {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }

  /// Rotation by the given degrees about z, then about x, then about y.
  static Quat Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  /// The Euler angles (degrees, each in [0, 360)) that Euler() turns back into this rotation.
  /// Near x = +-90 (gimbal lock) z is reported as 0 and y carries the whole turn.
  Vec3 EulerAngles() const;

  /// Rotation by angle degrees about axis (any length); a zero axis gives Identity.
  static Quat AngleAxis(float angle, Vec3 axis);
  /// The rotation that turns Forward (+z) onto forward with its Up as close to up as possible.
  /// A zero forward gives Identity; an up parallel to forward falls back to the shortest turn
  /// from Forward.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  /// The shortest rotation that turns direction from onto direction to.
  static Quat FromToRotation(Vec3 from, Vec3 to);

  static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  /// The undoing rotation (the conjugate over the squared length); Identity for a zero quaternion.
  static constexpr Quat Inverse(Quat q) {
    const float sqr = Dot(q, q);
    if (sqr == 0) return Identity();
    return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
  }
  constexpr Quat Inverse() const { return Inverse(*this); }
  /// Unit-length copy; Identity when the length is below 1e-5.
  Quat Normalized() const {
    const float mag = std::sqrt(Dot(*this, *this));
    if (mag < 1e-5f) return Identity();
    return {x / mag, y / mag, z / mag, w / mag};
  }
  /// Angle in degrees (0..180) of the turn from a to b.
  static float Angle(Quat a, Quat b);

  /// Spherical interpolation along the shorter arc, t clamped to 0..1.
  static Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Quat SlerpUnclamped(Quat a, Quat b, float t);
  /// Component-wise interpolation along the shorter arc, normalised; t clamped to 0..1.
  static Quat Lerp(Quat a, Quat b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Quat LerpUnclamped(Quat a, Quat b, float t);
  /// Turns from toward to by at most maxDegreesDelta, landing exactly on to when it is within
  /// reach. A negative maxDegreesDelta turns away from to.
  static Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta);

  /// Where this rotation sends Forward, Up and Right.
  Vec3 Forward() const;
  Vec3 Up() const;
  Vec3 Right() const;
};

/// Composition: (a * b) * v == a * (b * v).
constexpr Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// Rotates v by q (q is expected to be unit length).
constexpr Vec3 operator*(Quat q, Vec3 v) {
  // v + 2w (u x v) + 2 u x (u x v), with u the vector part: cheaper than q v q^-1.
  const Vec3 u{q.x, q.y, q.z};
  const Vec3 t = Vec3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vec3::Cross(u, t);
}

constexpr bool operator==(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
constexpr bool operator!=(Quat a, Quat b) { return !(a == b); }

inline Vec3 Quat::Forward() const { return *this * Vec3::Forward(); }
inline Vec3 Quat::Up() const { return *this * Vec3::Up(); }
inline Vec3 Quat::Right() const { return *this * Vec3::Right(); }

}  // namespace engine
