// The cohort's draw, cache and storage.
#include "toolkit/abtests/ToolkitABCohortProvider.h"

#include "engine/core/Log.h"

namespace TAMRIK::PellorToolkit::ABTests {

void ToolkitABCohortProvider::Setup(std::function<std::string()> getSaved,
                                    std::function<void(const std::string&)> save) {
  getSavedCohortDelegate = std::move(getSaved);
  saveCohortDelegate = std::move(save);
  currentCohort.reset();
}

std::string ToolkitABCohortProvider::GetPlayerCohort() {
  if (currentCohort) return *currentCohort;
  // Nothing is cached on this path, so a read made too early does not spoil a later one after
  // Setup.
  if (!getSavedCohortDelegate) {
    engine::Log::Error("Please call setup of ToolkitABCohortProvider with a valid getSavedCohortDelegate", this);
    return "";
  }
  currentCohort = getSavedCohortDelegate();
  engine::Log::Info("Saved cohort was : " + *currentCohort, this);
  // An empty stored name means no cohort has been drawn yet. SetCurrentCohort then replaces the
  // empty cached value and saves the draw.
  if (currentCohort->empty()) SetCurrentCohort(DrawRandomCohort(random, cohortsDef.Get()));
  return *currentCohort;
}

void ToolkitABCohortProvider::SetCurrentCohort(const std::string& cohort) {
  // Checked before anything changes, so a cohort that cannot be saved does not enter the cache
  // either.
  if (!saveCohortDelegate) {
    engine::Log::Error("Please call setup of ToolkitABCohortProvider with a valid set saveCohortDelegate", this);
    return;
  }
  currentCohort = cohort;
  saveCohortDelegate(cohort);
  engine::Log::Info("New cohort " + cohort + " set", this);
}

std::vector<std::string> ToolkitABCohortProvider::GetAvailableCohorts() {
  return GetAvailableCohorts(cohortsDef.Get());
}

std::vector<std::string> ToolkitABCohortProvider::GetAvailableCohorts(const ABCohortsDef* def) {
  std::vector<std::string> all{ControlCohortName};
  // Without a definition the control cohort is still offered.
  if (def) all.insert(all.end(), def->cohorts.begin(), def->cohorts.end());
  return all;
}

std::string ToolkitABCohortProvider::DrawRandomCohort(engine::Random& rand, const ABCohortsDef* def) {
  const double r = rand.NextDouble();
  const double chance = def ? static_cast<double>(def->cohortPercentageChance) : 0.0;
  double sum = 0;
  std::string result;
  for (const std::string& cohort : GetAvailableCohorts(def)) {
    sum += chance;
    // The running sum marks the upper end of each cohort's share. With a chance of 0.25 and
    // cohorts A and B, Control ends at 0.25, A at 0.5 and B at 0.75: a draw of 0.6 gives B, and
    // 0.9 leaves the result empty.
    if (r <= sum) {
      result = cohort;
      break;
    }
  }
  engine::Log::Info("Draw cohort result : " + result);
  return result;
}

}  // namespace TAMRIK::PellorToolkit::ABTests
