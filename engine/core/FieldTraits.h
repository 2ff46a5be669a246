// Compile-time questions the field visitors ask of a field type: is it a ref, a list, a
// record with its own Fields, an enumeration.
#pragma once

#include <concepts>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

/// Counts visits without touching the record: lets a concept test whether T has Fields.
struct FieldProbe {
  template <class F>
  void operator()(const char*, F&) {}
};

template <class T>
concept HasFields = requires(T& t, FieldProbe& v) {
  t.Fields(v);
};

template <class T>
concept HasAfterLoad = requires(T& t) {
  t.OnAfterLoad();
};

/// Called by the loader once every reference of the object is set.
template <class T>
concept HasRefsResolved = requires(T& t) {
  t.OnRefsResolved();
};

template <class T>
concept HasBeforeStore = requires(T& t) {
  t.OnBeforeStore();
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};

}  // namespace engine
