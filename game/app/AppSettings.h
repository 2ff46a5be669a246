// The user's switches ("AppSettings" in scenes): vibration and sound kept in the saved record,
// battery mode in the preferences; applied to their services at start-up and on every change.
#pragma once

#include "engine/core/Ref.h"
#include "game/app/SavedDataController.h"
#include "toolkit/UniqueInstance.h"
#include "toolkit/audio/AudioManager.h"

/// Scene singleton. Its creation is the first read of the saved record, which loads the file.
class AppSettings : public TAMRIK::PellorToolkit::UniqueInstance<AppSettings> {
 public:
  /// The saved record; set in the scene. Without it the switches are applied but not kept.
  engine::Ref<SavedDataController> savedDataController;

  /// The saved vibration switch (true when there is no saved record).
  bool VibrationsEnabled();
  /// Switches vibration on or off at once, then stores the value and saves the record.
  void SetVibrationsEnabled(bool enabled);

  /// The saved sound switch, music and effects together (true when there is no saved record).
  bool AudioEnabled();
  /// Applies the switch to the audio service when there is one, then stores and saves it.
  void SetAudioEnabled(bool enabled);
  /// The battery-mode switch: 30 frames a second and lighter effects. Kept in the preferences
  /// under "BatteryMode" (off when never set), not in the saved record.
  bool BatteryModeEnabled();
  /// Applies the switch to the frames at once and keeps it.
  void SetBatteryModeEnabled(bool enabled);

  template <class V>
  void Fields(V& v) {
    v("savedDataController", savedDataController);
    v("audioManager", audioManager);
  }

 protected:
  void AwakeInstance() override;

 private:
  /// The record, or null (logged once) when the scene gave no controller.
  ::SavedData* Record();

  /// The audio service the sound switch drives (music and effects together); optional.
  engine::Ref<TAMRIK::PellorToolkit::AudioManager> audioManager;
  void ApplyAudio(bool enabled);

  bool warnedNoRecord_ = false;
};
