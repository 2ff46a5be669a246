// Input: touches and keys as the game reads them in a frame, fed by queued platform events
// (window finger and key events, scripted steps) that an InputSystem applies at frame start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/math/Vec2.h"

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen during the current frame.
struct Touch {
  std::int64_t fingerId = -1;
  /// Screen pixels, origin at the bottom left.
  Vec2 position;
  /// Movement since the previous frame, in pixels.
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Canceled;
};

// One row per group of keys reads better than one key a line.
// clang-format off
enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  /// Also the system back button on Android.
  Escape,
  Space,
  Return,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
};
// clang-format on

/// One event of the input queue, as the frame's input pass takes it: a finger's phase at a
/// position, or a key going down or up. What a recording of the player's input keeps.
struct InputEvent {
  enum class Kind : std::uint8_t { Touch, Key };
  Kind kind = Kind::Touch;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  std::int64_t fingerId = 0;
  KeyCode key = KeyCode::None;
  bool down = false;
};

/// Static input state. Main thread only. Pushed events take effect at the next frame's input
/// pass, so everything read during one frame is consistent.
class Input {
 public:
  /// Fingers on the screen this frame, including those that ended or were cancelled in it.
  static int touchCount();
  /// The index-th touch, oldest first: GetTouch(0) is the first finger down. index must be
  /// below touchCount(); out of range gives a Canceled touch with fingerId -1.
  static Touch GetTouch(int index);

  /// True in the frame the key went down.
  static bool GetKeyDown(KeyCode key);
  /// True in every frame the key is held, including the frame it went down.
  static bool GetKey(KeyCode key);
  /// True in the frame the key was released.
  static bool GetKeyUp(KeyCode key);
  /// By name (see KeyCodeFromName); an unknown name logs an error and reads as not pressed.
  static bool GetKeyDown(std::string_view keyName);
  static bool GetKey(std::string_view keyName);
  static bool GetKeyUp(std::string_view keyName);

  /// Queues a finger event at screen pixels (origin bottom left): Began for down, Moved for a
  /// move, Ended for up, Canceled when the system took the touch away; Stationary is ignored.
  /// Each phase shows for at least one frame: an up that arrives in the same frame as its
  /// down is held over to the next frame, so a quick tap is never lost. Events for fingers
  /// that are not down (a move or up without a down) are dropped; a second down for a finger
  /// that is already down is taken as a move.
  static void PushTouch(TouchPhase phase, float x, float y, std::int64_t fingerId = 0);
  /// Queues a key press (down) or release; repeated downs of a held key are ignored.
  static void PushKey(KeyCode key, bool down);
  /// Queues what the window's event means for input: finger down/motion/up (SDL's normalised
  /// top-left coordinates turned into pixels of Screen's size, y flipped) and key down/up of
  /// the keys KeyCode knows (the Android back key as Escape; key repeats ignored). Returns
  /// whether the event was an input event. Suitable as Window's raw event callback.
  static bool HandleSdlEvent(const SDL_Event& event);

  /// Case-insensitive: a single letter or digit, "Alpha0".."Alpha9", "Escape" (or "Back"),
  /// "Space", "Return" (or "Enter"), "Up"/"UpArrow", "Down"/"DownArrow", "Left"/"LeftArrow",
  /// "Right"/"RightArrow". Empty for anything else.
  static std::optional<KeyCode> KeyCodeFromName(std::string_view name);
  /// The canonical name ("A", "Alpha5", "Escape", "UpArrow", ...); "None" for KeyCode::None.
  static const char* KeyName(KeyCode key);

  /// Queues an event as PushTouch or PushKey would (a replay's way in).
  static void Push(const InputEvent& event);
  /// Called with every event as it is queued, before any frame applies it (a recorder's way
  /// in); empty to stop. Kept over Reset.
  static void SetIntakeObserver(std::function<void(const InputEvent&)> observer);
  /// Input passes (BeginFrame calls) since the last Reset: an event queued while this reads N
  /// is first applied by pass N + 1.
  static std::int64_t FramesBegun();

  /// Applies the queued events to the frame's state (InputSystem calls it at frame start):
  /// ended and cancelled touches from the last frame go away, touches that did not move turn
  /// Stationary, key down/up flags clear, then queued events are applied in order.
  static void BeginFrame();
  /// Forgets every touch, key and queued event.
  static void Reset();
  /// Events still waiting for a frame.
  static std::size_t PendingEventCount();
};

/// Applies the queued input events at the start of every frame, before the clocks advance.
/// Add it to the engine before anything reads Input; it starts from a clean input state.
class InputSystem final : public EngineSystem {
 public:
  InputSystem();
  ~InputSystem() override;
  void OnInput() override;
};

}  // namespace engine
