// UIAlignToWorldPosition: keeps its own interface element over a fixed point of the 3D world,
// once before its first frame and then every frame while keepAligned is set.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/ui/RectTransform.h"

namespace TAMRIK::PellorToolkit {

class UIAlignToWorldPosition : public engine::Component {
 public:
  engine::Vec3 targetPosition{0, 0, 0};
  bool keepAligned = false;

  template <class V>
  void Fields(V& v) {
    v("targetPosition", targetPosition);
    v("keepAligned", keepAligned);
  }

  void AlignNow();

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  // Always the component's own rectangle, taken before the first frame.
  engine::Ref<engine::RectTransform> rectTransform_;
};

}  // namespace TAMRIK::PellorToolkit
