// The pause of a run: focus, back key, countdown and quit.
#include "game/ui/UIPauseController.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "game/app/AppController.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/GamePause.h"
#include "game/sdk/AdShowPause.h"
#include "game/ui/UIPause.h"
#include "toolkit/ui/TextWrapper.h"

// Moves a run between running, paused and counting down, using paused_ and countingDown_; paused_
// stays true through the countdown. Pause and PauseForPanel take the Player hold on GamePause, and
// it is given back when the countdown ends, in EndPause or on destruction. Each new path must keep
// holds and releases paired like this. The countdown uses unscaled time because the hold stops
// game time. The application is reached through the popup, so without a popup no run is found and
// nothing pauses.
bool UIPauseController::InRun() const {
  UIPause* p = popup.Get();
  AppController* app = p ? p->App() : nullptr;
  CoreController* core = app ? app->coreGame.Get() : nullptr;
  if (!core || AdShowPause::IsPaused()) return false;
  const GameStateType* state = core->GameStateMachine.CurrentState();
  return state &&
         (state == core->GS_STARTED || state == core->GS_SECTION_ENDING || state == core->GS_SECTION_TRANSTION);
}

void UIPauseController::Pause() {
  if (paused_ || !InRun()) return;
  paused_ = true;
  pausedFrame_ = engine::Time::FrameCount();
  GamePause::Hold(PauseReason::Player);
  if (UIPause* p = popup.Get()) p->Show();
}

void UIPauseController::Resume() {
  // The back key that opened the popup must not close it in the same frame.
  if (!paused_ || countingDown_ || pausedFrame_ == engine::Time::FrameCount()) return;
  if (UIPause* p = popup.Get()) p->Hide();
  StartCountdown();
}

// The hold is kept here; OnFrame releases it once the end time is reached.
void UIPauseController::StartCountdown() {
  countingDown_ = true;
  countdownEnd_ = engine::Time::UnscaledTime() + countdownSeconds;
  if (engine::GameObject* c = countdown.Get()) c->SetActive(true);
  ShowCountdown();
}

bool UIPauseController::PauseForPanel() {
  if (countingDown_) {
    // The panel covers the run again before it moved: the countdown starts over when it closes.
    countingDown_ = false;
    if (engine::GameObject* c = countdown.Get()) c->SetActive(false);
    // The hold from the first pause is still in place, so none is taken again, and the panel now
    // owns the pause.
    return true;
  }
  if (paused_ || !InRun()) return false;
  paused_ = true;
  pausedFrame_ = engine::Time::FrameCount();
  GamePause::Hold(PauseReason::Player);
  return true;
}

void UIPauseController::ResumeAfterPanel() {
  // Does nothing once EndPause has run, so a panel may end the pause first and report its closing
  // afterwards.
  if (paused_ && !countingDown_) StartCountdown();
}

void UIPauseController::EndPause() {
  if (!paused_) return;
  paused_ = countingDown_ = false;
  if (UIPause* p = popup.Get()) p->Hide();
  if (engine::GameObject* c = countdown.Get()) c->SetActive(false);
  GamePause::Release(PauseReason::Player);
}

void UIPauseController::QuitToMenu() {
  if (!paused_) return;
  // Time runs again before the warm-up of the next run.
  EndPause();
  UIPause* p = popup.Get();
  if (AppController* app = p ? p->App() : nullptr) app->Quit();
}

int UIPauseController::CountdownLeft() const {
  if (!countingDown_) return 0;
  const float left = countdownEnd_ - engine::Time::UnscaledTime();
  // 2.3 seconds left show as 3. The small subtraction absorbs rounding error: 3.00005 shows 3, not
  // 4.
  return left <= 0 ? 0 : static_cast<int>(std::ceil(left - 1e-4f));
}

void UIPauseController::ShowCountdown() {
  if (TextWrapper* t = countdownText.Get()) t->SetText(std::to_string(CountdownLeft()));
}

void UIPauseController::OnFrame() {
  if (countingDown_) {
    if (engine::Time::UnscaledTime() + 1e-6f < countdownEnd_) {
      ShowCountdown();
      return;
    }
    countingDown_ = paused_ = false;
    if (engine::GameObject* c = countdown.Get()) c->SetActive(false);
    GamePause::Release(PauseReason::Player);
    return;
  }
  // While paused, the key is left to the popup, whose back handler resumes.
  if (!paused_ && engine::Input::GetKeyUp(engine::KeyCode::Escape)) Pause();
}

void UIPauseController::OnFocusChanged(bool focused) {
  if (focused) return;
  // Losing focus during the countdown stops it: the popup offers the choice again.
  if (countingDown_) {
    // paused_ and the hold stay, so Pause() would return early here; the popup is therefore shown
    // directly.
    countingDown_ = false;
    // Stamped again so that a resume in this same frame is ignored.
    pausedFrame_ = engine::Time::FrameCount();
    if (engine::GameObject* c = countdown.Get()) c->SetActive(false);
    if (UIPause* p = popup.Get()) p->Show();
    return;
  }
  Pause();
}

void UIPauseController::OnDestroyed() {
  // Without this, the hold would outlive the component that is meant to release it.
  if (paused_) GamePause::Release(PauseReason::Player);
}
