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

// Reused for every scan: handing out and parking do not allocate once warm. The lookup is
// filled and emptied with no call in between.
std::vector<engine::Component*> lookupBuffer;
}  // namespace

void PooledObject::NotifyListeners(void (PooledObjectListener::*call)()) {
  engine::Transform& root = transform();
  if (!listenersKnown_ || listenersVersion_ != root.SubtreeVersion()) {
    listeners_.clear();
    lookupBuffer.clear();
    gameObject().GetComponentsInChildren(lookupBuffer, true);
    for (engine::Component* component : lookupBuffer)
      if (engine::FastCast<PooledObjectListener>(component)) listeners_.push_back(component->Handle());
    lookupBuffer.clear();
    listenersVersion_ = root.SubtreeVersion();
    listenersKnown_ = true;
  }
  // A listener may change the tree (and so the cache): walk a stable copy of the count and
  // resolve handles, since an earlier listener may destroy a later one.
  const std::size_t count = listeners_.size();
  for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
    auto* component = static_cast<engine::Component*>(engine::Object::Resolve(listeners_[i]));
    if (auto* listener = component ? engine::FastCast<PooledObjectListener>(component) : nullptr) (listener->*call)();
  }
}

void PooledObject::Use() {
  used = true;
  NotifyListeners(&PooledObjectListener::OnReset);
}

void PooledObject::Release() {
  used = false;
  NotifyListeners(&PooledObjectListener::OnRelease);
}

void PooledObject::OnDestroyed() {
  if (poolId != -1)
    engine::Log::Warning("Pooled object " + Name() +
                             "destroyed whereas not ready. You should not destroy a pooled , but use the PoolsManager",
                         this);
}

}  // namespace TAMRIK::PellorToolkit::Pooling
