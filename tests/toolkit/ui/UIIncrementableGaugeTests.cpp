// Gauges: moving toward the value at a set speed on the game clock without overshooting,
// stepping through levels smoothly or at once, and the warning colour at the threshold.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/ui/UIIncrementableGauge.h"

using engine::GameObject;
using TAMRIK::PellorToolkit::UI::UIIncrementableGauge;

namespace {

// A gauge loaded as a scene author writes it, with a bar and a filled image.
class Gauge : public ::testing::Test {
 protected:
  // The settings are pasted into the gauge's JSON object after a comma, so they must hold at least
  // one field and no trailing comma. It returns void because the ASSERT macros need that.
  void Load(const std::string& settings) {
    engine::RegisterEngineTypes();
    TAMRIK::PellorToolkit::RegisterToolkitTypes();
    // The "#bar" and "#fill" references resolve to the "$id" of components in the children. The
    // bar starts stretched over its parent on both axes, and "x" alone is switched on, so its
    // vertical anchor should keep the 1 written here.
    dir.Write("templates/Gauge.json", R"({"name": "gauge", "components": [
        {"$type": "RectTransform"},
        {"$type": "UIIncrementableGauge", "gaugeRect": "#bar", "gaugeImage": "#fill",
         "CritiqueColor": [1, 0, 0, 1], "ratioCritiqueColor": 0.25, "imageMaxFillRatio": 0.5,
         "x": true, )" + settings + R"(}],
      "children": [
        {"name": "bar", "components": [{"$type": "RectTransform", "$id": "bar", "anchorMin": [0, 0], "anchorMax": [1, 1]}]},
        {"name": "fill", "components": [{"$type": "RectTransform"},
          {"$type": "Image", "$id": "fill", "type": 2, "color": [0, 1, 0, 1]}]}]})");
    assets = std::make_unique<engine::AssetDatabase>(dir.Path());
    std::string error;
    GameObject* templateRoot = assets->Load<GameObject>("templates/Gauge.json", &error);
    ASSERT_NE(templateRoot, nullptr) << error;
    // The tests work on a copy of the template, whose references have to lead to the copy's own
    // children.
    GameObject& go = engine::Instantiate(*templateRoot, nullptr);
    gauge = go.GetComponent<UIIncrementableGauge>();
    // Taken from the gauge's own reference, so the tests watch the very rectangle that the gauge
    // moves.
    bar = gauge->gaugeRect.Get();
    image = go.transform().Find("fill")->gameObject().GetComponent<engine::Image>();
    // Lets the first frame pass before a test sets values, so start-up work cannot overwrite them.
    engine.Step(0.25f);
  }

  // Frames of 0.05 s of game time; the values the gauge showed after each.
  std::vector<float> Frames(int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
      // The step comes before the reading, so element 0 is the value after one frame and not the
      // starting value.
      engine.Step(0.05f);
      out.push_back(gauge->CurrentValue());
    }
    return out;
  }

  testsupport::TempDir dir;
  engine::Engine engine;
  std::unique_ptr<engine::AssetDatabase> assets;
  UIIncrementableGauge* gauge = nullptr;
  engine::RectTransform* bar = nullptr;
  engine::Image* image = nullptr;
};

}  // namespace

TEST_F(Gauge, StartsEmptyAndShowsTheValueOnTheBarAndTheImage) {
  Load(R"("incSpeed": 10)");
  EXPECT_EQ(gauge->CurrentValue(), 0);
  EXPECT_FLOAT_EQ(bar->anchorMax.x, 0);
  EXPECT_FLOAT_EQ(bar->anchorMax.y, 1) << "only the chosen axis follows";
  gauge->QuickResetToLevel(0, 0.8f);
  // The bar follows the value itself, while the image shows 0.8 * 0.5 = 0.4. Both are updated by
  // the call, with no frame in between.
  EXPECT_FLOAT_EQ(bar->anchorMax.x, 0.8f);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.4f) << "scaled by imageMaxFillRatio";
  gauge->QuickResetToLevel(0, 1.5f);
  EXPECT_FLOAT_EQ(gauge->CurrentValue(), 1.5f) << "a quick reset is not clamped";
  EXPECT_FLOAT_EQ(bar->anchorMax.x, 1) << "what is shown is";
}

TEST_F(Gauge, FallsAtItsSpeedOnTheGameClockAndStopsExactlyOnTheTarget) {
  Load(R"("decSpeed": 1)");
  gauge->QuickResetToLevel(0, 0.5f);
  gauge->SetTargetValue(0.2f);
  // At a speed of 1 per second, 0.1 s takes off 0.1: 0.5 becomes 0.4.
  engine.Step(0.1f);
  EXPECT_NEAR(gauge->CurrentValue(), 0.4f, 1e-5);
  engine::Time::SetTimeScale(0);
  engine.Step(0.1f);
  EXPECT_NEAR(gauge->CurrentValue(), 0.4f, 1e-5) << "a paused game holds the gauge";
  engine::Time::SetTimeScale(1);
  // Two frames go from 0.4 to 0.3 and on to 0.2. The one after them would reach 0.1 if the
  // movement did not stop at the target.
  engine.Step(0.1f);
  engine.Step(0.1f);
  EXPECT_NEAR(gauge->CurrentValue(), 0.2f, 1e-5);
  engine.Step(0.1f);
  EXPECT_FLOAT_EQ(gauge->CurrentValue(), 0.2f) << "never past the target";
}

TEST_F(Gauge, TargetsAreClampedToTheBar) {
  Load(R"("incSpeed": 100)");
  gauge->SetTargetValue(3);
  // At speed 100 this frame could cover 10 units, more than enough to reach 3, so the clamp on the
  // target is what holds the value at 1.
  engine.Step(0.1f);
  EXPECT_FLOAT_EQ(gauge->CurrentValue(), 1);
}

TEST_F(Gauge, ASmoothRiseOfTwoLevelsFillsAndWrapsTwiceThenMovesToTheValue) {
  Load(R"("incSpeed": 10, "levelincSpeed": 10, "smoothLevelUp": true)");
  // The second argument is the level to reach. The levels are climbed first, at levelincSpeed, and
  // the value 0.25 applies once the last one is reached.
  gauge->SetTargetValue(0.25f, 2);
  std::vector<float> seen = Frames(10);
  // 0.5 a frame: 0.5, full (wrap to 0), 0.5, full (wrap to 0), then 0.25 at incSpeed.
  const std::vector<float> expected{0.5f, 0, 0.5f, 0, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5) << "frame " << i;
  // Reaching full wraps to 0 within the same frame, so a 1 is never seen among the values; the
  // level count proves that both wraps took place.
  EXPECT_EQ(gauge->currentLevel(), 2);
}

TEST_F(Gauge, WithoutSmoothLevelsTheValueJumpsAtOnceAndLevelsStepOncePerFrame) {
  Load(R"("incSpeed": 1)");
  gauge->SetTargetValue(0.7f, 2);
  // At incSpeed 1 a frame of 0.05 s would move the value by 0.05, yet it is 0.7 at once. The level
  // still needs two frames to go from 0 to 2.
  engine.Step(0.05f);
  EXPECT_FLOAT_EQ(gauge->CurrentValue(), 0.7f);
  EXPECT_EQ(gauge->currentLevel(), 1);
  engine.Step(0.05f);
  EXPECT_FLOAT_EQ(gauge->CurrentValue(), 0.7f);
  EXPECT_EQ(gauge->currentLevel(), 2);
}

TEST_F(Gauge, ASmoothFallEmptiesThenRestartsFromFull) {
  Load(R"("decSpeed": 10, "levelincSpeed": 5, "smoothLevelDown": true)");
  gauge->QuickResetToLevel(1, 0.5f);
  gauge->SetTargetValue(0.75f, 0);
  // While a level is being left, levelincSpeed applies: 5 * 0.05 = 0.25 a frame, so 0.5, 0.25,
  // then empty. On the new level decSpeed allows 0.5 a frame, and the value stops at 0.75.
  std::vector<float> seen = Frames(3);
  EXPECT_NEAR(seen[0], 0.25f, 1e-5);
  EXPECT_NEAR(seen[1], 1, 1e-5) << "emptied, then restarted from full one level down";
  EXPECT_NEAR(seen[2], 0.75f, 1e-5);
  EXPECT_EQ(gauge->currentLevel(), 0);
}

TEST_F(Gauge, TheWarningColourShowsAtOrBelowTheCriticalRatio) {
  Load(R"("incSpeed": 1)");
  // The image's own colour from the template, which has to come back once the value rises above
  // the threshold.
  const engine::Color base{0, 1, 0, 1};
  const engine::Color warning{1, 0, 0, 1};
  struct Case {
    float value;
    engine::Color color;
  };
  // The cases alternate, so the colour must change each time. At 0.26 the image is filled to only
  // 0.13, yet it keeps its base colour: the value is compared with 0.25, not the scaled fill. The
  // limit itself counts as critical.
  for (const Case& c : {Case{0.25f, warning}, Case{0.26f, base}, Case{0.0f, warning}, Case{1.0f, base}}) {
    gauge->QuickResetToLevel(0, c.value);
    EXPECT_EQ(image->color, c.color) << c.value;
  }
}
