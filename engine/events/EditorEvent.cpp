// Invocation of scene listeners by method name.
#include "engine/events/EditorEvent.h"

#include "engine/core/TypeTable.h"

namespace engine {

// Resolves a scene listener's method by name on each call and runs it with either the event's
// value or the stored argument. A dead target is skipped silently; an unknown method or mismatched
// argument is logged and not called.
void PersistentCall::Invoke(const FixedArgument* eventValue) const {
  Object* receiver = target.GetObject();
  if (!receiver) return;
  const MethodEntry* m = TypeTable::FindMethod(*receiver, method);
  if (!m) {
    Log::Error("Event listener method not found: " + method, receiver);
    return;
  }
  if (dynamic) {
    if (eventValue && eventValue->kind() == m->argKind)
      m->call(*receiver, *eventValue);
    else
      Log::Error("Event listener " + method + " takes the event's value, which this event does not pass", receiver);
    return;
  }
  // An int is widened for a float method, so a stored 3 arrives as 3.0f.
  if (m->argKind == FixedArgument::Float && argument.kind() == FixedArgument::Int) {
    FixedArgument widened{static_cast<float>(std::get<int>(argument.value))};
    m->call(*receiver, widened);
    return;
  }
  // The registered wrapper reads the argument with std::get, which throws on another kind.
  if (m->argKind != FixedArgument::None && m->argKind != argument.kind()) {
    Log::Error("Event listener " + method + " was given an argument of the wrong kind", receiver);
    return;
  }
  m->call(*receiver, argument);
}

}  // namespace engine
