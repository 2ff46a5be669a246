// Opens the store's rating page of the running platform, from the rating configuration, through
// the engine's address service (https only).
#pragma once

#include <cstdint>

#include "engine/core/Application.h"
#include "engine/core/Ref.h"
#include "toolkit/UniqueInstance.h"
#include "toolkit/rating/RatingConf.h"

namespace TAMRIK::PellorToolkit {

class RatingManager : public UniqueInstance<RatingManager> {
 public:
  engine::Ref<RatingConf> conf;

  template <class V>
  void Fields(V& v) {
    v("conf", conf);
  }

  static constexpr std::int32_t kAndroid = 11;
  static constexpr std::int32_t kIPhone = 8;
  /// The code rating entries use for a platform; the desktop has none (-1).
  static std::int32_t PlatformCode(engine::RuntimePlatform platform);

  /// Opens the first entry for the running platform: true when found (the address service
  /// may still refuse a non-https address, with its own warning); false with an error when
  /// none is configured.
  bool OpenRating();
  /// OpenRating on the scene's manager, or an error when the scene has none.
  static void TryOpenRating();
};

}  // namespace TAMRIK::PellorToolkit
