// Vibration through the JNI bridge against a desktop JVM, with small stand-in classes named
// like Android's (compiled here with javac). Built only with RUNNER_BUILD_JNI.
#if defined(RUNNER_BUILD_JNI)

#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/JniAndroidBridge.h"
#include "support/AndroidStandIns.h"
#include "support/LogCapture.h"
#include "toolkit/vibration/AndroidVibrationManager.h"
#include "toolkit/vibration/VibrationManager.h"

using TAMRIK::PellorToolkit::Vibration::VibrationManager;
using TAMRIK::PellorToolkit::Vibration::VibrationType;
using testsupport::LogCapture;
namespace standins = testsupport::android;

namespace {

class JniVibration : public ::testing::Test {
 protected:
  void SetUp() override {
    vm = standins::Jvm();
    // The JNI build exists only with a JDK: a JVM that does not start is a failure, not a skip.
    ASSERT_NE(vm, nullptr) << "the stand-in classes did not compile or the JVM did not start";
    env = standins::Env();
    standins::ResetStandIns(env);
    previous = engine::AndroidBridge::Current();
  }
  void TearDown() override {
    if (bridge) engine::AndroidBridge::SetCurrent(previous);
    bridge.reset();
  }

  /// Installs a bridge for a new activity on a device of that API level (the manager's cached
  /// answers belong to the bridge installed before).
  void InstallAtLevel(int level) {
    standins::SetApiLevel(env, level);
    jobject activity = standins::NewActivity(env);
    bridge = std::make_unique<engine::JniAndroidBridge>(vm, activity);
    env->DeleteLocalRef(activity);
    engine::AndroidBridge::SetCurrent(bridge.get());
  }

  std::string Drain() { return standins::DrainVibrator(env); }

  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  std::unique_ptr<engine::JniAndroidBridge> bridge;
  engine::AndroidBridge* previous = nullptr;
};

}  // namespace

TEST_F(JniVibration, TheApiLevelChoosesBetweenTheOldCallAndOneShotEffects) {
  struct Case {
    int level;
    const char* big;
    const char* small;
  };
  // 26 is the first level with VibrationEffect; -1 stands for a level that could not be read.
  for (const Case& c :
       {Case{-1, "vibrate 300", "vibrate 25"}, Case{21, "vibrate 300", "vibrate 25"},
        Case{25, "vibrate 300", "vibrate 25"}, Case{26, "vibrate oneShot 300 -1", "vibrate oneShot 25 64"},
        Case{34, "vibrate oneShot 300 -1", "vibrate oneShot 25 64"}}) {
    SCOPED_TRACE(c.level);
    LogCapture logs;
    InstallAtLevel(c.level);
    engine::Engine engine;
    VibrationManager::lastVibrationFrameTime = -1;
    VibrationManager::Vibrate(VibrationType::BIG);
    engine.Step(0.2f);
    VibrationManager::Vibrate(VibrationType::SMALL);
    EXPECT_EQ(Drain(), std::string(c.big) + "; " + c.small);
    EXPECT_EQ(AndroidVibrationManager::getSDKInt(), c.level);
    EXPECT_EQ(AndroidVibrationManager::HasAmplituideControl(), c.level >= 26);
  }
}

TEST_F(JniVibration, BelowLevel26WaveformsBecomeTheOldPatternCall) {
  LogCapture logs;
  InstallAtLevel(25);
  AndroidVibrationManager::CreateWaveform({0, 100, 50, 100}, {0, 255, 0, 128}, -1);
  EXPECT_EQ(Drain(), "vibrate [0, 100, 50, 100] -1");
}

TEST_F(JniVibration, WaveformsAndCancelReachTheVibrator) {
  LogCapture logs;
  InstallAtLevel(30);
  AndroidVibrationManager::CreateWaveform({0, 100, 50, 100}, 1);
  AndroidVibrationManager::CreateWaveform({0, 100}, {0, 255}, -1);
  AndroidVibrationManager::Cancel();
  EXPECT_EQ(Drain(), "vibrate waveform [0, 100, 50, 100] 1; vibrate waveform [0, 100] [0, 255] -1; cancel");
  EXPECT_EQ(AndroidVibrationManager::GetDefaultAmplitude(), -1);
  EXPECT_TRUE(AndroidVibrationManager::HasVibrator());
}

TEST_F(JniVibration, ADeviceWithoutAVibratorTakesEveryCallAndPlaysNothing) {
  LogCapture logs;
  standins::SetStatic(env, "android/app/Activity", "hasVibratorService", false);
  InstallAtLevel(30);
  VibrationManager::Vibrate(VibrationType::BIG);
  AndroidVibrationManager::OldVibrate(100);
  AndroidVibrationManager::Cancel();
  EXPECT_FALSE(AndroidVibrationManager::HasVibrator());
  EXPECT_FALSE(AndroidVibrationManager::HasAmplituideControl());
  EXPECT_EQ(Drain(), "");
  // Said once, not at every call.
  EXPECT_EQ(logs.Count(engine::LogLevel::Error,
                       "Android bridge: the activity has no \"vibrator\" service, vibration is unavailable"),
            1);
}

TEST_F(JniVibration, AJavaExceptionIsLoggedAndLaterCallsStillWork) {
  LogCapture logs;
  InstallAtLevel(30);
  // Thrown by an effect factory.
  AndroidVibrationManager::CreateOneShot(0, -1);
  EXPECT_TRUE(logs.Contains("IllegalArgumentException: timing must be positive"));
  // Thrown by the vibrator itself, as without the vibrate permission, on both call kinds.
  standins::FailVibrator(env, "vibrate needs android.permission.VIBRATE");
  AndroidVibrationManager::CreateOneShot(25, 64);
  AndroidVibrationManager::OldVibrate(40);
  EXPECT_EQ(logs.Count(engine::LogLevel::Error,
                       "Android bridge: Vibrator.vibrate(VibrationEffect) failed: java.lang.SecurityException: "
                       "vibrate needs android.permission.VIBRATE"),
            1);
  EXPECT_TRUE(logs.Contains("Vibrator.vibrate(long) failed: java.lang.SecurityException"));
  standins::FailVibrator(env, nullptr);
  AndroidVibrationManager::CreateOneShot(25, 64);
  EXPECT_EQ(Drain(), "vibrate oneShot 25 64");
}

#endif
