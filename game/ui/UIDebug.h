// UIDebug: the testers' panel actions: the version line, a reset of the saved data, restart,
// next level, hiding the game's interface, and a list of every section template from which a
// one-section level is started. The open panel pauses a run under it, closes on the back key
// and at screen switches like a popup, and every action that moves the game on closes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/UIMenu.h"
#include "toolkit/ui/TextWrapper.h"
#include "toolkit/ui/UIDebugToggle.h"

class AppController;
class Section;
class UIPauseController;

class UIDebug : public engine::Component {
 public:
  /// The label of the level list's entry that plays the level table's own draw.
  static constexpr const char* kDefaultLevels = "DEFAULT LEVELS";

  template <class V>
  void Fields(V& v) {
    v("infos", infos);
    v("ui", ui);
    v("searchResultList", searchResultList);
    v("searchResultMenu", searchResultMenu);
    v("searchResultButtonPrefab", searchResultButtonPrefab);
    v("panelMenu", panelMenu);
  }

  void ResetData();
  void RestartLevel();
  void LevelUp();
  void ToggleUI(bool value);
  /// Rebuilds the level list (one entry per section template after "DEFAULT LEVELS") and
  /// shows its menu.
  void OpenLevels();

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  void OnPanelVisible(bool open);
  /// Closes the panel and ends any pause of the run, before an action leaves or replaces it.
  void LeaveRun();
  UIPauseController* Pause();
  void AddEntry(const std::string& name, int index, std::function<void()> action);
  /// Starts a run of the current level index, of forced sections when forced is not empty.
  void Play(std::vector<engine::Ref<Section>> forced);
  AppController* App();

  engine::Ref<TextWrapper> infos;
  engine::Ref<engine::CanvasGroup> ui;
  engine::Ref<AppController> app;
  engine::Ref<engine::Transform> searchResultList;
  engine::Ref<UIMenu> searchResultMenu;
  engine::Ref<engine::Button> searchResultButtonPrefab;
  /// The open part's menu: it puts the panel on the popup stack, so that the back key and the
  /// screen switches close it as they close a popup.
  engine::Ref<UIMenu> panelMenu;
  engine::Ref<TAMRIK::PellorToolkit::UI::UIDebugToggle> toggle_;
  engine::Ref<UIPauseController> pause_;
  /// The panel's opening paused the run: its closing resumes it.
  bool pausedRun_ = false;
  bool syncing_ = false;
};
