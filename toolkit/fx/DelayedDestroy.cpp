// The countdown of DelayedDestroy and the release through the pool manager.
#include "toolkit/fx/DelayedDestroy.h"

#include "engine/core/Time.h"
#include "toolkit/pooling/PoolsManager.h"

namespace TAMRIK::PellorToolkit {

void DelayedDestroy::OnFrame() {
  remainingDelay -= unscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
  if (remainingDelay <= 0) Pooling::PoolsManager::ReleaseObject(gameObject());
}

}  // namespace TAMRIK::PellorToolkit
