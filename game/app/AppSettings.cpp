// Reading, applying and saving the vibration and sound switches; the saved record is the
// truth and the services follow it.
#include "game/app/AppSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/PowerSaving.h"
#include "engine/platform/Preferences.h"
#include "toolkit/vibration/VibrationManager.h"

using TAMRIK::PellorToolkit::Vibration::VibrationManager;

namespace {
// Drives each switch in two steps: set the service, then store the value. AwakeInstance replays
// the stored values into the services at start-up. Vibration and sound go through Record, which
// may return null, while battery mode uses the preferences and works without a record.
constexpr const char* kBatteryModeKey = "BatteryMode";
}

void AppSettings::AwakeInstance() {
  VibrationManager::Enabled = VibrationsEnabled();
  ApplyAudio(AudioEnabled());
  engine::PowerSaving::SetSetting(BatteryModeEnabled());
}

void AppSettings::ApplyAudio(bool enabled) {
  if (TAMRIK::PellorToolkit::AudioManager* manager = audioManager.Get()) {
    manager->SetSFXEnabled(enabled);
    manager->SetMusicEnabled(enabled);
  }
}

::SavedData* AppSettings::Record() {
  if (SavedDataController* controller = savedDataController.Get()) return &controller->SavedData();
  // Start-up alone asks for the record twice, for vibration and for sound, and the flag keeps that
  // to one warning.
  if (!warnedNoRecord_) {
    warnedNoRecord_ = true;
    engine::Log::Warning("AppSettings has no savedDataController: the switches are not saved", this);
  }
  return nullptr;
}

bool AppSettings::VibrationsEnabled() {
  ::SavedData* record = Record();
  return record ? record->vibrationEnabled : true;
}

void AppSettings::SetVibrationsEnabled(bool enabled) {
  // Set before the record is looked up, so the switch works for this session even when there is
  // nowhere to store it.
  VibrationManager::Enabled = enabled;
  if (::SavedData* record = Record()) {
    record->vibrationEnabled = enabled;
    savedDataController->SaveData();
  }
}

bool AppSettings::AudioEnabled() {
  ::SavedData* record = Record();
  return record ? record->audioEnabled : true;
}

void AppSettings::SetAudioEnabled(bool enabled) {
  ApplyAudio(enabled);
  if (::SavedData* record = Record()) {
    record->audioEnabled = enabled;
    // The controller needs no check of its own here: Record returns non-null only when
    // savedDataController is set.
    savedDataController->SaveData();
  }
}

bool AppSettings::BatteryModeEnabled() { return engine::Preferences::GetInt(kBatteryModeKey, 0) != 0; }

void AppSettings::SetBatteryModeEnabled(bool enabled) {
  engine::PowerSaving::SetSetting(enabled);
  engine::Preferences::SetInt(kBatteryModeKey, enabled ? 1 : 0);
}
