// The source of the player's A/B cohort and of the cohorts a test offers.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace TAMRIK::PellorToolkit::ABTests {

class IABCohortProvider : public engine::Component {
 public:
  virtual std::string GetPlayerCohort() = 0;
  virtual std::vector<std::string> GetAvailableCohorts() = 0;
};

}  // namespace TAMRIK::PellorToolkit::ABTests
