// ComponentsUtils: component lookups that fill a reference only while it is empty, so a
// reference set in the scene data wins over the lookup.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace TAMRIK::PellorToolkit {

class ComponentsUtils {
 public:
  ComponentsUtils() = delete;

  /// The T on parent's own object, or null.
  template <class T>
  static T* GetRequiredComponent(const engine::Component& parent) {
    return parent.gameObject().template GetComponent<T>();
  }

  /// True at once when componentToFind holds a live T. Otherwise (empty, or its target was
  /// destroyed) it is refilled from parent's own object; returns whether a T was found.
  template <class T>
  static bool GetRequiredComponent(const engine::Component& parent, engine::Ref<T>& componentToFind) {
    if (componentToFind) return true;
    componentToFind = GetRequiredComponent<T>(parent);
    return static_cast<bool>(componentToFind);
  }

  /// True at once when componentToFind is set, even to a destroyed target (unlike
  /// GetRequiredComponent). Otherwise fills it with the first T on parent's object or its
  /// active descendants, depth first; returns whether one was found.
  template <class T>
  static bool GetRequiredComponentInChildren(const engine::Component& parent, engine::Ref<T>& componentToFind) {
    if (componentToFind.IsSet()) return true;
    componentToFind = parent.gameObject().template GetComponentInChildren<T>();
    return static_cast<bool>(componentToFind);
  }

  /// True at once when componentToFind is set, even to a destroyed target. Otherwise fills it
  /// with the T on parent's object or its nearest ancestor that has one; returns whether one
  /// was found.
  template <class T>
  static bool GetRequiredComponentInParent(const engine::Component& parent, engine::Ref<T>& componentToFind) {
    if (componentToFind.IsSet()) return true;
    componentToFind = parent.gameObject().template GetComponentInParent<T>();
    return static_cast<bool>(componentToFind);
  }
};

}  // namespace TAMRIK::PellorToolkit
