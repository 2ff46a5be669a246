// Designer-edited curves: keys with in and out tangents, evaluated as cubic Hermite segments,
// with clamp, loop or ping-pong behaviour before the first and after the last key.
#pragma once

#include <vector>

namespace engine {

/// One key of a curve. Tangents are slopes (value per second); an infinite tangent on either
/// side of a segment makes it a step that holds the left key's value.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("value", value);
    v("inTangent", inTangent);
    v("outTangent", outTangent);
  }
};

/// What a curve does outside its keys: hold the end value, repeat, or repeat mirrored.
enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
 public:
  /// Kept sorted by time. Code that fills it directly must call OnAfterLoad() afterwards;
  /// Evaluate() assumes the order.
  std::vector<Keyframe> keys;
  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  AnimationCurve() = default;
  /// Takes the keys in any order and sorts them.
  explicit AnimationCurve(std::vector<Keyframe> initialKeys);

  template <class V>
  void Fields(V& v) {
    v("keys", keys);
    v("preWrapMode", preWrapMode);
    v("postWrapMode", postWrapMode);
  }
  /// Restores the time order after loading (a stable sort, so equal times keep file order).
  void OnAfterLoad();

  /// The curve's value at time t: 0 with no keys, the key's value with one key; outside the
  /// keys' time range the wrap modes decide (a zero-length range always clamps).
  float Evaluate(float t) const;

  /// Adds a key with zero tangents. Returns its index, or -1 (and changes nothing) when a key
  /// already exists at exactly that time.
  int AddKey(float time, float value);
  int AddKey(Keyframe key);
  /// Replaces the key at index and re-sorts; returns the key's new index. If another key already
  /// sits at key.time, the moved key keeps its old time. An index out of range changes nothing
  /// and returns -1.
  int MoveKey(int index, Keyframe key);
  /// Removes the key at index; an index out of range changes nothing.
  void RemoveKey(int index);
  int Length() const { return static_cast<int>(keys.size()); }
  /// Last key time minus first key time; 0 with fewer than two keys.
  float Duration() const;

  /// A straight line through (t0, v0) and (t1, v1): both keys' tangents are the slope. Equal
  /// times give a single key (t0, v0).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// Value v held from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float v);
  /// An S-shaped ease from (t0, v0) to (t1, v1): zero tangents at both keys.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

 private:
  float EvaluateInside(float t) const;
};

}  // namespace engine
