// The in-game screen's teaching hints: the hint markers of the section being run (a banner while
// a marker applies), and two hints shown once per install, kept in the preferences: the energy
// gauge named the first time holding drains it, and the drag the first time a hold lasts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "toolkit/ui/LocalizedText.h"

namespace engine {
class Transform;
}
class AppController;
class HintMarker;

class UIHints : public engine::Component {
 public:
  /// Preference keys that remember a once-shown hint (1 once shown).
  static constexpr const char* kEnergySeenKey = "Hint_Energy_Seen";
  static constexpr const char* kDragSeenKey = "Hint_Drag_Seen";

  /// The banner that shows the hint of a marker or the drag, and its label.
  engine::Ref<engine::GameObject> banner;
  engine::Ref<TAMRIK::PellorToolkit::Localization::LocalizedText> bannerText;
  /// The label on the energy gauge that names it.
  engine::Ref<engine::GameObject> energyHint;
  /// Locale key of the drag hint; another can be swapped in for another way to play.
  std::string dragHintKey = "hint_drag";
  /// Seconds of one hold after which the drag is shown.
  float longHoldSeconds = 1.0f;
  /// Seconds a once-shown hint stays.
  float onceHintSeconds = 3.0f;
  /// Seconds a marker's hint stays at least, so it does not flicker when its condition does.
  float markerHintSeconds = 1.0f;

  template <class V>
  void Fields(V& v) {
    v("banner", banner);
    v("bannerText", bannerText);
    v("energyHint", energyHint);
    v("dragHintKey", dragHintKey);
    v("longHoldSeconds", longHoldSeconds);
    v("onceHintSeconds", onceHintSeconds);
    v("markerHintSeconds", markerHintSeconds);
  }

  void Setup(AppController* app);
  /// Hides every hint: the in-game screen is shown for a new run.
  void Clear();
  /// The key the banner shows, empty while it is hidden.
  const std::string& ShownKey() const { return shownKey_; }

 protected:
  void OnFrame() override;

 private:
  void ShowBanner(const std::string& key, float until);
  void HideBanner();
  const std::vector<engine::Ref<HintMarker>>& Markers();

  engine::Ref<AppController> app_;
  std::string shownKey_;
  float bannerUntil_ = 0;
  float energyUntil_ = 0;
  float heldFor_ = 0;
  // The level the markers were gathered from, and its markers.
  engine::Ref<engine::Transform> markersOf_;
  std::vector<engine::Ref<HintMarker>> markers_;
};
