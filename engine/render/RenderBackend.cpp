// The draw-call count shared by the backends and by the tools that predict what the GLES
// backend issues.
#include "engine/render/RenderBackend.h"

namespace engine {

int DrawCallsFor(const RenderView& view) {
  int calls = static_cast<int>(view.batches.size());
  if (view.shadow.enabled) calls += static_cast<int>(view.shadow.batches.size());
  if (view.clearFlags == CameraClearFlags::SkyGradient) ++calls;
  if (!view.lines.empty()) ++calls;
  return calls;
}

}  // namespace engine
