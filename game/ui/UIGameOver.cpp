// The game-over screen's death cause and recap, its revive offer, its countdown on real time, and the retry.
#include "game/ui/UIGameOver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/app/AppController.h"
#include "game/core/def/CoreDef.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/ScoreController.h"
#include "game/fx/RunRecap.h"
#include "game/sdk/MetaBrisal.h"
#include "toolkit/ui/LocalizedText.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/ui/UIIncrementableGauge.h"

// Fills the screen from the run that just ended, then keeps it in one of two states: the revive
// offer open, or the retry visible. Show reads the score, level, death cause and offer length, and
// OpenOffer picks the state. OnFrame then drains the gauge and closes the offer when time is up,
// with offerOpen_ as the switch between the two. The controller, the run and the scene references
// are looked up at each use, and a missing one is skipped.
void UIGameOver::Show() {
  UIMenuBase::Show();
  AppController* app = appController.Get();
  CoreController* core = app ? app->coreGame.Get() : nullptr;
  if (auto* s = scoreCounter.Get()) {
    s->Init(0);
    if (core && core->scoreController) s->SetTargetValue(core->scoreController->Score());
  }
  if (auto* l = levelCounter.Get(); l && app) l->Init(app->GetPlayerLevel() + 1);
  if (auto* c = causeText.Get()) c->ChangeKey(DeathCauseKey(core ? core->LastDeath().cause : DeathCause::Other));
  // Without a definition the last duration stays, which is 5 seconds at first.
  if (const ::CoreDef* def = core ? core->CoreDef() : nullptr) duration = def->maxReviveDuration;
  OpenOffer();
}

void UIGameOver::OpenOffer() {
  showTime = engine::Time::UnscaledTime();
  AppController* app = appController.Get();
  CoreController* core = app ? app->coreGame.Get() : nullptr;
  TAMRIK::MetaBrisal* facade = TAMRIK::MetaBrisal::Instance().Get();
  // ReviveDone blocks a further offer until Retry clears it. If no video is ready at this moment,
  // the retry shows at once.
  const bool offered = core && !core->ReviveDone && facade && facade->IsRewardedVideoAvailable();
  offerOpen_ = offered;
  if (engine::GameObject* r = respawnCont.Get()) r->SetActive(offered);
  if (engine::GameObject* r = retryCont.Get()) r->SetActive(!offered);
  if (auto* g = respawnGauge.Get()) g->QuickResetToLevel(0, 1);
}

// Reached from both the timeout and NoThanks. With no offer open it only sets the two containers
// again and nothing settles.
void UIGameOver::CloseOffer() {
  // The retry appears where the revive button was: it settles like a screen that appears.
  if (offerOpen_) SettleAgain();
  offerOpen_ = false;
  if (engine::GameObject* r = respawnCont.Get()) r->SetActive(false);
  if (engine::GameObject* r = retryCont.Get()) r->SetActive(true);
}

bool UIGameOver::OfferOpen() const { return offerOpen_; }

RunRecap* UIGameOver::Recap() const {
  AppController* app = appController.Get();
  CoreController* core = app ? app->coreGame.Get() : nullptr;
  return core ? core->gameObject().GetComponent<RunRecap>() : nullptr;
}

void UIGameOver::SkipRecap() {
  if (RunRecap* recap = Recap()) recap->Skip();
  if (engine::GameObject* r = recapCont.Get()) r->SetActive(false);
}

void UIGameOver::OnFrame() {
  // The recap plays on its own beside the offer, whose countdown goes on.
  if (engine::GameObject* r = recapCont.Get()) {
    const RunRecap* recap = Recap();
    const bool playing = recap && recap->Playing();
    // The recap's end is noticed by polling here, so the container is switched only when its state
    // differs.
    if (r->activeSelf() != playing) r->SetActive(playing);
  }
  if (!offerOpen_) return;
  // With a duration of 5, two seconds after showTime give 1 - 2/5 = 0.6, and five seconds give 0,
  // which closes the offer. A duration of 0 or less skips the division and closes it on the first
  // frame.
  const float r = duration > 0 ? 1.0f - (engine::Time::UnscaledTime() - showTime) / duration : 0.0f;
  if (r <= 0) {
    CloseOffer();
    return;
  }
  if (auto* g = respawnGauge.Get()) g->SetTargetValue(r, 0);
}

void UIGameOver::Revive() {
  SkipRecap();
  TAMRIK::MetaBrisal* facade = TAMRIK::MetaBrisal::Instance().Get();
  if (!facade) return;
  engine::Ref<AppController> app = appController;
  // The callback holds a Ref and looks the run up again, since either may be gone when the video
  // ends.
  facade->ShowRewardedVideo(
      [app](bool watched) {
        if (!watched) return;  // the offer stays open; the retry is still there
        if (CoreController* core = app ? app->coreGame.Get() : nullptr) core->Revive();
      },
      "revive");
}

void UIGameOver::NoThanks() { CloseOffer(); }

void UIGameOver::Retry() {
  SkipRecap();
  AppController* app = appController.Get();
  if (!app) return;
  // Cleared before leaving, so that the next run can offer a revive again.
  if (CoreController* core = app->coreGame.Get()) core->ReviveDone = false;
  engine::Ref<AppController> ref = app;
  // Runs as the interstitial's callback, or directly when there is no facade, so a missing ad
  // service does not block the way to the menu.
  auto quit = [ref] {
    if (AppController* a = ref.Get()) a->Quit();
  };
  if (TAMRIK::MetaBrisal* facade = TAMRIK::MetaBrisal::Instance().Get())
    facade->ShowInterstitial(quit);
  else
    quit();
}
