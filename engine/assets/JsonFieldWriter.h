// Writes stored fields to JSON through a type's Fields list, in declaration order; the saved
// data and preferences files use it. Refs are written as "#<instance id>" for diagnostics.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "engine/core/FieldTraits.h"
#include "engine/events/EditorEvent.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

// Builds an ordered JSON tree from a record by having the record's own Fields list call the writer
// once per field. Write picks the JSON form from the field's type at compile time and calls itself
// for vector elements. A type with a Fields list gets a fresh object and a nested writer, so inner
// objects are finished before they are stored in the outer one. The writer keeps only a reference
// to its output, which must outlive it.
class JsonFieldWriter {
 public:
  explicit JsonFieldWriter(nlohmann::ordered_json& out) : out_(out) {
    // An object that already has keys keeps them, and the fields are added to it; anything else,
    // null included, is replaced by {}.
    if (!out_.is_object()) out_ = nlohmann::ordered_json::object();
  }

  template <class F>
  void operator()(const char* name, F& field) {
    // A name that is already present is overwritten and keeps its old position.
    out_[name] = Write(field);
  }

  template <class F>
  static nlohmann::ordered_json Write(F& field) {
    using nlohmann::ordered_json;
    if constexpr (std::is_same_v<F, bool> || std::is_same_v<F, std::string>) {
      return field;
    } else if constexpr (std::is_enum_v<F>) {
      // Enums are stored as their number, so renumbering the enumerators changes the meaning of
      // files already saved.
      return static_cast<std::underlying_type_t<F>>(field);
    } else if constexpr (std::is_integral_v<F>) {
      return field;
    } else if constexpr (std::is_floating_point_v<F>) {
      return static_cast<double>(field);
    } else if constexpr (std::is_same_v<F, Vec2>) {
      return ordered_json::array({field.x, field.y});
    } else if constexpr (std::is_same_v<F, Vec3>) {
      return ordered_json::array({field.x, field.y, field.z});
    } else if constexpr (std::is_same_v<F, Quat>) {
      // All four components are needed: JsonFieldReader takes an array of three as Euler angles.
      return ordered_json::array({field.x, field.y, field.z, field.w});
    } else if constexpr (std::is_same_v<F, Color>) {
      return ordered_json::array({field.r, field.g, field.b, field.a});
    } else if constexpr (std::is_same_v<F, FixedArgument>) {
      return std::visit(
          [](const auto& v) -> ordered_json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
              return nullptr;
            else if constexpr (std::is_same_v<V, Ref<Object>>)
              return RefText(v);
            else
              return v;
          },
          field.value);
    } else if constexpr (IsRef<F>::value) {
      return RefText(field);
    } else if constexpr (IsVector<F>::value) {
      ordered_json arr = ordered_json::array();
      for (auto& e : field) arr.push_back(Write(e));
      return arr;
    } else if constexpr (HasFields<F>) {
      // Must run before the Fields walk, which would otherwise write the values from before the
      // hook.
      if constexpr (HasBeforeStore<F>) field.OnBeforeStore();
      ordered_json obj = ordered_json::object();
      JsonFieldWriter nested(obj);
      field.Fields(nested);
      return obj;
    } else {
      static_assert(sizeof(F) == 0, "this field type has no JSON form");
    }
  }

 private:
  static nlohmann::ordered_json RefText(const RefBase& ref) {
    if (const Object* o = ref.GetObject()) return "#" + std::to_string(o->GetInstanceID());
    return nullptr;
  }
  nlohmann::ordered_json& out_;
};

}  // namespace engine
