// Gives each player one cohort, drawn at random on first use and kept through the storage
// callbacks the host supplies.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/Random.h"
#include "toolkit/abtests/ABCohortsDef.h"
#include "toolkit/abtests/IABCohortProvider.h"

namespace TAMRIK::PellorToolkit::ABTests {

class ToolkitABCohortProvider : public IABCohortProvider {
 public:
  static constexpr const char* ControlCohortName = "Control";

  engine::Ref<ABCohortsDef> cohortsDef;
  std::function<std::string()> getSavedCohortDelegate;
  std::function<void(const std::string&)> saveCohortDelegate;
  /// The cached cohort; none until first read.
  std::optional<std::string> currentCohort;
  engine::Random random;

  template <class V>
  void Fields(V& v) {
    v("cohortsDef", cohortsDef);
  }

  /// Stores both callbacks and forgets the cached cohort, so the next read goes to storage.
  void Setup(std::function<std::string()> getSaved, std::function<void(const std::string&)> save);
  /// The cached cohort; else the stored one; else a new draw, which is saved.
  std::string GetPlayerCohort() override;
  void SetCurrentCohort(const std::string& cohort);
  std::vector<std::string> GetAvailableCohorts() override;
  /// "Control" first, then the definition's cohorts in order.
  static std::vector<std::string> GetAvailableCohorts(const ABCohortsDef* def);
  /// Each cohort in turn takes the next cohortPercentageChance of [0, 1); empty when the
  /// draw falls past them all.
  static std::string DrawRandomCohort(engine::Random& rand, const ABCohortsDef* def);
};

}  // namespace TAMRIK::PellorToolkit::ABTests
