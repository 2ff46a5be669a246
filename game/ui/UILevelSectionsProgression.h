// The in-game screen's progress markers: the level being played (done) and the next one (the
// goal), with a bar between them that fills as the run's sections are completed.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AppController;
class UISection;
namespace engine {
class Image;
class Transform;
}  // namespace engine

class UILevelSectionsProgression : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("startSection", startSection);
    v("EndSection", EndSection);
    v("sectionPrefab", sectionPrefab);
    v("sectionsCont", sectionsCont);
    v("progressFill", progressFill);
  }

  void Setup(AppController* app);
  void InitSections();
  /// The share of the run's sections completed, as the bar shows it (0 before the first).
  float CompletedShare() const;

 private:
  void Refresh(bool currentComplete);
  void ShowCompleted(int completed);

  engine::Ref<UISection> startSection;
  engine::Ref<UISection> EndSection;
  // Markers between the two ends are not built: the list stays empty (scene data may use it).
  engine::Ref<UISection> sectionPrefab;
  engine::Ref<engine::Transform> sectionsCont;
  /// A filled image between the markers; its fill is the share of sections completed.
  engine::Ref<engine::Image> progressFill;
  float completedShare_ = 0;
  int sectionsToComplete_ = 0;
  std::vector<engine::Ref<UISection>> sections;
  engine::Ref<AppController> appController;
};
