// Feature flags per cohort: defaults, modifiers in order, unknown ids, and the cache that keeps
// an answer until it is cleared.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/LogCapture.h"
#include "toolkit/abtests/ABFeaturesController.h"
#include "toolkit/abtests/IABCohortProvider.h"

using namespace TAMRIK::PellorToolkit::ABTests;

namespace {

// Asks an ABFeaturesController about features while a stand-alone provider component reports
// whatever cohort the test has just put in its public string. The second argument of
// IsFeatureActive chooses whether a cached answer may be used, so the same question can be asked
// with and without the cache. The definition lives in the fixture, and SetUp has to link it and
// the provider to the controller before the first question.
class SetCohort : public IABCohortProvider {
 public:
  std::string cohort;
  std::string GetPlayerCohort() override { return cohort; }
  std::vector<std::string> GetAvailableCohorts() override { return {"Control", cohort}; }
};

struct FeaturesTest : ::testing::Test {
  void SetUp() override {
    // Each entry is an id, a default, then cohort and value pairs. Control matches both modifiers
    // of "twice", false and then true, so a true answer can only come from the later one.
    def.features = {
        {"twice", false, {{"Control", false}, {"Control", true}}},
        {"offForB", true, {{"B", false}}},
    };
    controller.def = &def;
    controller.cohortProvider = &provider;
  }
  testsupport::LogCapture logs;
  engine::Engine loop;
  ABFeaturesDef def;
  engine::GameObject& go = loop.scene().CreateGameObject("AB");
  SetCohort& provider = go.AddComponent<SetCohort>();
  ABFeaturesController& controller = go.AddComponent<ABFeaturesController>();
};

TEST_F(FeaturesTest, TheLastMatchingModifierDecides) {
  provider.cohort = "Control";
  EXPECT_TRUE(controller.IsFeatureActive("twice", false));
  EXPECT_TRUE(controller.IsFeatureActive("offForB", false));
  provider.cohort = "B";
  // No modifier of "twice" names B, so its default of false stands.
  EXPECT_FALSE(controller.IsFeatureActive("twice", false));
  EXPECT_FALSE(controller.IsFeatureActive("offForB", false));
}

TEST_F(FeaturesTest, AnUnknownFeatureIsOffAndThatAnswerIsCached) {
  EXPECT_FALSE(controller.IsFeatureActive("missing", true));
  EXPECT_EQ(controller.GetCachedValue("missing"), std::optional<bool>(false));
  // "twice" was not asked about here, so its cache entry is empty rather than false.
  EXPECT_EQ(controller.GetCachedValue("twice"), std::nullopt);
}

TEST_F(FeaturesTest, ACachedAnswerOutlivesACohortChangeUntilCleared) {
  provider.cohort = "A";
  EXPECT_TRUE(controller.IsFeatureActive("offForB", true));
  provider.cohort = "B";
  EXPECT_TRUE(controller.IsFeatureActive("offForB", true));
  EXPECT_FALSE(controller.IsFeatureActive("offForB", false)) << "without the cache it is evaluated afresh";
  controller.ClearCache();
  EXPECT_FALSE(controller.IsFeatureActive("offForB", true));
}

}  // namespace
