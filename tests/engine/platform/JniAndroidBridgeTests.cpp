// The JNI bridge's own calls against a desktop JVM with stand-ins for Android's classes: the
// system settings it reads and what it does without an activity. Built only with RUNNER_BUILD_JNI.
#if defined(RUNNER_BUILD_JNI)

#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <optional>

#include "engine/platform/JniAndroidBridge.h"
#include "support/AndroidStandIns.h"
#include "support/LogCapture.h"

using testsupport::LogCapture;
namespace standins = testsupport::android;

namespace {

class JniAndroidBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vm = standins::Jvm();
    ASSERT_NE(vm, nullptr) << "the stand-in classes did not compile or the JVM did not start";
    env = standins::Env();
    standins::ResetStandIns(env);
    jobject activity = standins::NewActivity(env);
    bridge = std::make_unique<engine::JniAndroidBridge>(vm, activity);
    env->DeleteLocalRef(activity);
  }

  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  std::unique_ptr<engine::JniAndroidBridge> bridge;
};

}  // namespace

TEST_F(JniAndroidBridgeTest, TheAutoRotationSettingIsReadThroughTheActivitysContentResolver) {
  LogCapture logs;
  standins::PutSetting(env, "accelerometer_rotation", 1);
  EXPECT_EQ(bridge->GetSystemSettingInt("accelerometer_rotation"), std::optional<int>(1));
  // Read anew at every call: the player can flip the switch while the game is away.
  standins::PutSetting(env, "accelerometer_rotation", 0);
  EXPECT_EQ(bridge->GetSystemSettingInt("accelerometer_rotation"), std::optional<int>(0));
  EXPECT_EQ(logs.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(JniAndroidBridgeTest, AMissingSettingIsNoneWithTheJavaExceptionLoggedAndTheNextReadWorks) {
  LogCapture logs;
  EXPECT_EQ(bridge->GetSystemSettingInt("accelerometer_rotation"), std::nullopt);
  EXPECT_TRUE(
      logs.Contains("Settings.System.getInt(\"accelerometer_rotation\") failed: "
                    "android.provider.Settings$SettingNotFoundException: accelerometer_rotation"));
  standins::PutSetting(env, "accelerometer_rotation", 1);
  EXPECT_EQ(bridge->GetSystemSettingInt("accelerometer_rotation"), std::optional<int>(1));
}

TEST_F(JniAndroidBridgeTest, TheAnimatorDurationScaleIsReadFromTheGlobalSettingsAndAMissingOneIsNone) {
  LogCapture logs;
  EXPECT_EQ(bridge->GetGlobalSettingFloat("animator_duration_scale"), std::nullopt);
  EXPECT_TRUE(
      logs.Contains("Settings.Global.getFloat(\"animator_duration_scale\") failed: "
                    "android.provider.Settings$SettingNotFoundException: animator_duration_scale"));
  standins::PutGlobalSetting(env, "animator_duration_scale", 0.5f);
  EXPECT_EQ(bridge->GetGlobalSettingFloat("animator_duration_scale"), std::optional<float>(0.5f));
  standins::PutGlobalSetting(env, "animator_duration_scale", 0.0f);
  EXPECT_EQ(bridge->GetGlobalSettingFloat("animator_duration_scale"), std::optional<float>(0.0f));
}

TEST_F(JniAndroidBridgeTest, TheRequestedOrientationReachesTheActivityAndAJavaExceptionIsLoggedAndDropped) {
  LogCapture logs;
  bridge->SetRequestedOrientation(10);
  EXPECT_EQ(standins::RequestedOrientation(env), 10);
  standins::FailOrientation(env, "activity finishing");
  bridge->SetRequestedOrientation(0);
  EXPECT_EQ(standins::RequestedOrientation(env), 10);
  EXPECT_TRUE(logs.Contains("setRequestedOrientation(0) failed: java.lang.IllegalStateException: activity finishing"));
  // The exception was cleared: the bridge keeps working.
  standins::FailOrientation(env, nullptr);
  bridge->SetRequestedOrientation(1);
  EXPECT_EQ(standins::RequestedOrientation(env), 1);
}

TEST_F(JniAndroidBridgeTest, WithoutAnActivityEveryCallFallsBackAndSaysWhy) {
  LogCapture logs;
  engine::JniAndroidBridge orphan(vm, nullptr);
  EXPECT_EQ(orphan.GetSystemSettingInt("accelerometer_rotation"), std::nullopt);
  EXPECT_FALSE(orphan.HasVibrator());
  orphan.Vibrate(100);
  EXPECT_EQ(standins::DrainVibrator(env), "");
  EXPECT_TRUE(logs.Contains("no activity, the system setting \"accelerometer_rotation\" cannot be read"));
  EXPECT_TRUE(logs.Contains("no activity, vibration is unavailable"));
  orphan.SetRequestedOrientation(0);
  EXPECT_EQ(standins::RequestedOrientation(env), -1);
  EXPECT_TRUE(logs.Contains("no activity, the screen orientation cannot be requested"));
  // Static reads need no activity.
  standins::SetApiLevel(env, 28);
  EXPECT_EQ(orphan.GetApiLevel(), 28);
}

#endif
