// The settings popup: switches to and from the saved settings, version and privacy button.
#include "game/ui/UISettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/app/AccessibilitySettings.h"
#include "game/app/AppSettings.h"
#include "game/sdk/MetaBrisal.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/ui/TextWrapper.h"
#include "toolkit/version/VersionUtils.h"

// Copies the saved settings into the popup's controls each time it opens, and passes each change
// straight back to AppSettings or AccessibilitySettings. The popup has a main page and two
// sub-pages, all children of one panel, and ShowPage switches between them by activating children.
// Whether the privacy button belongs on the main page is learned from an asynchronous answer and
// kept in gdprShown_, which ShowPage reads whenever the main page returns.
void UISettings::Show() {
  UIMenuBase::Show();
  ShowPage(nullptr);
  InitVibrate();
  InitAudio();
  if (engine::Toggle* toggle = batteryToggle.Get())
    if (AppSettings* settings = AppSettings::Instance().Get())
      toggle->SetIsOnWithoutNotify(settings->BatteryModeEnabled());
  InitAccessibility();
  if (TextWrapper* v = version.Get())
    v->SetText(TAMRIK::PellorToolkit::VersionUtils::GetVersionData().GetVersionLongName());
  if (TAMRIK::MetaBrisal* facade = TAMRIK::MetaBrisal::Instance().Get()) {
    // The answer may come after the popup is gone, so the callback holds a Ref and checks it.
    engine::Ref<UISettings> self(this);
    facade->RequestGdprApplicability([self](bool applies) {
      UISettings* settings = self.Get();
      if (!settings) return;
      settings->gdprShown_ = applies;
      // An answer that arrives while a sub-page is open is only remembered; the button must not
      // appear over that page.
      if (engine::GameObject* b = settings->gdprButton.Get()) b->SetActive(applies && settings->OnMainPage());
    });
  }
}

void UISettings::InitVibrate() {
  engine::Toggle* toggle = vibrationToggle.Get();
  AppSettings* settings = AppSettings::Instance().Get();
  if (toggle && settings) toggle->SetIsOnWithoutNotify(settings->VibrationsEnabled());
}

void UISettings::InitAudio() {
  engine::Toggle* toggle = audioToggle.Get();
  AppSettings* settings = AppSettings::Instance().Get();
  if (toggle && settings) toggle->SetIsOnWithoutNotify(settings->AudioEnabled());
}

void UISettings::ToggleVibrate(bool on) {
  if (AppSettings* settings = AppSettings::Instance().Get()) settings->SetVibrationsEnabled(on);
}

void UISettings::ToggleAudio(bool on) {
  if (AppSettings* settings = AppSettings::Instance().Get()) settings->SetAudioEnabled(on);
}

void UISettings::ToggleBattery(bool on) {
  if (AppSettings* settings = AppSettings::Instance().Get()) settings->SetBatteryModeEnabled(on);
}

void UISettings::ShowGdpr() {
  if (TAMRIK::MetaBrisal* facade = TAMRIK::MetaBrisal::Instance().Get()) facade->ShowGDPRSettings();
}

// A null page means the main page: every direct child of the panel except the two sub-pages.
// Otherwise only the child equal to page stays active, so a sub-page has to be a direct child of
// the panel. An unassigned sub-page reference arrives as null too and so shows the main page.
void UISettings::ShowPage(const engine::GameObject* page) {
  engine::GameObject* root = panel.Get();
  if (!root) return;
  const engine::GameObject* pages[] = {accessibilityPage.Get(), languagePage.Get()};
  for (engine::Transform* child : root->transform().children()) {
    engine::GameObject& each = child->gameObject();
    const bool isPage = &each == pages[0] || &each == pages[1];
    // The privacy button comes back with the main page only where it applies.
    const bool shown = &each == gdprButton.Get() ? gdprShown_ : !isPage;
    each.SetActive(page ? &each == page : shown);
  }
}

void UISettings::ShowMainPage() { ShowPage(nullptr); }

// There is no separate page state: the main page is open when neither sub-page is active. An
// unassigned page counts as closed.
bool UISettings::OnMainPage() const {
  for (const engine::Ref<engine::GameObject>& page : {accessibilityPage, languagePage})
    if (const engine::GameObject* p = page.Get(); p && p->activeSelf()) return false;
  return true;
}

void UISettings::ShowAccessibility() {
  ShowPage(accessibilityPage.Get());
  InitAccessibility();
}

void UISettings::ShowLanguages() { ShowPage(languagePage.Get()); }

// Also run after a text size step, since the size label changes only when it is filled from the
// stored value. A scale of 125 reads "125%".
void UISettings::InitAccessibility() {
  const auto show = [](const engine::Ref<engine::Toggle>& toggle, bool on) {
    if (engine::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(on);
  };
  show(reducedMotionToggle, AccessibilitySettings::ReducedMotion());
  show(tapToSlowToggle, AccessibilitySettings::TapToSlow());
  show(hazardContrastToggle, AccessibilitySettings::HazardContrast());
  show(soundCuesToggle, AccessibilitySettings::SoundCues());
  if (engine::Text* value = textSizeValue.Get())
    value->SetText(std::to_string(AccessibilitySettings::TextScale()) + "%");
}

// In these four handlers the toggle already shows the new value, so it is only stored and nothing
// is refilled.
void UISettings::ToggleReducedMotion(bool on) { AccessibilitySettings::SetReducedMotion(on); }
void UISettings::ToggleTapToSlow(bool on) { AccessibilitySettings::SetTapToSlow(on); }
void UISettings::ToggleHazardContrast(bool on) { AccessibilitySettings::SetHazardContrast(on); }
void UISettings::ToggleSoundCues(bool on) { AccessibilitySettings::SetSoundCues(on); }

void UISettings::NextTextSize() {
  // The step starts from the stored scale, not from the label, so the two cannot drift apart.
  AccessibilitySettings::SetTextScale(AccessibilitySettings::NextTextScale(AccessibilitySettings::TextScale()));
  InitAccessibility();
}

// Looks for an exact, case-sensitive match among the listed locales, skipping empty entries; the
// first match wins. Only a match is saved, so an unknown code leaves both the stored and the
// current language as they were.
void UISettings::ChooseLanguage(std::string code) {
  using TAMRIK::PellorToolkit::Localization::LocalizationManager;
  LocalizationManager* manager = LocalizationManager::Instance().Get();
  const auto* list = manager ? manager->localesList.Get() : nullptr;
  if (list)
    for (const auto& locale : list->locales)
      if (locale && locale->languageCode == code) {
        AccessibilitySettings::SaveLanguage(code);
        manager->SetLanguage(locale->language);
        // Returning to the main page happens only on success; after an unknown code the language
        // page stays open.
        ShowMainPage();
        return;
      }
  // Reached as well when the manager or its list is missing, not only when the code is unknown.
  engine::Log::Warning("Settings: no listed locale has the code \"" + code + "\"", this);
}
