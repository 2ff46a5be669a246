// Which teaching hint shows when: a marker's first, then the once-shown drag; the gauge's name
// on its own label.
#include "game/ui/UIHints.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"
#include "game/app/AppController.h"
#include "game/core/def/HintMarker.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/CoreController.h"
#include "game/core/runner/Player.h"
#include "toolkit/ui/LocalizedText.h"

// Decides each frame what to teach: the energy label runs on its own timer, while a single banner
// is shared by the markers and the drag hint, with markers first. Setup must have supplied the
// controller, otherwise OnFrame only clears. An empty shownKey_ means that the banner is hidden,
// and the two "until" fields are deadlines on unscaled time.
void UIHints::Setup(AppController* app) { app_ = app; }

void UIHints::Clear() {
  HideBanner();
  if (engine::GameObject* e = energyHint.Get()) e->SetActive(false);
  energyUntil_ = 0;
  heldFor_ = 0;
}

void UIHints::ShowBanner(const std::string& key, float until) {
  // The deadline moves even for the key already shown, so a marker that applies frame after frame
  // keeps its banner up without a new label or log entry.
  bannerUntil_ = until;
  if (key == shownKey_) return;
  shownKey_ = key;
  if (auto* text = bannerText.Get()) text->ChangeKey(key);
  if (engine::GameObject* b = banner.Get()) b->SetActive(true);
  engine::Log::Info("Hint shown: " + key);
}

void UIHints::HideBanner() {
  shownKey_.clear();
  bannerUntil_ = 0;
  if (engine::GameObject* b = banner.Get()) b->SetActive(false);
}

// Gathers the markers once per level root. A new root, or none, drops the old list, so a rebuilt
// level is searched again.
const std::vector<engine::Ref<HintMarker>>& UIHints::Markers() {
  CoreController* core = app_ ? app_->coreGame.Get() : nullptr;
  engine::Transform* level = core ? core->LevelRoot() : nullptr;
  if (level != markersOf_.Get()) {
    markersOf_ = level;
    markers_.clear();
    if (level) {
      std::vector<HintMarker*> found;
      level->gameObject().GetComponentsInChildren(found, true);
      for (HintMarker* m : found) markers_.emplace_back(m);
    }
  }
  return markers_;
}

void UIHints::OnFrame() {
  CoreController* core = app_ ? app_->coreGame.Get() : nullptr;
  Player* runner = core ? core->CurrentPlayer() : nullptr;
  const GameStateType* state = core ? core->GameStateMachine.CurrentState() : nullptr;
  if (!runner || !state || state == core->GS_WARMUP || state == core->GS_WON || state == core->GS_GAME_OVER) {
    Clear();
    return;
  }
  const float now = engine::Time::UnscaledTime();
  const bool slowed = !TimeRatio::isNormalRatio();
  // Measures one unbroken hold: a single frame at normal speed sets it back to 0.
  heldFor_ = slowed ? heldFor_ + engine::Time::UnscaledDeltaTime() : 0;

  if (slowed && TimeRatio::currentEnergy() < 1 && !engine::Preferences::HasKey(kEnergySeenKey)) {
    // Recorded as the label appears, so a run that ends before the label's time is up still counts
    // as having shown it.
    engine::Preferences::SetInt(kEnergySeenKey, 1);
    if (engine::GameObject* e = energyHint.Get()) e->SetActive(true);
    energyUntil_ = now + onceHintSeconds;
    engine::Log::Info("Hint shown: energy gauge");
  }
  if (energyUntil_ > 0 && now >= energyUntil_) {
    energyUntil_ = 0;
    if (engine::GameObject* e = energyHint.Get()) e->SetActive(false);
  }

  const engine::Vec3 at = runner->transform().position();
  for (const engine::Ref<HintMarker>& ref : Markers()) {
    const HintMarker* marker = ref.Get();
    // The first applicable marker in gathered order wins, and the return keeps the drag hint from
    // replacing it.
    if (marker && marker->gameObject().activeInHierarchy() && marker->Applies(at, slowed)) {
      ShowBanner(marker->hintKey, now + markerHintSeconds);
      return;
    }
  }
  // A marker that last applied at 10.0 with markerHintSeconds at 1 keeps its banner until 11.0 and
  // holds the drag hint back until then. heldFor_ keeps growing meanwhile, so the drag can follow
  // at once.
  if (!shownKey_.empty() && now < bannerUntil_) return;
  if (slowed && heldFor_ >= longHoldSeconds && !engine::Preferences::HasKey(kDragSeenKey)) {
    engine::Preferences::SetInt(kDragSeenKey, 1);
    ShowBanner(dragHintKey, now + onceHintSeconds);
    return;
  }
  if (!shownKey_.empty()) HideBanner();
}
