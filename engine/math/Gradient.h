// Designer-edited colour gradients over 0..1: colour keys and alpha keys evaluated separately,
// blended linearly or stepped, as used by trails, particles and UI tints.
#pragma once

#include <vector>

#include "engine/math/Color.h"

namespace engine {

/// A colour at a time in 0..1. Its alpha is ignored: alpha comes from the alpha keys.
struct GradientColorKey {
  Color color;
  float time = 0;

  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("time", time);
  }
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;

  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("time", time);
  }
};

/// Blend interpolates between neighbouring keys; Fixed takes the first key at or after t.
enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  /// Both lists are kept sorted by time. Code that fills them directly must call OnAfterLoad()
  /// (or use SetKeys); Evaluate() assumes the order.
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
  GradientMode mode = GradientMode::Blend;

  template <class V>
  void Fields(V& v) {
    v("colorKeys", colorKeys);
    v("alphaKeys", alphaKeys);
    v("mode", mode);
  }
  /// Restores the time order after loading (stable, so equal times keep file order).
  void OnAfterLoad();

  /// Replaces both key lists and sorts them.
  void SetKeys(std::vector<GradientColorKey> newColorKeys, std::vector<GradientAlphaKey> newAlphaKeys);

  /// The colour at t (clamped to 0..1). With no colour keys the colour is white, with no alpha
  /// keys the alpha is 1. Blend holds the end keys outside their range; Fixed past the last
  /// key gives the last key.
  Color Evaluate(float t) const;
};

}  // namespace engine
