// The notices of a data folder in use by another copy of the game and of a waiting report.
#include "game/ui/UIDataFolderNotice.h"

#include "engine/core/Time.h"
#include "engine/platform/CrashReports.h"
#include "engine/platform/PersistentDataFolder.h"

void UIDataFolderNotice::OnFirstFrame() {
  // A second copy's notice matters more: its session saves nothing.
  engine::GameObject* b = !engine::PersistentDataFolder::WritesAllowed() ? banner.Get()
                          : !engine::CrashReports::NewAtStart().empty()  ? reportBanner.Get()
                                                                         : nullptr;
  if (!b) return;
  shown_ = b;
  b->SetActive(true);
  hideAt_ = engine::Time::UnscaledTime() + showSeconds;
}

void UIDataFolderNotice::OnFrame() {
  if (hideAt_ < 0 || engine::Time::UnscaledTime() < hideAt_) return;
  hideAt_ = -1;
  if (engine::GameObject* b = shown_.Get()) b->SetActive(false);
}
