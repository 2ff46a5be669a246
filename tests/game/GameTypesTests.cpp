// The ranges the game registers for the counts and sizes content sets: numbers that used to
// exhaust memory or lay a billion tiles stop the load with an error naming file, path and limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FieldLimits.h"
#include "engine/core/Engine.h"
#include "game/GameTypes.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitTypes.h"

namespace {

// One bad content file. The name becomes the test's suffix, the file path is both written to and
// loaded from, and expected is searched for inside the error, so it may be just a part of the
// message.
struct LimitCase {
  const char* name;
  const char* file;
  const char* text;
  const char* expected;
};

class ContentLimits : public ::testing::TestWithParam<LimitCase> {
 protected:
  // The JSON names its components by "$type", so all three sets of types are registered before a
  // case loads anything.
  void SetUp() override {
    engine::RegisterEngineTypes();
    TAMRIK::PellorToolkit::RegisterToolkitTypes();
    game::RegisterGameTypes();
  }
};

TEST_P(ContentLimits, AreCheckedAtLoad) {
  const LimitCase& c = GetParam();
  testsupport::TempDir dir;
  dir.Write(c.file, c.text);
  engine::Engine engine;
  engine::AssetDatabase db(dir.Path());
  std::string error;
  EXPECT_EQ(db.Load(c.file, &error), nullptr);
  EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  // A refused file must leave nothing half-built behind among the templates.
  EXPECT_EQ(db.Templates().ObjectCount(), 0u);
}

// 2147483647 is the largest 32-bit int, so it fits the field and only the range refuses it. 1e9
// fits a float and fails at the limit of 1000, while 1e308 is above a float's maximum of about
// 3.4e38 and gets a message of its own. The last case checks the end of the message alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentLimits,
    ::testing::Values(
        LimitCase{"PreloadCount", "templates/pools.json",
                  R"({"components": [{"$type": "PoolsManager",
                      "preloadPrefabs": [{"prefab": null, "preloadCount": 2147483647}]}]})",
                  "templates/pools.json: at /components/0/preloadPrefabs/0/preloadCount: \"preloadCount\" must be "
                  "between 0 and 1000, found 2147483647"},
        LimitCase{"SectionLength", "templates/s.json", R"({"components": [{"$type": "Section", "lenght": 1e9}]})",
                  "templates/s.json: at /components/0/lenght: \"lenght\" must be between 0 and 1000, found 1000000000"},
        LimitCase{"SectionLengthBeyondFloat", "templates/s.json",
                  R"({"components": [{"$type": "Section", "lenght": 1e308}]})",
                  "templates/s.json: at /components/0/lenght: the number 1e+308 is out of a float's range"},
        LimitCase{"SectionCount", "defs/core.json",
                  R"({"$type": "CoreDef", "levels": [{"levelCount": 1, "sectionCount": 1000000}]})",
                  "must be between 0 and 1000, found 1000000"}),
    [](const ::testing::TestParamInfo<LimitCase>& param) { return std::string(param.param.name); });

TEST(ContentLimitsList, NamesEveryRangeTheReadmeDocuments) {
  engine::RegisterEngineTypes();
  TAMRIK::PellorToolkit::RegisterToolkitTypes();
  game::RegisterGameTypes();
  const std::vector<std::string> lines = engine::FieldLimits::Describe();
  // Each expected text must equal a whole line. Order does not matter and further lines are
  // allowed, so a new range does not fail the test, but a changed bound does.
  for (const char* expected :
       {"CoreDef.levelCount: 0..100000", "CoreDef.sectionCount: 0..1000", "ParticleSystem.count: 0..100000",
        "ParticleSystem.maxParticles: 0..100000", "PoolsManager.preloadCount: 0..1000", "Section.lenght: 0..1000",
        "Section.width: 0..1000"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
}

}  // namespace
