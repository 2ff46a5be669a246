// The debug panel's actions and its level list.
#include "game/ui/UIDebug.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/app/AppController.h"
#include "game/core/def/CoreDef.h"
#include "game/core/def/Section.h"
#include "game/core/run/CoreController.h"
#include "game/ui/UIPauseController.h"
#include "toolkit/version/VersionUtils.h"

// Drives a debug panel that pauses the run while open and offers actions that reset, restart,
// advance or pick a level. The toggle's visibility signal leads to OnPanelVisible, which shows or
// hides the menus and pauses or resumes; a menu hidden from elsewhere feeds back by switching the
// toggle off. The actions that replace the run go through LeaveRun first, so that closing the
// panel does not resume the run being left. The level list is rebuilt at each opening, and its
// entries end in Play. The application and pause controllers are looked up in the scene on demand
// and kept.
void UIDebug::OnCreated() {
  App();
  toggle_ = gameObject().GetComponent<TAMRIK::PellorToolkit::UI::UIDebugToggle>();
  if (auto* t = toggle_.Get()) t->onVisibleChanged.Subscribe(*this, [this](bool open) { OnPanelVisible(open); });
  // The back key or a screen switch hid the panel's menu: the panel closes with it.
  if (UIMenu* menu = panelMenu.Get())
    menu->onHide.Subscribe(*this, [this](const std::string&) {
      // While OnPanelVisible itself hides the menu, syncing_ is true, so that hide does not switch
      // the toggle off a second time.
      if (auto* t = toggle_.Get(); t && t->IsVisible() && !syncing_) t->SetEnabled(false);
    });
}

UIPauseController* UIDebug::Pause() {
  if (!pause_) {
    std::vector<UIPauseController*> found;
    gameObject().scene().FindComponents(found);
    if (!found.empty()) pause_ = found.front();
  }
  return pause_.Get();
}

void UIDebug::OnPanelVisible(bool open) {
  syncing_ = true;
  if (open) {
    if (UIMenu* menu = panelMenu.Get()) menu->Show();
    // A run goes on behind nothing: the panel pauses it as the pause popup does.
    UIPauseController* pause = Pause();
    // Stays false when there is no pause controller or PauseForPanel declines, so closing the
    // panel resumes only a pause that the panel obtained.
    pausedRun_ = pause && pause->PauseForPanel();
  } else {
    if (UIMenu* list = searchResultMenu.Get(); list && list->gameObject().activeSelf()) list->Hide();
    if (UIMenu* menu = panelMenu.Get()) menu->Hide();
    // The flag is cleared before resuming, so one pause is resumed at most once.
    if (std::exchange(pausedRun_, false))
      if (UIPauseController* pause = Pause()) pause->ResumeAfterPanel();
  }
  syncing_ = false;
}

// Ends the pause and clears pausedRun_ before switching the toggle off: the close handler then
// finds the flag false and skips ResumeAfterPanel.
void UIDebug::LeaveRun() {
  if (UIPauseController* pause = Pause()) pause->EndPause();
  pausedRun_ = false;
  if (auto* t = toggle_.Get()) t->SetEnabled(false);
}

void UIDebug::OnFirstFrame() {
  if (TextWrapper* label = infos.Get())
    label->SetText("Version : " + TAMRIK::PellorToolkit::VersionUtils::GetVersionData().GetFullDebugVersion());
}

AppController* UIDebug::App() {
  if (!app) {
    std::vector<AppController*> found;
    gameObject().scene().FindComponents(found);
    if (!found.empty()) app = found.front();
  }
  return app.Get();
}

void UIDebug::ResetData() {
  LeaveRun();
  if (AppController* a = App()) a->ResetData();
}

void UIDebug::RestartLevel() {
  LeaveRun();
  if (AppController* a = App()) a->Restart();
}

void UIDebug::LevelUp() {
  LeaveRun();
  if (AppController* a = App()) a->DebugNextLevel();
}

void UIDebug::ToggleUI(bool value) {
  // Only the opacity changes; the objects under the group stay active.
  if (engine::CanvasGroup* group = ui.Get()) group->alpha = value ? 1.0f : 0.0f;
}

void UIDebug::OpenLevels() {
  if (engine::Transform* list = searchResultList.Get()) {
    // The children are gathered first, so destroying them cannot disturb the list being walked.
    std::vector<engine::GameObject*> old;
    for (engine::Transform* child : list->children()) old.push_back(&child->gameObject());
    for (engine::GameObject* o : old) engine::Destroy(*o);
  }
  if (UIMenu* menu = searchResultMenu.Get()) menu->Show();
  AddEntry(kDefaultLevels, 0, [this] { Play({}); });
  AppController* a = App();
  CoreController* core = a ? a->coreGame.Get() : nullptr;
  if (!core || !core->def) return;
  int index = 1;
  for (const engine::Ref<Section>& section : core->def->sections) {
    Section* tmpl = section.Get();
    // An empty slot is skipped without using up an index, which leaves no gap in the grid.
    if (!tmpl) continue;
    // Captured as a Ref, so Play can test whether the template still exists when the entry is
    // clicked.
    engine::Ref<Section> chosen = tmpl;
    AddEntry(tmpl->gameObject().Name(), index++, [this, chosen] { Play({chosen}); });
  }
}

void UIDebug::Play(std::vector<engine::Ref<Section>> forced) {
  AppController* a = App();
  CoreController* core = a ? a->coreGame.Get() : nullptr;
  if (!core) return;
  if (!forced.empty() && !forced.front()) return;  // the template went away since the list was built
  // Reached only after the checks above, so a choice that cannot be played leaves the panel and
  // its pause as they were.
  LeaveRun();
  // A lost run would otherwise be replayed as it was, ignoring the choice.
  core->ForgetLostRun();
  // The default entry passes an empty list, which replaces a level forced earlier.
  core->debugForcedLevel = std::move(forced);
  core->Warmup(core->CurrentLevelIdx);
  core->Go();
}

void UIDebug::AddEntry(const std::string& name, int index, std::function<void()> action) {
  engine::Button* prefab = searchResultButtonPrefab.Get();
  engine::Transform* list = searchResultList.Get();
  if (!prefab || !list) return;
  engine::Button& entry = engine::Instantiate(*prefab, list);
  entry.gameObject().SetName(name);
  entry.gameObject().SetActive(true);
  entry.onClick.AddListener(*this, std::move(action));
  if (auto* label = entry.gameObject().GetComponentInChildren<engine::RichText>(true)) label->SetText(name);
  // The engine has no layout groups: entries fill the list's width in rows, in list order, at
  // the size of the template.
  auto* rect = entry.gameObject().GetComponent<engine::RectTransform>();
  auto* listRect = list->gameObject().GetComponent<engine::RectTransform>();
  if (!rect || !listRect) return;
  const engine::Vec2 size = rect->sizeDelta;
  const float scale = engine::RectTransform::ScaleOf(*list);
  // Dividing by the scale brings the screen width into the units of sizeDelta: 1080 at scale 2
  // gives 540, and entries 200 wide then make 2 columns. At least one column is kept, since the
  // index is divided by this number.
  const float width = scale > 0 ? listRect->GetScreenRect().width / scale : 0;
  const int columns = size.x > 0 ? std::max(1, static_cast<int>(width / size.x)) : 1;
  rect->anchorMin = rect->anchorMax = rect->pivot = engine::Vec2{0, 1};
  // Offsets run from the list's top left corner, with y negative going down: with 2 columns, index
  // 5 lands in column 1, row 2.
  rect->anchoredPosition =
      engine::Vec2{static_cast<float>(index % columns) * size.x, -static_cast<float>(index / columns) * size.y};
}
