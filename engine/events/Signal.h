// Signal<Args...>: a multicast callback for listeners added in code. A listener bound to an
// owner object ends with it: once the owner is destroyed it is never called again and is
// dropped at the next raise, so components never write out their unsubscriptions. Unowned
// listeners (owners that are not objects) stay until unsubscribed with their connection.
// Listeners may subscribe or unsubscribe during an invocation: new ones wait for the next
// invocation, removed ones are not called again. Invoking does not allocate.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Object.h"

namespace engine {

struct Connection {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  Signal() = default;
  // A copy starts without listeners: listeners belong to whoever subscribed to this one.
  Signal(const Signal&) {}
  Signal& operator=(const Signal&) { return *this; }

  /// Adds a listener that lives as long as owner: the usual form for components.
  Connection Subscribe(const Object& owner, Listener listener) { return Add(owner.Handle(), std::move(listener)); }
  /// Adds a listener for an owner that is not an object (a test, the program's start-up, a
  /// plain class): it stays until Unsubscribe or Clear, so its owner must remove it before it
  /// goes. Components use the bound form above.
  Connection SubscribeUnowned(Listener listener) { return Add(ObjectHandle{}, std::move(listener)); }
  void Unsubscribe(Connection& connection) {
    for (Entry& e : entries_)
      if (e.id == connection.id) e.removed = true;
    connection = {};
    Compact();
  }
  void Clear() {
    for (Entry& e : entries_) e.removed = true;
    Compact();
  }
  bool Empty() const { return Count() == 0; }
  /// Listeners that would still be called (bound ones whose owner is gone do not count).
  std::size_t Count() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += e.Live() ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    ++invoking_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Entry& e = entries_[i];
      if (e.removed) continue;
      if (!e.Live()) {  // the owner was destroyed: never called again
        e.removed = true;
        continue;
      }
      Listener* fn = e.fn.get();  // stable even if entries_ grows meanwhile
      (*fn)(args...);
    }
    --invoking_;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    std::uint64_t id;
    ObjectHandle owner;  // zero for unowned listeners
    std::unique_ptr<Listener> fn;
    bool removed;
    bool Live() const { return !removed && (owner.generation == 0 || Object::Resolve(owner) != nullptr); }
  };
  Connection Add(ObjectHandle owner, Listener listener) {
    Connection c{nextId_++};
    entries_.push_back({c.id, owner, std::make_unique<Listener>(std::move(listener)), false});
    return c;
  }
  void Compact() {
    if (invoking_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  int invoking_ = 0;
};

/// A static signal whose listeners live in the current engine context: Owner::signal keeps its
/// spelling (Subscribe, Invoke, ...) while each context has its own listeners. Member names the
/// Signal in a state struct held by the context.
template <auto Member>
class ContextSignal;
template <class State, class... Args, Signal<Args...> State::*Member>
class ContextSignal<Member> {
 public:
  using Listener = typename Signal<Args...>::Listener;
  Signal<Args...>& get() const { return EngineContext::Current().Get<State>().*Member; }
  Connection Subscribe(const Object& owner, Listener listener) const {
    return get().Subscribe(owner, std::move(listener));
  }
  Connection SubscribeUnowned(Listener listener) const { return get().SubscribeUnowned(std::move(listener)); }
  void Unsubscribe(Connection& connection) const { get().Unsubscribe(connection); }
  void Clear() const { get().Clear(); }
  bool Empty() const { return get().Empty(); }
  std::size_t Count() const { return get().Count(); }
  void Invoke(Args... args) const { get().Invoke(args...); }
  void operator()(Args... args) const { get().Invoke(args...); }
};

}  // namespace engine
