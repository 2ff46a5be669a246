// Moving UIIncrementableGauge toward its value and level, and showing it.
#include "toolkit/ui/UIIncrementableGauge.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace TAMRIK::PellorToolkit::UI {

// Drives a bar's anchors, fill and tint from one raw value that chases a target each frame.
// OnFrame settles the level first, one level per finished transition, and only then moves the
// value toward targetValue_. SetRawValue is the single path to the visuals.
void UIIncrementableGauge::OnCreated() {
  // Read before SetRawValue(0) below, which may already tint the image with critiqueColor_.
  if (engine::Image* image = gaugeImage_.Get()) baseColor_ = image->color;
  currentLevel_ = 0;
  currentValue_ = 0;
  targetValue_ = 0;
  SetRawValue(0);
}

void UIIncrementableGauge::SetTargetValue(float value, int level) {
  if (value == targetValue_ && level == targetLevel_) return;
  targetValue_ = std::clamp(value, 0.0f, 1.0f);
  targetLevel_ = level;
}

void UIIncrementableGauge::QuickResetToLevel(int level, float value) {
  targetValue_ = value;
  currentLevel_ = targetLevel_ = level;
  SetRawValue(value);
}

void UIIncrementableGauge::SetRawValue(float value) {
  currentValue_ = value;
  // Only the drawing is clamped: after QuickResetToLevel with 1.2, currentValue_ stays 1.2 while v
  // is 1.
  const float v = std::clamp(value, 0.0f, 1.0f);
  if (engine::RectTransform* rect = gaugeRect.Get()) {
    rect->anchorMax = {x_ ? v : rect->anchorMax.x, y_ ? v : rect->anchorMax.y};
  }
  if (engine::Image* image = gaugeImage_.Get()) {
    image->fillAmount = v * imageMaxFillRatio_;
    image->color = currentValue_ > ratioCritiqueColor_ ? baseColor_ : critiqueColor_;
  }
}

bool UIIncrementableGauge::IncValueToTarget(float target, float speed) {
  const float sign = target - currentValue_ >= 0 ? 1.0f : -1.0f;
  const float next = currentValue_ + sign * engine::Time::DeltaTime() * speed;
  // From 0.95 toward 1 at speed 1 in a 0.1 s frame, next is 1.05 and the value lands on 1.
  const bool reached = sign > 0 ? next >= target : next <= target;
  SetRawValue(reached ? target : next);
  return reached;
}

void UIIncrementableGauge::LevelTransition(bool smooth, int deltaLevel, float target, float afterValue) {
  if (!smooth) {
    currentLevel_ += deltaLevel;
    SetRawValue(targetValue_);
    return;
  }
  if (IncValueToTarget(target, levelincSpeed_)) {
    currentLevel_ += deltaLevel;
    SetRawValue(afterValue);
  }
}

void UIIncrementableGauge::OnFrame() {
  if (currentLevel_ != targetLevel_) {
    // Smooth from level 0 at 0.8 to level 1 at 0.3: the bar fills to 1, wraps to 0 at level 1,
    // then rises to 0.3.
    if (targetLevel_ > currentLevel_)
      LevelTransition(smoothLevelUp_, +1, 1, 0);
    else
      LevelTransition(smoothLevelDown_, -1, 0, 1);
    return;
  }
  IncValueToTarget(targetValue_, targetValue_ > currentValue_ ? incSpeed_ : decSpeed_);
}

}  // namespace TAMRIK::PellorToolkit::UI
