// The settings' two switches as a scene holds them: loaded from the saved file, applied to the
// vibration service at creation and at every change, and saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/platform/PersistentDataFolder.h"
#include "game/GameTypes.h"
#include "game/app/AppSettings.h"
#include "support/LogCapture.h"
#include "support/RecordingAndroidBridge.h"
#include "support/TempDir.h"
#include "toolkit/persistence/SaveWriter.h"
#include "toolkit/vibration/VibrationManager.h"

using TAMRIK::PellorToolkit::Vibration::VibrationManager;
using TAMRIK::PellorToolkit::Vibration::VibrationType;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// The file's text once every save handed to a writer is on disk.
[[maybe_unused]] std::string FlushedRead(const testsupport::TempDir& folder, const std::string& file) {
  TAMRIK::PellorToolkit::SaveWriter::FlushAll();
  return folder.Read(file);
}

constexpr const char* kScene = R"({"objects": [
  {"name": "App", "components": [
    {"$type": "SavedDataController", "$id": "saved", "dataPath": "saveddata.json"},
    {"$type": "AppSettings", "savedDataController": "#saved"}
  ]}
]})";

constexpr const char* kAllOn = R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":true})";

class AppSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameTypes();
    content.Write("scenes/app.json", kScene);
    engine::PersistentDataFolder::Set(data.Path());
    VibrationManager::lastVibrationFrameTime = -1;
    VibrationManager::lastVibrationType = VibrationType::SMALL;
  }
  void TearDown() override {
    engine::PersistentDataFolder::Reset();
    VibrationManager::Enabled = true;
  }

  /// Loads the scene and returns its settings (null with a test failure if it did not load).
  AppSettings* LoadScene() {
    std::string error;
    EXPECT_TRUE(db.LoadScene("scenes/app.json", engine.scene(), &error)) << error;
    GameObject* app = engine.scene().Find("App");
    return app ? app->GetComponent<AppSettings>() : nullptr;
  }
  using GameObject = engine::GameObject;

  LogCapture logs;  // outlives the engine, whose teardown may still log
  TempDir data;
  TempDir content;
  engine::Engine engine;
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
  data.Write("saveddata.json",
             R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":false,"audioEnabled":false})");
  AppSettings* settings = LoadScene();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(VibrationManager::Enabled);
  EXPECT_FALSE(settings->AudioEnabled());

  std::vector<bool> applied;
  settings->SetAudioManager([&](bool on) { applied.push_back(on); });
  EXPECT_EQ(applied, std::vector<bool>{false}) << "a late audio service gets the saved switch at once";
}

TEST_F(AppSettingsTest, TurningVibrationOffTakesEffectAtOnceAndIsSaved) {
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
  EXPECT_EQ(bridge.Vibrations(), std::vector<std::string>{"oneShot 300 -1"});
  EXPECT_TRUE(settings->VibrationsEnabled());
}

TEST_F(AppSettingsTest, AudioSwitchIsSavedWithOrWithoutAnAudioService) {
  AppSettings* settings = LoadScene();
  ASSERT_NE(settings, nullptr);
  settings->SetAudioEnabled(false);
  EXPECT_EQ(FlushedRead(data, "saveddata.json"),
            R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":false})");

  std::vector<bool> applied;
  settings->SetAudioManager([&](bool on) { applied.push_back(on); });
  settings->SetAudioEnabled(true);
  EXPECT_EQ(applied, (std::vector<bool>{false, true}));
  EXPECT_TRUE(settings->AudioEnabled());
  EXPECT_EQ(FlushedRead(data, "saveddata.json"), kAllOn);
}

TEST_F(AppSettingsTest, WithoutASavedRecordTheSwitchesStillApplyAndAWarningSaysSo) {
  content.Write("scenes/app.json", R"({"objects": [{"name": "App", "components": [{"$type": "AppSettings"}]}]})");
  AppSettings* settings = LoadScene();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(VibrationManager::Enabled);
  settings->SetVibrationsEnabled(false);
  EXPECT_FALSE(VibrationManager::Enabled);
  EXPECT_EQ(logs.CountLevel(engine::LogLevel::Warning), 1);
  EXPECT_FALSE(std::filesystem::exists(data.File("saveddata.json")));
}
