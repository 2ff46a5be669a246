// The text input queue, fed from SDL's text and key events while a field is being edited.
#include "engine/platform/TextInput.h"

#include <SDL2/SDL.h>

#include "engine/core/EngineContext.h"

namespace engine {
namespace {
// Queues typed text and editing keys while text entry is active. Start lets SDL events in,
// HandleSdlEvent turns the ones it knows into entries through Push, and Events shows them without
// removing them, so the reader has to call ClearEvents. Flag and queue live in the current engine
// context.
struct State {
  bool active = false;
  std::vector<TextInputEvent> events;
};
State& S() { return EngineContext::Current().Get<State>(); }
}  // namespace

void TextInput::Start() {
  if (S().active) return;
  S().active = true;
  // Without SDL's video subsystem only the flag changes.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void TextInput::Stop() {
  if (!S().active) return;
  S().active = false;
  S().events.clear();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool TextInput::active() { return S().active; }

bool TextInput::HandleSdlEvent(const SDL_Event& event) {
  if (!S().active) return false;
  if (event.type == SDL_TEXTINPUT) {
    Push({event.text.text, TextInputKey::None, false});
    return true;
  }
  if (event.type != SDL_KEYDOWN) return false;
  TextInputKey key = TextInputKey::None;
  switch (event.key.keysym.sym) {
    case SDLK_LEFT:
      key = TextInputKey::Left;
      break;
    case SDLK_RIGHT:
      key = TextInputKey::Right;
      break;
    case SDLK_HOME:
      key = TextInputKey::Home;
      break;
    case SDLK_END:
      key = TextInputKey::End;
      break;
    case SDLK_BACKSPACE:
      key = TextInputKey::Backspace;
      break;
    case SDLK_DELETE:
      key = TextInputKey::Delete;
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      key = TextInputKey::Return;
      break;
    default:
      // Character keys are not queued here, because their text arrives separately as
      // SDL_TEXTINPUT.
      return false;
  }
  // Key repeats are not filtered, so a held Backspace queues one event per repeat.
  Push({"", key, (event.key.keysym.mod & KMOD_SHIFT) != 0});
  return true;
}

void TextInput::Push(TextInputEvent event) { S().events.push_back(std::move(event)); }

// This is the live queue: a Push or ClearEvents during iteration invalidates the iterators.
const std::vector<TextInputEvent>& TextInput::Events() { return S().events; }

void TextInput::ClearEvents() { S().events.clear(); }

}  // namespace engine
