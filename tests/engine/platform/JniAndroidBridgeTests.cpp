// The JNI bridge's own calls against a desktop JVM with stand-ins for Android's classes: the
// system settings it reads and what it does without an activity. Built only with RUNNER_BUILD_JNI.
#if defined(RUNNER_BUILD_JNI)

#include <gtest/gtest.h>
#include <jni.h>

#include <array>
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
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs with a null vm or
    // env.
    ASSERT_NE(vm, nullptr) << "the stand-in classes did not compile or the JVM did not start";
    env = standins::Env();
    standins::ResetStandIns(env);
    jobject activity = standins::NewActivity(env);
    bridge = std::make_unique<engine::JniAndroidBridge>(vm, activity);
    // The local reference is gone before the first test call, so the bridge has to hold a
    // reference of its own to the activity.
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
  // A setting of 0 must come back as a present value, so that "off" stays distinct from the
  // nullopt of a setting that cannot be read.
  EXPECT_EQ(bridge->GetSystemSettingInt("accelerometer_rotation"), std::optional<int>(0));
  EXPECT_EQ(logs.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(JniAndroidBridgeTest, AMissingSettingIsNoneWithTheJavaExceptionLoggedAndTheNextReadWorks) {
  LogCapture logs;
  // SetUp's reset left no such setting, so the Java getter throws instead of returning a number.
  EXPECT_EQ(bridge->GetSystemSettingInt("accelerometer_rotation"), std::nullopt);
  EXPECT_TRUE(
      logs.Contains("Settings.System.getInt(\"accelerometer_rotation\") failed: "
                    "android.provider.Settings$SettingNotFoundException: accelerometer_rotation"));
  // Most JNI calls are not allowed while a Java exception is pending, so the read after this also
  // shows that the bridge cleared it.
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
  // A scale of 0 means animations are switched off. It must arrive as 0.0 and not be taken for the
  // missing setting above.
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

TEST_F(JniAndroidBridgeTest, TheSafeAreaIsTheLargestOfTheBarsTheCutoutAndTheRoundedCornersPerEdge) {
  using Insets = std::optional<std::array<int, 4>>;
  const std::array<int, 4> notch{0, 96, 0, 0};
  struct Case {
    int api;
    std::array<int, 4> bars;
    // A pointer, so that null can say there is no cutout, as the detached window below does.
    const std::array<int, 4>* cutout;
    int cornerRadius;
    Insets expected;
  };
  // The result is the maximum per edge: in the first row max(24, 96) = 96 and max(48, 0) = 48. A
  // quarter circle of radius 100 comes within 100 * (1 - 0.7071) = 29.3 pixels of both its edges
  // at the diagonal, which fits the 30 in the second row once rounded up. At level 22 the answer
  // is nullopt, not zeros, although bars are set.
  const Case cases[] = {
      {30, {0, 24, 0, 48}, &notch, 0, std::array<int, 4>{0, 96, 0, 48}},
      // Corners of radius 100 keep 30 pixels of every edge clear; the notch stays deeper.
      {31, {0, 0, 0, 0}, &notch, 100, std::array<int, 4>{30, 96, 30, 30}},
      // Before API level 28 there is no cutout to ask for; before 31 no rounded corners.
      {27, {0, 24, 0, 0}, &notch, 100, std::array<int, 4>{0, 24, 0, 0}},
      {22, {0, 24, 0, 0}, &notch, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    // One bridge serves all the rows, so an API level remembered from an earlier call would break
    // the later ones.
    standins::SetApiLevel(env, c.api);
    standins::SetWindowInsets(env, c.bars, c.cutout, c.cornerRadius);
    EXPECT_EQ(bridge->GetSafeAreaInsets(), c.expected) << "API level " << c.api;
  }
  // The last row left level 22, which gives nullopt by itself. Level 30 makes the detached window
  // the only reason for the missing result.
  standins::SetApiLevel(env, 30);
  standins::SetWindowInsets(env, {0, 24, 0, 0}, nullptr, 0, false);
  EXPECT_EQ(bridge->GetSafeAreaInsets(), std::nullopt) << "a window not attached yet has no insets";
  engine::JniAndroidBridge orphan(vm, nullptr);
  EXPECT_EQ(orphan.GetSafeAreaInsets(), std::nullopt);
}

TEST_F(JniAndroidBridgeTest, ThePowerSavingModeIsReadFromThePowerServiceAtEveryCall) {
  LogCapture logs;
  EXPECT_EQ(bridge->IsPowerSaveMode(), std::optional<bool>(false));
  standins::SetPowerSave(env, true);
  EXPECT_EQ(bridge->IsPowerSaveMode(), std::optional<bool>(true));
  EXPECT_EQ(logs.CountLevel(engine::LogLevel::Error), 0);
  // A failing query is unknown, logged, and the next one works.
  standins::SetPowerSave(env, true, "no permission");
  EXPECT_EQ(bridge->IsPowerSaveMode(), std::nullopt);
  EXPECT_TRUE(logs.Contains("PowerManager.isPowerSaveMode() failed: java.lang.SecurityException: no permission"));
  standins::SetPowerSave(env, false);
  EXPECT_EQ(bridge->IsPowerSaveMode(), std::optional<bool>(false));
}

TEST_F(JniAndroidBridgeTest, ADeviceWithoutAPowerServiceHasNoPowerSavingModeAndSaysSoOnce) {
  LogCapture logs;
  standins::SetStatic(env, "android/app/Activity", "hasPowerService", false);
  EXPECT_EQ(bridge->IsPowerSaveMode(), std::nullopt);
  EXPECT_EQ(bridge->IsPowerSaveMode(), std::nullopt);
  // Two calls, one warning: the bridge has to remember that it already reported the missing
  // service.
  EXPECT_EQ(logs.CountLevel(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(logs.Contains("the activity has no \"power\" service"));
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
  // Nothing in this test has set an orientation, so -1 is the value left by the reset; the
  // requested 0 must not reach the activity.
  EXPECT_EQ(standins::RequestedOrientation(env), -1);
  EXPECT_TRUE(logs.Contains("no activity, the screen orientation cannot be requested"));
  EXPECT_EQ(orphan.IsPowerSaveMode(), std::nullopt);
  EXPECT_TRUE(logs.Contains("no activity, the power saving mode cannot be read"));
  // Static reads need no activity.
  standins::SetApiLevel(env, 28);
  EXPECT_EQ(orphan.GetApiLevel(), 28);
}

#endif
