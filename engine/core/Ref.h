// Ref<T>: the engine's validity-checked reference to an object. A ref is either none or set;
// a set ref whose target was destroyed tests false but still reports IsSet().
#pragma once

#include <cassert>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

/// Type-erased part of a ref, used by loaders and cloning to fill refs of any type.
class RefBase {
 public:
  /// True once the ref was given a target, even if that target is gone since.
  bool IsSet() const { return handle_.generation != 0; }
  Object* GetObject() const { return Object::Resolve(handle_); }
  ObjectHandle Handle() const { return handle_; }
  void Reset() { handle_ = {}; }

 protected:
  RefBase() = default;
  explicit RefBase(const Object* o) : handle_(o ? o->Handle() : ObjectHandle{}) {}
  void AssignObject(const Object* o) { handle_ = o ? o->Handle() : ObjectHandle{}; }
  friend class RefAccess;

 private:
  ObjectHandle handle_;
};

/// Lets the engine's loaders write a ref without knowing its type (they check it first).
class RefAccess {
 public:
  static void Assign(RefBase& ref, const Object* o) { ref.AssignObject(o); }
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* target) : RefBase(target) {}
  Ref(const T& target) : RefBase(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : RefBase(other.Get()) {
    if (!other.Get() && other.IsSet()) *static_cast<RefBase*>(this) = other;  // keep "set but gone"
  }

  /// The live target, or null when none or destroyed.
  T* Get() const { return static_cast<T*>(GetObject()); }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p && "dereferencing a ref whose target is none or destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }

  Ref& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }

  /// The live target as a U (checked), or null.
  template <class U>
  U* As() const {
    return dynamic_cast<U*>(Get());
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
};

}  // namespace engine
