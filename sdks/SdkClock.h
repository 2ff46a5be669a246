// The frame clock of the SDK stand-ins: an engine system that delivers their pending reports at
// the end of every frame, installed into the running engine on their first use.
#pragma once

#include "engine/core/Engine.h"

namespace sdks {

class SdkClock final : public engine::EngineSystem {
 public:
  void OnFrameEnd(engine::Scene& scene) override;
  /// Adds the clock to the current engine unless it has one; without an engine does nothing.
  static void EnsureInstalled();
};

}  // namespace sdks
