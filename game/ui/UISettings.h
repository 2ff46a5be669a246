// The settings popup over the main menu: vibration, sound and battery-mode switches showing the
// saved switches each time it opens, the version, and the privacy-settings button when it applies.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/UIMenu.h"

class TextWrapper;
namespace engine {
class Toggle;
class GameObject;
}  // namespace engine

class UISettings : public UIMenu {
 public:
  template <class V>
  void Fields(V& v) {
    TAMRIK::PellorToolkit::UI::UIMenuBase::Fields(v);
    v("version", version);
    v("vibrationToggle", vibrationToggle);
    v("audioToggle", audioToggle);
    v("batteryToggle", batteryToggle);
    v("gdprButton", gdprButton);
  }

  void Show() override;
  /// The vibration switch shows the saved setting.
  void InitVibrate();
  /// The sound switch shows the saved setting.
  void InitAudio();
  void ToggleVibrate(bool on);
  void ToggleAudio(bool on);
  /// Battery mode: 30 frames a second and lighter effects.
  void ToggleBattery(bool on);
  void ShowGdpr();

 private:
  engine::Ref<TextWrapper> version;
  engine::Ref<engine::Toggle> vibrationToggle;
  engine::Ref<engine::Toggle> audioToggle;
  engine::Ref<engine::Toggle> batteryToggle;
  engine::Ref<engine::GameObject> gdprButton;
};
