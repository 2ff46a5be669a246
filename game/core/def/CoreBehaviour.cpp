// Lookup of the game definition through the scene hierarchy, with its one warning for a scene
// that was set up without a provider above the component.
#include "game/core/def/CoreBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/def/CoreDefProvider.h"

::CoreDef* CoreBehaviour::CoreDef() const {
  if (_coreDef) return _coreDef.Get();
  if (const auto* provider = gameObject().GetComponentInParent<CoreDefProvider>()) {
    // The provider may hold none; that is cached as none, so the next read looks again.
    _coreDef = provider->coreDef;
    return _coreDef.Get();
  }
  engine::Log::Warning("CoreBehaviour should be a child of its CoreDefProvider", this);
  return nullptr;
}
