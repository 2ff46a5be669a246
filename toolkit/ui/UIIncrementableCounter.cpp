// Formatting and counting of UIIncrementableCounter.
#include "toolkit/ui/UIIncrementableCounter.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUtils.h"

namespace TAMRIK::PellorToolkit::UI {

using Localization::LocalizationManager;
using Localization::LocalizationUtils;

namespace {

// Truncates toward zero and keeps the result between the count's ends: near the ends of the
// 64-bit range the float can round past them, and converting such a float would be undefined.
std::int64_t ToInteger(float value, std::int64_t from, std::int64_t to) {
  const std::int64_t lo = std::min(from, to);
  const std::int64_t hi = std::max(from, to);
  constexpr float kLimit = 9.2233720e18f;  // just below 2^63
  if (value >= kLimit) return hi;
  if (value <= -kLimit) return lo;
  return std::clamp(static_cast<std::int64_t>(value), lo, hi);
}

}  // namespace

std::string UIIncrementableCounter::FormatValue(std::int64_t value) const {
  std::string number = std::to_string(value);
  if (strFormat.empty()) return number;
  std::string format = strFormat;
  if (localized) {
    auto manager = LocalizationManager::Instance();
    format = LocalizationUtils::Localize(manager ? manager->CurrentLocale() : nullptr, strFormat);
  }
  const std::array<std::string, 1> args{std::move(number)};
  std::string out;
  // A broken format is shown as written, so the mistake is visible on screen.
  return LocalizationUtils::Format(format, args, out) ? out : format;
}

void UIIncrementableCounter::SetCurrentValue(std::int64_t value) {
  currentValue_ = value;
  if (TextWrapper* wrapper = text.Get()) wrapper->SetText(FormatValue(value));
}

void UIIncrementableCounter::Init(std::int64_t value) {
  SetCurrentValue(value);
  targetValue_ = value;
}

void UIIncrementableCounter::SetTargetValue(std::int64_t value) {
  if (value == targetValue_) return;
  if (engine::Animator* a = animator.Get(); a && a->gameObject().activeSelf() && FlashesEnabled()) {
    if (value > targetValue_) {
      a->ResetTrigger("Decrement");
      a->SetTrigger("Increment");
    } else {
      a->ResetTrigger("Increment");
      a->SetTrigger("Decrement");
    }
  }
  targetValue_ = value;
  lastTargetChangeTime_ = engine::Time::UnscaledTime();
  lastTargetChangeValue_ = currentValue_;
}

void UIIncrementableCounter::OnFrame() {
  if (currentValue_ == targetValue_) return;
  const float elapsed = engine::Time::UnscaledTime() - lastTargetChangeTime_;
  if (elapsed >= delay + incDuration) {
    SetCurrentValue(targetValue_);
    return;
  }
  if (elapsed < delay) return;
  // In single precision as the counter has always done: large counts step coarsely on the
  // way, and the last frame shows the exact target.
  const float t = std::clamp((elapsed - delay) / incDuration, 0.0f, 1.0f);
  const auto a = static_cast<float>(lastTargetChangeValue_);
  const auto b = static_cast<float>(targetValue_);
  // Slow counts show one number for several frames: write only when it changes.
  const std::int64_t shown = ToInteger(a + (b - a) * t, lastTargetChangeValue_, targetValue_);
  if (shown != currentValue_) SetCurrentValue(shown);
}

}  // namespace TAMRIK::PellorToolkit::UI
