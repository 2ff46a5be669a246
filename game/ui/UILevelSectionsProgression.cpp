// Progress markers from the run's section events.
#include "game/ui/UILevelSectionsProgression.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "game/app/AppController.h"
#include "game/core/def/LevelMarkers.h"
#include "game/core/def/Section.h"
#include "game/core/run/CoreController.h"
#include "game/ui/UISection.h"

// Turns the run's section events into a filled bar between two numbered level markers. Setup
// subscribes to the events, and InitSections numbers the markers and counts the sections that
// ShowCompleted divides by. Until that count exists the share stays 0, so InitSections has to run
// for each newly built level before its events can move the bar.
void UILevelSectionsProgression::Setup(AppController* app) {
  appController = app;
  CoreController* core = app ? app->coreGame.Get() : nullptr;
  if (!core) return;
  core->onSectionCompleted.AddListener(*this, [this, core] {
    Refresh(true);
    // The finished section is still the current one here, hence the + 1; after a change the index
    // itself is the count. Finishing index 2 gives 3 here, and moving on to index 3 gives 3 again.
    ShowCompleted(core->CurrentSectionIndex() + 1);
  });
  core->onSectionChanged.AddListener(*this, [this, core] {
    Refresh(false);
    ShowCompleted(core->CurrentSectionIndex());
  });
}

void UILevelSectionsProgression::InitSections() {
  AppController* app = appController.Get();
  if (!app) return;
  const std::int64_t level = app->GetPlayerLevel();
  if (UISection* s = startSection.Get()) {
    // A stored level of 4 shows 5 at the start and 6 at the end.
    s->SetLevel(level + 1);
    s->Refresh(false, true);
  }
  if (UISection* e = EndSection.Get()) {
    e->SetLevel(level + 2);
    e->Refresh(true, false);
  }
  // Only sections with targets are completed (the first and last are run through), so they
  // are what the bar counts. A new run and a revive (which rebuilds the level) start at none.
  const CoreController* core = app->coreGame.Get();
  sectionsToComplete_ = 0;
  std::vector<SampleTarget*> targets;
  if (core)
    for (const auto& section : core->CurrentLevel()) {
      if (!section) continue;
      // Emptied for each section, so that targets found in an earlier one cannot make this one
      // count.
      targets.clear();
      section->gameObject().GetComponentsInChildren(targets);
      if (!targets.empty()) ++sectionsToComplete_;
    }
  ShowCompleted(core ? core->CurrentSectionIndex() : 0);
}

float UILevelSectionsProgression::CompletedShare() const { return completedShare_; }

void UILevelSectionsProgression::ShowCompleted(int completed) {
  const int total = sectionsToComplete_;
  // One of four sections gives 0.25. The clamp matters because the index also passes sections
  // without targets, which the total leaves out, so it can exceed the total. A total of 0 gives an
  // empty bar instead of a division by zero.
  completedShare_ = total == 0 ? 0 : std::clamp(static_cast<float>(completed) / static_cast<float>(total), 0.0f, 1.0f);
  if (engine::Image* fill = progressFill.Get()) fill->fillAmount = completedShare_;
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
    // With k at 2, markers 0 and 1 are complete, marker 2 is current and complete only if
    // currentComplete is set, and later ones are neither.
    s->Refresh(index == k, (index == k && currentComplete) || index < k);
  }
}
