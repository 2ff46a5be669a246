// EnabledList<T>: the program-wide list of the T components that are enabled now, in the order
// they were enabled (cameras, lights, render settings). A component holds one as a member,
// adds itself when enabled and is removed when disabled or destroyed.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class EnabledList {
 public:
  EnabledList() = default;
  // A copy (a cloned component) is not listed until its own enable.
  EnabledList(const EnabledList&) {}
  EnabledList& operator=(const EnabledList&) { return *this; }
  ~EnabledList() { Remove(); }

  void Add(T* item) {
    if (item_) return;
    item_ = item;
    Items().push_back(item);
  }
  void Remove() {
    if (!item_) return;
    auto& items = Items();
    items.erase(std::remove(items.begin(), items.end(), item_), items.end());
    item_ = nullptr;
  }

  static const std::vector<T*>& All() { return Items(); }
  /// The first enabled one, or null.
  static T* First() { return Items().empty() ? nullptr : Items().front(); }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
  T* item_ = nullptr;
};

}  // namespace engine
