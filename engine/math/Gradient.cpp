// Gradient evaluation: one key search shared by the colour and the alpha lists, each evaluated
// on its own and combined at the end.
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

template <class Key>
bool EarlierKey(const Key& a, const Key& b) {
  return a.time < b.time;
}

// Evaluates a sorted, non-empty key list at t; value(key) reads what the list stores, lerp
// blends two such values.
template <class Key, class Value, class Read, class Blend>
Value EvaluateKeys(const std::vector<Key>& keys, GradientMode mode, float t, Read value, Blend lerp) {
  if (mode == GradientMode::Fixed) {
    const auto at = std::find_if(keys.begin(), keys.end(), [t](const Key& k) { return k.time >= t; });
    return value(at != keys.end() ? *at : keys.back());
  }
  if (t <= keys.front().time) return value(keys.front());
  if (t >= keys.back().time) return value(keys.back());
  // The first key later than t; the one before it is at or before t, so the gap is positive.
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Key& k) { return time < k.time; });
  const Key& k1 = *next;
  const Key& k0 = *(next - 1);
  const float s = (t - k0.time) / (k1.time - k0.time);
  return lerp(value(k0), value(k1), s);
}

}  // namespace

void Gradient::OnAfterLoad() {
  std::stable_sort(colorKeys.begin(), colorKeys.end(), EarlierKey<GradientColorKey>);
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), EarlierKey<GradientAlphaKey>);
}

void Gradient::SetKeys(std::vector<GradientColorKey> newColorKeys, std::vector<GradientAlphaKey> newAlphaKeys) {
  colorKeys = std::move(newColorKeys);
  alphaKeys = std::move(newAlphaKeys);
  OnAfterLoad();
}

Color Gradient::Evaluate(float t) const {
  // NaN would slip through the clamp and past both end checks of the key search.
  t = std::isnan(t) ? 0.0f : Mathf::Clamp01(t);
  Color rgb = Color::White();
  if (!colorKeys.empty()) {
    rgb = EvaluateKeys<GradientColorKey, Color>(
        colorKeys, mode, t, [](const GradientColorKey& k) { return k.color; },
        [](Color a, Color b, float s) { return Color::LerpUnclamped(a, b, s); });
  }
  float alpha = 1.0f;
  if (!alphaKeys.empty()) {
    alpha = EvaluateKeys<GradientAlphaKey, float>(
        alphaKeys, mode, t, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float s) { return Mathf::LerpUnclamped(a, b, s); });
  }
  return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace engine
