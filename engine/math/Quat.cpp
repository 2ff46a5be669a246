// Rotation construction, decomposition and interpolation for Quat: the parts too long to
// keep inline in the header.
#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Quat Scaled(Quat q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quat Added(Quat a, Quat b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

// Degrees folded into [0, 360); tiny negative values must not round up to 360.
float WrapDegrees(float degrees) {
  const float wrapped = Mathf::Repeat(degrees, 360.0f);
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

// The rotation whose matrix has the columns right, up and forward (an orthonormal, left-handed
// basis in this frame's convention).
Quat FromBasis(Vec3 right, Vec3 up, Vec3 forward) {
  const float m00 = right.x, m10 = right.y, m20 = right.z;
  const float m01 = up.x, m11 = up.y, m21 = up.z;
  const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  // Divide by the largest of the four candidates so the square root never nears zero.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace

Quat Quat::AngleAxis(float angle, Vec3 axis) {
  const Vec3 n = axis.Normalized();
  if (n == Vec3::Zero()) return Identity();
  const float half = angle * Mathf::kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDegrees, float yDegrees, float zDegrees) {
  return AngleAxis(yDegrees, Vec3::Up()) * AngleAxis(xDegrees, Vec3::Right()) * AngleAxis(zDegrees, Vec3::Forward());
}

Vec3 Quat::EulerAngles() const {
  const Quat q = Normalized();
  // Entries of the rotation matrix R = Ry * Rx * Rz that pin down the three angles:
  // m12 = -sin x, (m02, m22) = cos x (sin y, cos y), (m10, m11) = cos x (sin z, cos z).
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ax, ay, az;
  if (std::fabs(sinX) < 0.99999f) {
    ax = std::asin(sinX);
    ay = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    az = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  } else {
    // Gimbal lock: y and z turn about the same world axis, so only their sum (or difference)
    // is defined; put it all in y.
    ax = sinX > 0 ? Mathf::kPi * 0.5f : -Mathf::kPi * 0.5f;
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    ay = std::atan2(-m20, m00);
    az = 0.0f;
  }
  return {WrapDegrees(ax * Mathf::kRad2Deg), WrapDegrees(ay * Mathf::kRad2Deg), WrapDegrees(az * Mathf::kRad2Deg)};
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  const Vec3 f = from.Normalized();
  const Vec3 t = to.Normalized();
  if (f == Vec3::Zero() || t == Vec3::Zero()) return Identity();
  const float d = Vec3::Dot(f, t);
  if (d >= 1.0f - 1e-6f) return Identity();
  if (d <= -1.0f + 1e-6f) {
    // Opposite directions: any axis at right angles to from gives a shortest (half) turn.
    Vec3 axis = Vec3::Cross(Vec3::Right(), f);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), f);
    return AngleAxis(180.0f, axis);
  }
  // Half-angle form: (sin(a) * n, 1 + cos(a)) normalised is the turn by a about n.
  const Vec3 c = Vec3::Cross(f, t);
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.Normalized();
  if (f == Vec3::Zero()) return Identity();
  const Vec3 r = Vec3::Cross(up, f).Normalized();
  if (r == Vec3::Zero()) return FromToRotation(Vec3::Forward(), f);
  return FromBasis(r, Vec3::Cross(f, r), f);
}

float Quat::Angle(Quat a, Quat b) {
  // The angle of the relative turn a^-1 b from its vector and scalar parts: atan2 keeps tiny
  // angles exact, where acos of the dot product loses them to rounding.
  const Quat d = Inverse(a) * b;
  const float vec = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return 2.0f * std::atan2(vec, std::fabs(d.w)) * Mathf::kRad2Deg;
}

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
  float d = Dot(a, b);
  if (d < 0) {
    b = Scaled(b, -1.0f);
    d = -d;
  }
  if (d > 0.9995f) {
    // Nearly the same rotation: the sine ratios lose precision, and a straight blend is exact
    // enough.
    return Added(a, Scaled(Added(b, Scaled(a, -1.0f)), t)).Normalized();
  }
  const float theta = std::acos(std::min(d, 1.0f));
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Added(Scaled(a, wa), Scaled(b, wb)).Normalized();
}

Quat Quat::LerpUnclamped(Quat a, Quat b, float t) {
  if (Dot(a, b) < 0) b = Scaled(b, -1.0f);
  return Added(a, Scaled(Added(b, Scaled(a, -1.0f)), t)).Normalized();
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f || angle <= maxDegreesDelta) return to;
  return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

}  // namespace engine
