// Names of the stand-in's show outcomes, as the command line writes them.
#include "sdks/ads/AdsStandInSettings.h"

#include <array>
#include <utility>

namespace PellorAds {

namespace {
constexpr std::array<std::pair<AdsMode, const char*>, 7> kNames{{
    {AdsMode::Finished, "finished"},
    {AdsMode::Skipped, "skipped"},
    {AdsMode::Failed, "failed"},
    {AdsMode::Error, "error"},
    {AdsMode::Never, "never"},
    {AdsMode::Unavailable, "unavailable"},
    {AdsMode::NoInit, "noinit"},
}};
}  // namespace

std::optional<AdsMode> ParseAdsMode(std::string_view name) {
  for (const auto& [mode, text] : kNames)
    if (name == text) return mode;
  return std::nullopt;
}

const char* AdsModeName(AdsMode mode) {
  for (const auto& [m, text] : kNames)
    if (m == mode) return text;
  return "?";
}

}  // namespace PellorAds
