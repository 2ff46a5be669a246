// InputController: the thin layer between the player's finger and the game. Every frame it
// reads the first touch and hands down, move and up calls to the input listener that the
// run's current state offers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/platform/Input.h"

class CoreController;
class IInputsListener;

/// One in the game scene. Only the first touch counts; other fingers and the mouse are
/// ignored. A touch that begins on an input-blocking element (a button or a UIInputBlocker)
/// is never forwarded, nor are its moves or its release; one that began on free screen keeps
/// being forwarded when it slides over such an element. A cancelled touch produces no call.
/// A listener offered in the middle of a touch gets a down (at the finger's position then)
/// before its first move, so that a finger put down while none was offered is a fresh hold.
///
/// With tap to slow (Accessibility::TapToSlowOn) a touch-down starts the hold and its release
/// leaves it on: the listener keeps getting moves at the last position, as from a finger that
/// stays. A later touch that is released without moving further than a tap's slop ends the
/// hold; one that moves further drags the held position on, so the drag control still works.
class InputController : public engine::Component {
 public:
  /// Source of the current input listener.
  engine::Ref<CoreController> core;

  template <class V>
  void Fields(V& v) {
    v("core", core);
  }

  /// Whether an accepted touch-down's moves and release are being forwarded.
  bool DownValid() const { return downValid; }

 protected:
  void OnFrame() override;

 private:
  // One frame of the tap-to-slow control.
  void TapFrame(bool touching, const engine::Touch& touch);
  // Ends a tap hold with the listener's up call.
  void EndTapHold();

  bool downValid = false;
  // Tap to slow: a hold is on (the listener is fed moves at heldPos_), whether the touch down
  // now is the one that started it, where a later touch began and whether it dragged.
  bool tapHeld_ = false;
  bool starterTouch_ = false;
  bool dragged_ = false;
  engine::Vec2 heldPos_{0, 0};
  engine::Vec2 touchStart_{0, 0};
  engine::Vec2 dragAnchor_{0, 0};
  // The listener that received the current touch's down; compared only, never called.
  const IInputsListener* downListener_ = nullptr;
};
