// --trace: one JSON line per frame with the game time, the run's state, the time ratio, the
// energy, the first touch's phase and the runner's position, so that runs can be plotted and
// compared.
#pragma once

#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

class CoreController;

class RunnerTrace final : public engine::EngineSystem {
 public:
  ~RunnerTrace() override;
  /// Opens the file, emptied or, with append, added to (the run a reload restarts); false when
  /// it cannot be written.
  bool Open(const std::string& path, bool append = false);
  void OnFrameEnd(engine::Scene& scene) override;
  /// The run's state as the trace names it ("WARMUP", "STARTED", ... "NONE").
  static const char* StateName(const CoreController& core);

 private:
  std::FILE* file_ = nullptr;
  engine::Ref<CoreController> core_;
};
