// The in-game screen's progress markers: the level being played (done) and the next one (the
// goal), refreshed at every completed and changed section.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AppController;
class UISection;
namespace engine {
class Transform;
}

class UILevelSectionsProgression : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("startSection", startSection);
    v("EndSection", EndSection);
    v("sectionPrefab", sectionPrefab);
    v("sectionsCont", sectionsCont);
  }

  void Setup(AppController* app);
  void InitSections();

 private:
  void Refresh(bool currentComplete);

  engine::Ref<UISection> startSection;
  engine::Ref<UISection> EndSection;
  // Markers between the two ends are not built: the list stays empty (scene data may use it).
  engine::Ref<UISection> sectionPrefab;
  engine::Ref<engine::Transform> sectionsCont;
  std::vector<engine::Ref<UISection>> sections;
  engine::Ref<AppController> appController;
};
