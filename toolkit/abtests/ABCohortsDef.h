// The A/B test's cohorts: the names of the test cohorts and the chance each cohort (the control
// cohort included) has of being drawn for a new player.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace TAMRIK::PellorToolkit::ABTests {

class ABCohortsDef : public engine::Asset {
 public:
  /// From 0 to 1, the same for every cohort.
  float cohortPercentageChance = 0;
  std::vector<std::string> cohorts;

  template <class V>
  void Fields(V& v) {
    v("cohortPercentageChance", cohortPercentageChance);
    v("cohorts", cohorts);
  }
};

}  // namespace TAMRIK::PellorToolkit::ABTests
