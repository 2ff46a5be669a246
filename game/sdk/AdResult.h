// The result of one ad show and the callback that receives it, for the adapter's advertising
// core and its provider.
#pragma once

#include <cstdint>
#include <functional>

namespace TAMRIK::TamrikBrisal::Ads {

enum class AdResult : std::int32_t { Finished = 0, Skipped = 1, Failed = 2 };

using AdCallback = std::function<void(AdResult)>;

/// "Finished", "Skipped" or "Failed".
inline const char* AdResultName(AdResult r) {
  return r == AdResult::Finished ? "Finished" : r == AdResult::Skipped ? "Skipped" : "Failed";
}

}  // namespace TAMRIK::TamrikBrisal::Ads
