// Scalar math for gameplay code: constants, clamping, interpolation, angle wrapping and the
// critically damped smoothing step that the vector and rotation smoothing build on.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
  static constexpr float kPi = 3.14159265358979323846f;
  static constexpr float kDeg2Rad = kPi / 180.0f;
  static constexpr float kRad2Deg = 180.0f / kPi;
  /// The smallest positive float (a denormal). Compare a time step against it to detect a
  /// step of zero; it is far too small to serve as a tolerance.
  static constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
  static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  /// Interpolates from a to b with t clamped to 0..1.
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  /// Where value lies between a and b, clamped to 0..1; 0 when a equals b.
  static constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }

  /// Steps current toward target by at most maxDelta without passing it. A negative maxDelta
  /// moves away from target.
  static constexpr float MoveTowards(float current, float target, float maxDelta) {
    const float delta = target - current;
    if ((delta < 0 ? -delta : delta) <= maxDelta) return target;
    return current + Sign(delta) * maxDelta;
  }

  /// True when a and b differ by less than a millionth of the larger magnitude. The tolerance
  /// is relative only: near zero it takes (almost) exact equality, so compare small values
  /// against an explicit tolerance instead.
  static constexpr bool Approximately(float a, float b) {
    const float absA = a < 0 ? -a : a;
    const float absB = b < 0 ? -b : b;
    const float diff = (b - a) < 0 ? a - b : b - a;
    return diff < std::max(1e-6f * std::max(absA, absB), kEpsilon * 8.0f);
  }

  /// Wraps t into 0..length (length > 0), so Repeat(-1, 3) = 2.
  static float Repeat(float t, float length) {
    const float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length for tiny negative t; keep the range half-open.
    return r >= length ? 0.0f : Clamp(r, 0.0f, length);
  }
  /// Bounces t back and forth between 0 and length.
  static float PingPong(float t, float length) {
    const float r = Repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
  }
  /// Shortest signed difference from current to target in degrees, in -180..180.
  static float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }
  /// Interpolates between angles in degrees along the shorter way round; t clamped to 0..1.
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  /// MoveTowards for angles in degrees: turns the shorter way and lands exactly on target.
  static float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
  }

  /// 1 for zero and positive values, -1 for negative ones (never 0).
  static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

  /// Interpolates from `from` to `to` with an ease-in and ease-out on t (clamped to 0..1).
  /// This is an interpolation, not an edge function: SmoothStep(from, to, 0.5) is the middle.
  static constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }

  /// One step of a critically damped spring from current toward target. currentVelocity is
  /// read and written and must be kept by the caller between steps (start it at 0).
  /// smoothTime is roughly the time to reach the target (at least 0.0001); maxSpeed limits the
  /// distance covered to maxSpeed * smoothTime (pass kInfinity for no limit). The step never
  /// passes the target: when it would, it lands on it with zero velocity. A deltaTime of 0
  /// leaves the value where it is.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                          float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * k;
    float output = limitedTarget + (change + temp) * k;
    if ((target > current) == (output > target)) {
      // Overshot: land on the target at rest. Zero is (output - target) / deltaTime once output
      // is the target, written out so a zero step cannot divide 0 by 0.
      output = target;
      currentVelocity = 0.0f;
    }
    return output;
  }
};

}  // namespace engine
