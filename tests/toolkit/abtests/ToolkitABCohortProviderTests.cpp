// The cohort draw's shares, the provider's cache and storage callbacks, and its set-up errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/LogCapture.h"
#include "toolkit/abtests/ToolkitABCohortProvider.h"

using TAMRIK::PellorToolkit::ABTests::ABCohortsDef;
using TAMRIK::PellorToolkit::ABTests::ToolkitABCohortProvider;

namespace {

// Checks how a cohort is drawn and how the provider then keeps it. The draw tests feed in a fixed
// number, so the edges of each share can be hit exactly. The provider tests replace storage with
// two lambdas over the fixture's stored string and saves list, which separates a cached read from
// a stored one and counts the writes. Setup has to come before the first read, or the provider
// logs an error and returns an empty cohort.
class FixedRandom : public engine::Random {
 public:
  explicit FixedRandom(double v) : value(v) {}
  double NextDouble() override { return value; }
  double value;
};

TEST(CohortDraw, EachCohortTakesTheNextShareControlFirst) {
  testsupport::LogCapture logs;
  ABCohortsDef def;
  def.cohortPercentageChance = 0.25f;
  def.cohorts = {"A", "B", "C"};
  // With a chance of 0.25 the upper bounds are 0.25 for Control, 0.5 for A, 0.75 for B and 1 for
  // C. A draw equal to a bound belongs to the cohort below it, so 0.25 is Control and 0.2501 is A.
  const std::pair<double, const char*> cases[] = {{0.0, "Control"}, {0.25, "Control"}, {0.2501, "A"}, {0.5, "A"},
                                                  {0.6, "B"},       {0.75, "B"},       {0.76, "C"},   {0.9999, "C"}};
  for (const auto& [r, expected] : cases) {
    FixedRandom rand(r);
    EXPECT_EQ(ToolkitABCohortProvider::DrawRandomCohort(rand, &def), expected) << r;
  }
  EXPECT_TRUE(logs.Contains("Draw cohort result : C"));
}

TEST(CohortDraw, ADrawPastEveryShareGivesNoCohort) {
  testsupport::LogCapture logs;
  ABCohortsDef def;
  def.cohortPercentageChance = 0.2f;
  def.cohorts = {"A"};
  // Control and A together cover 0.4, so 0.39 is A and 0.41 is nobody's. 0.2f has no exact binary
  // value, so a draw of exactly 0.4 would hang on rounding.
  FixedRandom low(0.39), high(0.41);
  EXPECT_EQ(ToolkitABCohortProvider::DrawRandomCohort(low, &def), "A");
  EXPECT_EQ(ToolkitABCohortProvider::DrawRandomCohort(high, &def), "");
}

struct CohortProviderTest : ::testing::Test {
  void SetUp() override {
    def.cohortPercentageChance = 0.5f;
    def.cohorts = {"A"};
    provider.cohortsDef = &def;
  }
  void UseStorage() {
    // Saving also updates stored, so a read after another Setup would find the saved cohort.
    provider.Setup([this] { return stored; }, [this](const std::string& c) { saves.push_back(c), stored = c; });
  }
  testsupport::LogCapture logs;
  engine::Engine loop;
  ABCohortsDef def;
  ToolkitABCohortProvider& provider = loop.scene().CreateGameObject("P").AddComponent<ToolkitABCohortProvider>();
  std::string stored;
  std::vector<std::string> saves;
};

TEST_F(CohortProviderTest, TheFirstReadDrawsAndSavesLaterReadsUseTheCache) {
  UseStorage();
  const std::string first = provider.GetPlayerCohort();
  EXPECT_TRUE(first == "Control" || first == "A");
  EXPECT_EQ(saves, std::vector<std::string>{first});
  // Changes storage without the save callback: a provider that read storage again would return
  // this text.
  stored = "changed behind its back";
  EXPECT_EQ(provider.GetPlayerCohort(), first);
  EXPECT_EQ(saves.size(), 1u);
  EXPECT_EQ(provider.GetAvailableCohorts(), (std::vector<std::string>{"Control", "A"}));
}

TEST_F(CohortProviderTest, AStoredCohortIsReturnedUncheckedAndSetupForgetsTheCache) {
  // "Legacy" is neither Control nor A, yet it comes back as stored, and a stored value means no
  // draw and no save.
  stored = "Legacy";
  UseStorage();
  EXPECT_EQ(provider.GetPlayerCohort(), "Legacy");
  EXPECT_TRUE(saves.empty());
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Saved cohort was : Legacy"), 1);
  stored = "A";
  // Without this second Setup the cached "Legacy" would still be returned.
  UseStorage();
  EXPECT_EQ(provider.GetPlayerCohort(), "A");
}

TEST_F(CohortProviderTest, WithoutCallbacksNothingIsReadOrChanged) {
  EXPECT_EQ(provider.GetPlayerCohort(), "");
  EXPECT_EQ(logs.Count(engine::LogLevel::Error,
                       "Please call setup of ToolkitABCohortProvider with a valid getSavedCohortDelegate"),
            1);
  provider.SetCurrentCohort("A");
  EXPECT_EQ(logs.Count(engine::LogLevel::Error,
                       "Please call setup of ToolkitABCohortProvider with a valid set saveCohortDelegate"),
            1);
  // The set is refused as a whole: with nowhere to save, the cached cohort stays empty too.
  EXPECT_FALSE(provider.currentCohort.has_value());
}

TEST_F(CohortProviderTest, SettingACohortSavesAndLogsIt) {
  UseStorage();
  provider.SetCurrentCohort("A");
  EXPECT_EQ(saves, std::vector<std::string>{"A"});
  EXPECT_EQ(provider.GetPlayerCohort(), "A");
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "New cohort A set"), 1);
}

}  // namespace
