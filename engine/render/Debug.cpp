// The queue of debug lines: filled in development mode, read by the render system each frame
// and emptied of the lines whose time is over.
#include "engine/render/Debug.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
struct DebugLines {
  std::vector<DebugLine> lines;
};
std::vector<DebugLine>& Queue() { return EngineContext::Current().Get<DebugLines>().lines; }
}  // namespace

void Debug::DrawLine(Vec3 from, Vec3 to, Color color, float duration) {
  if (!Application::IsDevMode()) return;
  Queue().push_back({from, to, color, Time::time() + (duration > 0 ? duration : 0)});
}

const std::vector<DebugLine>& Debug::Lines() { return Queue(); }

void Debug::ExpireLines(float now) {
  auto& q = Queue();
  q.erase(std::remove_if(q.begin(), q.end(), [&](const DebugLine& l) { return l.until <= now; }), q.end());
}

void Debug::ClearLines() { Queue().clear(); }

}  // namespace engine
