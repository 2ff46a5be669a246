// A bridge to Android classes for tests: answers queries with set values and records every
// call as one readable line ("vibrate 300", "oneShot 25 64"), installed while it lives.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/platform/AndroidBridge.h"

namespace testsupport {

// Installs itself as the current Android bridge on construction and puts the previous one back on
// destruction, so nested instances must end in reverse order. Queries answer from public fields
// that a test may change at any time, and each call adds a text line to one shared list. Since
// queries are recorded too, a test can check both what was asked and in which order it happened
// relative to the vibrations.
class RecordingAndroidBridge : public engine::AndroidBridge {
 public:
  explicit RecordingAndroidBridge(int level = 30) : apiLevel(level) {
    // Held without ownership; it must outlive this object, because the destructor installs it
    // again.
    previous_ = engine::AndroidBridge::Current();
    engine::AndroidBridge::SetCurrent(this);
  }
  ~RecordingAndroidBridge() override { engine::AndroidBridge::SetCurrent(previous_); }
  RecordingAndroidBridge(const RecordingAndroidBridge&) = delete;
  RecordingAndroidBridge& operator=(const RecordingAndroidBridge&) = delete;

  int apiLevel;
  int defaultAmplitude = -1;
  bool hasVibrator = true;
  bool hasAmplitudeControl = true;
  /// The integer system settings; a name missing here cannot be read.
  std::map<std::string, int> settings;
  /// Every call, queries included, in order.
  std::vector<std::string> calls;

  /// The calls that make the device vibrate or stop (queries left out).
  std::vector<std::string> Vibrations() const {
    // Drops the lines that start with "query " and keeps the rest in order: "query apiLevel",
    // "vibrate 300", "cancel" becomes "vibrate 300", "cancel".
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.rfind("query ", 0) != 0) out.push_back(c);
    return out;
  }

  int GetApiLevel() override {
    calls.push_back("query apiLevel");
    return apiLevel;
  }
  int GetDefaultAmplitude() override {
    calls.push_back("query defaultAmplitude");
    return defaultAmplitude;
  }
  bool HasVibrator() override {
    calls.push_back("query hasVibrator");
    return hasVibrator;
  }
  bool HasAmplitudeControl() override {
    calls.push_back("query hasAmplitudeControl");
    return hasAmplitudeControl;
  }
  void Vibrate(std::int64_t milliseconds) override { calls.push_back("vibrate " + std::to_string(milliseconds)); }
  void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) override {
    // A pattern of 0, 100, 50 with repeat -1 is recorded as "vibrate [0,100,50] -1".
    calls.push_back("vibrate " + List(pattern) + " " + std::to_string(repeat));
  }
  void VibrateOneShot(std::int64_t milliseconds, int amplitude) override {
    calls.push_back("oneShot " + std::to_string(milliseconds) + " " + std::to_string(amplitude));
  }
  void VibrateEffect(const std::string& factory, const std::vector<engine::AndroidEffectArgument>& arguments) override {
    std::string line = "effect " + factory;
    // Each argument is a variant: integers are printed as plain numbers and vectors through List,
    // so a factory called with {10, 20} and -1 ends in "[10,20] -1". The branch is chosen at
    // compile time because List would not compile for an integer.
    for (const auto& a : arguments)
      line += " " + std::visit(
                        [](const auto& v) -> std::string {
                          if constexpr (std::is_integral_v<std::decay_t<decltype(v)>>)
                            return std::to_string(v);
                          else
                            return List(v);
                        },
                        a);
    calls.push_back(line);
  }
  void Cancel() override { calls.push_back("cancel"); }
  void SetRequestedOrientation(int orientation) override {
    calls.push_back("orientation " + std::to_string(orientation));
  }
  std::optional<int> GetSystemSettingInt(const std::string& name) override {
    // Recorded before the lookup, so an attempt to read a missing setting leaves a line too.
    calls.push_back("query setting " + name);
    auto it = settings.find(name);
    return it == settings.end() ? std::nullopt : std::optional<int>(it->second);
  }

 private:
  template <class T>
  static std::string List(const std::vector<T>& values) {
    std::string out = "[";
    // The comma goes before every element but the first, so an empty vector gives "[]".
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out + "]";
  }
  engine::AndroidBridge* previous_;
};

}  // namespace testsupport
