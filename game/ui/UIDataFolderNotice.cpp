// The notice of a data folder in use by another copy of the game.
#include "game/ui/UIDataFolderNotice.h"

#include "engine/core/Time.h"
#include "engine/platform/PersistentDataFolder.h"

void UIDataFolderNotice::OnFirstFrame() {
  if (engine::PersistentDataFolder::WritesAllowed()) return;
  engine::GameObject* b = banner.Get();
  if (!b) return;
  b->SetActive(true);
  hideAt_ = engine::Time::UnscaledTime() + showSeconds;
}

void UIDataFolderNotice::OnFrame() {
  if (hideAt_ < 0 || engine::Time::UnscaledTime() < hideAt_) return;
  hideAt_ = -1;
  if (engine::GameObject* b = banner.Get()) b->SetActive(false);
}
