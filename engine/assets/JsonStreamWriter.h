// Writes a record's stored fields straight to compact JSON text through its Fields list, with the
// same names and value forms as JsonFieldWriter but no document in between, into a reused buffer.
#pragma once

#include <array>
#include <charconv>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/FieldTraits.h"
#include "engine/events/EditorEvent.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

/// The text equals JsonRecords::ToJson's for the same record (floats aside: both give the
/// shortest text that reads back to the same double, and in rare cases pick different digits).
/// Strings must be valid UTF-8, as for the document's dump.
class JsonStreamWriter {
 public:
  /// Replaces out's content by the record's JSON. out is cleared, not released, so a buffer kept
  /// across calls stops allocating once it has grown to the record's size. False, with *error
  /// set and out holding a partial text that must not be used, when a string is not valid UTF-8.
  template <class T>
  static bool Write(T& record, std::string& out, std::string* error = nullptr) {
    out.clear();
    JsonStreamWriter writer(out);
    writer.Value(record);
    if (writer.badString_ >= 0) {
      if (error) *error = "invalid UTF-8 byte at index " + std::to_string(writer.badString_) + " of a string";
      return false;
    }
    return true;
  }

  /// Visitor call made by a record's Fields list.
  template <class F>
  void operator()(const char* name, F& field) {
    if (!first_) out_.push_back(',');
    first_ = false;
    String(name);
    out_.push_back(':');
    Value(field);
  }

  /// Appends text as a JSON string: quotes, backslashes and control characters escaped the way
  /// the document's dump does (short forms where JSON has them, else \u00xx), other bytes as
  /// they are. Returns the index of the first byte that breaks UTF-8, or -1.
  static long long AppendString(std::string& out, std::string_view text);

  /// Appends a double in the document's dump form: shortest round-trip digits, "0.0"-style
  /// decimals for whole numbers, exponents as "e+XX" outside 1e-5..1e15, "null" when not finite.
  static void AppendDouble(std::string& out, double value);

 private:
  explicit JsonStreamWriter(std::string& out) : out_(out) {}

  void String(std::string_view text) {
    const long long bad = AppendString(out_, text);
    if (bad >= 0 && badString_ < 0) badString_ = bad;
  }

  template <class I>
  void Integer(I value) {
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out_.append(buffer.data(), result.ptr);
  }

  void FloatArray(std::initializer_list<float> values) {
    out_.push_back('[');
    bool firstValue = true;
    for (const float v : values) {
      if (!firstValue) out_.push_back(',');
      firstValue = false;
      AppendDouble(out_, static_cast<double>(v));
    }
    out_.push_back(']');
  }

  void RefText(const RefBase& ref) {
    if (const Object* o = ref.GetObject()) {
      out_.append("\"#");
      Integer(o->GetInstanceID());
      out_.push_back('"');
    } else {
      out_.append("null");
    }
  }

  template <class F>
  void Value(F& field) {
    if constexpr (std::is_same_v<F, bool>) {
      out_.append(field ? "true" : "false");
    } else if constexpr (std::is_same_v<F, std::string>) {
      String(field);
    } else if constexpr (std::is_enum_v<F>) {
      Integer(static_cast<std::underlying_type_t<F>>(field));
    } else if constexpr (std::is_integral_v<F>) {
      Integer(field);
    } else if constexpr (std::is_floating_point_v<F>) {
      AppendDouble(out_, static_cast<double>(field));
    } else if constexpr (std::is_same_v<F, Vec2>) {
      FloatArray({field.x, field.y});
    } else if constexpr (std::is_same_v<F, Vec3>) {
      FloatArray({field.x, field.y, field.z});
    } else if constexpr (std::is_same_v<F, Quat>) {
      FloatArray({field.x, field.y, field.z, field.w});
    } else if constexpr (std::is_same_v<F, Color>) {
      FloatArray({field.r, field.g, field.b, field.a});
    } else if constexpr (std::is_same_v<F, FixedArgument>) {
      std::visit(
          [this](auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
              out_.append("null");
            else if constexpr (std::is_same_v<V, Ref<Object>>)
              RefText(v);
            else
              Value(v);
          },
          field.value);
    } else if constexpr (IsRef<F>::value) {
      RefText(field);
    } else if constexpr (IsVector<F>::value) {
      out_.push_back('[');
      bool firstElement = true;
      for (auto& e : field) {
        if (!firstElement) out_.push_back(',');
        firstElement = false;
        Value(e);
      }
      out_.push_back(']');
    } else if constexpr (HasFields<F>) {
      if constexpr (HasBeforeStore<F>) field.OnBeforeStore();
      out_.push_back('{');
      const bool outerFirst = first_;
      first_ = true;
      field.Fields(*this);
      first_ = outerFirst;
      out_.push_back('}');
    } else {
      static_assert(sizeof(F) == 0, "this field type has no JSON form");
    }
  }

  std::string& out_;
  bool first_ = true;
  long long badString_ = -1;
};

}  // namespace engine
