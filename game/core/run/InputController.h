// InputController: the thin layer between the player's finger and the game. Every frame it
// reads the first touch and hands down, move and up calls to the input listener that the
// run's current state offers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CoreController;
class IInputsListener;

/// One in the game scene. Only the first touch counts; other fingers and the mouse are
/// ignored. A touch that begins on an input-blocking element (a button or a UIInputBlocker)
/// is never forwarded, nor are its moves or its release; one that began on free screen keeps
/// being forwarded when it slides over such an element. A cancelled touch produces no call.
/// A listener offered in the middle of a touch gets a down (at the finger's position then)
/// before its first move, so that a finger put down while none was offered is a fresh hold.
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
  bool downValid = false;
  // The listener that received the current touch's down; compared only, never called.
  const IInputsListener* downListener_ = nullptr;
};
