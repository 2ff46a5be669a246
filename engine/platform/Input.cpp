// Input state and its event queue: touch phases per finger, key flags, and the translation of
// SDL finger and key events.
#include "engine/platform/Input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/TextInput.h"

namespace engine {
namespace {

using Event = InputEvent;

// Turns touch and key events into state that holds still for a frame. Events from SDL or from the
// Push methods only join a queue; BeginFrame clears the previous frame's phases and key edges,
// then applies queued events until one would hide something this frame already shows. The getters
// read the result, so pushing an event does not change their answers before the next BeginFrame.
// The state belongs to the current EngineContext, and InputSystem resets it when created and
// destroyed and begins a frame on each OnInput.
constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::RightArrow) + 1;

// held lasts from down to up, while wentDown and wentUp last one frame. ApplyKey never lets both
// edges be set in the same frame.
struct KeyState {
  bool held = false;
  bool wentDown = false;
  bool wentUp = false;
};

struct State {
  std::vector<Touch> touches;  // in the order the fingers went down
  // Indexed by the KeyCode value. The size comes from RightArrow, so a key with a greater value
  // would have no slot and Key would answer null for it.
  std::array<KeyState, kKeyCount> keys{};
  // Events not yet applied; those that had to wait stay here over the frame's end.
  std::deque<Event> queue;
  std::int64_t framesBegun = 0;
  std::function<void(const InputEvent&)> intakeObserver;
};

State& S() { return EngineContext::Current().Get<State>(); }

// Kept over a reset: the session's recorder watches every game's input.
std::function<void(const InputEvent&)>& IntakeObserver() { return S().intakeObserver; }

// The pointer goes into the vector, so it is good only until a touch is added or erased. It may be
// a touch that has ended, which stays listed until the next BeginFrame.
Touch* FindTouch(std::int64_t fingerId) {
  for (Touch& t : S().touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool HasEnded(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

// Several moves in one frame add up: from x 10 to 14 and then to 20 leaves a delta of 10. A move
// to the same place changes nothing, so a Stationary touch stays Stationary.
void MoveTouch(Touch& t, Vec2 position) {
  const Vec2 delta = position - t.position;
  if (delta == Vec2::Zero()) return;
  t.deltaPosition += delta;
  t.position = position;
  // A touch that began this frame shows Began whatever it did after: the down must be seen.
  if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
}

/// Applies one event; false when it must wait for the next frame so that a phase this frame
/// already shows is not overwritten before anyone read it.
bool ApplyTouch(const Event& e) {
  Touch* t = FindTouch(e.fingerId);
  switch (e.phase) {
    case TouchPhase::Began:
      if (!t) {
        Touch fresh;
        fresh.fingerId = e.fingerId;
        fresh.position = e.position;
        fresh.phase = TouchPhase::Began;
        S().touches.push_back(fresh);
        return true;
      }
      if (HasEnded(*t)) return false;  // the same finger again: after its end was shown
      MoveTouch(*t, e.position);       // a down without the up before it: the touch goes on
      return true;
    case TouchPhase::Moved:
      // A move of an unknown or ended finger counts as applied, so it is dropped instead of
      // blocking the queue.
      if (t && !HasEnded(*t)) MoveTouch(*t, e.position);
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      // Nothing to end: consumed for the same reason as a stray move.
      if (!t || HasEnded(*t)) return true;
      // A tap whose down and up arrive together shows Began in this frame and Ended in the next.
      if (t->phase == TouchPhase::Began) return false;
      // The end carries a last position of its own. Its step joins the delta here, without
      // MoveTouch, because the phase must become the event's and not Moved.
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      t->phase = e.phase;
      return true;
    case TouchPhase::Stationary:
      return true;
  }
  return true;
}

// Same contract as ApplyTouch: false means wait. Down, up and down again pushed at once take three
// frames, showing wentDown, wentUp and wentDown. An event that repeats the state the key is
// already in is consumed without an edge.
bool ApplyKey(const Event& e) {
  KeyState& k = S().keys[static_cast<std::size_t>(e.key)];
  if (e.down) {
    if (k.held) return true;
    if (k.wentUp) return false;
    k.held = true;
    k.wentDown = true;
  } else {
    if (!k.held) return true;
    if (k.wentDown) return false;
    k.held = false;
    k.wentUp = true;
  }
  return true;
}

// Null for None and for values past the table, which the getters turn into false.
const KeyState* Key(KeyCode key) {
  const auto i = static_cast<std::size_t>(key);
  if (key == KeyCode::None || i >= kKeyCount) return nullptr;
  return &S().keys[i];
}

// An unknown name is logged on each call, so asking for one every frame logs every frame.
const KeyState* KeyByName(std::string_view name) {
  const std::optional<KeyCode> key = Input::KeyCodeFromName(name);
  if (!key) {
    Log::Error("Unknown key name \"" + std::string(name) + "\"");
    return nullptr;
  }
  return Key(*key);
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::optional<KeyCode> FromSdlKey(SDL_Keycode sym) {
  // Relies on the letters being consecutive in both enumerations: SDLK_c - SDLK_a is 2, which
  // gives A + 2. The digits below work the same way.
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
  switch (sym) {
    case SDLK_ESCAPE:
    // Android's back button arrives as this key, so code that handles Escape handles it too.
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    default:
      return std::nullopt;
  }
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

// index is a place in the list, not a finger id, and it shifts down when an earlier touch is
// removed. The result is a copy; an index out of range gives a default Touch.
Touch Input::GetTouch(int index) {
  if (index < 0 || index >= touchCount()) return Touch{};
  return S().touches[static_cast<std::size_t>(index)];
}

bool Input::GetKeyDown(KeyCode key) {
  const KeyState* k = Key(key);
  return k && k->wentDown;
}
// True from the frame that shows the down, together with GetKeyDown, until the frame that shows
// the up.
bool Input::GetKey(KeyCode key) {
  const KeyState* k = Key(key);
  return k && k->held;
}
bool Input::GetKeyUp(KeyCode key) {
  const KeyState* k = Key(key);
  return k && k->wentUp;
}
bool Input::GetKeyDown(std::string_view keyName) {
  const KeyState* k = KeyByName(keyName);
  return k && k->wentDown;
}
bool Input::GetKey(std::string_view keyName) {
  const KeyState* k = KeyByName(keyName);
  return k && k->held;
}
bool Input::GetKeyUp(std::string_view keyName) {
  const KeyState* k = KeyByName(keyName);
  return k && k->wentUp;
}

void Input::PushTouch(TouchPhase phase, float x, float y, std::int64_t fingerId) {
  if (phase == TouchPhase::Stationary) return;
  Event e;
  e.kind = Event::Kind::Touch;
  e.phase = phase;
  e.position = {x, y};
  e.fingerId = fingerId;
  Push(e);
}

void Input::PushKey(KeyCode key, bool down) {
  if (key == KeyCode::None) return;
  Event e;
  e.kind = Event::Kind::Key;
  e.key = key;
  e.down = down;
  Push(e);
}

// The filters come before the observer, so it is told of exactly the events that are queued. It
// hears of them on arrival, which can be frames before they are applied.
void Input::Push(const InputEvent& event) {
  if (event.kind == Event::Kind::Touch && event.phase == TouchPhase::Stationary) return;
  if (event.kind == Event::Kind::Key && event.key == KeyCode::None) return;
  if (IntakeObserver()) IntakeObserver()(event);
  S().queue.push_back(event);
}

void Input::SetIntakeObserver(std::function<void(const InputEvent&)> observer) {
  IntakeObserver() = std::move(observer);
}

std::int64_t Input::FramesBegun() { return S().framesBegun; }

bool Input::HandleSdlEvent(const SDL_Event& event) {
  // While a text field is edited its keys and typed text also go to the text input queue.
  const bool text = TextInput::HandleSdlEvent(event);
  // Typed text has no key state, so the text input's answer is final. For other events that answer
  // is not used and the keys go on to the queue below.
  if (event.type == SDL_TEXTINPUT) return text;
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
      // Kept to whole sixteenths of a pixel: finer is the sensor's noise, and a recording packs
      // whole sixteenths small.
      const auto sixteenths = [](float pixels) { return std::round(pixels * 16.0f) / 16.0f; };
      // SDL gives finger positions as fractions of the window, 0 to 1. Rounding example: 100.3
      // pixels * 16 = 1604.8, which rounds to 1605 and gives 100.3125.
      const float x = sixteenths(event.tfinger.x * static_cast<float>(Screen::width()));
      // SDL measures y from the top and touches here from the bottom: 0.25 at a height of 800
      // becomes 0.75 * 800 = 600.
      const float y = sixteenths((1.0f - event.tfinger.y) * static_cast<float>(Screen::height()));
      PushTouch(phase, x, y, static_cast<std::int64_t>(event.tfinger.fingerId));
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is reported as handled without being queued, before the key is looked up, so
      // this holds for keys without a KeyCode too.
      if (event.key.repeat) return true;
      const std::optional<KeyCode> key = FromSdlKey(event.key.keysym.sym);
      if (!key) return false;
      PushKey(*key, event.type == SDL_KEYDOWN);
      return true;
    }
    default:
      return false;
  }
}

// Case does not matter, and a digit has two spellings: "5" and "Alpha5" give the same key.
std::optional<KeyCode> Input::KeyCodeFromName(std::string_view name) {
  const std::string n = Lower(name);
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
  if (n.size() == 6 && n.compare(0, 5, "alpha") == 0 && n[5] >= '0' && n[5] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[5] - '0'));
  struct Named {
    const char* name;
    KeyCode key;
  };
  // Compared with the lower-cased name, so entries must be written in lower case.
  static constexpr Named kNames[] = {
      {"escape", KeyCode::Escape},         {"back", KeyCode::Escape},         {"space", KeyCode::Space},
      {"return", KeyCode::Return},         {"enter", KeyCode::Return},        {"up", KeyCode::UpArrow},
      {"uparrow", KeyCode::UpArrow},       {"down", KeyCode::DownArrow},      {"downarrow", KeyCode::DownArrow},
      {"left", KeyCode::LeftArrow},        {"leftarrow", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow},
      {"rightarrow", KeyCode::RightArrow},
  };
  for (const Named& entry : kNames)
    if (n == entry.name) return entry.key;
  return std::nullopt;
}

// Gives one spelling per key, and KeyCodeFromName reads each of them back except "None". A key
// added here needs its name there as well.
const char* Input::KeyName(KeyCode key) {
  static constexpr const char* kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                             "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static constexpr const char* kDigits[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                            "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
  const int i = static_cast<int>(key);
  if (key >= KeyCode::A && key <= KeyCode::Z) return kLetters[i - static_cast<int>(KeyCode::A)];
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) return kDigits[i - static_cast<int>(KeyCode::Alpha0)];
  switch (key) {
    case KeyCode::Escape:
      return "Escape";
    case KeyCode::Space:
      return "Space";
    case KeyCode::Return:
      return "Return";
    case KeyCode::UpArrow:
      return "UpArrow";
    case KeyCode::DownArrow:
      return "DownArrow";
    case KeyCode::LeftArrow:
      return "LeftArrow";
    case KeyCode::RightArrow:
      return "RightArrow";
    default:
      return "None";
  }
}

void Input::BeginFrame() {
  State& s = S();
  ++s.framesBegun;
  // Ended touches have now been shown for one frame. They must go before the queue is applied, or
  // a waiting Began of the same finger would find its old touch and wait again.
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(), HasEnded), s.touches.end());
  for (Touch& t : s.touches) {
    // With Began cleared, an Ended held back in the last frame can be applied below.
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2::Zero();
  }
  for (KeyState& k : s.keys) k.wentDown = k.wentUp = false;
  // Events apply in arrival order; the first one that must wait holds back all later ones
  // too, so a finger's or key's sequence is never reordered.
  while (!s.queue.empty()) {
    const Event& e = s.queue.front();
    const bool applied = e.kind == Event::Kind::Touch ? ApplyTouch(e) : ApplyKey(e);
    if (!applied) break;
    // Removed only once applied: e refers to this element, and a waiting event must stay at the
    // front.
    s.queue.pop_front();
  }
}

// Clears member by member, since assigning a fresh State would also drop the observer. Held keys
// are released without a wentUp.
void Input::Reset() {
  State& s = S();
  s.touches.clear();
  s.keys = {};
  s.queue.clear();
  s.framesBegun = 0;
}

// Above zero right after BeginFrame when an event had to wait for the next frame.
std::size_t Input::PendingEventCount() { return S().queue.size(); }

// Resetting at both ends keeps touches, held keys and queued events from passing from one
// InputSystem to the next in the same context.
InputSystem::InputSystem() { Input::Reset(); }
InputSystem::~InputSystem() { Input::Reset(); }
void InputSystem::OnInput() { Input::BeginFrame(); }

}  // namespace engine
