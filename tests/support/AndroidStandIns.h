// Small Java stand-ins named like Android's classes (activity, content resolver, settings,
// API level, vibrator, vibration effects), compiled with the host JDK and run in one JVM per
// test process, so the JNI bridge is exercised against real Java calls. RUNNER_BUILD_JNI only.
#pragma once

#if defined(RUNNER_BUILD_JNI)

#include <jni.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace testsupport::android {

// Each stand-in holds just what the bridge calls, plus static knobs the tests turn.
inline const std::vector<std::pair<const char*, const char*>>& Sources() {
  // Each pair is a path below the source root and the Java text for it. The path has to follow the
  // package and the public class name, because javac rejects a public class in a file of another
  // name. The knobs are public static fields, so tests can turn them through the class alone and
  // every instance sees the change. A raw string ends at the first closing parenthesis directly
  // followed by a double quote, so the Java text must not contain that pair.
  static const std::vector<std::pair<const char*, const char*>> sources = {
      {"android/app/Activity.java", R"(package android.app;
public class Activity {
  /** False stands for a device that has no "vibrator" service. */
  public static boolean hasVibratorService = true;
  private final android.content.ContentResolver resolver = new android.content.ContentResolver();
  /** False stands for a device that has no "power" service. */
  public static boolean hasPowerService = true;
  public Object getSystemService(String name) {
    if ("power".equals(name)) return hasPowerService ? new android.os.PowerManager() : null;
    return "vibrator".equals(name) && hasVibratorService ? new android.os.Vibrator() : null;
  }
  public android.content.ContentResolver getContentResolver() { return resolver; }
  /** The last orientation requested (-1 before any); a message makes the request throw. */
  public static int requestedOrientation = -1;
  public static String failOrientationWith = null;
  public void setRequestedOrientation(int orientation) {
    if (failOrientationWith != null) throw new IllegalStateException(failOrientationWith);
    requestedOrientation = orientation;
  }
  public android.view.Window getWindow() { return new android.view.Window(); }
})"},
      {"android/view/Window.java", R"(package android.view;
public class Window { public View getDecorView() { return new View(); } })"},
      {"android/view/View.java", R"(package android.view;
public class View {
  /** False stands for a view not yet attached to a window: it has no insets. */
  public static boolean attached = true;
  public WindowInsets getRootWindowInsets() { return attached ? new WindowInsets() : null; }
})"},
      {"android/view/WindowInsets.java", R"(package android.view;
public class WindowInsets {
  /** Left, top, right, bottom of the system bars and of the cutout (null: no cutout). */
  public static int[] bars = {0, 0, 0, 0};
  public static int[] cutout = null;
  /** The radius of every rounded corner, 0 for square ones. */
  public static int cornerRadius = 0;
  public int getSystemWindowInsetLeft() { return bars[0]; }
  public int getSystemWindowInsetTop() { return bars[1]; }
  public int getSystemWindowInsetRight() { return bars[2]; }
  public int getSystemWindowInsetBottom() { return bars[3]; }
  public DisplayCutout getDisplayCutout() { return cutout == null ? null : new DisplayCutout(cutout); }
  public RoundedCorner getRoundedCorner(int position) { return cornerRadius > 0 ? new RoundedCorner(cornerRadius) : null; }
})"},
      {"android/view/DisplayCutout.java", R"(package android.view;
public class DisplayCutout {
  private final int[] safe;
  DisplayCutout(int[] safe) { this.safe = safe; }
  public int getSafeInsetLeft() { return safe[0]; }
  public int getSafeInsetTop() { return safe[1]; }
  public int getSafeInsetRight() { return safe[2]; }
  public int getSafeInsetBottom() { return safe[3]; }
})"},
      {"android/view/RoundedCorner.java", R"(package android.view;
public class RoundedCorner {
  private final int radius;
  RoundedCorner(int radius) { this.radius = radius; }
  public int getRadius() { return radius; }
})"},
      {"android/content/ContentResolver.java", R"(package android.content;
public class ContentResolver {})"},
      {"android/provider/Settings.java", R"(package android.provider;
public final class Settings {
  public static class SettingNotFoundException extends Exception {
    public SettingNotFoundException(String name) { super(name); }
  }
  public static final class System {
    private static final java.util.Map<String, Integer> values = new java.util.HashMap<>();
    public static void clear() { values.clear(); }
    public static boolean putInt(android.content.ContentResolver resolver, String name, int value) {
      values.put(name, value);
      return true;
    }
    public static int getInt(android.content.ContentResolver resolver, String name) throws SettingNotFoundException {
      if (resolver == null) throw new NullPointerException("resolver");
      Integer value = values.get(name);
      if (value == null) throw new SettingNotFoundException(name);
      return value;
    }
  }
  public static final class Global {
    private static final java.util.Map<String, Float> values = new java.util.HashMap<>();
    public static void clear() { values.clear(); }
    public static boolean putFloat(android.content.ContentResolver resolver, String name, float value) {
      values.put(name, value);
      return true;
    }
    public static float getFloat(android.content.ContentResolver resolver, String name) throws SettingNotFoundException {
      if (resolver == null) throw new NullPointerException("resolver");
      Float value = values.get(name);
      if (value == null) throw new SettingNotFoundException(name);
      return value;
    }
  }
})"},
      {"android/os/Build.java", R"(package android.os;
public class Build { public static class VERSION { public static int SDK_INT = 30; } })"},
      {"android/os/VibrationEffect.java", R"(package android.os;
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
})"},
      {"android/os/PowerManager.java", R"(package android.os;
public class PowerManager {
  /** The battery saver's state; a message makes the query throw. */
  public static boolean powerSave = false;
  public static String failWith = null;
  public boolean isPowerSaveMode() {
    if (failWith != null) throw new SecurityException(failWith);
    return powerSave;
  }
})"},
      {"android/os/Vibrator.java", R"(package android.os;
public class Vibrator {
  private static final java.util.List<String> calls = new java.util.ArrayList<>();
  /** When set, every vibrate call throws a SecurityException with this text (no permission). */
  public static String failWith = null;
  public static String drain() { String s = String.join("; ", calls); calls.clear(); return s; }
  private static void record(String call) {
    if (failWith != null) throw new SecurityException(failWith);
    calls.add(call);
  }
  public boolean hasVibrator() { return true; }
  public boolean hasAmplitudeControl() { return true; }
  public void vibrate(long milliseconds) { record("vibrate " + milliseconds); }
  public void vibrate(long[] pattern, int repeat) { record("vibrate " + java.util.Arrays.toString(pattern) + " " + repeat); }
  public void vibrate(VibrationEffect effect) { record("vibrate " + effect); }
  public void cancel() { calls.add("cancel"); }
})"},
  };
  return sources;
}

// Prefers the compiler under JAVA_HOME if that file exists. When the variable is unset or points
// to a place without bin/javac, the bare name leaves the search to the shell's PATH.
inline std::string Javac() {
  if (const char* home = std::getenv("JAVA_HOME")) {
    const std::string candidate = std::string(home) + "/bin/javac";
    if (std::filesystem::exists(candidate)) return candidate;
  }
  return "javac";
}

/// The process's JVM, created at the first call with the compiled stand-ins on its class path;
/// null when javac or the JVM failed (the reason is on stderr).
inline JavaVM* Jvm() {
  // Declared before vm because the initializer below uses it. Being static, it needs no capture in
  // the lambda.
  static TempDir* classes = new TempDir();  // lives as long as the JVM
  // The lambda runs once per process and its result is kept, including a null one: after a failed
  // compile or start, later calls return null at once without trying again.
  static JavaVM* vm = []() -> JavaVM* {
    std::string command = Javac() + " -d " + classes->File("out");
    // All sources go into one javac call because they refer to each other: Activity, for instance,
    // needs ContentResolver, Window, PowerManager and Vibrator to compile.
    for (const auto& [path, text] : Sources()) {
      classes->Write(std::string("src/") + path, text);
      command += " " + classes->File(std::string("src/") + path);
    }
    // A non-zero status stops here, before a JVM is started without the classes it is meant to
    // serve.
    if (std::system(command.c_str()) != 0) return nullptr;
    // The option below points into this string instead of copying it, so it must stay alive and
    // unchanged until JNI_CreateJavaVM returns.
    std::string classPath = "-Djava.class.path=" + classes->File("out");
    JavaVMOption options[1];
    options[0].optionString = classPath.data();
    // Zero initialization leaves ignoreUnrecognized false, so an option the JVM does not know
    // makes the creation fail instead of being dropped silently.
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 1;
    args.options = options;
    JavaVM* created = nullptr;
    JNIEnv* env = nullptr;
    // Success also attaches the calling thread to the new JVM. The env received here is not kept,
    // since it is valid for this thread only; Env asks for it again.
    if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    return created;
  }();
  return vm;
}

// Returns the calling thread's JNI environment, starting the JVM if needed. GetEnv attaches
// nothing: the result stays null on a thread that is not attached, and also when Jvm failed.
inline JNIEnv* Env() {
  JNIEnv* env = nullptr;
  if (JavaVM* vm = Jvm()) vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
  return env;
}

/// A new stand-in activity as a local reference.
inline jobject NewActivity(JNIEnv* env) {
  jclass type = env->FindClass("android/app/Activity");
  // Activity declares no constructor, so this calls the implicit one, which also creates its
  // ContentResolver. The knobs are static, so a new activity does not reset them.
  jobject activity = env->NewObject(type, env->GetMethodID(type, "<init>", "()V"));
  // No Java caller is there to free local references when this function returns, so each helper
  // deletes its own. Otherwise they would pile up while the thread stays attached.
  env->DeleteLocalRef(type);
  return activity;
}

// The descriptor "I" must match the Java field's type, or the lookup yields null with a
// NoSuchFieldError pending. Looking up the field also initializes the class, so the Java default
// is assigned before this value and cannot overwrite it.
inline void SetStatic(JNIEnv* env, const char* className, const char* field, int value) {
  jclass type = env->FindClass(className);
  env->SetStaticIntField(type, env->GetStaticFieldID(type, field, "I"), value);
  env->DeleteLocalRef(type);
}

// Overload for boolean fields, descriptor "Z". The argument's C++ type picks the overload: true
// comes here, while 1 goes to the int version and would look for an int field.
inline void SetStatic(JNIEnv* env, const char* className, const char* field, bool value) {
  jclass type = env->FindClass(className);
  env->SetStaticBooleanField(type, env->GetStaticFieldID(type, field, "Z"), value ? JNI_TRUE : JNI_FALSE);
  env->DeleteLocalRef(type);
}

/// A static string field of a stand-in; null clears it.
inline void SetStaticString(JNIEnv* env, const char* className, const char* field, const char* value) {
  jclass type = env->FindClass(className);
  jstring text = value ? env->NewStringUTF(value) : nullptr;
  env->SetStaticObjectField(type, env->GetStaticFieldID(type, field, "Ljava/lang/String;"), text);
  // The static field holds its own reference to the string, so dropping the local one does not
  // free the text.
  if (text) env->DeleteLocalRef(text);
  env->DeleteLocalRef(type);
}

/// android.os.Build.VERSION.SDK_INT as the bridge will read it.
inline void SetApiLevel(JNIEnv* env, int level) { SetStatic(env, "android/os/Build$VERSION", "SDK_INT", level); }

/// Makes every vibrate call throw a SecurityException with message; null ends that.
inline void FailVibrator(JNIEnv* env, const char* message) {
  SetStaticString(env, "android/os/Vibrator", "failWith", message);
}

/// The calls the stand-in vibrator received since the last drain, "; "-separated.
inline std::string DrainVibrator(JNIEnv* env) {
  // The Java side joins the recorded calls and then clears them, so a second drain in a row gives
  // an empty string. For example, vibrate(20) followed by cancel() reads "vibrate 20; cancel", and
  // a one-shot effect of 20 ms at the default amplitude reads "vibrate oneShot 20 -1".
  jclass type = env->FindClass("android/os/Vibrator");
  auto text = static_cast<jstring>(
      env->CallStaticObjectMethod(type, env->GetStaticMethodID(type, "drain", "()Ljava/lang/String;")));
  const char* chars = env->GetStringUTFChars(text, nullptr);
  // Copies the characters before they are released, as the pointer is not valid afterwards.
  std::string out = chars;
  env->ReleaseStringUTFChars(text, chars);
  env->DeleteLocalRef(text);
  env->DeleteLocalRef(type);
  return out;
}

/// Removes every stand-in system setting.
inline void ClearSettings(JNIEnv* env) {
  // Nested Java classes are looked up by their binary name, with a dollar sign before the inner
  // part. The two tables are separate maps, so both need clearing; afterwards a read of a setting
  // throws SettingNotFoundException until it is put again.
  for (const char* table : {"android/provider/Settings$System", "android/provider/Settings$Global"}) {
    jclass type = env->FindClass(table);
    env->CallStaticVoidMethod(type, env->GetStaticMethodID(type, "clear", "()V"));
    env->DeleteLocalRef(type);
  }
}

inline void PutGlobalSetting(JNIEnv* env, const char* name, float value) {
  jclass type = env->FindClass("android/provider/Settings$Global");
  jstring key = env->NewStringUTF(name);
  env->CallStaticBooleanMethod(
      type, env->GetStaticMethodID(type, "putFloat", "(Landroid/content/ContentResolver;Ljava/lang/String;F)Z"),
      nullptr, key, static_cast<jfloat>(value));
  env->DeleteLocalRef(key);
  env->DeleteLocalRef(type);
}

// Stores an int in the System table. The same name put with PutGlobalSetting is a different entry,
// since the tables share nothing.
inline void PutSetting(JNIEnv* env, const char* name, int value) {
  jclass type = env->FindClass("android/provider/Settings$System");
  jstring key = env->NewStringUTF(name);
  env->CallStaticBooleanMethod(
      type, env->GetStaticMethodID(type, "putInt", "(Landroid/content/ContentResolver;Ljava/lang/String;I)Z"), nullptr,
      key, value);
  env->DeleteLocalRef(key);
  env->DeleteLocalRef(type);
}

/// The orientation the stand-in activity was last asked for, -1 before any.
inline int RequestedOrientation(JNIEnv* env) {
  // Reads a static field, so the answer covers requests made through whichever activity object
  // came last. A request that threw does not change it.
  jclass type = env->FindClass("android/app/Activity");
  const int value = env->GetStaticIntField(type, env->GetStaticFieldID(type, "requestedOrientation", "I"));
  env->DeleteLocalRef(type);
  return value;
}

/// Makes setRequestedOrientation throw an IllegalStateException with message; null ends that.
inline void FailOrientation(JNIEnv* env, const char* message) {
  SetStaticString(env, "android/app/Activity", "failOrientationWith", message);
}

/// The window's insets as the stand-in view reports them: system bars, the cutout's safe
/// insets (none when cutout is null), one radius for every corner, and whether it is attached.
inline void SetWindowInsets(JNIEnv* env, std::array<int, 4> bars, const std::array<int, 4>* cutout, int cornerRadius,
                            bool attached = true) {
  jclass insets = env->FindClass("android/view/WindowInsets");
  // Copies the four values, in the order left, top, right, bottom, into a new Java array. The
  // caller owns the local reference that comes back.
  const auto array = [&](const std::array<int, 4>& v) {
    jintArray a = env->NewIntArray(4);
    env->SetIntArrayRegion(a, 0, 4, v.data());
    return a;
  };
  jintArray barsArray = array(bars);
  env->SetStaticObjectField(insets, env->GetStaticFieldID(insets, "bars", "[I"), barsArray);
  // Null is written on purpose when there is no cutout: it removes one set by an earlier call, and
  // getDisplayCutout then returns null instead of insets of zero.
  jintArray cutoutArray = cutout ? array(*cutout) : nullptr;
  env->SetStaticObjectField(insets, env->GetStaticFieldID(insets, "cutout", "[I"), cutoutArray);
  // Every corner position shares this radius. With 24 each query returns a corner of radius 24;
  // with 0 it returns null, as for a square screen.
  env->SetStaticIntField(insets, env->GetStaticFieldID(insets, "cornerRadius", "I"), cornerRadius);
  // The Java fields keep the arrays alive from here on, so the local references can go.
  env->DeleteLocalRef(barsArray);
  if (cutoutArray) env->DeleteLocalRef(cutoutArray);
  env->DeleteLocalRef(insets);
  // When false, getRootWindowInsets returns null and the values set above stay hidden until the
  // view is attached again.
  SetStatic(env, "android/view/View", "attached", attached);
}

/// The stand-in battery saver's state, and a message that makes its query throw (null ends that).
inline void SetPowerSave(JNIEnv* env, bool on, const char* failWith = nullptr) {
  SetStatic(env, "android/os/PowerManager", "powerSave", on);
  // Written on each call, so SetPowerSave(env, true) without a message also ends a failure set
  // earlier.
  SetStaticString(env, "android/os/PowerManager", "failWith", failWith);
}

/// Puts every stand-in back to a device with a vibrator and a power service (saver off), no
/// failing calls, API level 30 and no settings.
inline void ResetStandIns(JNIEnv* env) {
  SetStatic(env, "android/app/Activity", "hasVibratorService", true);
  SetStatic(env, "android/app/Activity", "hasPowerService", true);
  // The omitted message is null, so this turns the saver off and also stops its query from
  // throwing.
  SetPowerSave(env, false);
  SetApiLevel(env, 30);
  FailVibrator(env, nullptr);
  ClearSettings(env);
  // Called for its side effect: the returned text is dropped, and calls recorded by an earlier
  // test no longer show up in the next drain.
  DrainVibrator(env);
  SetStatic(env, "android/app/Activity", "requestedOrientation", -1);
  FailOrientation(env, nullptr);
  // No bars, no cutout, square corners, and attached through the default argument, which matches
  // the initial values in the Java sources.
  SetWindowInsets(env, {0, 0, 0, 0}, nullptr, 0);
}

}  // namespace testsupport::android

#endif
