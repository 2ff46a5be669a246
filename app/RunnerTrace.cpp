// Writing trace lines.
#include "RunnerTrace.h"

#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/CoreController.h"
#include "game/core/runner/Player.h"

namespace {
// Builds each JSON line in pieces: OnFrameEnd prints the frame, state and time figures, then the
// touch field, then the runner field, whose print also closes the object. Open has to succeed
// first, since OnFrameEnd writes nothing while there is no file. PhaseName and StateName turn enum
// values and state pointers into fixed words. StateName needs no trace object, so the web page's
// state report calls it too.
const char* PhaseName(engine::TouchPhase phase) {
  switch (phase) {
    case engine::TouchPhase::Began:
      return "BEGAN";
    case engine::TouchPhase::Moved:
      return "MOVED";
    case engine::TouchPhase::Stationary:
      return "STATIONARY";
    case engine::TouchPhase::Ended:
      return "ENDED";
    case engine::TouchPhase::Canceled:
      return "CANCELED";
  }
  return "UNKNOWN";
}
}  // namespace

const char* RunnerTrace::StateName(const CoreController& core) {
  // States are told apart by address against the controller's own state objects, so a state not
  // listed here reads as UNKNOWN.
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

RunnerTrace::~RunnerTrace() {
  // Null when Open failed or was not called; closing also writes out lines still buffered.
  if (file_) std::fclose(file_);
}

bool RunnerTrace::Open(const std::string& path, bool append) {
  file_ = std::fopen(path.c_str(), append ? "a" : "w");
  return file_ != nullptr;
}

void RunnerTrace::OnFrameEnd(engine::Scene& scene) {
  if (!file_) return;
  // Searches the scene only while the reference is empty, then keeps the first controller found.
  if (!core_) {
    std::vector<CoreController*> found;
    scene.FindComponents(found);
    if (!found.empty()) core_ = found.front();
  }
  const CoreController* core = core_.Get();
  std::fprintf(file_, "{\"frame\":%lld,\"time\":%.4f,\"state\":\"%s\",\"ratio\":%.4f,\"energy\":%.4f",
               static_cast<long long>(engine::Time::FrameCount()), engine::Time::time(),
               core ? RunnerTrace::StateName(*core) : "NONE", TimeRatio::currentRatio(), TimeRatio::currentEnergy());
  // The first finger's phase this frame: input and its effect line up frame by frame.
  if (engine::Input::touchCount() > 0)
    std::fprintf(file_, ",\"touch\":\"%s\"", PhaseName(engine::Input::GetTouch(0).phase));
  else
    std::fputs(",\"touch\":null", file_);
  // Without a controller or a player the field is null, but the line still ends in a brace and a
  // newline.
  const Player* player = core ? core->CurrentPlayer() : nullptr;
  if (player) {
    const engine::Vec3 p = player->transform().position();
    std::fprintf(file_, ",\"runner\":[%.3f,%.3f,%.3f]}\n", p.x, p.y, p.z);
  } else {
    std::fputs(",\"runner\":null}\n", file_);
  }
}
