// The pointer events the event system sends to interface components: a component receives
// them by also deriving from the matching handler interface.
#pragma once

#include "engine/math/Vec2.h"

namespace engine {

class GameObject;

struct PointerEventData {
  /// -1 for the mouse, the finger id for touches.
  int pointerId = -1;
  /// Screen pixels, origin bottom left.
  Vec2 position{0, 0};
  Vec2 pressPosition{0, 0};
  /// The object that took the press (the handler's object for down/up/click).
  GameObject* pressTarget = nullptr;
  /// The topmost object under the pointer now, handler or not.
  GameObject* currentTarget = nullptr;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  /// Sent to what took the press, wherever the pointer is released.
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  /// Press and release on the same element.
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

/// A part of the interface that may refuse presses for a while (a screen that has just
/// appeared): a press whose topmost element lies at or below it goes to nothing then, and its
/// release clicks nothing.
class IPressGate {
 public:
  virtual ~IPressGate() = default;
  virtual bool AcceptsPresses() const = 0;
};

}  // namespace engine
