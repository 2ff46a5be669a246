// Writing trace lines.
#include "RunnerTrace.h"

#include <vector>

#include "engine/core/Time.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/CoreController.h"
#include "game/core/runner/Player.h"

namespace {
const char* StateName(const CoreController& core) {
  const GameStateType* s = core.GameStateMachine.CurrentState();
  if (!s) return "NONE";
  if (s == core.GS_WARMUP) return "WARMUP";
  if (s == core.GS_STARTED) return "STARTED";
  if (s == core.GS_SECTION_ENDING) return "SECTION_ENDING";
  if (s == core.GS_SECTION_TRANSTION) return "SECTION_TRANSITION";
  if (s == core.GS_WON) return "WON";
  if (s == core.GS_GAME_OVER) return "GAME_OVER";
  return "UNKNOWN";
}
}  // namespace

RunnerTrace::~RunnerTrace() {
  if (file_) std::fclose(file_);
}

bool RunnerTrace::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void RunnerTrace::OnFrameEnd(engine::Scene& scene) {
  if (!file_) return;
  if (!core_) {
    std::vector<CoreController*> found;
    scene.FindComponents(found);
    if (!found.empty()) core_ = found.front();
  }
  const CoreController* core = core_.Get();
  std::fprintf(file_, "{\"frame\":%lld,\"time\":%.4f,\"state\":\"%s\",\"ratio\":%.4f,\"energy\":%.4f",
               static_cast<long long>(engine::Time::FrameCount()), engine::Time::time(),
               core ? StateName(*core) : "NONE", TimeRatio::currentRatio(), TimeRatio::currentEnergy());
  const Player* player = core ? core->CurrentPlayer() : nullptr;
  if (player) {
    const engine::Vec3 p = player->transform().position();
    std::fprintf(file_, ",\"runner\":[%.3f,%.3f,%.3f]}\n", p.x, p.y, p.z);
  } else {
    std::fputs(",\"runner\":null}\n", file_);
  }
}
