// Touches and keys: phases across frames, the first-touch order, events held over so that no
// phase is lost, key flags, key names, and the translation of the window's SDL events.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "support/LogCapture.h"
#include "support/Probe.h"

using engine::Input;
using engine::InputSystem;
using engine::KeyCode;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

namespace {

const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  // Reached only for a value outside the listed phases. There is no default case, so compilers
  // that check switches can point out a phase added later.
  return "?";
}

// "-" when no finger is down, else the first touch as "Phase x,y".
std::string FirstTouch() {
  if (Input::touchCount() == 0) return "-";
  const Touch t = Input::GetTouch(0);
  // The casts drop the fraction, so a position of 66.6875 would print as 66. Tests that care about
  // fractions compare the position itself.
  return std::string(PhaseName(t.phase)) + " " + std::to_string(static_cast<int>(t.position.x)) + "," +
         std::to_string(static_cast<int>(t.position.y));
}

// Input is static, so tests would share its state; constructing the InputSystem member before each
// test is what clears it.
class InputTest : public ::testing::Test {
 protected:
  // One input pass: it applies the events queued since the last one and moves the phases on.
  void Frame() { system.OnInput(); }
  InputSystem system;  // starts from a clean state
};

}  // namespace

TEST_F(InputTest, TouchPhasesFollowTheFingerFrameByFrame) {
  struct Step {
    std::vector<std::pair<TouchPhase, Vec2>> events;
    std::string expected;
  };
  const std::vector<Step> steps = {
      {{}, "-"},
      {{{TouchPhase::Began, {10, 20}}}, "Began 10,20"},
      {{}, "Stationary 10,20"},  // held still
      {{}, "Stationary 10,20"},
      {{{TouchPhase::Moved, {15, 20}}}, "Moved 15,20"},
      {{}, "Stationary 15,20"},
      {{{TouchPhase::Moved, {15, 20}}}, "Stationary 15,20"},  // a move to the same spot is no move
      {{{TouchPhase::Ended, {16, 21}}}, "Ended 16,21"},
      {{}, "-"},  // an end shows for exactly one frame
      {{{TouchPhase::Began, {1, 2}}}, "Began 1,2"},
      {{{TouchPhase::Canceled, {1, 2}}}, "Canceled 1,2"},
      {{}, "-"},
  };
  // Each step is one frame: its events are queued first, then a single pass applies them, and the
  // first touch is read after it.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (const auto& [phase, pos] : steps[i].events) Input::PushTouch(phase, pos.x, pos.y);
    Frame();
    EXPECT_EQ(FirstTouch(), steps[i].expected) << "frame " << i;
  }
}

TEST_F(InputTest, MovesAddUpIntoTheFramesDelta) {
  Input::PushTouch(TouchPhase::Began, 100, 100);
  Frame();
  // A touch that has just begun has no earlier position to differ from, so its delta is zero.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2::Zero());
  Input::PushTouch(TouchPhase::Moved, 110, 100);
  Input::PushTouch(TouchPhase::Moved, 130, 95);
  // Both moves are applied in this one pass. From 100,100 by way of 110,100 to 130,95 the delta is
  // 30,-5, measured from the last frame and not from the last move.
  Frame();
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{130, 95}));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{30, -5}));
  // A frame without a move must clear the delta, or a finger held still would seem to keep
  // sliding.
  Frame();
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2::Zero());
}

TEST_F(InputTest, NoPhaseIsLostWhenEventsOutrunTheFrames) {
  struct Case {
    const char* name;
    std::vector<std::pair<TouchPhase, Vec2>> events;  // all pushed before the first frame
    std::vector<std::string> frames;
  };
  const std::vector<Case> cases = {
      {"tap within one frame",
       {{TouchPhase::Began, {5, 5}}, {TouchPhase::Ended, {5, 5}}},
       {"Began 5,5", "Ended 5,5", "-"}},
      {"down, move and up within one frame",
       {{TouchPhase::Began, {5, 5}}, {TouchPhase::Moved, {8, 5}}, {TouchPhase::Ended, {9, 5}}},
       {"Began 8,5", "Ended 9,5", "-"}},
      {"two taps of the same finger",
       {{TouchPhase::Began, {1, 1}},
        {TouchPhase::Ended, {1, 1}},
        {TouchPhase::Began, {2, 2}},
        {TouchPhase::Ended, {2, 2}}},
       {"Began 1,1", "Ended 1,1", "Began 2,2", "Ended 2,2", "-"}},
      {"cancel within one frame",
       {{TouchPhase::Began, {3, 3}}, {TouchPhase::Canceled, {3, 3}}},
       {"Began 3,3", "Canceled 3,3", "-"}},
  };
  for (const Case& c : cases) {
    engine::EngineContext::Scope fresh;  // each case starts without touches
    for (const auto& [phase, pos] : c.events) Input::PushTouch(phase, pos.x, pos.y);
    // Nothing is pushed inside this loop, so every later phase has to come from events held over.
    // For down, move and up, the move joins the first frame, giving "Began 8,5", and the up waits
    // for the second, giving "Ended 9,5".
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      Frame();
      EXPECT_EQ(FirstTouch(), c.frames[i]) << c.name << ", frame " << i;
    }
    // The events must be used up by the last frame; one left over would show up in a later frame.
    EXPECT_EQ(Input::PendingEventCount(), 0u) << c.name;
  }
}

TEST_F(InputTest, EventsForFingersThatAreNotDownAreDropped) {
  Input::PushTouch(TouchPhase::Moved, 5, 5);
  Input::PushTouch(TouchPhase::Ended, 5, 5);
  Input::PushTouch(TouchPhase::Canceled, 5, 5);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  // Events without a matching touch must be discarded, not held over in the queue for a finger
  // that may come down later.
  EXPECT_EQ(Input::PendingEventCount(), 0u);

  // A second down without the up before it carries the touch on rather than starting anew.
  Input::PushTouch(TouchPhase::Began, 1, 1);
  Frame();
  Input::PushTouch(TouchPhase::Began, 4, 1);
  Frame();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(FirstTouch(), "Moved 4,1");
}

TEST_F(InputTest, TheFirstTouchIsTheOldestFingerStillDown) {
  // Finger 7 goes down before finger 3, so an order by id would give a different first touch than
  // the order of arrival.
  Input::PushTouch(TouchPhase::Began, 10, 10, 7);
  Frame();
  Input::PushTouch(TouchPhase::Began, 50, 50, 3);
  // A move in the frame of the touch's own down changes its position but not its phase: it is
  // still Began, now at 55,50.
  Input::PushTouch(TouchPhase::Moved, 55, 50, 3);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(FirstTouch(), "Stationary 10,10");
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

  Input::PushTouch(TouchPhase::Ended, 10, 10, 7);
  Frame();
  // The lifted finger keeps index 0 for the frame that shows its end. Finger 3 moves up to index 0
  // only in the next frame.
  EXPECT_EQ(FirstTouch(), "Ended 10,10");
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(FirstTouch(), "Stationary 55,50");

  // An index past the last touch gives a placeholder with id -1 and phase Canceled, so callers can
  // tell it from a live touch.
  const Touch none = Input::GetTouch(5);
  EXPECT_EQ(none.fingerId, -1);
  EXPECT_EQ(none.phase, TouchPhase::Canceled);
}

TEST_F(InputTest, KeyFlagsShowThePressAndReleaseForOneFrameEach) {
  struct KeyFrame {
    std::vector<std::pair<KeyCode, bool>> events;
    bool down, held, up;
  };
  const std::vector<KeyFrame> frames = {
      {{{KeyCode::Space, true}}, true, true, false},
      {{}, false, true, false},
      {{{KeyCode::Space, true}}, false, true, false},  // a repeated down of a held key
      {{{KeyCode::Space, false}}, false, false, true},
      {{}, false, false, false},
      {{{KeyCode::Space, true}, {KeyCode::Space, false}}, true, true, false},  // press and release in one frame
      {{}, false, false, true},
      {{{KeyCode::Space, false}}, false, false, false},  // a release of a key that is up
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // In the sixth row, press and release arrive together. The release is held over, so that frame
    // reads down and held, and the next one, with no events of its own, reads up.
    for (const auto& [key, down] : frames[i].events) Input::PushKey(key, down);
    system.OnInput();
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), frames[i].down) << "frame " << i;
    EXPECT_EQ(Input::GetKey(KeyCode::Space), frames[i].held) << "frame " << i;
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), frames[i].up) << "frame " << i;
    // A key that is never pressed must stay up whatever happens to Space.
    EXPECT_FALSE(Input::GetKey(KeyCode::Return)) << "frame " << i;
  }
}

TEST_F(InputTest, KeysAreReadByName) {
  Input::PushKey(KeyCode::Escape, true);
  Input::PushKey(KeyCode::Alpha3, true);
  Frame();
  // Names ignore case, and "Back" is a second name for Escape, so both lines read the same press.
  EXPECT_TRUE(Input::GetKeyDown("escape"));
  EXPECT_TRUE(Input::GetKeyDown("Back"));
  EXPECT_TRUE(Input::GetKey("3"));
  // The key is only pressed here. Its release flag must stay false, and the name "Alpha3" must be
  // known as well as "3".
  EXPECT_FALSE(Input::GetKeyUp("Alpha3"));

  testsupport::LogCapture logs;
  EXPECT_FALSE(Input::GetKeyDown("Hyper"));
  // An unknown name reads as not pressed and is logged as an error, so a mistyped name does not go
  // unnoticed.
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Unknown key name \"Hyper\""), 1);
}

TEST(InputKeyNames, NamesMapToKeysAndBack) {
  struct Case {
    const char* name;
    KeyCode key;
  };
  const Case cases[] = {
      {"a", KeyCode::A},
      {"Z", KeyCode::Z},
      {"0", KeyCode::Alpha0},
      {"alpha9", KeyCode::Alpha9},
      {"ESCAPE", KeyCode::Escape},
      {"space", KeyCode::Space},
      {"Enter", KeyCode::Return},
      {"return", KeyCode::Return},
      {"up", KeyCode::UpArrow},
      {"DownArrow", KeyCode::DownArrow},
      {"left", KeyCode::LeftArrow},
      {"RightArrow", KeyCode::RightArrow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Input::KeyCodeFromName(c.name), c.key) << c.name;
    // The canonical name reads back as the same key.
    EXPECT_EQ(Input::KeyCodeFromName(Input::KeyName(c.key)), c.key) << c.name;
  }
  // Names that must match no key. "alpha" lacks its digit and "alpha10" has one too many. "None"
  // is refused although KeyName returns it for KeyCode::None, so that name does not read back.
  for (const char* bad : {"", "ab", "alpha", "alpha10", "F1", "None"})
    EXPECT_FALSE(Input::KeyCodeFromName(bad).has_value()) << bad;
  EXPECT_STREQ(Input::KeyName(KeyCode::Alpha5), "Alpha5");
  EXPECT_STREQ(Input::KeyName(KeyCode::None), "None");
}

TEST_F(InputTest, WindowFingerEventsBecomePixelTouchesFromTheBottomLeft) {
  engine::Screen::SetSize(540, 960);
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 4;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.25f;  // SDL measures from the top
  EXPECT_TRUE(Input::HandleSdlEvent(e));
  Frame();
  // The window is 540 by 960, so x is 0.25 * 540 = 135, and y is flipped: (1 - 0.25) * 960 = 720.
  EXPECT_EQ(FirstTouch(), "Began 135,720");
  EXPECT_EQ(Input::GetTouch(0).fingerId, 4);

  e.type = SDL_FINGERMOTION;
  e.tfinger.x = 0.5f;
  // The bottom edge in SDL's coordinates, which must become y = 0.
  e.tfinger.y = 1.0f;
  Input::HandleSdlEvent(e);
  Frame();
  EXPECT_EQ(FirstTouch(), "Moved 270,0");

  // The event still carries the position of the motion, so the end is reported at the same 270,0.
  e.type = SDL_FINGERUP;
  Input::HandleSdlEvent(e);
  Frame();
  EXPECT_EQ(FirstTouch(), "Ended 270,0");
}

TEST_F(InputTest, WindowKeyEventsBecomeKeysAndTheBackButtonIsEscape) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  // The key code SDL sends for Android's back button.
  e.key.keysym.sym = SDLK_AC_BACK;
  EXPECT_TRUE(Input::HandleSdlEvent(e));
  e.key.keysym.sym = SDLK_w;
  Input::HandleSdlEvent(e);
  e.key.keysym.sym = SDLK_F5;  // not a key the game knows
  // The return value tells the caller whether the event was taken; a key without a KeyCode is not.
  EXPECT_FALSE(Input::HandleSdlEvent(e));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));

  e.type = SDL_KEYUP;
  e.key.keysym.sym = SDLK_w;
  e.key.repeat = 0;
  Input::HandleSdlEvent(e);
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  // Escape has been down since the first frame, so after this event it reads as held but not as
  // newly pressed.
  e.key.repeat = 1;  // auto-repeat of the held key is no new press
  Input::HandleSdlEvent(e);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));

  e = SDL_Event{};
  // Mouse events are not turned into touches and are left to the caller.
  e.type = SDL_MOUSEBUTTONDOWN;
  EXPECT_FALSE(Input::HandleSdlEvent(e));
}

TEST(InputSystemInEngine, EventsPushedBetweenFramesAreSeenByThatFramesComponents) {
  testsupport::CallLog log;
  std::vector<std::string> seen;  // written during the engine's teardown too
  engine::Engine engine;
  // The system must be part of the engine here: the test calls no OnInput itself and relies on
  // Step to run the input pass before the components' frame callbacks.
  engine.AddSystem(std::make_unique<InputSystem>());
  engine::GameObject& go = engine.scene().CreateGameObject("reader");
  testsupport::AddProbe(go, log, "reader").onFrame = [&](testsupport::Probe&) { seen.push_back(FirstTouch()); };

  Input::PushTouch(TouchPhase::Began, 7, 8);
  // The touch was pushed before this step, so the probe must see it as Began now and as Stationary
  // in the next step, not a frame late.
  engine.Step(1.0f / 60.0f);
  engine.Step(1.0f / 60.0f);
  Input::PushTouch(TouchPhase::Ended, 7, 8);
  engine.Step(1.0f / 60.0f);
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(seen, (std::vector<std::string>{"Began 7,8", "Stationary 7,8", "Ended 7,8", "-"}));
}

TEST(InputSystemInEngine, ANewInputSystemStartsFromACleanState) {
  Input::PushKey(KeyCode::A, true);
  Input::PushTouch(TouchPhase::Began, 1, 1, 9);  // before any system: stale by the time one runs
  {
    InputSystem first;
    // Pushed after the system was constructed, so this touch survives while the earlier finger 9
    // and key A are gone.
    Input::PushTouch(TouchPhase::Began, 1, 1, 2);
    first.OnInput();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
  }
  // The first system ended with finger 2 still down. The second must not inherit that touch,
  // although both work on the same static Input.
  InputSystem second;
  second.OnInput();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

TEST_F(InputTest, TheIntakeSeesEveryQueuedEventOnceBeforeThePassThatAppliesIt) {
  // What a recorder relies on: each event is seen as it is queued, with the count of passes
  // so far, and is first applied by the next pass (an up held over waits one more).
  std::vector<std::pair<engine::InputEvent, std::int64_t>> seen;
  // Each event is stored with the number of passes begun when it was queued, which is what a
  // replay needs to push it before the right frame.
  Input::SetIntakeObserver([&](const engine::InputEvent& e) { seen.emplace_back(e, Input::FramesBegun()); });
  Input::PushTouch(TouchPhase::Began, 10, 20);
  Input::PushTouch(TouchPhase::Stationary, 10, 20);  // never queued, never seen
  Input::PushTouch(TouchPhase::Ended, 11, 21);
  Input::PushKey(KeyCode::None, true);
  Frame();
  EXPECT_EQ(Input::FramesBegun(), 1);
  EXPECT_EQ(FirstTouch(), "Began 10,20");
  Input::PushKey(KeyCode::Space, true);
  Frame();
  EXPECT_EQ(FirstTouch(), "Ended 11,21");
  // A null observer ends the recording, so the release of Space below is queued but not seen and
  // the count stays at 3.
  Input::SetIntakeObserver(nullptr);
  Input::PushKey(KeyCode::Space, false);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].first.phase, TouchPhase::Began);
  // Both touch events were queued before the first pass, so both carry count 0, even though the up
  // is applied only in the second pass. Space came after one pass and carries 1.
  EXPECT_EQ(seen[0].second, 0);
  EXPECT_EQ(seen[1].first.phase, TouchPhase::Ended);
  EXPECT_EQ(seen[1].second, 0);
  EXPECT_EQ(seen[2].first.key, KeyCode::Space);
  EXPECT_EQ(seen[2].second, 1);

  // Replaying the seen events into a fresh queue at the same pass counts plays the same frames.
  Input::Reset();
  EXPECT_EQ(Input::FramesBegun(), 0);
  Input::Push(seen[0].first);
  Input::Push(seen[1].first);
  Frame();
  EXPECT_EQ(FirstTouch(), "Began 10,20");
  // Recorded with count 1, so it is pushed after one pass. The held-over up and the Space press
  // then fall in the same frame as before.
  Input::Push(seen[2].first);
  Frame();
  EXPECT_EQ(FirstTouch(), "Ended 11,21");
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(InputTest, WindowTouchesAreKeptToWholeSixteenthsOfAPixel) {
  engine::Screen::SetSize(540, 960);
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.x = 0.123456f;  // 66.666 px
  e.tfinger.y = 0.5f;
  Input::HandleSdlEvent(e);
  Frame();
  // In sixteenths, 66.666 px is about 1066.66, which rounds to 1067, and 1067 / 16 = 66.6875. A
  // float holds sixteenths of this size exactly, so comparing with EXPECT_EQ is sound.
  EXPECT_EQ(Input::GetTouch(0).position.x, 66.6875f);
  EXPECT_EQ(Input::GetTouch(0).position.y, 480.0f);
}
