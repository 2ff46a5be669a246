// AnimationCurve evaluation (wrap modes, key search, Hermite segments) and key editing.
// Keys stay sorted by time so evaluation can binary-search them.
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Folds t into [first, first + length] for a wrap mode other than Clamp.
float Wrap(WrapMode mode, float t, float first, float length) {
  if (mode == WrapMode::Loop) return first + Mathf::Repeat(t - first, length);
  return first + Mathf::PingPong(t - first, length);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> initialKeys) : keys(std::move(initialKeys)) { OnAfterLoad(); }

void AnimationCurve::OnAfterLoad() { std::stable_sort(keys.begin(), keys.end(), EarlierKey); }

float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  if (keys.size() == 1) return keys.front().value;
  const float first = keys.front().time;
  const float last = keys.back().time;
  const float length = last - first;
  if (t < first) {
    if (preWrapMode == WrapMode::Clamp || !(length > 0)) return keys.front().value;
    t = Wrap(preWrapMode, t, first, length);
  } else if (t > last) {
    if (postWrapMode == WrapMode::Clamp || !(length > 0)) return keys.back().value;
    t = Wrap(postWrapMode, t, first, length);
  }
  return EvaluateInside(t);
}

float AnimationCurve::EvaluateInside(float t) const {
  // The last key whose time is <= t: keys after it are all later, so its neighbour starts a
  // segment of positive length even when several keys share a time (a jump).
  std::size_t lo = 0;
  std::size_t hi = keys.size();
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    if (keys[mid].time <= t)
      lo = mid;
    else
      hi = mid;
  }
  if (lo + 1 >= keys.size()) return keys.back().value;
  const Keyframe& k0 = keys[lo];
  const Keyframe& k1 = keys[lo + 1];
  const float dt = k1.time - k0.time;
  if (!(dt > 0)) return k1.value;
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

  const float s = Mathf::Clamp01((t - k0.time) / dt);
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per second; scaling by the segment length turns them into the
  // unit-interval derivatives the Hermite basis expects.
  const float m0 = k0.outTangent * dt;
  const float m1 = k1.inTangent * dt;
  return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }

int AnimationCurve::AddKey(Keyframe key) {
  const auto at = std::lower_bound(keys.begin(), keys.end(), key, EarlierKey);
  if (at != keys.end() && at->time == key.time) return -1;
  const auto inserted = keys.insert(at, key);
  return static_cast<int>(inserted - keys.begin());
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
  if (index < 0 || index >= Length()) return -1;
  const auto self = keys.begin() + index;
  const bool taken = std::any_of(keys.begin(), keys.end(),
                                 [&](const Keyframe& other) { return &other != &*self && other.time == key.time; });
  if (taken) key.time = self->time;
  keys.erase(self);
  // Insert after any key of equal time, so a key that keeps its time keeps its place among
  // equal-time keys loaded from content.
  const auto at = std::upper_bound(keys.begin(), keys.end(), key, EarlierKey);
  const auto inserted = keys.insert(at, key);
  return static_cast<int>(inserted - keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) return;
  keys.erase(keys.begin() + index);
}

float AnimationCurve::Duration() const {
  if (keys.size() < 2) return 0.0f;
  return keys.back().time - keys.front().time;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe{t0, v0}});
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  if (t0 == t1) return AnimationCurve({Keyframe{t0, v}});
  return AnimationCurve({Keyframe{t0, v}, Keyframe{t1, v}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe{t0, v0}});
  return AnimationCurve({Keyframe{t0, v0}, Keyframe{t1, v1}});
}

}  // namespace engine
