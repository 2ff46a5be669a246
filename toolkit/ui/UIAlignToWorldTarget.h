// UIAlignToWorldTarget: keeps its own interface element over a moving object of the 3D world,
// once before its first frame and then every frame while keepAligned is set.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace TAMRIK::PellorToolkit {

class UIAlignToWorldTarget : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  bool keepAligned = false;

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("keepAligned", keepAligned);
  }

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  engine::Ref<engine::RectTransform> rectTransform_;
};

}  // namespace TAMRIK::PellorToolkit
