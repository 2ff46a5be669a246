// Reads stored fields from JSON through a type's Fields list. Errors are AssetErrors naming the
// JSON path; refs are queued as fixups and resolved once every object of the file exists.
#pragma once

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/FieldLimits.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/events/EditorEvent.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

/// A ref read from a file, resolved after all objects of the file exist.
struct PendingRef {
  RefBase* ref;
  std::string value;  // "#id", "path.json" or "path.json#id"
  std::string jsonPath;
  std::string expectedType;
  bool (*isInstance)(const Object*);
  Object* (*fromGameObject)(GameObject&);
};

/// Collects what a load needs beyond one object: the file name and the pending refs.
struct ReadContext {
  std::string file;
  std::vector<PendingRef> refs;
};

std::string JsonTypeName(const nlohmann::json& j);

class JsonFieldReader {
 public:
  /// strict: unknown fields are errors (content); lenient readers ignore them (saved records).
  JsonFieldReader(const nlohmann::json& object, std::string path, ReadContext& context, bool strict = true)
      : object_(object), path_(std::move(path)), context_(context), strict_(strict) {}

  /// The ranges of numeric fields read by this reader and the readers of its nested records.
  void SetLimits(const std::vector<FieldLimit>* limits) { limits_ = limits; }
  /// Every field of the Fields list must be present, in nested records too: a saved record
  /// always holds all of them, so a missing one means a damaged file.
  void RequireAllFields() { requireAll_ = true; }

  template <class F>
  void operator()(const char* name, F& field) {
    visited_.push_back(name);
    auto it = object_.find(name);
    if (it == object_.end()) {
      if (requireAll_) Fail(path_ + "/" + name, "missing field \"" + std::string(name) + "\"");
      return;  // absent: keep the default
    }
    Read(*it, field, path_ + "/" + name);
    if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) {
      if (limits_) CheckLimit(name, static_cast<double>(field));
    }
  }

  /// After the Fields walk: fails on a key that no field took (besides the allowed ones).
  void CheckUnknown(std::initializer_list<const char*> allowed = {}) const;

  [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
    throw AssetError(context_.file, path, problem);
  }

  template <class F>
  void Read(const nlohmann::json& j, F& field, const std::string& path) {
    if constexpr (std::is_same_v<F, bool>) {
      if (!j.is_boolean()) Fail(path, "expected true or false, found " + JsonTypeName(j));
      field = j.get<bool>();
    } else if constexpr (std::is_enum_v<F>) {
      using U = std::underlying_type_t<F>;
      U raw{};
      Read(j, raw, path);
      field = static_cast<F>(raw);
    } else if constexpr (std::is_integral_v<F>) {
      if (!j.is_number_integer()) Fail(path, "expected an integer, found " + JsonTypeName(j));
      if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<F>::max())) Fail(path, "integer out of range");
        field = static_cast<F>(v);
      } else {
        auto v = j.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<F>::min()) ||
            (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<F>::max())))
          Fail(path, "integer out of range");
        field = static_cast<F>(v);
      }
    } else if constexpr (std::is_floating_point_v<F>) {
      field = static_cast<F>(FiniteNumber(j, path, static_cast<double>(std::numeric_limits<F>::max())));
    } else if constexpr (std::is_same_v<F, std::string>) {
      if (!j.is_string()) Fail(path, "expected a string, found " + JsonTypeName(j));
      field = j.get<std::string>();
    } else if constexpr (std::is_same_v<F, Vec2>) {
      auto v = Numbers(j, path, 2, 2, "[x, y]");
      field = {v[0], v[1]};
    } else if constexpr (std::is_same_v<F, Vec3>) {
      auto v = Numbers(j, path, 3, 3, "[x, y, z]");
      field = {v[0], v[1], v[2]};
    } else if constexpr (std::is_same_v<F, Quat>) {
      auto v = Numbers(j, path, 3, 4, "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
      field = v.size() == 3 ? Quat::Euler(v[0], v[1], v[2]) : Quat{v[0], v[1], v[2], v[3]}.Normalized();
    } else if constexpr (std::is_same_v<F, Color>) {
      field = ReadColor(j, path);
    } else if constexpr (std::is_same_v<F, Color32>) {
      field = Color32::FromColor(ReadColor(j, path));
    } else if constexpr (std::is_same_v<F, FixedArgument>) {
      ReadArgument(j, field, path);
    } else if constexpr (IsRef<F>::value) {
      ReadRef<typename IsRef<F>::Target>(j, field, path);
    } else if constexpr (IsVector<F>::value) {
      if (!j.is_array()) Fail(path, "expected an array, found " + JsonTypeName(j));
      field.clear();
      field.resize(j.size());
      for (std::size_t i = 0; i < j.size(); ++i) Read(j[i], field[i], path + "/" + std::to_string(i));
    } else if constexpr (HasFields<F>) {
      if (!j.is_object()) Fail(path, "expected an object, found " + JsonTypeName(j));
      JsonFieldReader nested(j, path, context_, strict_);
      nested.limits_ = limits_;
      nested.requireAll_ = requireAll_;
      field.Fields(nested);
      nested.CheckUnknown();
      if constexpr (HasAfterLoad<F>) {
        try {
          field.OnAfterLoad();
        } catch (const std::exception& e) {
          Fail(path, e.what());
        }
      }
    } else {
      static_assert(sizeof(F) == 0, "this field type has no JSON form");
    }
  }

 private:
  /// The number j, failing unless it is finite and within max in size (the field's type).
  double FiniteNumber(const nlohmann::json& j, const std::string& path, double max) const;
  void CheckLimit(const char* name, double value) const;
  std::vector<float> Numbers(const nlohmann::json& j, const std::string& path, std::size_t minCount,
                             std::size_t maxCount, const char* expected) const;
  Color ReadColor(const nlohmann::json& j, const std::string& path) const;
  void ReadArgument(const nlohmann::json& j, FixedArgument& arg, const std::string& path);

  template <class T>
  void ReadRef(const nlohmann::json& j, Ref<T>& ref, const std::string& path) {
    if (j.is_null()) {
      ref.Reset();
      return;
    }
    if (!j.is_string() || j.get<std::string>().empty())
      Fail(path, "expected a reference (\"#id\", \"path.json\" or \"path.json#id\") or null, found " + JsonTypeName(j));
    PendingRef p{&ref,
                 j.get<std::string>(),
                 path,
                 TypeLabel<T>(),
                 [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; },
                 [](GameObject& go) -> Object* {
                   if constexpr (std::is_same_v<T, GameObject>)
                     return &go;
                   else if constexpr (std::is_base_of_v<Component, T>)
                     return go.GetComponent<T>();
                   else
                     return nullptr;
                 }};
    context_.refs.push_back(std::move(p));
  }

  template <class T>
  static std::string TypeLabel() {
    const TypeDescriptor& d = TypeOf<T>();
    if (!d.name.empty()) return d.name;
    if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
    if constexpr (std::is_same_v<T, Object>) return "Object";
    return d.cppType->name();
  }

  const nlohmann::json& object_;
  std::string path_;
  ReadContext& context_;
  bool strict_;
  bool requireAll_ = false;
  const std::vector<FieldLimit>* limits_ = nullptr;
  std::vector<const char*> visited_;
};

}  // namespace engine
