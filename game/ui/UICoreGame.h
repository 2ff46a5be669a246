// The in-game screen: the level number, the run's score counting up, the progress markers, the
// energy bar, and a full-screen tint that grows while time is slowed (scaled by the energy
// left) and fades when it runs normally.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/UIMenu.h"

namespace TAMRIK::PellorToolkit::UI {
class UIIncrementableCounter;
class UIIncrementableGauge;
}  // namespace TAMRIK::PellorToolkit::UI
namespace engine {
class GameObject;
class Image;
}  // namespace engine
class UIHints;
class UILevelSectionsProgression;

class UICoreGame : public UIMenu {
 public:
  template <class V>
  void Fields(V& v) {
    UIMenuBase::Fields(v);
    v("level", level);
    v("score", score);
    v("sectionsProgression", sectionsProgression);
    v("imageBlur", imageBlur);
    v("maxAlphaImageBlur", maxAlphaImageBlur);
    v("smoothImageBlur", smoothImageBlur);
    v("smoothImageBlurDecrease", smoothImageBlurDecrease);
    v("energyBar", energyBar);
    v("hints", hints);
  }

  void Show() override;
  /// Moves the tint toward the goal for ratio (1 meaning the energy left); forced: at once.
  void OnSpeedUpdate(float ratio, bool force);

 protected:
  void OnSetup() override;
  void OnEnabled() override;
  void OnFrame() override;

 private:
  engine::Ref<TAMRIK::PellorToolkit::UI::UIIncrementableCounter> level;
  engine::Ref<TAMRIK::PellorToolkit::UI::UIIncrementableCounter> score;
  engine::Ref<UILevelSectionsProgression> sectionsProgression;
  engine::Ref<engine::Image> imageBlur;
  float maxAlphaImageBlur = 0.5f;
  float smoothImageBlur = 0.3f;
  float smoothImageBlurDecrease = 0.1f;
  // With reduced motion: the share of the tint's strength kept, and its slowest change.
  static constexpr float kCalmTintShare = 0.5f;
  static constexpr float kCalmTintSmoothTime = 0.6f;
  engine::Ref<TAMRIK::PellorToolkit::UI::UIIncrementableGauge> energyBar;
  /// The teaching hints over the run.
  engine::Ref<UIHints> hints;

  float _targetRatio = 0;
  float _ratioTime = 1;
  float fadespeed = 0;
};
