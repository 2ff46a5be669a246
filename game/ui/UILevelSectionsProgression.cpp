// Progress markers from the run's section events.
#include "game/ui/UILevelSectionsProgression.h"

#include "game/app/AppController.h"
#include "game/core/run/CoreController.h"
#include "game/ui/UISection.h"

// Keeps the progress markers in step with the run. Setup has to come first, as it stores the
// controller the other methods read and listens for section events; the two end markers are then
// filled whenever the screen is shown, and the events refresh the ones between.
void UILevelSectionsProgression::Setup(AppController* app) {
  appController = app;
  CoreController* core = app ? app->coreGame.Get() : nullptr;
  if (!core) return;
  core->onSectionCompleted.AddListener(*this, [this] { Refresh(true); });
  core->onSectionChanged.AddListener(*this, [this] { Refresh(false); });
}

void UILevelSectionsProgression::InitSections() {
  AppController* app = appController.Get();
  if (!app) return;
  const std::int64_t level = app->GetPlayerLevel();
  if (UISection* s = startSection.Get()) {
    // Levels count from zero: at player level 4 the start marker reads 5 and the end marker 6.
    s->SetLevel(level + 1);
    s->Refresh(false, true);
  }
  if (UISection* e = EndSection.Get()) {
    e->SetLevel(level + 2);
    e->Refresh(true, false);
  }
}

void UILevelSectionsProgression::Refresh(bool currentComplete) {
  AppController* app = appController.Get();
  CoreController* core = app ? app->coreGame.Get() : nullptr;
  if (!core) return;
  const int k = core->CurrentSectionIndex();
  for (std::size_t i = 0; i < sections.size(); ++i) {
    UISection* s = sections[i].Get();
    if (!s) continue;
    const int index = static_cast<int>(i);
    // With current index 2, markers 0 and 1 are complete, and marker 2 is complete only when the
    // refresh comes from the completed event.
    s->Refresh(index == k, (index == k && currentComplete) || index < k);
  }
}
