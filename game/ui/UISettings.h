// The settings popup over the main menu: vibration, sound and battery-mode switches showing the
// saved switches each time it opens, the version, the privacy-settings button when it applies,
// and two pages behind buttons: the accessibility choices and the language list.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/ui/UIMenu.h"

class TextWrapper;
namespace engine {
class Text;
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
    v("panel", panel);
    v("accessibilityPage", accessibilityPage);
    v("languagePage", languagePage);
    v("reducedMotionToggle", reducedMotionToggle);
    v("tapToSlowToggle", tapToSlowToggle);
    v("hazardContrastToggle", hazardContrastToggle);
    v("soundCuesToggle", soundCuesToggle);
    v("textSizeValue", textSizeValue);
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

  /// The pages: the main one opens with the popup; the others replace it until Back.
  void ShowMainPage();
  void ShowAccessibility();
  void ShowLanguages();
  void ToggleReducedMotion(bool on);
  void ToggleTapToSlow(bool on);
  void ToggleHazardContrast(bool on);
  void ToggleSoundCues(bool on);
  /// The next text size (100, 125, 150, then 100 again); the screens lay out again at once.
  void NextTextSize();
  /// Makes the listed locale with this code current, keeps it in the preferences and goes
  /// back to the main page. An unknown code is logged and changes nothing.
  void ChooseLanguage(std::string code);

 private:
  engine::Ref<TextWrapper> version;
  engine::Ref<engine::Toggle> vibrationToggle;
  engine::Ref<engine::Toggle> audioToggle;
  engine::Ref<engine::Toggle> batteryToggle;
  engine::Ref<engine::GameObject> gdprButton;
  /// The popup's panel: its children other than the two pages make the main page.
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::GameObject> accessibilityPage;
  engine::Ref<engine::GameObject> languagePage;
  engine::Ref<engine::Toggle> reducedMotionToggle;
  engine::Ref<engine::Toggle> tapToSlowToggle;
  engine::Ref<engine::Toggle> hazardContrastToggle;
  engine::Ref<engine::Toggle> soundCuesToggle;
  /// The label of the text size's value ("125%"), written directly: it is not translated.
  engine::Ref<engine::Text> textSizeValue;

  /// Shows one page (null: the main page) and hides the others.
  void ShowPage(const engine::GameObject* page);
  void InitAccessibility();
  bool OnMainPage() const;
  // Whether the privacy button applies (as the facade last answered).
  bool gdprShown_ = true;
};
