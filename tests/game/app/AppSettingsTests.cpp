// The settings' two switches as a scene holds them: loaded from the saved file, applied to the
// vibration service at creation and at every change, and saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/platform/PersistentDataFolder.h"
#include "game/GameTypes.h"
#include "game/app/AppSettings.h"
#include "support/LogCapture.h"
#include "support/RecordingAndroidBridge.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/persistence/SaveWriter.h"
#include "toolkit/vibration/VibrationManager.h"

using TAMRIK::PellorToolkit::Vibration::VibrationManager;
using TAMRIK::PellorToolkit::Vibration::VibrationType;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// The file's text once every save handed to a writer is on disk.
[[maybe_unused]] std::string FlushedRead(const testsupport::TempDir& folder, const std::string& file) {
  // Saves are handed to a writer, so a read without this flush could find the earlier text or no
  // file at all.
  TAMRIK::PellorToolkit::SaveWriter::FlushAll();
  return folder.Read(file);
}

// "$id" names a component and "#saved" refers to it, which is how the settings find the record. No
// audio service is named here, so the sound switch has only the record to change.
constexpr const char* kScene = R"({"objects": [
  {"name": "App", "components": [
    {"$type": "SavedDataController", "$id": "saved", "dataPath": "saveddata.json"},
    {"$type": "AppSettings", "savedDataController": "#saved"}
  ]}
]})";

// The same with an audio service: its mixer's two groups follow the sound switch.
constexpr const char* kSceneWithAudio = R"({"objects": [
  {"name": "App", "components": [
    {"$type": "SavedDataController", "$id": "saved", "dataPath": "saveddata.json"},
    {"$type": "AppSettings", "savedDataController": "#saved", "audioManager": "#audio"},
    {"$type": "AudioManager", "$id": "audio", "mixer": "audio/Mixer.json",
     "sfxVolumeParamName": "SFXVolume", "musicVolumeParamName": "MusicVolume"}
  ]}
]})";

// The record with both switches on and an empty inventory, compared as exact text.
constexpr const char* kAllOn = R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":true})";

// Content files and saved files live in separate folders. A test puts its files in place first and
// calls LoadScene() last, because creating the settings already reads the record and applies it.
class AppSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    TAMRIK::PellorToolkit::RegisterToolkitTypes();
    game::RegisterGameTypes();
    content.Write("scenes/app.json", kScene);
    // The folder is a setting of the whole process; each test points it at its own empty
    // directory, so no test sees another's save.
    engine::PersistentDataFolder::Set(data.Path());
  }

  /// Writes a mixer with a music and an effects group and the scene that uses it.
  void UseAudioScene() {
    // Call this before LoadScene(), as it writes over the scene that SetUp() stored. The exposed
    // names must match the two parameter names in the audio scene, or the switch would not reach
    // the groups.
    content.Write("audio/Music.json",
                  R"({"$type": "AudioMixerGroup", "groupName": "Music", "exposedVolume": "MusicVolume"})");
    content.Write("audio/SFX.json",
                  R"({"$type": "AudioMixerGroup", "groupName": "SFX", "exposedVolume": "SFXVolume"})");
    content.Write("audio/Mixer.json", R"({"$type": "AudioMixer", "groups": ["audio/Music.json", "audio/SFX.json"]})");
    content.Write("scenes/app.json", kSceneWithAudio);
  }
  /// The two exposed volumes, music then effects, in decibels.
  std::pair<float, float> Volumes() {
    // Loading the path again is expected to give the mixer the scene is using, so the levels the
    // switch has set can be read from it.
    auto* mixer = db.Load<engine::AudioMixer>("audio/Mixer.json");
    // The starting value 1 is neither of the levels the tests expect, so a failed read cannot pass
    // for 0 or -100.
    float music = 1, sfx = 1;
    EXPECT_TRUE(mixer && mixer->GetFloat("MusicVolume", music) && mixer->GetFloat("SFXVolume", sfx));
    return {music, sfx};
  }

  /// Loads the scene and returns its settings (null with a test failure if it did not load).
  AppSettings* LoadScene() {
    std::string error;
    EXPECT_TRUE(db.LoadScene("scenes/app.json", engine.scene(), &error)) << error;
    // A scene that did not load has no "App" object, and the result is then null; callers assert
    // on it before they go on.
    GameObject* app = engine.scene().Find("App");
    return app ? app->GetComponent<AppSettings>() : nullptr;
  }
  using GameObject = engine::GameObject;

  LogCapture logs;  // outlives the engine, whose teardown may still log
  TempDir data;
  TempDir content;
  engine::Engine engine;
  // Members are built in the order they are declared, so the content folder has to come before the
  // database that takes its path. Teardown runs the other way, database and engine first.
  engine::AssetDatabase db{content.Path()};
};

}  // namespace

TEST_F(AppSettingsTest, FreshInstallStartsWithBothSwitchesOn) {
  VibrationManager::Enabled = false;  // whatever came before, creation applies the saved switch
  AppSettings* settings = LoadScene();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(AppSettings::Instance().Get(), settings);
  EXPECT_TRUE(settings->VibrationsEnabled());
  EXPECT_TRUE(settings->AudioEnabled());
  EXPECT_TRUE(VibrationManager::Enabled);
  EXPECT_EQ(FlushedRead(data, "saveddata.json"), kAllOn)
      << "creation was the first read, which wrote the initial record";
}

TEST_F(AppSettingsTest, SavedSwitchesAreAppliedAtCreation) {
  // Both switches are off in the file, the opposite of a fresh start, so the values found after
  // loading can only come from it.
  data.Write("saveddata.json",
             R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":false,"audioEnabled":false})");
  AppSettings* settings = LoadScene();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(VibrationManager::Enabled);
  EXPECT_FALSE(settings->AudioEnabled());
}

TEST_F(AppSettingsTest, SavedSoundOffSilencesMusicAndEffectsAtCreation) {
  data.Write("saveddata.json", R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":false})");
  UseAudioScene();
  ASSERT_NE(LoadScene(), nullptr);
  // No setter has been called: loading the scene alone brings both groups down to -100 decibels.
  EXPECT_EQ(Volumes(), std::make_pair(-100.0f, -100.0f));
}

TEST_F(AppSettingsTest, TurningVibrationOffTakesEffectAtOnceAndIsSaved) {
  // The bridge records vibration requests, so the test can tell a request that was dropped from
  // one that was passed on.
  testsupport::RecordingAndroidBridge bridge(30);
  AppSettings* settings = LoadScene();
  ASSERT_NE(settings, nullptr);
  settings->SetVibrationsEnabled(false);
  VibrationManager::Vibrate(VibrationType::BIG);
  EXPECT_TRUE(bridge.Vibrations().empty());
  EXPECT_EQ(FlushedRead(data, "saveddata.json"),
            R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":false,"audioEnabled":true})");

  settings->SetVibrationsEnabled(true);
  VibrationManager::Vibrate(VibrationType::BIG);
  // The list holds one entry although Vibrate was called twice: the call made while the switch was
  // off is dropped, not kept for later.
  EXPECT_EQ(bridge.Vibrations(), std::vector<std::string>{"oneShot 300 -1"});
  EXPECT_TRUE(settings->VibrationsEnabled());
}

TEST_F(AppSettingsTest, AudioSwitchIsSavedWithOrWithoutAnAudioService) {
  AppSettings* settings = LoadScene();
  ASSERT_NE(settings, nullptr);
  // The scene has no audio service, so this must work on the record alone.
  settings->SetAudioEnabled(false);
  EXPECT_EQ(FlushedRead(data, "saveddata.json"),
            R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":false})");

  settings->SetAudioEnabled(true);
  EXPECT_TRUE(settings->AudioEnabled());
  EXPECT_EQ(FlushedRead(data, "saveddata.json"), kAllOn);
}

TEST_F(AppSettingsTest, SoundSwitchDrivesBothMixerGroupsAndIsSaved) {
  UseAudioScene();
  AppSettings* settings = LoadScene();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(Volumes(), std::make_pair(0.0f, 0.0f)) << "a fresh install has sound on";
  settings->SetAudioEnabled(false);
  // At -100 decibels the amplitude is 10^(-100/20) = 0.00001 of the original, while 0 decibels
  // leaves it unchanged.
  EXPECT_EQ(Volumes(), std::make_pair(-100.0f, -100.0f));
  EXPECT_FALSE(settings->AudioEnabled());
  settings->SetAudioEnabled(true);
  EXPECT_EQ(Volumes(), std::make_pair(0.0f, 0.0f));
  EXPECT_EQ(FlushedRead(data, "saveddata.json"), kAllOn);
}

TEST_F(AppSettingsTest, WithoutASavedRecordTheSwitchesStillApplyAndAWarningSaysSo) {
  // This replaces the scene with one whose settings have no link to a record, so there is nothing
  // to load from or save to.
  content.Write("scenes/app.json", R"({"objects": [{"name": "App", "components": [{"$type": "AppSettings"}]}]})");
  AppSettings* settings = LoadScene();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(VibrationManager::Enabled);
  settings->SetVibrationsEnabled(false);
  EXPECT_FALSE(VibrationManager::Enabled);
  // Creation and the later change together log one warning, not one each.
  EXPECT_EQ(logs.CountLevel(engine::LogLevel::Warning), 1);
  // Without a record the change lasts only in memory, and no file may appear for it.
  EXPECT_FALSE(std::filesystem::exists(data.File("saveddata.json")));
}
