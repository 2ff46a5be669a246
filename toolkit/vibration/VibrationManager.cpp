// The strength-and-delay rule of one-shot vibrations and its log lines; the chosen vibration
// is played through the Android vibrator, or as an impact feedback on iOS.
#include "toolkit/vibration/VibrationManager.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/PlatformTarget.h"
#include "engine/core/Time.h"
#include "engine/math/FloatText.h"
#include "toolkit/vibration/AndroidVibrationManager.h"
#include "toolkit/vibration/IosTapticManager.h"

namespace TAMRIK::PellorToolkit::Vibration {
namespace {

// Shortest text that reads back as the same float, like the platform's default formatting.
std::string FloatText(float value) {
  char buffer[32];
  return std::string(buffer, engine::ShortestText(buffer, buffer + sizeof(buffer), value));
}

}  // namespace

void VibrationManager::Vibrate(VibrationType type) {
  if (!Enabled) {
    if (LogEnabled) engine::Log::Info("Vibration disabled");
    return;
  }
  const float now = engine::Time::time();
  const float elapsed = now - lastVibrationFrameTime;
  if (elapsed < MinDelay && lastVibrationType >= type) {
    if (LogEnabled) {
      engine::Log::Info("Vibration ignored (lower or equal type " + VibrationTypeName(type) + " / " +
                        VibrationTypeName(lastVibrationType) + " and delay not done " + FloatText(elapsed) + ") ");
    }
    return;
  }
  lastVibrationFrameTime = now;
  lastVibrationType = type;
  std::int64_t duration = 0;
  std::int32_t amplitude = -1;
  switch (type) {
    case VibrationType::SMALL:
      duration = AndroidSmallLen;
      amplitude = AndroidSmallAmplitude;
      break;
    case VibrationType::MEDIUM:
      duration = AndroidMediumLen;
      amplitude = AndroidMediumAmplitude;
      break;
    case VibrationType::BIG:
      duration = AndroidBigLen;
      amplitude = AndroidBigAmplitude;
      break;
  }
#if RUNNER_PLATFORM_IOS
  // iOS has no durations or amplitudes, only feedback kinds: the strengths map to the impacts.
  IosTapticManager::Impact(type == VibrationType::BIG      ? IosTapticManager::ImpactFeedback::Heavy
                           : type == VibrationType::MEDIUM ? IosTapticManager::ImpactFeedback::Medium
                                                           : IosTapticManager::ImpactFeedback::Light);
  (void)duration;
  (void)amplitude;
#else
  AndroidVibrationManager::CreateOneShot(duration, amplitude);
#endif
  if (LogEnabled) engine::Log::Info("Vibrate " + VibrationTypeName(type));
}

}  // namespace TAMRIK::PellorToolkit::Vibration
