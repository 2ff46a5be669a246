// Feature flags of the A/B tests: each feature's default state and the cohorts that change it.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace TAMRIK::PellorToolkit::ABTests {

/// A feature's state for the players of one cohort.
struct ABCohortDef {
  std::string cohort;
  bool onModifier = true;

  template <class V>
  void Fields(V& v) {
    v("cohort", cohort);
    v("onModifier", onModifier);
  }
};

struct ABFeature {
  std::string id;
  bool defaultOn = false;
  /// Applied in order: a later match overrides an earlier one.
  std::vector<ABCohortDef> modifierCohort;

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("defaultOn", defaultOn);
    v("modifierCohort", modifierCohort);
  }
};

class ABFeaturesDef : public engine::Asset {
 public:
  std::vector<ABFeature> features;

  template <class V>
  void Fields(V& v) {
    v("features", features);
  }
};

}  // namespace TAMRIK::PellorToolkit::ABTests
