// JNI calls into android.os.Vibrator, android.os.VibrationEffect, android.os.Build$VERSION,
// android.provider.Settings$System and the window's insets.
// Every call runs in its own local frame so no local reference outlives it.
#include "engine/platform/JniAndroidBridge.h"

#if defined(__ANDROID__) || defined(RUNNER_BUILD_JNI)

#include <algorithm>
#include <type_traits>
#include <variant>

#include "engine/core/Log.h"

#if defined(__ANDROID__)
#include <SDL.h>
#endif

namespace engine {
namespace {

// Lets the game use Android's vibrator, settings, power state, screen orientation and window
// insets from C++ by calling Java through JNI. A typical call fetches this thread's JNIEnv with
// Env, opens a LocalFrame, looks up a class and method, makes the call and passes the outcome to
// Threw, which logs and clears a Java exception so that the caller can return a fallback. The
// activity, the vibrator and the VibrationEffect class are kept as global references in the
// bridge, because local ones die with the frame they were made in. The vibration effects share
// VibrateWith, the settings share ReadSetting, and static constants go through StaticInt.
constexpr const char* kEffectClass = "android/os/VibrationEffect";
// The same class as a type descriptor. FindClass takes the plain slashed name, while method
// signatures need the L...; form, so the two can't be swapped.
constexpr const char* kEffectType = "Landroid/os/VibrationEffect;";

// Pops the local frame pushed at construction, whatever path the call leaves by.
class LocalFrame {
 public:
  // PushLocalFrame returns 0 on success. The 16 is the number of local references the VM must have
  // room for. A null env or a failed push leaves pushed_ false, so callers test the frame before
  // they use it.
  explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env && env->PushLocalFrame(16) == 0) {}
  ~LocalFrame() {
    // Popping without a matching push would free references that belong to an outer frame. Passing
    // nullptr means no reference is carried out, so a result that must outlive the frame has to be
    // a global reference or a plain value.
    if (pushed_) env_->PopLocalFrame(nullptr);
  }
  // A copy would pop the same frame a second time.
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  explicit operator bool() const { return pushed_; }

 private:
  JNIEnv* env_;
  bool pushed_;
};

// The NDK's jni.h takes JNIEnv** where the JDK's takes void**; one call serves both.
template <class Vm>
jint AttachCurrentThread(Vm& vm, JNIEnv** env) {
  // Being a template on Vm matters here: the branch that isn't taken is never instantiated, so the
  // call that doesn't fit this jni.h causes no compile error.
  if constexpr (std::is_invocable_v<decltype(&Vm::AttachCurrentThread), Vm*, JNIEnv**, void*>)
    return vm.AttachCurrentThread(env, nullptr);
  else
    return vm.AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
}

}  // namespace

// Env() reads vm_, so vm_ has to be set before the body runs. The global reference makes the
// bridge independent of the caller's reference. With a null activity the bridge still exists and
// can answer GetApiLevel, but calls that go through the activity return early.
JniAndroidBridge::JniAndroidBridge(JavaVM* vm, jobject activity) : vm_(vm) {
  if (JNIEnv* env = Env(); env && activity) activity_ = env->NewGlobalRef(activity);
}

// Global references are not freed by any frame, so the three kept ones are released here. The
// vibrator and effect class are null if they were not looked up or the lookup failed.
JniAndroidBridge::~JniAndroidBridge() {
  JNIEnv* env = Env();
  if (!env) return;
  if (activity_) env->DeleteGlobalRef(activity_);
  if (vibrator_) env->DeleteGlobalRef(vibrator_);
  if (effectClass_) env->DeleteGlobalRef(effectClass_);
}

#if defined(__ANDROID__)
std::unique_ptr<JniAndroidBridge> JniAndroidBridge::ForPlayerActivity() {
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
  if (!env || !activity) {
    Log::Error("Android bridge: no activity to reach Android services through");
    return nullptr;
  }
  // A JNIEnv belongs to one thread, while the JavaVM is shared by the process, so the bridge is
  // given the VM and asks it for an env at each call.
  JavaVM* vm = nullptr;
  env->GetJavaVM(&vm);
  auto bridge = std::make_unique<JniAndroidBridge>(vm, activity);
  // SDL hands out the activity as a local reference that the caller must delete. This comes after
  // the constructor has made its own global reference.
  env->DeleteLocalRef(activity);
  return bridge;
}
#endif

// Returns the env of the calling thread, attaching the thread if the VM doesn't know it yet. Null
// means there is no VM, the JNI version is refused or attaching failed, and the callers then give
// up with their fallback.
JNIEnv* JniAndroidBridge::Env() {
  if (!vm_) return nullptr;
  void* env = nullptr;
  const jint status = vm_->GetEnv(&env, JNI_VERSION_1_6);
  if (status == JNI_OK) return static_cast<JNIEnv*>(env);
  if (status != JNI_EDETACHED) return nullptr;
  // The main thread stays attached for the program's life: every call is made from it.
  JNIEnv* attached = nullptr;
  if (AttachCurrentThread(*vm_, &attached) != JNI_OK) return nullptr;
  return attached;
}

// Returns true if a Java exception was pending, after logging it under the description in what and
// clearing it. It follows JNI calls that may throw, since most JNI functions must not be called
// while an exception is pending. The local references it makes are left to the caller's frame.
bool JniAndroidBridge::Threw(JNIEnv* env, const std::string& what) {
  if (!env->ExceptionCheck()) return false;
  jthrowable error = env->ExceptionOccurred();
  // Cleared before the lookups below, which are not allowed with an exception pending. The error
  // reference stays valid after the clear.
  env->ExceptionClear();
  std::string reason = "a Java exception";
  if (error) {
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    auto text = toString ? static_cast<jstring>(env->CallObjectMethod(error, toString)) : nullptr;
    // Finding or running toString can throw as well. That second exception is dropped and the
    // generic reason is logged, so nothing is left pending on return.
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
    } else if (text) {
      const char* chars = env->GetStringUTFChars(text, nullptr);
      if (chars) {
        reason = chars;
        env->ReleaseStringUTFChars(text, chars);
      }
    }
  }
  Log::Error("Android bridge: " + what + " failed: " + reason);
  return true;
}

// Returns the vibrator service as a global reference owned by the bridge, so callers must not
// delete it, and it stays valid after this method's own frame is popped.
jobject JniAndroidBridge::Vibrator(JNIEnv* env) {
  if (vibratorLookedUp_) return vibrator_;
  // Set before the lookup, so a failure is remembered too: later calls return null at once and the
  // error is logged a single time.
  vibratorLookedUp_ = true;
  if (!activity_) {
    Log::Error("Android bridge: no activity, vibration is unavailable");
    return nullptr;
  }
  LocalFrame frame(env);
  if (!frame) return nullptr;
  // Taken from the object's actual class. GetMethodID also finds inherited methods, so the
  // activity's own subclass need not declare getSystemService.
  jclass contextClass = env->GetObjectClass(activity_);
  jmethodID getSystemService =
      env->GetMethodID(contextClass, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
  if (Threw(env, "looking up getSystemService") || !getSystemService) return nullptr;
  jstring name = env->NewStringUTF("vibrator");
  jobject service = env->CallObjectMethod(activity_, getSystemService, name);
  if (Threw(env, "getSystemService(\"vibrator\")")) return nullptr;
  if (!service) {
    Log::Error("Android bridge: the activity has no \"vibrator\" service, vibration is unavailable");
    return nullptr;
  }
  vibrator_ = env->NewGlobalRef(service);
  return vibrator_;
}

// Finds the VibrationEffect class once and keeps it. Unlike Vibrator, a failure is not remembered,
// so on an Android level without this class each call tries again and logs again. It opens no
// frame itself and relies on the one its caller holds.
jclass JniAndroidBridge::EffectClass(JNIEnv* env) {
  if (effectClass_) return effectClass_;
  jclass local = env->FindClass(kEffectClass);
  if (Threw(env, std::string("finding ") + kEffectClass) || !local) return nullptr;
  effectClass_ = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return effectClass_;
}

// Reads a static int constant of a Java class. A missing class or field raises a Java error, which
// Threw logs and clears before the fallback is returned.
int JniAndroidBridge::StaticInt(JNIEnv* env, const char* className, const char* field, int fallback) {
  LocalFrame frame(env);
  if (!frame) return fallback;
  jclass type = env->FindClass(className);
  if (Threw(env, std::string("finding ") + className) || !type) return fallback;
  jfieldID id = env->GetStaticFieldID(type, field, "I");
  if (Threw(env, std::string("reading ") + className + "." + field) || !id) return fallback;
  return env->GetStaticIntField(type, id);
}

// Returns -1 if the level can't be read. That is below any real level, so checks such as api < 23
// treat an unknown level as too old.
int JniAndroidBridge::GetApiLevel() {
  JNIEnv* env = Env();
  return env ? StaticInt(env, "android/os/Build$VERSION", "SDK_INT", -1) : -1;
}

int JniAndroidBridge::GetDefaultAmplitude() {
  JNIEnv* env = Env();
  return env ? StaticInt(env, kEffectClass, "DEFAULT_AMPLITUDE", -1) : -1;
}

// Calls a Vibrator method that takes nothing and returns a boolean, which is what the "()Z"
// signature says. The fallback covers a missing env, service or method and an exception, so the
// caller can't tell a real answer of that value from a failure.
bool JniAndroidBridge::VibratorQuery(const char* method, bool fallback) {
  JNIEnv* env = Env();
  if (!env) return fallback;
  jobject vibrator = Vibrator(env);
  if (!vibrator) return fallback;
  LocalFrame frame(env);
  if (!frame) return fallback;
  jmethodID id = env->GetMethodID(env->GetObjectClass(vibrator), method, "()Z");
  if (Threw(env, std::string("looking up Vibrator.") + method) || !id) return fallback;
  const jboolean answer = env->CallBooleanMethod(vibrator, id);
  // The result of a call that threw is meaningless, so the exception is checked before answer is
  // used.
  if (Threw(env, std::string("Vibrator.") + method)) return fallback;
  return answer == JNI_TRUE;
}

bool JniAndroidBridge::HasVibrator() { return VibratorQuery("hasVibrator", false); }

bool JniAndroidBridge::HasAmplitudeControl() { return VibratorQuery("hasAmplitudeControl", false); }

void JniAndroidBridge::Vibrate(std::int64_t milliseconds) {
  JNIEnv* env = Env();
  if (!env) return;
  jobject vibrator = Vibrator(env);
  if (!vibrator) return;
  LocalFrame frame(env);
  if (!frame) return;
  // vibrate is overloaded in Java, and the signature picks the version: "(J)V" takes one long,
  // while the pattern version below uses "([JI)V".
  jmethodID id = env->GetMethodID(env->GetObjectClass(vibrator), "vibrate", "(J)V");
  if (Threw(env, "looking up Vibrator.vibrate(long)") || !id) return;
  env->CallVoidMethod(vibrator, id, static_cast<jlong>(milliseconds));
  // Nothing is left to skip, but the check still has to run: an exception left pending would break
  // the next JNI call on this thread.
  Threw(env, "Vibrator.vibrate(long)");
}

void JniAndroidBridge::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
  JNIEnv* env = Env();
  if (!env) return;
  jobject vibrator = Vibrator(env);
  if (!vibrator) return;
  LocalFrame frame(env);
  if (!frame) return;
  jmethodID id = env->GetMethodID(env->GetObjectClass(vibrator), "vibrate", "([JI)V");
  if (Threw(env, "looking up Vibrator.vibrate(long[], int)") || !id) return;
  jlongArray array = env->NewLongArray(static_cast<jsize>(pattern.size()));
  if (Threw(env, "allocating a vibration pattern") || !array) return;
  // Guards the pointer cast in the next call, which copies the elements into the Java array as raw
  // jlong values.
  static_assert(sizeof(jlong) == sizeof(std::int64_t));
  env->SetLongArrayRegion(array, 0, static_cast<jsize>(pattern.size()), reinterpret_cast<const jlong*>(pattern.data()));
  env->CallVoidMethod(vibrator, id, array, static_cast<jint>(repeat));
  Threw(env, "Vibrator.vibrate(long[], int)");
}

// Builds the arguments by hand for createOneShot(long, int). The union members filled in, j and
// then i, must match the "(JI)" of the signature, because JNI reads them by signature alone.
void JniAndroidBridge::VibrateOneShot(std::int64_t milliseconds, int amplitude) {
  JNIEnv* env = Env();
  if (!env) return;
  LocalFrame frame(env);
  if (!frame) return;
  jvalue arguments[2];
  arguments[0].j = static_cast<jlong>(milliseconds);
  arguments[1].i = static_cast<jint>(amplitude);
  VibrateWith(env, "createOneShot", std::string("(JI)") + kEffectType, arguments);
}

// Calls any static VibrationEffect factory by name, deriving the JNI signature from the argument
// types. A long array, an int array and an int give "([J[II)Landroid/os/VibrationEffect;". An
// argument of the wrong width, such as an int64 where Java takes an int, yields a signature that
// isn't found, and the call ends with a logged error.
void JniAndroidBridge::VibrateEffect(const std::string& factory, const std::vector<AndroidEffectArgument>& arguments) {
  JNIEnv* env = Env();
  if (!env) return;
  LocalFrame frame(env);
  if (!frame) return;
  std::string signature = "(";
  // Sized up front so that values[i] and the i-th part of the signature describe the same
  // argument.
  std::vector<jvalue> values(arguments.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const bool made = std::visit(
        [&](const auto& argument) {
          using A = std::decay_t<decltype(argument)>;
          if constexpr (std::is_same_v<A, std::int64_t>) {
            signature += "J";
            values[i].j = static_cast<jlong>(argument);
          } else if constexpr (std::is_same_v<A, std::int32_t>) {
            signature += "I";
            values[i].i = static_cast<jint>(argument);
          } else if constexpr (std::is_same_v<A, std::vector<std::int64_t>>) {
            signature += "[J";
            jlongArray array = env->NewLongArray(static_cast<jsize>(argument.size()));
            if (!array) return false;
            env->SetLongArrayRegion(array, 0, static_cast<jsize>(argument.size()),
                                    reinterpret_cast<const jlong*>(argument.data()));
            // This local reference must live until VibrateWith has made its call, which is why the
            // frame is opened in this method around both steps.
            values[i].l = array;
          } else {
            // Whatever type was not matched above is treated as an int array, so a new kind of
            // argument needs its own branch before this one.
            signature += "[I";
            jintArray array = env->NewIntArray(static_cast<jsize>(argument.size()));
            if (!array) return false;
            static_assert(sizeof(jint) == sizeof(std::int32_t));
            env->SetIntArrayRegion(array, 0, static_cast<jsize>(argument.size()),
                                   reinterpret_cast<const jint*>(argument.data()));
            values[i].l = array;
          }
          return true;
        },
        arguments[i]);
    // The visitor returns false when the VM could not allocate an array. Threw then logs and
    // clears the resulting error, and nothing is vibrated.
    if (!made) {
      Threw(env, "allocating the arguments of VibrationEffect." + factory);
      return;
    }
  }
  signature += std::string(")") + kEffectType;
  VibrateWith(env, factory.c_str(), signature, values.data());
}

// Creates an effect with the given factory and plays it. The caller must hold a LocalFrame, since
// the effect and the class references made here are local. The arguments must agree with the
// signature in number, order and type.
void JniAndroidBridge::VibrateWith(JNIEnv* env, const char* factory, const std::string& signature,
                                   const jvalue* arguments) {
  jobject vibrator = Vibrator(env);
  jclass effects = EffectClass(env);
  if (!vibrator || !effects) return;
  // The signature is part of the logged name, so a failed lookup shows which overload was asked
  // for.
  const std::string name = std::string("VibrationEffect.") + factory + signature;
  jmethodID create = env->GetStaticMethodID(effects, factory, signature.c_str());
  if (Threw(env, "looking up " + name) || !create) return;
  jobject effect = env->CallStaticObjectMethodA(effects, create, arguments);
  if (Threw(env, name) || !effect) return;
  jmethodID vibrate = env->GetMethodID(env->GetObjectClass(vibrator), "vibrate", "(Landroid/os/VibrationEffect;)V");
  if (Threw(env, "looking up Vibrator.vibrate(VibrationEffect)") || !vibrate) return;
  env->CallVoidMethod(vibrator, vibrate, effect);
  Threw(env, "Vibrator.vibrate(VibrationEffect)");
}

void JniAndroidBridge::Cancel() {
  JNIEnv* env = Env();
  if (!env) return;
  jobject vibrator = Vibrator(env);
  if (!vibrator) return;
  LocalFrame frame(env);
  if (!frame) return;
  jmethodID id = env->GetMethodID(env->GetObjectClass(vibrator), "cancel", "()V");
  if (Threw(env, "looking up Vibrator.cancel") || !id) return;
  env->CallVoidMethod(vibrator, id);
  Threw(env, "Vibrator.cancel()");
}

// Reads one value from a Settings table. R and call vary together because JNI has a separate call
// function for each return type, and both must fit the return type in signature. The caller must
// have checked that activity_ is set.
template <class R, class Call>
std::optional<R> JniAndroidBridge::ReadSetting(JNIEnv* env, const char* table, const char* getter,
                                               const char* signature, const std::string& name, Call call) {
  jobject activity = activity_;
  LocalFrame frame(env);
  if (!frame) return std::nullopt;
  jmethodID getResolver =
      env->GetMethodID(env->GetObjectClass(activity), "getContentResolver", "()Landroid/content/ContentResolver;");
  if (Threw(env, "looking up getContentResolver") || !getResolver) return std::nullopt;
  jobject resolver = env->CallObjectMethod(activity, getResolver);
  if (Threw(env, "getContentResolver()") || !resolver) return std::nullopt;
  // A nested Java class is joined to its outer class with a dollar sign, so the table "System"
  // gives "android/provider/Settings$System".
  const std::string className = std::string("android/provider/Settings$") + table;
  jclass settings = env->FindClass(className.c_str());
  if (Threw(env, "finding " + className) || !settings) return std::nullopt;
  jmethodID method = env->GetStaticMethodID(settings, getter, signature);
  if (Threw(env, std::string("looking up Settings.") + table + "." + getter) || !method) return std::nullopt;
  jstring key = env->NewStringUTF(name.c_str());
  if (Threw(env, "allocating a setting name") || !key) return std::nullopt;
  const R value = call(env, settings, method, resolver, key);
  // A missing setting throws Settings.SettingNotFoundException: logged, and no value.
  if (Threw(env, std::string("Settings.") + table + "." + getter + "(\"" + name + "\")")) return std::nullopt;
  return value;
}

std::optional<int> JniAndroidBridge::GetSystemSettingInt(const std::string& name) {
  JNIEnv* env = Env();
  if (!env) return std::nullopt;
  if (!activity_) {
    Log::Error("Android bridge: no activity, the system setting \"" + name + "\" cannot be read");
    return std::nullopt;
  }
  // The "I" at the end of the signature, the int template argument and CallStaticIntMethod have to
  // change together. The float version below does the same with "F".
  return ReadSetting<int>(env, "System", "getInt", "(Landroid/content/ContentResolver;Ljava/lang/String;)I", name,
                          [](JNIEnv* e, jclass c, jmethodID m, jobject r, jstring k) {
                            return static_cast<int>(e->CallStaticIntMethod(c, m, r, k));
                          });
}

std::optional<float> JniAndroidBridge::GetGlobalSettingFloat(const std::string& name) {
  JNIEnv* env = Env();
  if (!env) return std::nullopt;
  if (!activity_) {
    Log::Error("Android bridge: no activity, the global setting \"" + name + "\" cannot be read");
    return std::nullopt;
  }
  return ReadSetting<float>(env, "Global", "getFloat", "(Landroid/content/ContentResolver;Ljava/lang/String;)F", name,
                            [](JNIEnv* e, jclass c, jmethodID m, jobject r, jstring k) {
                              return static_cast<float>(e->CallStaticFloatMethod(c, m, r, k));
                            });
}

// Three outcomes: true, false, or no value when the state can't be found out, so callers can tell
// unknown from off.
std::optional<bool> JniAndroidBridge::IsPowerSaveMode() {
  JNIEnv* env = Env();
  if (!env) return std::nullopt;
  if (!activity_) {
    Log::Error("Android bridge: no activity, the power saving mode cannot be read");
    return std::nullopt;
  }
  LocalFrame frame(env);
  if (!frame) return std::nullopt;
  // Asked anew at every call: the player turns the battery saver on and off while playing.
  jmethodID getSystemService =
      env->GetMethodID(env->GetObjectClass(activity_), "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
  if (Threw(env, "looking up getSystemService") || !getSystemService) return std::nullopt;
  jstring name = env->NewStringUTF("power");
  if (Threw(env, "allocating a service name") || !name) return std::nullopt;
  jobject power = env->CallObjectMethod(activity_, getSystemService, name);
  if (Threw(env, "getSystemService(\"power\")")) return std::nullopt;
  if (!power) {
    // This method may be called again and again, so the missing service is warned about once,
    // while the result stays empty each time.
    if (powerServiceMissingLogged_) return std::nullopt;
    powerServiceMissingLogged_ = true;
    Log::Warning("Android bridge: the activity has no \"power\" service, the power saving mode is unknown");
    return std::nullopt;
  }
  jmethodID isPowerSaveMode = env->GetMethodID(env->GetObjectClass(power), "isPowerSaveMode", "()Z");
  if (Threw(env, "looking up PowerManager.isPowerSaveMode") || !isPowerSaveMode) return std::nullopt;
  const jboolean on = env->CallBooleanMethod(power, isPowerSaveMode);
  if (Threw(env, "PowerManager.isPowerSaveMode()")) return std::nullopt;
  return on == JNI_TRUE;
}

// Passes the number to the activity unchanged. It is not checked here, and a Java exception is
// logged with the number in the message.
void JniAndroidBridge::SetRequestedOrientation(int orientation) {
  JNIEnv* env = Env();
  if (!env) return;
  if (!activity_) {
    Log::Error("Android bridge: no activity, the screen orientation cannot be requested");
    return;
  }
  LocalFrame frame(env);
  if (!frame) return;
  jmethodID request = env->GetMethodID(env->GetObjectClass(activity_), "setRequestedOrientation", "(I)V");
  if (Threw(env, "looking up setRequestedOrientation") || !request) return;
  env->CallVoidMethod(activity_, request, static_cast<jint>(orientation));
  Threw(env, "setRequestedOrientation(" + std::to_string(orientation) + ")");
}

// Returns left, top, right and bottom insets in pixels, taking for each edge the largest that the
// system bars, the display cutout and the rounded corners ask for. Taking the maximum instead of a
// sum matters because these areas overlap at the same edge.
std::optional<std::array<int, 4>> JniAndroidBridge::GetSafeAreaInsets() {
  JNIEnv* env = Env();
  if (!env || !activity_) return std::nullopt;
  const int api = GetApiLevel();
  // An unknown API level, read as -1, ends here too.
  if (api < 23) return std::nullopt;  // View.getRootWindowInsets() came with API level 23
  LocalFrame frame(env);
  if (!frame) return std::nullopt;
  // A method of obj's class by name and signature, or null (logged) where this level lacks it.
  const auto method = [&](jobject obj, const char* name, const char* signature) -> jmethodID {
    jmethodID id = env->GetMethodID(env->GetObjectClass(obj), name, signature);
    return Threw(env, std::string("looking up ") + name) ? nullptr : id;
  };
  // Accepts a null obj and passes the null on, so the getWindow, getDecorView and
  // getRootWindowInsets chain below needs a single check at its end.
  const auto object = [&](jobject obj, const char* name, const char* signature) -> jobject {
    jmethodID id = obj ? method(obj, name, signature) : nullptr;
    if (!id) return nullptr;
    jobject out = env->CallObjectMethod(obj, id);
    return Threw(env, std::string(name) + "()") ? nullptr : out;
  };
  // Needs a non-null obj. A failure counts as 0, which leaves the other insets unchanged when the
  // maximum is taken.
  const auto integer = [&](jobject obj, const char* name) -> int {
    jmethodID id = method(obj, name, "()I");
    if (!id) return 0;
    const jint v = env->CallIntMethod(obj, id);
    return Threw(env, std::string(name) + "()") ? 0 : static_cast<int>(v);
  };
  jobject window = object(activity_, "getWindow", "()Landroid/view/Window;");
  jobject decor = object(window, "getDecorView", "()Landroid/view/View;");
  jobject insets = object(decor, "getRootWindowInsets", "()Landroid/view/WindowInsets;");
  if (!insets) return std::nullopt;  // not attached to a window yet
  // The system bars the window lets the game draw under, then the cutout's safe insets.
  std::array<int, 4> out{integer(insets, "getSystemWindowInsetLeft"), integer(insets, "getSystemWindowInsetTop"),
                         integer(insets, "getSystemWindowInsetRight"), integer(insets, "getSystemWindowInsetBottom")};
  // Checked by level first, because looking up a method the system lacks would log an error on
  // every call. A display without a cutout returns null and skips the block.
  if (api >= 28)
    if (jobject cutout = object(insets, "getDisplayCutout", "()Landroid/view/DisplayCutout;")) {
      const char* names[4] = {"getSafeInsetLeft", "getSafeInsetTop", "getSafeInsetRight", "getSafeInsetBottom"};
      for (int i = 0; i < 4; ++i) out[i] = std::max(out[i], integer(cutout, names[i]));
    }
  if (api >= 31) {
    // A rounded corner of radius r leaves a rectangle clear once both its edges are 0.3 r in.
    jmethodID corner = method(insets, "getRoundedCorner", "(I)Landroid/view/RoundedCorner;");
    // The row number is the position passed to getRoundedCorner, and its entries are indexes into
    // out, where 0 is left, 1 top, 2 right and 3 bottom. Row 1, top-right, therefore raises right
    // and top.
    const int edges[4][2] = {{0, 1}, {2, 1}, {2, 3}, {0, 3}};  // top-left, top-right, bottom-right, bottom-left
    for (int position = 0; corner && position < 4; ++position) {
      jobject rounded = env->CallObjectMethod(insets, corner, static_cast<jint>(position));
      // A null result means the display has no rounded corner at this position, so the remaining
      // ones are still tried.
      if (Threw(env, "getRoundedCorner()") || !rounded) continue;
      // Halfway round, the arc is r(1 - 1/√2), about 0.293 r, from both edges, which 0.3 covers.
      // Adding 0.5 rounds to the nearest pixel: a radius of 48 gives 14.4, then 14.9, cut to 14.
      // With a top inset of 80 and a left inset of 0, the top-left corner leaves the top at 80 and
      // raises the left to 14.
      const int inset = static_cast<int>(0.3f * static_cast<float>(integer(rounded, "getRadius")) + 0.5f);
      for (int edge : edges[position]) out[edge] = std::max(out[edge], inset);
    }
  }
  return out;
}

}  // namespace engine

#endif
