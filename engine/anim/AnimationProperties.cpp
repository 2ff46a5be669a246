// The registry of animatable component fields and the parser of clip property names.
// Entries are never removed, so bound animations may keep pointers to them.
#include "engine/anim/AnimationProperties.h"

#include <memory>
#include <vector>

namespace engine {
namespace {

// Keeps one process-wide list of float accessors keyed by type and field name, and turns a curve's
// property name into an AnimatedProperty. Parse tries the built-in names first and then looks the
// name up in the list, so a component field has to be registered before a clip that names it is
// parsed. Each entry sits behind its own unique_ptr, so its address stays put while the vector
// grows.
std::vector<std::unique_ptr<FloatPropertyEntry>>& Entries() {
  static std::vector<std::unique_ptr<FloatPropertyEntry>> entries;
  return entries;
}

int AxisOf(std::string_view suffix) {
  if (suffix == "x") return 0;
  if (suffix == "y") return 1;
  if (suffix == "z") return 2;
  return -1;
}

}  // namespace

// Each kind owns a block of indexes: localScale.y gives 6 + 1 = 7 and localRotation.w gives 9 + 3
// = 12.
int AnimatedProperty::TransformChannel() const {
  switch (kind) {
    case Kind::LocalPosition:
      return axis;
    case Kind::LocalEulerAngles:
      return 3 + axis;
    case Kind::LocalScale:
      return 6 + axis;
    case Kind::LocalRotation:
      return 9 + axis;
    default:
      return -1;
  }
}

void AnimationProperties::Add(const std::string& typeName, const std::string& field,
                              bool (*isInstance)(const Component&), std::function<float(const Component&)> get,
                              std::function<void(Component&, float)> set) {
  // A repeated name overwrites the accessors inside the existing entry and keeps its address, so
  // an AnimatedProperty that already points to it calls the new functions.
  for (auto& e : Entries()) {
    if (e->typeName == typeName && e->field == field) {
      e->isInstance = isInstance;
      e->get = std::move(get);
      e->set = std::move(set);
      return;
    }
  }
  Entries().push_back(std::make_unique<FloatPropertyEntry>(
      FloatPropertyEntry{typeName, field, isInstance, std::move(get), std::move(set)}));
}

const FloatPropertyEntry* AnimationProperties::FindFloat(std::string_view typeName, std::string_view field) {
  for (const auto& e : Entries())
    if (e->typeName == typeName && e->field == field) return e.get();
  return nullptr;
}

bool AnimationProperties::Parse(std::string_view name, AnimatedProperty& out, std::string* error) {
  // Reset first, so a failed parse leaves Kind::None whatever out held before.
  out = AnimatedProperty{};
  if (name == "active") {
    out.kind = AnimatedProperty::Kind::Active;
    return true;
  }
  // Splits at the first dot, so "A.b.c" is looked up as type "A" and field "b.c".
  const std::size_t dot = name.find('.');
  if (dot != std::string_view::npos) {
    const std::string_view head = name.substr(0, dot);
    const std::string_view tail = name.substr(dot + 1);
    const int axis = AxisOf(tail);
    if (axis >= 0 && (head == "localPosition" || head == "localEulerAngles" || head == "localScale")) {
      out.kind = head == "localPosition"      ? AnimatedProperty::Kind::LocalPosition
                 : head == "localEulerAngles" ? AnimatedProperty::Kind::LocalEulerAngles
                                              : AnimatedProperty::Kind::LocalScale;
      out.axis = axis;
      return true;
    }
    // A rotation as a quaternion: the four curves of one object are blended as one rotation.
    if (head == "localRotation" && (axis >= 0 || tail == "w")) {
      out.kind = AnimatedProperty::Kind::LocalRotation;
      // AxisOf knows just x, y and z, so w arrives here as -1 and becomes axis 3.
      out.axis = axis >= 0 ? axis : 3;
      return true;
    }
    if (const FloatPropertyEntry* entry = FindFloat(head, tail)) {
      out.kind = AnimatedProperty::Kind::ComponentFloat;
      out.component = entry;
      return true;
    }
  }
  if (error)
    *error =
        "expected an animated property (localPosition.x/y/z, localEulerAngles.x/y/z, localScale.x/y/z, "
        "localRotation.x/y/z/w, "
        "active, or a registered \"Type.field\"), found \"" +
        std::string(name) + "\"";
  return false;
}

}  // namespace engine
