// Pauses a run when the game loses focus or on the back key: time and sound stop and the pause
// popup opens; resume counts down on real time before the run moves again, quit goes back to
// the main menu. Sits on an object that stays active so that it hears focus and keys.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "toolkit/ui/TextWrapper.h"

class UIPause;

class UIPauseController : public engine::Component {
 public:
  engine::Ref<UIPause> popup;
  /// Shown during the countdown; covers the screen so that no touch reaches the game.
  engine::Ref<engine::GameObject> countdown;
  engine::Ref<TextWrapper> countdownText;
  /// Seconds of real time between resume and the run moving again.
  float countdownSeconds = 3;

  template <class V>
  void Fields(V& v) {
    v("popup", popup);
    v("countdown", countdown);
    v("countdownText", countdownText);
    v("countdownSeconds", countdownSeconds);
  }

  /// Pauses the run and opens the popup; nothing outside a run or while already paused.
  void Pause();
  /// Closes the popup and starts the countdown.
  void Resume();
  /// Ends the pause and the run: back to the main menu.
  void QuitToMenu();
  /// Pauses the run under another panel that covers the screen, without the popup; a running
  /// countdown stops. True when the pause is now the panel's to end (ResumeAfterPanel); false
  /// outside a run or while the popup is open, whose own buttons end that pause.
  bool PauseForPanel();
  /// The panel that paused the run closed: the countdown starts.
  void ResumeAfterPanel();
  /// Ends any pause at once, without the countdown: the run is being left or replaced.
  void EndPause();
  /// Whether the run is paused (popup open or counting down).
  bool IsPaused() const { return paused_; }
  bool IsCountingDown() const { return countingDown_; }
  /// Whole seconds left in the countdown (3, 2, 1), 0 when none runs.
  int CountdownLeft() const;
  /// Whether a run is under way that a pause may stop.
  bool InRun() const;

 protected:
  void OnFrame() override;
  void OnFocusChanged(bool focused) override;
  void OnDestroyed() override;

 private:
  void StartCountdown();
  void ShowCountdown();

  bool paused_ = false;
  bool countingDown_ = false;
  float countdownEnd_ = 0;
  std::int64_t pausedFrame_ = -1;
};
