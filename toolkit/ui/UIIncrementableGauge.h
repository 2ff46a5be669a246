// UIIncrementableGauge: a bar showing a value between 0 and 1 that moves toward its target at
// a set speed on the game clock, turns to a warning colour at or below a threshold, and can
// run through levels (fill to the top, wrap to empty, go on) like an experience bar.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace TAMRIK::PellorToolkit::UI {

class UIIncrementableGauge : public engine::Component {
 public:
  /// A bar whose upper anchor follows the value on the axes x and y select.
  engine::Ref<engine::RectTransform> gaugeRect;

  template <class V>
  void Fields(V& v) {
    v("incSpeed", incSpeed_);
    v("decSpeed", decSpeed_);
    v("levelincSpeed", levelincSpeed_);
    v("gaugeRect", gaugeRect);
    v("gaugeImage", gaugeImage_);
    v("imageMaxFillRatio", imageMaxFillRatio_);
    v("x", x_);
    v("y", y_);
    v("smoothLevelUp", smoothLevelUp_);
    v("smoothLevelDown", smoothLevelDown_);
    v("CritiqueColor", critiqueColor_);
    v("ratioCritiqueColor", ratioCritiqueColor_);
  }

  /// Sets the value (clamped to [0, 1]) and level to move toward, when either differs.
  void SetTargetValue(float value, int level = 0);
  /// Jumps at once to level and value (not clamped).
  void QuickResetToLevel(int level, float value);
  /// The value shown, as last set (not clamped).
  float CurrentValue() const { return currentValue_; }
  int currentLevel() const { return currentLevel_; }
  int targetLevel() const { return targetLevel_; }

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  void SetRawValue(float value);
  /// Moves the value toward target at speed units per second of game time; true when it got
  /// there (it never overshoots).
  bool IncValueToTarget(float target, float speed);
  void LevelTransition(bool smooth, int deltaLevel, float target, float afterValue);

  float incSpeed_ = 1;
  float decSpeed_ = 1;
  float levelincSpeed_ = 1;
  engine::Ref<engine::Image> gaugeImage_;
  float imageMaxFillRatio_ = 1;
  bool x_ = false;
  bool y_ = false;
  bool smoothLevelUp_ = false;
  bool smoothLevelDown_ = false;
  engine::Color critiqueColor_{1, 0, 0, 1};
  float ratioCritiqueColor_ = 0;
  engine::Color baseColor_ = engine::Color::White();
  int currentLevel_ = 0;
  int targetLevel_ = 0;
  float currentValue_ = 0;
  float targetValue_ = 0;
};

}  // namespace TAMRIK::PellorToolkit::UI
