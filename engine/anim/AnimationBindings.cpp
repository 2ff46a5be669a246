// Resolution of animated properties to objects and components, and the writing of a frame's
// values with transform channels grouped per object.
#include "engine/anim/AnimationBindings.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Maps animated properties to small integer slots and writes a frame's values back to the objects.
// Bind gives each distinct property one index into the parallel arrays bindings_, values_ and
// stamps_, and groups transform channels under one entry per Transform. A frame then runs
// BeginFrame, Set for the slots that have a value, and Apply, which writes just the slots stamped
// with the current frame number. Targets are held by Ref and looked up again at each use, so one
// that has gone is passed over.
float& AxisOf(Vec3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
float AxisOf(const Vec3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

}  // namespace

void AnimationBindings::Clear() {
  bindings_.clear();
  transforms_.clear();
  values_.clear();
  stamps_.clear();
  frame_ = 1;
}

int AnimationBindings::Bind(GameObject& root, std::string_view path, const AnimatedProperty& property) {
  if (property.kind == AnimatedProperty::Kind::None) return -1;
  Transform* t = path.empty() ? &root.transform() : root.transform().Find(path);
  if (!t) return -1;
  GameObject& target = t->gameObject();

  Component* component = nullptr;
  if (property.kind == AnimatedProperty::Kind::ComponentFloat) {
    // The first component that carries the property wins, so a second one of the same type on this
    // object is never bound.
    for (const auto& c : target.components())
      if (property.component->isInstance(*c)) {
        component = c.get();
        break;
      }
    if (!component) return -1;
  }

  // Asking again for the same property on the same object returns the existing slot, so clips that
  // animate it share one value. The match is on the object, not on the path text.
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    const Binding& b = bindings_[i];
    if (b.object.Get() == &target && b.property.SameAs(property)) return static_cast<int>(i);
  }

  Binding b;
  b.property = property;
  b.object = &target;
  b.component = component;
  const int index = static_cast<int>(bindings_.size());
  if (const int channel = property.TransformChannel(); channel >= 0) {
    auto it = std::find_if(transforms_.begin(), transforms_.end(),
                           [&](const TransformTarget& tt) { return tt.transform.Get() == t; });
    if (it == transforms_.end()) {
      transforms_.push_back({});
      transforms_.back().transform = t;
      it = transforms_.end() - 1;
    }
    // Channels 0-2 are position, 3-5 Euler angles, 6-8 scale and 9-12 the quaternion's x, y, z, w;
    // scale y, for example, is 7. Apply and RotationChannels rely on this layout.
    it->channel[channel] = index;
    // Kept as an index because transforms_ can reallocate as more objects are bound.
    b.transformTarget = static_cast<int>(it - transforms_.begin());
  }
  bindings_.push_back(b);
  values_.push_back(0.0f);
  // Frame numbers start at 1, so a stamp of 0 leaves the new slot unset until Set is called.
  stamps_.push_back(0);
  return index;
}

bool AnimationBindings::RotationChannels(int index, int out[4]) const {
  const Binding& b = bindings_[static_cast<std::size_t>(index)];
  if (b.property.kind != AnimatedProperty::Kind::LocalRotation || b.transformTarget < 0) return false;
  const TransformTarget& tt = transforms_[static_cast<std::size_t>(b.transformTarget)];
  for (int a = 0; a < 4; ++a) out[a] = tt.channel[9 + a];
  return true;
}

Vec3 AnimationBindings::CurrentEuler(const TransformTarget& target, const Transform& t) const {
  // The remembered angles hold only while the rotation is exactly the one Apply left; once
  // anything else turns the object, they are decomposed afresh.
  if (target.eulerKnown && t.localRotation() == target.written) return target.euler;
  return t.localEulerAngles();
}

float AnimationBindings::Read(int index) const {
  const Binding& b = bindings_[static_cast<std::size_t>(index)];
  switch (b.property.kind) {
    case AnimatedProperty::Kind::LocalPosition:
    case AnimatedProperty::Kind::LocalEulerAngles:
    case AnimatedProperty::Kind::LocalScale: {
      const TransformTarget& tt = transforms_[static_cast<std::size_t>(b.transformTarget)];
      const Transform* t = tt.transform.Get();
      if (!t) return 0.0f;
      if (b.property.kind == AnimatedProperty::Kind::LocalPosition) return AxisOf(t->localPosition(), b.property.axis);
      if (b.property.kind == AnimatedProperty::Kind::LocalScale) return AxisOf(t->localScale(), b.property.axis);
      return AxisOf(CurrentEuler(tt, *t), b.property.axis);
    }
    case AnimatedProperty::Kind::LocalRotation: {
      const Transform* t = transforms_[static_cast<std::size_t>(b.transformTarget)].transform.Get();
      // A missing target reads as the identity rotation (0, 0, 0, 1), not as four zeros, which
      // have no direction.
      if (!t) return b.property.axis == 3 ? 1.0f : 0.0f;
      const Quat q = t->localRotation();
      return b.property.axis == 0 ? q.x : b.property.axis == 1 ? q.y : b.property.axis == 2 ? q.z : q.w;
    }
    case AnimatedProperty::Kind::Active: {
      const GameObject* go = b.object.Get();
      return go && go->activeSelf() ? 1.0f : 0.0f;
    }
    case AnimatedProperty::Kind::ComponentFloat: {
      const Component* c = b.component.Get();
      return c ? b.property.component->get(*c) : 0.0f;
    }
    case AnimatedProperty::Kind::None:
      break;
  }
  return 0.0f;
}

void AnimationBindings::BeginFrame() {
  if (++frame_ == 0) {
    // After wrapping, old stamps could match the new frame number again.
    std::fill(stamps_.begin(), stamps_.end(), 0u);
    frame_ = 1;
  }
}

void AnimationBindings::Apply() {
  for (TransformTarget& tt : transforms_) {
    bool any[4] = {false, false, false, false};
    for (int ch = 0; ch < 13; ++ch)
      if (tt.channel[ch] >= 0 && IsSet(tt.channel[ch])) any[std::min(ch / 3, 3)] = true;
    if (!any[0] && !any[1] && !any[2] && !any[3]) continue;
    Transform* t = tt.transform.Get();
    if (!t) continue;
    if (any[0]) {
      // Starting from the current value keeps the axes that have no value this frame.
      Vec3 p = t->localPosition();
      for (int a = 0; a < 3; ++a)
        if (const int i = tt.channel[a]; i >= 0 && IsSet(i)) AxisOf(p, a) = Value(i);
      t->SetLocalPosition(p);
    }
    if (any[1]) {
      Vec3 e = CurrentEuler(tt, *t);
      for (int a = 0; a < 3; ++a)
        if (const int i = tt.channel[3 + a]; i >= 0 && IsSet(i)) AxisOf(e, a) = Value(i);
      t->SetLocalEulerAngles(e);
      tt.euler = e;
      // Read back from the transform, so CurrentEuler's equality test compares the rotation as the
      // transform itself reports it.
      tt.written = t->localRotation();
      tt.eulerKnown = true;
    }
    if (any[2]) {
      Vec3 s = t->localScale();
      for (int a = 0; a < 3; ++a)
        if (const int i = tt.channel[6 + a]; i >= 0 && IsSet(i)) AxisOf(s, a) = Value(i);
      t->SetLocalScale(s);
    }
    if (any[3]) {
      // Blended components are a rotation once normalised; one of no length keeps the last.
      Quat q = t->localRotation();
      // Runs after the Euler step, so quaternion components override its result. Blending may
      // shorten them: (0, 0, 0, 0.5) has length 0.5 and is written as (0, 0, 0, 1).
      float* c[4] = {&q.x, &q.y, &q.z, &q.w};
      for (int a = 0; a < 4; ++a)
        if (const int i = tt.channel[9 + a]; i >= 0 && IsSet(i)) *c[a] = Value(i);
      const float len = std::sqrt(Quat::Dot(q, q));
      if (len > 1e-6f && std::isfinite(len)) {
        t->SetLocalRotation(Quat{q.x / len, q.y / len, q.z / len, q.w / len});
        // The remembered angles no longer describe this rotation.
        tt.eulerKnown = false;
      }
    }
  }
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    const Binding& b = bindings_[i];
    if (b.property.kind != AnimatedProperty::Kind::ComponentFloat || !IsSet(static_cast<int>(i))) continue;
    if (Component* c = b.component.Get()) b.property.component->set(*c, values_[i]);
  }
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    const Binding& b = bindings_[i];
    if (b.property.kind != AnimatedProperty::Kind::Active || !IsSet(static_cast<int>(i))) continue;
    // Cross-fades blend the flag like any float; it flips at the halfway value.
    const bool active = values_[i] >= 0.5f;
    // Calling SetActive only on a change keeps a steady flag from repeating the call every frame.
    if (GameObject* go = b.object.Get(); go && go->activeSelf() != active) go->SetActive(active);
  }
}

}  // namespace engine
