// Where the store's rating page is for each platform: a definition asset read by the rating
// manager.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace TAMRIK::PellorToolkit {

/// One platform's rating page.
struct RatingPlatformConf {
  /// The platform's code: Android 11, iOS 8 (see RatingManager::PlatformCode).
  std::int32_t platform = 0;
  std::string ratingUrl;

  template <class V>
  void Fields(V& v) {
    v("platform", platform);
    v("ratingUrl", ratingUrl);
  }
};

class RatingConf : public engine::Asset {
 public:
  std::vector<RatingPlatformConf> platformsConf;

  template <class V>
  void Fields(V& v) {
    v("platformsConf", platformsConf);
  }
};

}  // namespace TAMRIK::PellorToolkit
