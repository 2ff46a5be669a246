// AnimationClip: a definition asset of curves over time, each bound to a property of an object
// in the animated tree ({"$type": "AnimationClip", "length", "loop", "curves": [...]}).
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationProperties.h"
#include "engine/assets/Asset.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

class GameObject;

/// One curve of a clip: which object (a "/" path of child names below the animated object,
/// "" for that object itself), which property ("localPosition.x", "active", "CanvasGroup.alpha"),
/// and the values over the clip's time in seconds.
struct AnimationClipCurve {
  std::string path;
  std::string property;
  AnimationCurve curve;

  /// Parsed from property when the clip is loaded (or prepared in code).
  AnimatedProperty target;

  template <class V>
  void Fields(V& v) {
    v("path", path);
    v("property", property);
    v("curve", curve);
  }
};

class AnimationClip : public Asset {
 public:
  /// Seconds; 0 means "up to the last key of any curve".
  float length = 0;
  /// Whether the clip repeats; otherwise it holds its last values once it has played.
  bool loop = false;
  std::vector<AnimationClipCurve> curves;

  template <class V>
  void Fields(V& v) {
    v("length", length);
    v("loop", loop);
    v("curves", curves);
  }

  /// Parses the curves' property names and settles the length. Loading calls it; a clip
  /// filled in code must call it before use. Throws AssetError on a bad property or length.
  void OnAfterLoad();

  /// Writes every curve's value at time (seconds; wrapped when the clip loops, clamped to
  /// [0, length] otherwise) to the objects below root. Curves whose object is missing are
  /// skipped. For one-off poses; animators bind their targets once instead.
  void SampleAnimation(GameObject& root, float time) const;

  /// time folded into the clip: repeated when looping, clamped otherwise.
  float ClipTime(float time) const;
};

}  // namespace engine
