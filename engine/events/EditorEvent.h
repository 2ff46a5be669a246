// EditorEvent<Args...>: an event whose listeners are set in scene data (a target object, a
// method name and an optional fixed argument) or added in code. Scene listeners run first,
// then code listeners, each in the order they were added.
#pragma once

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeDescriptor.h"
#include "engine/events/Signal.h"

namespace engine {

/// The fixed argument a scene listener passes to its method.
struct FixedArgument {
  enum Kind { None = 0, Bool, Int, Float, String, ObjectRef };
  std::variant<std::monostate, bool, int, float, std::string, Ref<Object>> value;
  Kind kind() const { return static_cast<Kind>(value.index()); }
};

/// The kinds a scene listener's argument may have.
template <class T>
inline constexpr bool IsFixedArgument =
    std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>;

/// One listener set in scene data.
struct PersistentCall {
  Ref<Object> target;
  std::string method;
  FixedArgument argument;
  /// The method takes the event's own value instead of a fixed argument (a switch's new state).
  bool dynamic = false;
  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("method", method);
    v("argument", argument);
    v("dynamic", dynamic);
  }
  /// Calls the method on the target, if the target is still alive. A dynamic listener takes
  /// the event's own value (given here), when the event has one of the method's kind.
  void Invoke(const FixedArgument* eventValue = nullptr) const;
};

/// Shared by all EditorEvent instantiations: stores the scene listeners.
class PersistentCalls {
 public:
  std::vector<PersistentCall> calls;
  template <class V>
  void Fields(V& v) {
    v("calls", calls);
  }
  void InvokeAll(const FixedArgument* eventValue = nullptr) const {
    for (const PersistentCall& c : calls) c.Invoke(eventValue);
  }
};

template <class... Args>
class EditorEvent {
 public:
  PersistentCalls persistent;

  /// Adds a code listener that ends with owner (see Signal): the usual form for components.
  Connection AddListener(const Object& owner, typename Signal<Args...>::Listener listener) {
    return runtime_.Subscribe(owner, std::move(listener));
  }
  /// Adds a code listener for an owner that is not an object (see Signal::SubscribeUnowned);
  /// it stays until removed.
  Connection AddListenerUnowned(typename Signal<Args...>::Listener listener) {
    return runtime_.SubscribeUnowned(std::move(listener));
  }
  void RemoveListener(Connection& connection) { runtime_.Unsubscribe(connection); }
  /// Removes the listeners added in code; scene listeners stay.
  void RemoveAllListeners() { runtime_.Clear(); }
  std::size_t RuntimeListenerCount() const { return runtime_.Count(); }

  void Invoke(Args... args) {
    if (!persistent.calls.empty()) {
      if constexpr (sizeof...(Args) == 1 && (IsFixedArgument<std::remove_cvref_t<Args>> && ...)) {
        const FixedArgument eventValue{std::remove_cvref_t<Args>(args)...};
        persistent.InvokeAll(&eventValue);
      } else {
        persistent.InvokeAll();
      }
    }
    runtime_.Invoke(args...);
  }

  template <class V>
  void Fields(V& v) {
    persistent.Fields(v);
  }

  // Copies carry the scene listeners only (as a cloned object does): Signal copies empty.

 private:
  Signal<Args...> runtime_;
};

/// Registers a method that scene listeners may name on objects of type T.
template <class T>
void RegisterMethod(const std::string& name, void (T::*method)()) {
  TypeOf<T>().methods.push_back(
      {name, FixedArgument::None, [method](Object& o, const FixedArgument&) { (static_cast<T&>(o).*method)(); }});
}
template <class T, class A>
void RegisterMethod(const std::string& name, void (T::*method)(A)) {
  using Arg = std::remove_cvref_t<A>;
  constexpr int kind = std::is_same_v<Arg, bool>          ? FixedArgument::Bool
                       : std::is_same_v<Arg, int>         ? FixedArgument::Int
                       : std::is_same_v<Arg, float>       ? FixedArgument::Float
                       : std::is_same_v<Arg, std::string> ? FixedArgument::String
                                                          : -1;
  static_assert(kind >= 0, "scene listeners pass bool, int, float or string arguments");
  TypeOf<T>().methods.push_back({name, kind, [method](Object& o, const FixedArgument& a) {
                                   (static_cast<T&>(o).*method)(std::get<Arg>(a.value));
                                 }});
}

}  // namespace engine
