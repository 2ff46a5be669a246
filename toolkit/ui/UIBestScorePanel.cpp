// Placing the best-score panel and showing its score.
#include "toolkit/ui/UIBestScorePanel.h"

#include "engine/core/Transform.h"

void UIBestScorePanel::Setup(engine::Vec3 position, std::int32_t score) {
  transform().SetPosition(position);
  if (auto* counter = scoreCounter_.Get()) counter->Init(static_cast<std::int64_t>(score));
}
