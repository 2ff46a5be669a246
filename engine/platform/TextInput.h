// TextInput: the platform's text entry while an interface text field is being edited: SDL
// text input on the desktop (composed characters included), the phone keyboard on Android,
// plus the editing keys, queued for the interface to read once a frame.
#pragma once

#include <string>
#include <vector>

union SDL_Event;

namespace engine {

enum class TextInputKey { None, Left, Right, Home, End, Backspace, Delete, Return };

/// Either typed text (UTF-8) or an editing key.
struct TextInputEvent {
  std::string text;
  TextInputKey key = TextInputKey::None;
  bool shift = false;
};

class TextInput {
 public:
  /// Starts the platform's text input (shows the phone keyboard); events queue from now on.
  static void Start();
  /// Stops it and drops what is queued.
  static void Stop();
  static bool active();
  /// Queues what an SDL event means while text input is active; returns whether it did.
  static bool HandleSdlEvent(const SDL_Event& event);
  /// Queues an event directly (tests, scripts).
  static void Push(TextInputEvent event);
  static const std::vector<TextInputEvent>& Events();
  static void ClearEvents();
};

}  // namespace engine
