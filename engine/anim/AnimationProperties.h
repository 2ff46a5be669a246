// The properties a clip can animate: transform channels, an object's active flag, and float
// fields of components that their modules register here, so new ones need no change to clips.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"

namespace engine {

/// A float field of a component type, registered under "TypeName.field".
struct FloatPropertyEntry {
  std::string typeName;
  std::string field;
  bool (*isInstance)(const Component&) = nullptr;
  std::function<float(const Component&)> get;
  std::function<void(Component&, float)> set;
};

/// What one curve of a clip writes, parsed from names such as "localPosition.x", "active" or
/// "CanvasGroup.alpha".
struct AnimatedProperty {
  // None until parsed, so an unprepared curve animates nothing rather than a wrong channel.
  enum class Kind { None, LocalPosition, LocalEulerAngles, LocalScale, LocalRotation, Active, ComponentFloat };
  Kind kind = Kind::None;
  int axis = 0;                                   // 0, 1, 2 for x, y, z on transform channels (3: w)
  const FloatPropertyEntry* component = nullptr;  // for ComponentFloat

  /// Transform channels as one index 0..12 (position xyz, Euler xyz, scale xyz, rotation
  /// quaternion xyzw); -1 otherwise.
  int TransformChannel() const;
  bool SameAs(const AnimatedProperty& other) const {
    return kind == other.kind && axis == other.axis && component == other.component;
  }
};

class AnimationProperties {
 public:
  /// Makes T's float field animatable as "typeName.field". Registering the same name again
  /// replaces the accessors (entries already bound keep working and see the new ones).
  template <class T>
  static void RegisterFloat(const std::string& typeName, const std::string& field,
                            std::function<float(const T&)> getter, std::function<void(T&, float)> setter) {
    static_assert(std::is_base_of_v<Component, T>, "animated properties live on components");
    Add(
        typeName, field, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
        [g = std::move(getter)](const Component& c) { return g(static_cast<const T&>(c)); },
        [s = std::move(setter)](Component& c, float v) { s(static_cast<T&>(c), v); });
  }

  /// The entry registered as typeName.field, or null.
  static const FloatPropertyEntry* FindFloat(std::string_view typeName, std::string_view field);

  /// Parses a property name. False with the reason in error when the name is not one of the
  /// transform channels, "active", or a registered "TypeName.field".
  static bool Parse(std::string_view name, AnimatedProperty& out, std::string* error = nullptr);

 private:
  static void Add(const std::string& typeName, const std::string& field, bool (*isInstance)(const Component&),
                  std::function<float(const Component&)> get, std::function<void(Component&, float)> set);
};

}  // namespace engine
