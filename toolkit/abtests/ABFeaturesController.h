// Answers whether a named feature is on for the player's cohort, from the features definition,
// with an optional cache of answers.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "toolkit/UniqueInstance.h"
#include "toolkit/abtests/ABFeaturesDef.h"
#include "toolkit/abtests/IABCohortProvider.h"

namespace TAMRIK::PellorToolkit::ABTests {

/// Scene singleton.
class ABFeaturesController : public UniqueInstance<ABFeaturesController> {
 public:
  engine::Ref<IABCohortProvider> cohortProvider;
  engine::Ref<ABFeaturesDef> def;
  std::unordered_map<std::string, bool> features;

  template <class V>
  void Fields(V& v) {
    v("cohortProvider", cohortProvider);
    v("def", def);
  }

  /// With useCache, an answer once given stays until ClearCache, whatever the cohort does.
  bool IsFeatureActive(const std::string& id, bool useCache);
  void ClearCache() { features.clear(); }
  std::optional<bool> GetCachedValue(const std::string& id) const;
  void CacheValue(const std::string& id, bool value) { features[id] = value; }
  /// The feature's default, overridden in order by every modifier of the player's cohort;
  /// false for an unknown id.
  bool CheckFeatureActiveInternal(const std::string& id);
  bool CohortIs(const std::string& value);
};

}  // namespace TAMRIK::PellorToolkit::ABTests
