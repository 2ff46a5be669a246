// The animated properties of one object tree, resolved once to their targets, and the frame
// buffer that clips and cross-fades fill before the values are written to the objects.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationProperties.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class AnimationBindings {
 public:
  void Clear();
  /// The index of property on the object at path below root ("" for root itself, "Body/Arm"
  /// for a descendant), added on first use. -1 when there is no such object, or when it has no
  /// component that carries the property.
  int Bind(GameObject& root, std::string_view path, const AnimatedProperty& property);
  int Count() const { return static_cast<int>(bindings_.size()); }

  /// The property's value on its object now (0 when the target is gone; 1 or 0 for "active").
  float Read(int index) const;

  /// Starts a new frame: no value is set.
  void BeginFrame();
  void Set(int index, float value) {
    values_[static_cast<std::size_t>(index)] = value;
    stamps_[static_cast<std::size_t>(index)] = frame_;
  }
  bool IsSet(int index) const { return stamps_[static_cast<std::size_t>(index)] == frame_; }
  float Value(int index) const { return values_[static_cast<std::size_t>(index)]; }
  /// For a binding of a rotation quaternion component, the bindings of the object's four
  /// components (x, y, z, w; -1 where a clip does not animate one); false for other bindings.
  bool RotationChannels(int index, int out[4]) const;
  /// Writes every value set this frame to its object; targets destroyed meanwhile are skipped.
  /// Transform channels of one object are written together, active flags last (they run
  /// lifecycle calls).
  void Apply();

 private:
  struct TransformTarget {
    Ref<Transform> transform;
    int channel[13] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // The Euler angles last written, kept because decomposing a rotation can give a different
    // but equivalent triple, which would make a single animated axis jump.
    Vec3 euler;
    Quat written;
    bool eulerKnown = false;
  };
  struct Binding {
    AnimatedProperty property;
    int transformTarget = -1;
    Ref<GameObject> object;
    Ref<Component> component;
  };

  Vec3 CurrentEuler(const TransformTarget& target, const Transform& t) const;

  std::vector<Binding> bindings_;
  std::vector<TransformTarget> transforms_;
  std::vector<float> values_;
  std::vector<std::uint32_t> stamps_;
  std::uint32_t frame_ = 1;
};

}  // namespace engine
