// PooledObject: the hand-out and park notifications to the object's listeners, and the
// warning when a pooled object is destroyed instead of released.
#include "toolkit/pooling/PooledObject.h"

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "toolkit/pooling/PooledObjectListener.h"

namespace TAMRIK::PellorToolkit::Pooling {
namespace {

// Both buffers keep their storage, so handing out and parking do not allocate once warm.
// The lookup buffer is filled and emptied with no call in between; the handle stack is
// re-entrant, since a listener may take or release other pooled objects.
std::vector<PooledObjectListener*> lookupBuffer;
std::vector<engine::ObjectHandle> pendingListeners;

void NotifyListeners(engine::GameObject& root, void (PooledObjectListener::*call)()) {
  lookupBuffer.clear();
  root.GetComponentsInChildren(lookupBuffer, true);
  const std::size_t mark = pendingListeners.size();
  for (PooledObjectListener* listener : lookupBuffer)
    if (auto* component = dynamic_cast<engine::Component*>(listener)) pendingListeners.push_back(component->Handle());
  lookupBuffer.clear();
  const std::size_t end = pendingListeners.size();
  // Handles, not pointers: an earlier listener may destroy a later one.
  for (std::size_t i = mark; i < end; ++i)
    if (auto* listener = dynamic_cast<PooledObjectListener*>(engine::Object::Resolve(pendingListeners[i])))
      (listener->*call)();
  pendingListeners.resize(mark);
}

}  // namespace

void PooledObject::Use() {
  used = true;
  NotifyListeners(gameObject(), &PooledObjectListener::OnReset);
}

void PooledObject::Release() {
  used = false;
  NotifyListeners(gameObject(), &PooledObjectListener::OnRelease);
}

void PooledObject::OnDestroyed() {
  if (poolId != -1)
    engine::Log::Warning("Pooled object " + Name() +
                             "destroyed whereas not ready. You should not destroy a pooled , but use the PoolsManager",
                         this);
}

}  // namespace TAMRIK::PellorToolkit::Pooling
