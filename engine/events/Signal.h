// Signal<Args...>: a plain multicast callback. Listeners subscribe in code and unsubscribe
// with the connection they got. Listeners may subscribe or unsubscribe during an invocation:
// new ones wait for the next invocation, removed ones are not called again. Invoking does
// not allocate.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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

  Connection Subscribe(Listener listener) {
    Connection c{nextId_++};
    entries_.push_back({c.id, std::make_unique<Listener>(std::move(listener)), false});
    return c;
  }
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
  std::size_t Count() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += e.removed ? 0 : 1;
    return n;
  }

  void Invoke(Args... args) {
    ++invoking_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (entries_[i].removed) continue;
      Listener* fn = entries_[i].fn.get();  // stable even if entries_ grows meanwhile
      (*fn)(args...);
    }
    --invoking_;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    std::uint64_t id;
    std::unique_ptr<Listener> fn;
    bool removed;
  };
  void Compact() {
    if (invoking_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  int invoking_ = 0;
};

}  // namespace engine
