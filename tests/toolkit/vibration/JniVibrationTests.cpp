// Vibration through the JNI bridge against a desktop JVM, with small stand-in classes named
// like Android's (compiled here with javac). Built only with RUNNER_BUILD_JNI.
#if defined(RUNNER_BUILD_JNI)

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/JniAndroidBridge.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "toolkit/vibration/AndroidVibrationManager.h"
#include "toolkit/vibration/VibrationManager.h"

using TAMRIK::PellorToolkit::Vibration::VibrationManager;
using TAMRIK::PellorToolkit::Vibration::VibrationType;
using testsupport::LogCapture;

namespace {

// Just enough of Android's classes to take the bridge's calls and record them.
constexpr const char* kActivity = R"(package android.app;
public class Activity {
  public Object getSystemService(String name) { return "vibrator".equals(name) ? new android.os.Vibrator() : null; }
})";
constexpr const char* kBuild = R"(package android.os;
public class Build { public static class VERSION { public static int SDK_INT = 30; } })";
constexpr const char* kEffect = R"(package android.os;
public class VibrationEffect {
  public static final int DEFAULT_AMPLITUDE = -1;
  private final String text;
  private VibrationEffect(String text) { this.text = text; }
  public static VibrationEffect createOneShot(long milliseconds, int amplitude) {
    if (milliseconds <= 0) throw new IllegalArgumentException("timing must be positive");
    return new VibrationEffect("oneShot " + milliseconds + " " + amplitude);
  }
  public static VibrationEffect createWaveform(long[] timings, int repeat) {
    return new VibrationEffect("waveform " + java.util.Arrays.toString(timings) + " " + repeat);
  }
  public static VibrationEffect createWaveform(long[] timings, int[] amplitudes, int repeat) {
    return new VibrationEffect("waveform " + java.util.Arrays.toString(timings) + " " +
                               java.util.Arrays.toString(amplitudes) + " " + repeat);
  }
  public String toString() { return text; }
})";
constexpr const char* kVibrator = R"(package android.os;
public class Vibrator {
  private static final java.util.List<String> calls = new java.util.ArrayList<>();
  public static String drain() { String s = String.join("; ", calls); calls.clear(); return s; }
  public boolean hasVibrator() { return true; }
  public boolean hasAmplitudeControl() { return true; }
  public void vibrate(long milliseconds) { calls.add("vibrate " + milliseconds); }
  public void vibrate(long[] pattern, int repeat) { calls.add("vibrate " + java.util.Arrays.toString(pattern) + " " + repeat); }
  public void vibrate(VibrationEffect effect) { calls.add("vibrate " + effect); }
  public void cancel() { calls.add("cancel"); }
})";

std::string Javac() {
  if (const char* home = std::getenv("JAVA_HOME")) {
    const std::string candidate = std::string(home) + "/bin/javac";
    if (std::filesystem::exists(candidate)) return candidate;
  }
  return "javac";
}

// One JVM per process: created at the first use with the compiled classes on its class path.
JavaVM* Jvm() {
  static testsupport::TempDir* classes = new testsupport::TempDir();  // lives as long as the JVM
  static JavaVM* vm = []() -> JavaVM* {
    classes->Write("src/android/app/Activity.java", kActivity);
    classes->Write("src/android/os/Build.java", kBuild);
    classes->Write("src/android/os/VibrationEffect.java", kEffect);
    classes->Write("src/android/os/Vibrator.java", kVibrator);
    const std::string src = classes->File("src");
    const std::string command = Javac() + " -d " + classes->File("out") + " " + src + "/android/app/Activity.java " +
                                src + "/android/os/Build.java " + src + "/android/os/VibrationEffect.java " + src +
                                "/android/os/Vibrator.java";
    if (std::system(command.c_str()) != 0) return nullptr;
    std::string classPath = "-Djava.class.path=" + classes->File("out");
    JavaVMOption options[1];
    options[0].optionString = classPath.data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 1;
    args.options = options;
    JavaVM* created = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    return created;
  }();
  return vm;
}

class JniVibration : public ::testing::Test {
 protected:
  void SetUp() override {
    vm = Jvm();
    if (!vm) GTEST_SKIP() << "no JDK to compile the stand-in classes and run them";
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    jclass activityClass = env->FindClass("android/app/Activity");
    ASSERT_NE(activityClass, nullptr);
    jobject activity = env->NewObject(activityClass, env->GetMethodID(activityClass, "<init>", "()V"));
    bridge = std::make_unique<engine::JniAndroidBridge>(vm, activity);
    env->DeleteLocalRef(activity);
    env->DeleteLocalRef(activityClass);
    previous = engine::AndroidBridge::Current();
    VibrationManager::Enabled = true;
    VibrationManager::lastVibrationFrameTime = -1;
    VibrationManager::lastVibrationType = VibrationType::SMALL;
    Drain();
  }
  void TearDown() override {
    if (bridge) engine::AndroidBridge::SetCurrent(previous);
    bridge.reset();
  }

  /// Installs the bridge on a device of that API level (answers are cached per installation).
  void InstallAtLevel(int level) {
    jclass version = env->FindClass("android/os/Build$VERSION");
    env->SetStaticIntField(version, env->GetStaticFieldID(version, "SDK_INT", "I"), level);
    env->DeleteLocalRef(version);
    engine::AndroidBridge::SetCurrent(bridge.get());
  }

  /// The calls the stand-in vibrator received since the last drain.
  std::string Drain() {
    jclass vibrator = env->FindClass("android/os/Vibrator");
    auto text = static_cast<jstring>(
        env->CallStaticObjectMethod(vibrator, env->GetStaticMethodID(vibrator, "drain", "()Ljava/lang/String;")));
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars;
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(vibrator);
    return out;
  }

  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  std::unique_ptr<engine::JniAndroidBridge> bridge;
  engine::AndroidBridge* previous = nullptr;
};

}  // namespace

TEST_F(JniVibration, StrengthsPlayAsOneShotEffectsFromLevel26) {
  LogCapture logs;
  InstallAtLevel(30);
  engine::Engine engine;
  VibrationManager::Vibrate(VibrationType::BIG);
  engine.Step(0.2f);
  VibrationManager::Vibrate(VibrationType::SMALL);
  EXPECT_EQ(Drain(), "vibrate oneShot 300 -1; vibrate oneShot 25 64");
  EXPECT_EQ(AndroidVibrationManager::GetDefaultAmplitude(), -1);
  EXPECT_TRUE(AndroidVibrationManager::HasVibrator());
  EXPECT_TRUE(AndroidVibrationManager::HasAmplituideControl());
}

TEST_F(JniVibration, Level25UsesTheOldVibrateCall) {
  LogCapture logs;
  InstallAtLevel(25);
  engine::Engine engine;
  VibrationManager::Vibrate(VibrationType::BIG);
  AndroidVibrationManager::CreateWaveform({0, 100, 50, 100}, {0, 255, 0, 128}, -1);
  EXPECT_EQ(Drain(), "vibrate 300; vibrate [0, 100, 50, 100] -1");
  EXPECT_FALSE(AndroidVibrationManager::HasAmplituideControl());
}

TEST_F(JniVibration, WaveformsAndCancelReachTheVibrator) {
  LogCapture logs;
  InstallAtLevel(30);
  AndroidVibrationManager::CreateWaveform({0, 100, 50, 100}, 1);
  AndroidVibrationManager::CreateWaveform({0, 100}, {0, 255}, -1);
  AndroidVibrationManager::Cancel();
  EXPECT_EQ(Drain(), "vibrate waveform [0, 100, 50, 100] 1; vibrate waveform [0, 100] [0, 255] -1; cancel");
}

TEST_F(JniVibration, AJavaExceptionIsLoggedAndLaterCallsStillWork) {
  LogCapture logs;
  InstallAtLevel(30);
  AndroidVibrationManager::CreateOneShot(0, -1);
  EXPECT_TRUE(logs.Contains("IllegalArgumentException: timing must be positive"));
  AndroidVibrationManager::CreateOneShot(25, 64);
  EXPECT_EQ(Drain(), "vibrate oneShot 25 64");
}

#endif
