// UIBestScorePanel: a panel placed at a world position that shows a score at once, for marking
// the best score along the way.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "toolkit/ui/UIIncrementableCounter.h"

class UIBestScorePanel : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("scoreCounter", scoreCounter_);
  }

  /// Puts the panel at position (world) and shows score without counting.
  void Setup(engine::Vec3 position, std::int32_t score);

 private:
  engine::Ref<TAMRIK::PellorToolkit::UI::UIIncrementableCounter> scoreCounter_;
};
