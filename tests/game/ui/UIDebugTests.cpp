// The hidden debug panel on the shipped scene, driven through its real buttons: the tap series
// that opens it, the password lock, the development mode's open panel, and the section list
// whose entries start one-section levels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/platform/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/run/RunScene.h"
#include "game/ui/ShippedScene.h"
#include "game/ui/UIDebug.h"
#include "sdks/ads/Advertisement.h"
#include "toolkit/ui/UIDebugToggle.h"
#include "toolkit/version/VersionUtils.h"

using namespace runtest;
using TAMRIK::PellorToolkit::UI::UIDebugToggle;

namespace {

/// Development mode for a fixture's life, set before its scene loads.
struct DevModeScope {
  // The flag is set through a static call, so it outlives any one scene. The destructor puts it
  // back to false, whatever the constructor was given, so that a development-mode test does not
  // change the tests after it.
  explicit DevModeScope(bool dev) { engine::Application::SetDevMode(dev); }
  ~DevModeScope() { engine::Application::SetDevMode(false); }
};

// The order of the bases matters: DevModeScope is built first, so the flag stands before
// ShippedScene loads the scene, and it is destroyed last, after the engine is gone.
struct ShippedPanel : DevModeScope, testsupport::ShippedScene {
  UIDebugToggle* toggle = nullptr;

  // Passes default advertising settings instead of ShippedScene's own default, Unavailable(). The
  // toggle is looked up in the body because the scene exists only once the base has loaded it; the
  // scene owns the component.
  explicit ShippedPanel(bool dev = false) : DevModeScope(dev), ShippedScene(PellorAds::AdsStandInSettings{}) {
    toggle = At("Debug")->GetComponent<UIDebugToggle>();
  }
  // Runs before ShippedScene's destructor. Tests here set the time scale to 0 or end while paused,
  // and the scale must not stay at 0 for the next test.
  ~ShippedPanel() { engine::Time::SetTimeScale(1); }

  engine::GameObject* At(const std::string& path) { return engine->scene().Find("GameUI/" + path); }
  // Tap steps one frame after each press, so taps the toggle takes at once are one frame apart and
  // count as quick.
  void TapToggle(int times) {
    for (int i = 0; i < times; ++i) Tap("Debug/DebugToggle");
  }
  float ToggleAlpha() { return At("Debug/DebugToggle")->GetComponent<engine::CanvasGroup>()->alpha; }
  /// Which halves of the panel show: "open", "password", "locked", comma-separated.
  std::string Parts() {
    // Shown asks for activity in the whole hierarchy, so a closed panel gives an empty string
    // whatever its halves are set to. The halves are visited in a fixed order, which lets tests
    // compare the result as one string, such as "open,locked".
    std::string out;
    for (const char* p : {"Open", "Password", "Locked"})
      if (Shown(std::string("Debug/") + p))
        out += std::string(out.empty() ? "" : ",") + (p == std::string("Open")       ? "open"
                                                      : p == std::string("Password") ? "password"
                                                                                     : "locked");
    return out;
  }
  engine::InputField& Input() { return *At("Debug/Password/Input")->GetComponent<engine::InputField>(); }
  // The word is put into the field directly, without key events; the button is then pressed as a
  // player would press it.
  void Submit(const std::string& word) {
    Input().SetText(word);
    Tap("Debug/Password/SubmitButton");
  }
  /// The level list's entries that stay (the ones of an earlier list go at the end of the frame).
  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (engine::Transform* child : At("Debug/Locked/Levels/List")->transform().children())
      if (!child->gameObject().PendingDestroy()) {
        // An entry without a label yields a placeholder, so a comparison of the lists fails with a
        // readable difference instead of a null access.
        auto* label = child->gameObject().GetComponentInChildren<engine::RichText>(true);
        names.push_back(label ? label->text() : "<no label>");
      }
    return names;
  }
};

}  // namespace

TEST(DebugPanel, OnADeviceFourQuickTapsOpenTheOpenHalfAndThePasswordEntry) {
  struct Case {
    const char* what;
    // One tap comes before the list is read, so n pauses make n + 1 taps: {0, 0} is three taps. A
    // pause of 0.3 s is 18 frames. In the last case the fourth tap begins a new series, which the
    // seventh completes.
    std::vector<float> pauses;  // before each tap after the first, in seconds (taps are 1/60 s apart)
    bool open;
  };
  const std::vector<Case> cases = {
      {"three quick taps", {0, 0}, false},
      {"four quick taps", {0, 0, 0}, true},
      {"a pause before the fourth starts the count again", {0, 0, 0.3f}, false},
      {"a pause, then four quick taps", {0, 0, 0.3f, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    // A new scene for each case, so that neither the tap count nor an open panel carries over.
    ShippedPanel g;
    EXPECT_EQ(g.ToggleAlpha(), 0) << "the toggle is invisible on a device";
    g.TapToggle(1);
    for (float pause : c.pauses) {
      g.Seconds(pause);
      g.TapToggle(1);
    }
    EXPECT_EQ(g.toggle->IsVisible(), c.open) << c.what;
    EXPECT_EQ(g.Parts(), c.open ? "open,password" : "") << c.what;
    EXPECT_EQ(g.ToggleAlpha(), c.open ? 1 : 0) << c.what;
  }
}

TEST(DebugPanel, TheTapSeriesRunsOnRealTimeWhileTheGameIsPaused) {
  ShippedPanel g;
  engine::Time::SetTimeScale(0);  // the game clock stands still; the series still sees the pause
  g.TapToggle(3);
  // On the scaled clock these 18 frames would last no time, and the next tap would complete the
  // series and open the panel.
  g.Seconds(0.3f);
  g.TapToggle(1);
  EXPECT_EQ(g.Parts(), "") << "a pause of 0.3 s of real time starts a new series";
  // The tap after the pause already counts as the first of the new series, so three more make
  // four.
  g.TapToggle(3);
  EXPECT_EQ(g.Parts(), "open,password");
}

TEST(DebugPanel, TheRightPasswordUnlocksAndAWrongOneDoesNotAndTheFieldIsEmptiedEachTime) {
  ShippedPanel g;
  // The test sets its own hash, because the shipped content has none. HashPassword gives a result
  // that has to be dereferenced, not a plain string.
  g.toggle->SetPasswordHash(*UIDebugToggle::HashPassword("tester's word"));
  g.TapToggle(4);
  ASSERT_EQ(g.Parts(), "open,password");
  // A missing letter, a different case, a trailing space and no word at all: only the exact word
  // may unlock.
  for (const char* wrong : {"tester's wor", "Tester's word", "tester's word ", ""}) {
    g.Submit(wrong);
    EXPECT_EQ(g.Parts(), "open,password") << '"' << wrong << '"';
    EXPECT_EQ(g.Input().text(), "");
  }
  g.Submit("tester's word");
  EXPECT_EQ(g.Parts(), "open,locked");
  EXPECT_EQ(g.Input().text(), "");
  // Searching for the start of the word also finds the shortened and the lengthened try, not just
  // the right one.
  EXPECT_FALSE(g.logs.Contains("tester")) << "the word is never logged";

  // Unlocked: one tap closes, the toggle stays visible, one tap opens the whole panel.
  g.TapToggle(1);
  EXPECT_EQ(g.Parts(), "");
  EXPECT_EQ(g.ToggleAlpha(), 1);
  g.TapToggle(1);
  EXPECT_EQ(g.Parts(), "open,locked");
}

TEST(DebugPanel, WithoutAPasswordHashTheLockedHalfNeverOpens) {
  // The shipped content sets no hash; a plain word in its place is no hash either.
  for (const char* setting : {"", "tester's word"}) {
    ShippedPanel g;
    if (*setting) g.toggle->SetPasswordHash(setting);
    g.TapToggle(4);
    // The plain setting is also submitted as a word, so the locked half would open here if the two
    // were simply compared as text.
    for (const char* word : {"", "tester's word", "$argon2id$"}) g.Submit(word);
    EXPECT_EQ(g.Parts(), "open,password") << setting;
    EXPECT_TRUE(g.toggle->IsPasswordLocked());
  }
}

TEST(DebugPanel, InDevelopmentModeOneTapOpensTheWholePanelAndTheToggleShowsFromTheStart) {
  ShippedPanel g(/*dev=*/true);
  EXPECT_EQ(g.ToggleAlpha(), 1);
  g.TapToggle(1);
  EXPECT_EQ(g.Parts(), "open,locked");
  // The expected text is built from the version data itself, so a new version needs no change
  // here.
  EXPECT_EQ(g.At("Debug/Open/Panel/Version")->GetComponent<engine::Text>()->text(),
            "Version : " + TAMRIK::PellorToolkit::VersionUtils::GetVersionData().GetFullDebugVersion());
}

TEST(DebugPanel, TheSectionListHoldsEachTemplateOnceAfterTheDefaultLevelsHoweverOftenItOpens) {
  ShippedPanel g(/*dev=*/true);
  g.TapToggle(1);
  g.Tap("Debug/Locked/LevelsButton");
  g.Tap("Debug/Locked/Levels/CloseButton");
  EXPECT_FALSE(g.Shown("Debug/Locked/Levels"));
  // The second opening is the point of the test: entries added to the old list instead of
  // replacing it would show up twice in Entries.
  g.Tap("Debug/Locked/LevelsButton");
  std::vector<std::string> expected = {UIDebug::kDefaultLevels};
  // The order counts too: the default entry comes first, then the templates in the order of the
  // definition, each under its object's name.
  for (const auto& s : g.core->def->sections) expected.push_back(s->gameObject().Name());
  EXPECT_EQ(g.Entries(), expected);
}

TEST(DebugPanel, AChosenSectionIsPlayedAsInitialThatSectionAndFinalEvenAfterALostRun) {
  ShippedPanel g(/*dev=*/true);
  // A lost run first: the next warm-up would otherwise replay it as it was.
  g.core->Go();
  g.core->CurrentPlayer()->onMiss.Invoke();
  g.Frames(2);
  ASSERT_EQ(g.core->GameStateMachine.CurrentState(), g.core->GS_GAME_OVER);

  g.TapToggle(1);
  g.Tap("Debug/Locked/LevelsButton");
  // Needs at least six sections in the definition. Taking one from the middle of the list tells
  // the choice apart from simply playing the first.
  Section* chosen = g.core->def->sections[5].Get();
  g.Tap("Debug/Locked/Levels/List/" + chosen->gameObject().Name());
  EXPECT_EQ(g.core->GameStateMachine.CurrentState(), g.core->GS_STARTED);
  // An assertion, because the lines below index three elements.
  ASSERT_EQ(g.core->CurrentLevelPrefabs().size(), 3u);
  EXPECT_EQ(g.core->CurrentLevelPrefabs()[0].Get(), g.core->def->initialSection.Get());
  EXPECT_EQ(g.core->CurrentLevelPrefabs()[1].Get(), chosen);
  EXPECT_EQ(g.core->CurrentLevelPrefabs()[2].Get(), g.core->def->finalSection.Get());
  EXPECT_TRUE(g.Shown("CoreGame"));
  EXPECT_FALSE(g.Shown("Debug/Locked/Levels")) << "the screen switch hides the list";
  EXPECT_EQ(g.Parts(), "") << "and the panel";

  // The default entry plays the level table's own draw again, from a panel opened over the
  // run; the new run is not paused.
  g.TapToggle(1);
  g.Tap("Debug/Locked/LevelsButton");
  g.Tap("Debug/Locked/Levels/List/" + std::string(UIDebug::kDefaultLevels));
  EXPECT_EQ(g.core->GameStateMachine.CurrentState(), g.core->GS_STARTED);
  // A level of one chosen section has exactly three parts, so more than three shows that the
  // choice was dropped.
  EXPECT_GT(g.core->CurrentLevelPrefabs().size(), 3u);
  EXPECT_FALSE(g.Pause()->IsPaused());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST(DebugPanel, ItsButtonsRestartTheLevelMoveOnALevelAndResetTheSavedData) {
  ShippedPanel g(/*dev=*/true);
  // Finds the label anew and reads its text at each call, so one lambda serves before and after a
  // change. The label counts from 1 and CurrentLevelIdx from 0: "Level 2" goes with index 1.
  auto level = [&] { return g.At("MainMenu/LevelPill/Level")->GetComponent<engine::Text>()->text(); };
  // Each action closes the panel.
  g.TapToggle(1);
  g.Tap("Debug/Locked/NextLevelButton");
  g.Frames(2);
  EXPECT_EQ(level(), "Level 2");
  EXPECT_EQ(g.core->CurrentLevelIdx, 1);
  EXPECT_EQ(g.Parts(), "");
  g.TapToggle(1);
  g.Tap("Debug/Locked/ResetButton");
  g.Frames(2);
  EXPECT_EQ(level(), "Level 1");
  EXPECT_EQ(g.core->CurrentLevelIdx, 0);
  EXPECT_EQ(g.Parts(), "");
  g.TapToggle(1);
  g.Tap("Debug/Open/RestartButton");
  EXPECT_EQ(g.core->GameStateMachine.CurrentState(), g.core->GS_STARTED);
  EXPECT_EQ(g.Parts(), "");
}

TEST(DebugPanel, OpenedOverARunItPausesItAndClosingResumesThroughTheCountdown) {
  // Closed by the toggle, by the back key, and on a device as in development mode.
  struct Case {
    const char* what;
    bool dev;
    bool byBack;
  };
  for (const Case c : {Case{"toggle", false, false}, Case{"back key", false, true}, Case{"dev, back", true, true}}) {
    SCOPED_TRACE(c.what);
    ShippedPanel g(c.dev);
    g.StartRun();
    g.TapToggle(c.dev ? 1 : 4);
    ASSERT_TRUE(g.toggle->IsVisible());
    // Taken once the panel is open, since the runner still moves during the taps that open it.
    const engine::Vec3 before = g.RunnerAt();
    g.Seconds(2);
    EXPECT_TRUE(g.Pause()->IsPaused());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(g.RunnerAt().z, before.z) << "the run stands still behind the panel";
    EXPECT_FALSE(g.Shown("Pause/Popup")) << "the panel is the popup";
    if (c.byBack)
      g.Back();
    else
      g.TapToggle(1);
    EXPECT_EQ(g.Parts(), "");
    EXPECT_TRUE(g.Pause()->IsCountingDown());
    EXPECT_EQ(g.Countdown(), "3");
    // The countdown takes three seconds of real time; the extra 0.2 s makes sure that it has
    // ended.
    g.Seconds(3.2f);
    EXPECT_FALSE(g.Pause()->IsPaused());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    g.Frames(5);
    EXPECT_GT(g.RunnerAt().z, before.z) << "the run goes on";
    EXPECT_EQ(g.core->GameStateMachine.CurrentState(), g.core->GS_STARTED);
  }
}

TEST(DebugPanel, ABackKeyClosesOnlyThePanelOverAnotherPopupAndOnTheMenuNoPauseIsLeft) {
  ShippedPanel g;
  g.Seconds(0.5f);
  g.Tap("MainMenu/SettingsButton");
  g.Seconds(0.5f);
  g.TapToggle(4);
  ASSERT_EQ(g.Parts(), "open,password");
  g.Back();
  EXPECT_EQ(g.Parts(), "");
  EXPECT_TRUE(g.Shown("Settings")) << "the popup under the panel stays";
  // With no run behind the panel there is nothing to resume, so closing it must leave time running
  // and start no countdown.
  EXPECT_FALSE(g.Pause()->IsPaused());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST(DebugPanel, OverThePausePopupItLeavesThePauseToThePopup) {
  ShippedPanel g;
  g.StartRun();
  g.Back();
  ASSERT_TRUE(g.Shown("Pause/Popup"));
  // Four taps open the panel over the popup and a single one closes it again.
  g.TapToggle(4);
  g.TapToggle(1);
  EXPECT_EQ(g.Parts(), "");
  EXPECT_TRUE(g.Shown("Pause/Popup"));
  EXPECT_FALSE(g.Pause()->IsCountingDown());
  // Longer than the three-second countdown: one started by mistake would have ended by now and set
  // the time scale back to 1.
  g.Seconds(4);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "still paused until the popup's resume";
}

TEST(DebugPanel, RestartFromAPanelOverARunClosesItAndStartsTheNewRunUnpaused) {
  ShippedPanel g(/*dev=*/true);
  g.StartRun();
  g.Seconds(1);
  g.TapToggle(1);
  ASSERT_TRUE(g.Pause()->IsPaused());
  g.Tap("Debug/Open/RestartButton");
  EXPECT_EQ(g.Parts(), "");
  EXPECT_EQ(g.core->GameStateMachine.CurrentState(), g.core->GS_STARTED);
  EXPECT_FALSE(g.Pause()->IsPaused());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  // Measured after the restart, so the distance belongs to the new run. Ten frames are far fewer
  // than a countdown takes, so movement within them shows that none was started.
  const engine::Vec3 start = g.RunnerAt();
  g.Frames(10);
  EXPECT_GT(g.RunnerAt().z, start.z);
}
