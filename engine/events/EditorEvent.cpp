// Invocation of scene listeners by method name.
#include "engine/events/EditorEvent.h"

#include "engine/assets/TypeRegistry.h"

namespace engine {

void PersistentCall::Invoke() const {
  Object* target = this->target.GetObject();
  if (!target) return;
  const MethodEntry* m = TypeRegistry::FindMethod(*target, method);
  if (!m) {
    Log::Error("Event listener method not found: " + method, target);
    return;
  }
  if (m->argKind == FixedArgument::Float && argument.kind() == FixedArgument::Int) {
    FixedArgument widened{static_cast<float>(std::get<int>(argument.value))};
    m->call(*target, widened);
    return;
  }
  if (m->argKind != FixedArgument::None && m->argKind != argument.kind()) {
    Log::Error("Event listener " + method + " was given an argument of the wrong kind", target);
    return;
  }
  m->call(*target, argument);
}

}  // namespace engine
