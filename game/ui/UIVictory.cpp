// The victory screen's numbers and its continue.
#include "game/ui/UIVictory.h"

#include "engine/core/GameObject.h"
#include "game/app/AppController.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/ScoreController.h"
#include "game/sdk/MetaBrisal.h"
#include "toolkit/ui/UIIncrementableCounter.h"

void UIVictory::Show() {
  UIMenuBase::Show();
  AppController* app = appController.Get();
  CoreController* core = app ? app->coreGame.Get() : nullptr;
  const std::int64_t runScore = core && core->scoreController ? core->scoreController->Score() : 0;
  if (auto* s = scoreCounter.Get()) {
    s->Init(0);
    s->SetTargetValue(runScore);
  }
  // The win has already advanced the saved level: its index is the number of the level won.
  if (auto* l = levelCounter.Get(); l && app) l->Init(app->GetPlayerLevel());
  if (engine::GameObject* b = best.Get(); b && app) b->SetActive(runScore >= app->GetBestScore());
}

void UIVictory::Continue() {
  engine::Ref<AppController> app = appController;
  engine::Ref<UIVictory> self = this;
  auto next = [app, self] {
    if (AppController* a = app.Get()) a->Quit();
    if (UIVictory* v = self.Get()) v->Hide();
  };
  if (TAMRIK::MetaBrisal* facade = TAMRIK::MetaBrisal::Instance().Get())
    facade->ShowInterstitial(next);
  else
    next();
}
