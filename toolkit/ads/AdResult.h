// The toolkit's own ad show result and its callback.
#pragma once

#include <cstdint>
#include <functional>

namespace TAMRIK::PellorToolkit::Ads {

enum class AdResult : std::int32_t { Finished = 0, Skipped = 1, Failed = 2 };

using AdCallback = std::function<void(AdResult)>;

}  // namespace TAMRIK::PellorToolkit::Ads
