// UIDebug: the testers' panel actions: the version line, a reset of the saved data, restart,
// next level, hiding the game's interface, and a list of every section template from which a
// one-section level is started.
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

class AppController;
class Section;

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
};
