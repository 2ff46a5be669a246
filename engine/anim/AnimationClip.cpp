// Clip preparation (property names, length) and one-off sampling onto an object tree.
// Errors name the JSON path of the offending curve so designers find it in the file.
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/anim/AnimationBindings.h"
#include "engine/assets/AssetError.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

void AnimationClip::OnAfterLoad() {
  if (!(length >= 0)) throw AssetError(AssetPath(), "/length", "expected a length of 0 or more seconds");
  float lastKey = 0;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    AnimationClipCurve& c = curves[i];
    std::string problem;
    if (!AnimationProperties::Parse(c.property, c.target, &problem))
      throw AssetError(AssetPath(), "/curves/" + std::to_string(i) + "/property", problem);
    if (!c.curve.keys.empty()) lastKey = std::max(lastKey, c.curve.keys.back().time);
  }
  if (length == 0) length = lastKey;
}

float AnimationClip::ClipTime(float time) const {
  if (!(length > 0)) return 0.0f;
  if (loop) return Mathf::Repeat(time, length);
  return Mathf::Clamp(time, 0.0f, length);
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
  AnimationBindings bindings;
  const float t = ClipTime(time);
  std::vector<int> indices;
  indices.reserve(curves.size());
  for (const AnimationClipCurve& c : curves) indices.push_back(bindings.Bind(root, c.path, c.target));
  bindings.BeginFrame();
  for (std::size_t i = 0; i < curves.size(); ++i)
    if (indices[i] >= 0) bindings.Set(indices[i], curves[i].curve.Evaluate(t));
  bindings.Apply();
}

}  // namespace engine
