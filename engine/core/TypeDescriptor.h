// Runtime description of a registered object type (component or definition asset): how to
// create one, test membership, copy its stored fields, remap its refs, and (once registered by
// name) read and write it as JSON. One descriptor per C++ type, made on first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Object.h"

namespace engine {

class JsonFieldReader;
class RefRemapper;
class CallCollector;
struct FixedArgument;

/// A method that scene data may name as an event listener, with zero or one fixed argument.
struct MethodEntry {
  std::string name;
  int argKind;  // FixedArgument::Kind of the expected argument; 0 = none
  std::function<void(Object&, const FixedArgument&)> call;
};

struct TypeDescriptor {
  std::string name;  // registered type name; empty until registered
  const std::type_info* cppType = nullptr;
  bool isComponent = false;
  bool isAsset = false;
  Object* (*create)() = nullptr;
  bool (*isInstance)(const Object*) = nullptr;
  void (*copyFields)(Object& dst, const Object& src) = nullptr;
  void (*remapRefs)(Object& obj, RefRemapper& remapper) = nullptr;
  void (*readJson)(Object& obj, JsonFieldReader& reader) = nullptr;
  void (*collectCalls)(Object& obj, CallCollector& collector) = nullptr;
  /// After the loader set the object's references; null when the type has nothing to do then.
  void (*refsResolved)(Object& obj) = nullptr;
  std::vector<MethodEntry> methods;
  /// Per queried type: the offset from an Object* of this type to the queried base, or a
  /// sentinel. Filled on first query; lookups then need no dynamic_cast.
  mutable std::vector<std::ptrdiff_t> castOffsets;

  const MethodEntry* FindMethod(const std::string& methodName) const {
    for (const MethodEntry& m : methods)
      if (m.name == methodName) return &m;
    return nullptr;
  }
};

namespace detail {
inline int NextCastSlot() {
  static int next = 0;
  return next++;
}
// One slot per queried type, numbered at start-up (no guard check on the lookup path).
template <class T>
inline const std::size_t kCastSlot = static_cast<std::size_t>(NextCastSlot());
constexpr std::ptrdiff_t kCastUnknown = PTRDIFF_MIN;
constexpr std::ptrdiff_t kCastNone = PTRDIFF_MIN + 1;
}  // namespace detail

/// dynamic_cast<T*>(object) for objects whose Type() is their exact dynamic type, answered
/// from a per-type cache after the first query (component lookups run on hot paths).
template <class T, class From>
T* FastCast(From* object) {
  if constexpr (std::is_base_of_v<T, From>) {
    return object;
  } else {
    const TypeDescriptor* d = object->Type();
    if (!d) return dynamic_cast<T*>(object);
    const std::size_t slot = detail::kCastSlot<T>;
    if (slot >= d->castOffsets.size()) d->castOffsets.resize(slot + 1, detail::kCastUnknown);
    std::ptrdiff_t& offset = d->castOffsets[slot];
    if (offset == detail::kCastUnknown) {
      T* t = dynamic_cast<T*>(object);
      offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(object) : detail::kCastNone;
      return t;
    }
    if (offset == detail::kCastNone) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
  }
}

/// Maps refs of a cloned tree from originals to their copies.
class RefRemapper {
 public:
  virtual ~RefRemapper() = default;
  /// The copy of original, or null when original lies outside the cloned tree.
  virtual Object* Map(const Object* original) const = 0;

  template <class F>
  void operator()(const char*, F& field) {
    Visit(field);
  }

  template <class F>
  void Visit(F& field) {
    if constexpr (IsRef<F>::value) {
      if (Object* copy = Map(field.GetObject())) RefAccess::Assign(field, copy);
    } else if constexpr (IsVector<F>::value) {
      if constexpr (NeedsVisit<typename IsVector<F>::Element>())
        for (auto& e : field) Visit(e);
    } else if constexpr (HasFields<F>) {
      field.Fields(*this);
    }
  }

  template <class F>
  static constexpr bool NeedsVisit() {
    return IsRef<F>::value || IsVector<F>::value || HasFields<F>;
  }
};

namespace detail {

// Copies stored fields between two objects of one type: the first visit records where each
// source field lives, the second assigns them in the same order.
struct FieldCollector {
  std::vector<const void*>* addresses;
  template <class F>
  void operator()(const char*, F& field) {
    addresses->push_back(&field);
  }
};

struct FieldAssigner {
  const std::vector<const void*>* addresses;
  std::size_t index = 0;
  template <class F>
  void operator()(const char*, F& field) {
    field = *static_cast<const F*>((*addresses)[index++]);
  }
};

template <class T>
void CopyFieldsOf(Object& dst, const Object& src) {
  if constexpr (HasFields<T>) {
    thread_local std::vector<const void*> addresses;
    std::size_t mark = addresses.size();  // re-entrant: nested copies stack their addresses
    FieldCollector collector{&addresses};
    const_cast<T&>(static_cast<const T&>(src)).Fields(collector);
    FieldAssigner assigner{&addresses, mark};
    static_cast<T&>(dst).Fields(assigner);
    addresses.resize(mark);
  }
}

template <class T>
void RemapRefsOf(Object& obj, RefRemapper& remapper) {
  if constexpr (HasFields<T>) static_cast<T&>(obj).Fields(remapper);
}

}  // namespace detail

/// The descriptor of T, created on first use (without a name until T is registered).
template <class T>
TypeDescriptor& TypeOf() {
  static TypeDescriptor descriptor = [] {
    TypeDescriptor d;
    d.cppType = &typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      d.create = []() -> Object* { return new T(); };
    d.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    d.copyFields = &detail::CopyFieldsOf<T>;
    d.remapRefs = &detail::RemapRefsOf<T>;
    return d;
  }();
  return descriptor;
}

}  // namespace engine
