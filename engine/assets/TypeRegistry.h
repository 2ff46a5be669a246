// Registry of component and definition-asset types by the names content files use in "$type".
// Registration is explicit (each layer has a Register...Types function) so static libraries
// never drop a type.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/core/Component.h"
#include "engine/core/TypeDescriptor.h"
#include "engine/core/TypeTable.h"

namespace engine {

/// Finds every scene listener among an object's stored fields, for load-time checks.
class CallCollector {
 public:
  std::vector<PersistentCall*> calls;
  template <class F>
  void operator()(const char*, F& field) {
    Visit(field);
  }
  template <class F>
  void Visit(F& field) {
    if constexpr (std::is_same_v<F, PersistentCall>) {
      calls.push_back(&field);
    } else if constexpr (IsVector<F>::value) {
      if constexpr (IsVector<F>::value &&
                    (HasFields<typename IsVector<F>::Element> || IsVector<typename IsVector<F>::Element>::value))
        for (auto& e : field) Visit(e);
    } else if constexpr (HasFields<F> && !IsRef<F>::value) {
      field.Fields(*this);
    }
  }
};

/// Registers a type by name and binds its JSON reader; lookups (Find, FindMethod, All) are the
/// type table's.
class TypeRegistry : public TypeTable {
 public:
  template <class T>
  static TypeDescriptor& Register(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T> || std::is_base_of_v<Asset, T>,
                  "only components and definition assets are registered by name");
    TypeDescriptor& d = TypeOf<T>();
    d.name = name;
    d.isComponent = std::is_base_of_v<Component, T>;
    d.isAsset = std::is_base_of_v<Asset, T>;
    d.readJson = [](Object& o, JsonFieldReader& r) {
      if constexpr (HasFields<T>) static_cast<T&>(o).Fields(r);
      if constexpr (HasAfterLoad<T>) static_cast<T&>(o).OnAfterLoad();
    };
    if constexpr (HasRefsResolved<T>) d.refsResolved = [](Object& o) { static_cast<T&>(o).OnRefsResolved(); };
    d.collectCalls = [](Object& o, CallCollector& c) {
      if constexpr (HasFields<T>) static_cast<T&>(o).Fields(c);
    };
    Add(d);
    return d;
  }
};

}  // namespace engine
