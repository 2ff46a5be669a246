// The best-score panel: placed at a world position, showing its score at once.
#include <gtest/gtest.h>

#include <string>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/ui/UIBestScorePanel.h"

TEST(UIBestScorePanel, SetupPlacesThePanelAndShowsTheScoreWithoutCounting) {
  // The template names its components by type, so both sets of types must be registered before the
  // asset is loaded.
  engine::RegisterEngineTypes();
  TAMRIK::PellorToolkit::RegisterToolkitTypes();
  testsupport::TempDir dir;
  // The counter is set to count for 5 seconds. If Setup started that count instead of jumping to
  // the end, the label would not show the full score yet.
  dir.Write("templates/Best.json", R"({"name": "best", "components": [
      {"$type": "UIBestScorePanel", "scoreCounter": "#counter"}],
    "children": [{"name": "score", "components": [
      {"$type": "RectTransform"}, {"$type": "Text"}, {"$type": "TextWrapper", "$id": "text"},
      {"$type": "UIIncrementableCounter", "$id": "counter", "text": "#text", "strFormat": "Best {0}",
       "incDuration": 5}]}]})");
  engine::Engine engine;
  engine::AssetDatabase assets(dir.Path());
  std::string error;
  auto* root = assets.Load<engine::GameObject>("templates/Best.json", &error);
  ASSERT_NE(root, nullptr) << error;
  engine::GameObject& panel = engine::Instantiate(*root, nullptr);
  // The score is the largest 32-bit int, and no frame runs after this call, so the text checked
  // below must have been written by Setup itself.
  panel.GetComponent<UIBestScorePanel>()->Setup({1, 2, 30}, 2147483647);
  const engine::Vec3 at = panel.transform().position();
  EXPECT_FLOAT_EQ(at.x, 1);
  EXPECT_FLOAT_EQ(at.y, 2);
  EXPECT_FLOAT_EQ(at.z, 30);
  // The label is read from the clone. Had the links between the components still pointed into the
  // template, this text would not have changed.
  const auto* label = panel.transform().Find("score")->gameObject().GetComponent<engine::Text>();
  EXPECT_EQ(label->text(), "Best 2147483647");
}
