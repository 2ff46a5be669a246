// The rating page lookup by platform.
#include "toolkit/rating/RatingManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Url.h"

namespace TAMRIK::PellorToolkit {

// Translates the running platform into the numeric code that rating entries carry, then opens the
// address of the first entry with that code. The static entry point only finds the scene's manager
// and passes the call on.
std::int32_t RatingManager::PlatformCode(engine::RuntimePlatform platform) {
  switch (platform) {
    case engine::RuntimePlatform::Android:
      return kAndroid;
    case engine::RuntimePlatform::IPhone:
      return kIPhone;
    default:
      return -1;
  }
}

bool RatingManager::OpenRating() {
  const std::int32_t current = PlatformCode(engine::Application::platform());
  if (const RatingConf* c = conf.Get()) {
    for (const RatingPlatformConf& entry : c->platformsConf) {
      if (entry.platform != current) continue;
      engine::Url::Open(entry.ratingUrl);
      return true;
    }
  }
  // Reached both when conf is unset and when its entries hold no match.
  engine::Log::Error("OpenRating called but no conf defined for current platform.", this);
  return false;
}

void RatingManager::TryOpenRating() {
  if (RatingManager* manager = Instance().Get()) {
    // The result can be dropped because a failed lookup has already logged its error.
    manager->OpenRating();
    return;
  }
  engine::Log::Error("TryOpenRating but there is not RatingManager instance in the scene.");
}

}  // namespace TAMRIK::PellorToolkit
