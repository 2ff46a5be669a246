// The bridge to Android classes through JNI: the vibrator service, vibration effects, the API
// level and system settings. Built on Android, and on desktop with RUNNER_BUILD_JNI (host JDK).
#pragma once

#if defined(__ANDROID__) || defined(RUNNER_BUILD_JNI)

#include <jni.h>

#include <memory>

#include "engine/platform/AndroidBridge.h"

namespace engine {

/// Main thread only. Class and object handles are looked up on first use and kept as global
/// references. A Java exception thrown by a call is logged as an error and cleared, so the
/// next call still works; queries then answer with their fallback value.
class JniAndroidBridge : public AndroidBridge {
 public:
  /// activity: the player activity (any android.content.Context), asked for the "vibrator"
  /// service on first use; the bridge keeps its own global reference to it.
  JniAndroidBridge(JavaVM* vm, jobject activity);
  ~JniAndroidBridge() override;
  JniAndroidBridge(const JniAndroidBridge&) = delete;
  JniAndroidBridge& operator=(const JniAndroidBridge&) = delete;

#if defined(__ANDROID__)
  /// The bridge for the activity the game runs in, as SDL's Java glue reports it; null when
  /// SDL has no activity.
  static std::unique_ptr<JniAndroidBridge> ForPlayerActivity();
#endif

  int GetApiLevel() override;
  int GetDefaultAmplitude() override;
  bool HasVibrator() override;
  bool HasAmplitudeControl() override;

  void Vibrate(std::int64_t milliseconds) override;
  void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) override;
  void VibrateOneShot(std::int64_t milliseconds, int amplitude) override;
  void VibrateEffect(const std::string& factory, const std::vector<AndroidEffectArgument>& arguments) override;
  void Cancel() override;
  std::optional<int> GetSystemSettingInt(const std::string& name) override;
  std::optional<float> GetGlobalSettingFloat(const std::string& name) override;
  void SetRequestedOrientation(int orientation) override;
  std::optional<std::array<int, 4>> GetSafeAreaInsets() override;
  std::optional<bool> IsPowerSaveMode() override;

 private:
  JNIEnv* Env();
  /// The vibrator service object, or null (logged once) when the activity has none.
  jobject Vibrator(JNIEnv* env);
  jclass EffectClass(JNIEnv* env);
  /// Calls vibrator.vibrate(effect) for a VibrationEffect built by a static factory.
  void VibrateWith(JNIEnv* env, const char* factory, const std::string& signature, const jvalue* arguments);
  /// True (after logging and clearing it) when the last call threw.
  bool Threw(JNIEnv* env, const std::string& what);
  // Settings.<table>.<getter>(the activity's content resolver, name), a static getter of the
  // given signature; call(env, class, method, resolver, key) makes the typed call.
  template <class R, class Call>
  std::optional<R> ReadSetting(JNIEnv* env, const char* table, const char* getter, const char* signature,
                               const std::string& name, Call call);
  /// A static int field of a class; fallback when the class or field is missing.
  int StaticInt(JNIEnv* env, const char* className, const char* field, int fallback);
  bool VibratorQuery(const char* method, bool fallback);

  JavaVM* vm_;
  jobject activity_ = nullptr;
  jobject vibrator_ = nullptr;
  jclass effectClass_ = nullptr;
  bool vibratorLookedUp_ = false;
  bool powerServiceMissingLogged_ = false;
};

}  // namespace engine

#endif
