// Alignment over a world object, each frame while asked to and while the object exists.
#include "toolkit/ui/UIAlignToWorldTarget.h"

#include "engine/core/GameObject.h"
#include "toolkit/ui/UIUtils.h"

namespace TAMRIK::PellorToolkit {

void UIAlignToWorldTarget::OnFirstFrame() {
  rectTransform_ = GetComponent<engine::RectTransform>();
  if (engine::Transform* t = target.Get()) UIUtils::AlignToWorldObject(*t, rectTransform_.Get());
}

void UIAlignToWorldTarget::OnFrame() {
  if (!keepAligned) return;
  if (engine::Transform* t = target.Get()) UIUtils::AlignToWorldObject(*t, rectTransform_.Get());
}

}  // namespace TAMRIK::PellorToolkit
