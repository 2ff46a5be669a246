// UIIncrementableCounter: a label showing a 64-bit number that counts from its old value to a
// new one over a short time on the real (unscaled) clock, with an optional format, plain or
// localized, and "Increment" / "Decrement" animation triggers.
#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Ref.h"
#include "toolkit/ui/TextWrapper.h"

namespace TAMRIK::PellorToolkit::UI {

class UIIncrementableCounter : public engine::Component {
 public:
  /// Seconds between a change of target and the start of counting.
  float delay = 0;
  /// Seconds the count takes from the old to the new value.
  float incDuration = 0.1f;
  engine::Ref<engine::Animator> animator;
  engine::Ref<TextWrapper> text;
  /// strFormat is a localization key whose text is the format.
  bool localized = false;
  /// "{0}" stands for the value; empty shows the bare number.
  std::string strFormat;

  template <class V>
  void Fields(V& v) {
    v("delay", delay);
    v("incDuration", incDuration);
    v("animator", animator);
    v("text", text);
    v("localized", localized);
    v("strFormat", strFormat);
  }

  /// Shows value at once, with no trigger.
  void Init(std::int64_t value);
  /// Starts counting toward value from the value shown now; nothing when it is the target.
  void SetTargetValue(std::int64_t value);
  std::int64_t currentValue() const { return currentValue_; }
  std::int64_t targetValue() const { return targetValue_; }

  /// The text shown for value with this counter's format (looked up again when localized).
  std::string FormatValue(std::int64_t value) const;

  /// Every counter's rise and fall flashes on or off (off for players who need a calm screen);
  /// the count itself goes on. On by default.
  static void SetFlashesEnabled(bool enabled) { FlashesFlag() = enabled; }
  static bool FlashesEnabled() { return FlashesFlag(); }

 protected:
  void OnFrame() override;

 private:
  void SetCurrentValue(std::int64_t value);

  std::int64_t targetValue_ = 0;
  std::int64_t currentValue_ = 0;
  float lastTargetChangeTime_ = 0;
  std::int64_t lastTargetChangeValue_ = 0;
  struct UIIncrementableCounterFlags {
    bool flashesEnabled = true;
  };
  static bool& FlashesFlag() {
    return engine::EngineContext::Current().Get<UIIncrementableCounterFlags>().flashesEnabled;
  }
};

}  // namespace TAMRIK::PellorToolkit::UI
