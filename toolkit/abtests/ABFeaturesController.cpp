// Feature evaluation and its cache.
#include "toolkit/abtests/ABFeaturesController.h"

namespace TAMRIK::PellorToolkit::ABTests {

bool ABFeaturesController::IsFeatureActive(const std::string& id, bool useCache) {
  // Neither reads nor fills the cache, so this answer may differ from one cached earlier.
  if (!useCache) return CheckFeatureActiveInternal(id);
  // The test asks whether an answer exists, not what it is, so a cached false is returned and not
  // worked out again.
  if (std::optional<bool> cached = GetCachedValue(id)) return *cached;
  const bool value = CheckFeatureActiveInternal(id);
  CacheValue(id, value);
  return value;
}

std::optional<bool> ABFeaturesController::GetCachedValue(const std::string& id) const {
  auto it = features.find(id);
  if (it == features.end()) return std::nullopt;
  return it->second;
}

bool ABFeaturesController::CheckFeatureActiveInternal(const std::string& id) {
  if (!def) return false;
  for (const ABFeature& feature : def->features) {
    if (feature.id != id) continue;
    bool state = feature.defaultOn;
    // No break on a match: with defaultOn false and modifiers A on, then A off, a player in A gets
    // false.
    for (const ABCohortDef& modifier : feature.modifierCohort)
      if (CohortIs(modifier.cohort)) state = modifier.onModifier;
    // The first entry with this id decides; a later duplicate is never reached.
    return state;
  }
  return false;
}

bool ABFeaturesController::CohortIs(const std::string& value) {
  return cohortProvider && cohortProvider->GetPlayerCohort() == value;
}

}  // namespace TAMRIK::PellorToolkit::ABTests
