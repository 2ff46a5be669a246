// Alignment over a fixed world point, each frame while asked to.
#include "toolkit/ui/UIAlignToWorldPosition.h"

#include "engine/core/GameObject.h"
#include "toolkit/ui/UIUtils.h"

namespace TAMRIK::PellorToolkit {

void UIAlignToWorldPosition::AlignNow() { UIUtils::AlignToWorldPosition(targetPosition, rectTransform_.Get()); }

void UIAlignToWorldPosition::OnFirstFrame() {
  rectTransform_ = GetComponent<engine::RectTransform>();
  AlignNow();
}

void UIAlignToWorldPosition::OnFrame() {
  if (keepAligned) AlignNow();
}

}  // namespace TAMRIK::PellorToolkit
