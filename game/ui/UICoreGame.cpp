// The in-game screen's counters, energy bar and freeze tint.
#include "game/ui/UICoreGame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "game/app/AppController.h"
#include "game/core/def/Accessibility.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/ScoreController.h"
#include "game/ui/UIHints.h"
#include "game/ui/UILevelSectionsProgression.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/ui/UIIncrementableGauge.h"

void UICoreGame::OnSetup() {
  _ratioTime = 1;
  AppController* app = appController.Get();
  CoreController* core = app ? app->coreGame.Get() : nullptr;
  if (ScoreController* scores = core ? core->scoreController.Get() : nullptr) {
    scores->onScore.AddListener(*this, [this, scores](int, engine::Transform*, ScoreType) {
      if (auto* s = score.Get()) s->SetTargetValue(scores->Score());
    });
  }
  if (UILevelSectionsProgression* p = sectionsProgression.Get()) p->Setup(app);
  if (UIHints* h = hints.Get()) h->Setup(app);
  // Program-wide events: the bound form ends these listeners with the screen.
  TimeRatio::RatioChanged.Subscribe(*this, [this](bool normal) { _targetRatio = normal ? 0.0f : 1.0f; });
  TimeRatio::RatioEnergyChanged.Subscribe(*this, [this](float energy) {
    if (auto* bar = energyBar.Get()) bar->SetTargetValue(energy, 0);
    _ratioTime = energy;
  });
}

void UICoreGame::OnEnabled() {
  OnSpeedUpdate(0, true);
  if (auto* bar = energyBar.Get()) bar->QuickResetToLevel(0, 1);
}

void UICoreGame::Show() {
  UIMenuBase::Show();
  AppController* app = appController.Get();
  if (!app) return;
  if (auto* l = level.Get()) l->SetTargetValue(app->GetPlayerLevel() + 1);
  if (auto* s = score.Get()) s->Init(0);
  // The bar's own set-up may run after this screen's first enable: start it full again here.
  if (auto* bar = energyBar.Get()) bar->QuickResetToLevel(0, TimeRatio::currentEnergy());
  if (UILevelSectionsProgression* p = sectionsProgression.Get()) p->InitSections();
  if (UIHints* h = hints.Get()) h->Clear();
}

void UICoreGame::OnFrame() { OnSpeedUpdate(_targetRatio, false); }

void UICoreGame::OnSpeedUpdate(float ratio, bool force) {
  if (force) _targetRatio = ratio;
  if (ratio == 1.0f) ratio = _ratioTime;
  // With reduced motion the tint is fainter and comes and goes slowly: quick slow-downs never
  // flash the whole screen. With high-contrast hazards it is fainter too: a tint over the whole
  // view washes out the hazards' contrast with the ground.
  const bool calm = Accessibility::ReducedMotion();
  const bool faint = calm || Accessibility::HazardContrast();
  float a = maxAlphaImageBlur * (faint ? kCalmTintShare : 1.0f) * engine::Mathf::Clamp01(ratio);
  engine::Image* tint = imageBlur.Get();
  if (!tint) return;
  if (!force) {
    const float c = tint->color.a;
    float smoothTime = c < a ? smoothImageBlur : smoothImageBlurDecrease;
    if (calm) smoothTime = std::max(smoothTime, kCalmTintSmoothTime);
    a = engine::Mathf::SmoothDamp(c, a, fadespeed, smoothTime, std::numeric_limits<float>::infinity(),
                                  engine::Time::DeltaTime());
  }
  tint->color.a = a;
}
