// The engine's context: every service's state (clocks, input, screen, application flags, data
// folder, asset database, ...) behind one handle, so a fresh context is a fresh process.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Holds one instance of each service state type, made on first use and destroyed with the
/// context (last made, first destroyed). The statics (Time::, Input::, Screen::, ...) forward
/// to the current context; later layers keep their own run-wide state here the same way,
/// keyed by their own types, so the engine needs to know nothing of them.
///
/// There is always a current context: the innermost one entered (an engine's, a test's, the
/// runner session's), else the process's root context.
class EngineContext {
 public:
  EngineContext();
  ~EngineContext();
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  static EngineContext& Current() { return current_ ? *current_ : Root(); }

  /// This context's T, default-constructed on first use.
  template <class T>
  T& Get() {
    const std::size_t id = SlotId<T>();
    if (id < slots_.size() && slots_[id].object) return *static_cast<T*>(slots_[id].object);
    return *static_cast<T*>(Store(id, new T(), [](void* p) { delete static_cast<T*>(p); }));
  }
  /// This context's T, or null when nothing made it yet.
  template <class T>
  T* Find() const {
    const std::size_t id = SlotId<T>();
    return id < slots_.size() ? static_cast<T*>(slots_[id].object) : nullptr;
  }
  /// Replaces this context's T with one built from the arguments.
  template <class T, class... Args>
  T& Emplace(Args&&... args) {
    const std::size_t id = SlotId<T>();
    if (id < slots_.size() && slots_[id].object) Drop(id);
    return *static_cast<T*>(Store(id, new T(std::forward<Args>(args)...), [](void* p) { delete static_cast<T*>(p); }));
  }

  /// Makes a context current until the scope ends (the previous one is current again then).
  /// Without an argument the scope makes and owns a fresh context.
  class Scope {
   public:
    Scope();
    explicit Scope(EngineContext& context);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    EngineContext& context() { return *context_; }

   private:
    std::unique_ptr<EngineContext> owned_;
    EngineContext* context_;
    EngineContext* previous_;
  };

 private:
  struct Slot {
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
  };
  static std::size_t NextSlotId();
  template <class T>
  static std::size_t SlotId() {
    static const std::size_t id = NextSlotId();
    return id;
  }
  static EngineContext& Root();
  void* Store(std::size_t id, void* object, void (*destroy)(void*));
  void Drop(std::size_t id);

  std::vector<Slot> slots_;
  std::vector<std::size_t> made_;  // slot ids in the order they were made
  static inline EngineContext* current_ = nullptr;
};

/// A static data member whose value lives in the current context: Owner::field keeps its
/// spelling (read, assign, compare) while each context has its own value. State is a struct
/// whose member initializers are the defaults.
template <auto Member>
class ContextField;
template <class State, class T, T State::*Member>
class ContextField<Member> {
 public:
  T& get() const { return EngineContext::Current().Get<State>().*Member; }
  operator T&() const { return get(); }
  const ContextField& operator=(const T& value) const {
    get() = value;
    return *this;
  }
  // Templates, so that an operand of another arithmetic type matches exactly.
  template <class U>
  const ContextField& operator+=(const U& value) const {
    get() += value;
    return *this;
  }
  template <class U>
  const ContextField& operator-=(const U& value) const {
    get() -= value;
    return *this;
  }
};

}  // namespace engine
