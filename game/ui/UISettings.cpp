// The settings popup: switches to and from the saved settings, version and privacy button.
#include "game/ui/UISettings.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"
#include "game/app/AppSettings.h"
#include "game/sdk/MetaBrisal.h"
#include "toolkit/ui/TextWrapper.h"
#include "toolkit/version/VersionUtils.h"

void UISettings::Show() {
  UIMenuBase::Show();
  InitVibrate();
  InitAudio();
  if (engine::Toggle* toggle = batteryToggle.Get())
    if (AppSettings* settings = AppSettings::Instance().Get())
      toggle->SetIsOnWithoutNotify(settings->BatteryModeEnabled());
  if (TextWrapper* v = version.Get())
    v->SetText(TAMRIK::PellorToolkit::VersionUtils::GetVersionData().GetVersionLongName());
  if (TAMRIK::MetaBrisal* facade = TAMRIK::MetaBrisal::Instance().Get()) {
    engine::Ref<engine::GameObject> button = gdprButton;
    facade->RequestGdprApplicability([button](bool applies) {
      if (engine::GameObject* b = button.Get()) b->SetActive(applies);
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
