// Input blocking by the user interface: buttons and UIInputBlocker markers keep a screen
// position from the game, wherever they lie in the stack of hits; plain graphics do not.
#include <gtest/gtest.h>

#include <string>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/ui/UIInputBlocker.h"
#include "toolkit/ui/UIUtils.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using TAMRIK::PellorToolkit::UIInputBlocker;
using TAMRIK::PellorToolkit::UIUtils;

namespace {

// A 400 x 800 screen with one canvas. Test positions are in screen pixels with the origin at the
// bottom left, so the canvas centre is (200, 400).
class InputBlocking : public ::testing::Test {
 protected:
  InputBlocking() {
    engine::Screen::SetSize(400, 800);
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
  }

  // A 100 x 100 element with its bottom left corner at (x, y) on the screen.
  template <class G>
  GameObject& Element(const std::string& name, GameObject& parent, Vec2 bottomLeft) {
    GameObject& go = engine.scene().CreateGameObject(name, &parent.transform());
    auto& rect = go.AddComponent<engine::RectTransform>();
    // With the pivot in the corner, the position below places the bottom left corner instead of
    // the middle.
    rect.pivot = {0, 0};
    rect.sizeDelta = {100, 100};
    // The anchored position counts from the parent's centre, so that centre is subtracted. On the
    // canvas {200, 0} becomes (0, -400); inside a button covering 0 to 100 the centre is (50, 50)
    // and {50, 0} becomes (0, -50). Callers can thus give screen positions at any depth.
    rect.anchoredPosition = bottomLeft - engine::RectTransform::ParentRectOf(go.transform()).center();
    go.AddComponent<G>();
    return go;
  }

  engine::Engine engine;
  GameObject& canvas = engine.scene().CreateGameObject("canvas");
};

}  // namespace

TEST_F(InputBlocking, ButtonsAndMarkedElementsBlockPlainGraphicsDoNot) {
  Element<engine::Button>("button", canvas, {0, 0});
  GameObject& blocker = Element<engine::Graphic>("blocker", canvas, {200, 0});
  blocker.AddComponent<UIInputBlocker>();
  Element<engine::Graphic>("picture", canvas, {0, 400});
  // A marker on an object with no graphic has no area to block.
  engine.scene().CreateGameObject("bare", &canvas.transform()).AddComponent<UIInputBlocker>();

  struct Case {
    Vec2 pos;
    bool blocked;
    const char* what;
  };
  // The last two rows fix the edges: the bottom left corner belongs to the element, while x = 100
  // on a 100 wide button is already outside.
  const Case cases[] = {
      {{50, 50}, true, "on the button"},
      {{250, 50}, true, "on the marked graphic"},
      {{50, 450}, false, "on a plain graphic"},
      {{350, 700}, false, "on free screen"},
      {{0, 0}, true, "the button's bottom left corner"},
      {{100, 50}, false, "just right of the button"},
  };
  for (const Case& c : cases) EXPECT_EQ(UIUtils::IsInputBlocked(c.pos), c.blocked) << c.what;

  // z plays no part.
  EXPECT_TRUE(UIUtils::IsInputBlocked(Vec3{50, 50, 7}));
  EXPECT_FALSE(UIUtils::IsInputBlocked(Vec3{350, 700, 0}));
}

// The label is a child of the button and covers x from 50 to 150. At 75 the button lies below it
// and blocks; at 125 only the label is hit, and having a button as parent does not make it block.
TEST_F(InputBlocking, ALabelOnAButtonBlocksWhereTheButtonLiesBelowIt) {
  GameObject& button = Element<engine::Button>("button", canvas, {0, 0});
  // The label is drawn over the button and sticks out to its right.
  Element<engine::Graphic>("label", button, {50, 0});

  EXPECT_TRUE(UIUtils::IsInputBlocked(Vec2{75, 50})) << "label over the button: every hit is examined";
  EXPECT_FALSE(UIUtils::IsInputBlocked(Vec2{125, 50})) << "label alone";
}

TEST_F(InputBlocking, ElementsThatTouchesPassThroughDoNotBlock) {
  GameObject& button = Element<engine::Button>("button", canvas, {0, 0});
  GameObject& blocker = Element<engine::Graphic>("blocker", canvas, {200, 0});
  blocker.AddComponent<UIInputBlocker>();
  // Makes sure the button blocks to begin with; otherwise the false results below would prove
  // nothing.
  ASSERT_TRUE(UIUtils::IsInputBlocked(Vec2{50, 50}));

  button.GetComponent<engine::Button>()->raycastTarget = false;
  blocker.SetActive(false);
  EXPECT_FALSE(UIUtils::IsInputBlocked(Vec2{50, 50}));
  EXPECT_FALSE(UIUtils::IsInputBlocked(Vec2{250, 50}));

  // The button takes touches again, so only the inactive canvas can explain the last result.
  button.GetComponent<engine::Button>()->raycastTarget = true;
  canvas.SetActive(false);
  EXPECT_FALSE(UIUtils::IsInputBlocked(Vec2{50, 50})) << "no interface shown";
}

// The types must be registered before the scene is loaded, since the file names its components by
// "$type" strings.
TEST_F(InputBlocking, ContentMarksBlockingElementsByTypeName) {
  engine::RegisterEngineTypes();
  engine::RegisterUiTypes();
  TAMRIK::PellorToolkit::RegisterToolkitTypes();
  testsupport::TempDir dir;
  // The bar's centre is 350 above the canvas centre, at (200, 750), so with its size of 400 x 100
  // it covers the full width from y = 700 to 800. The first position checked below, y = 760, is
  // inside, and y = 400 is far under it.
  dir.Write("scenes/hud.json", R"({"objects": [
    {"name": "Hud", "components": [{"$type": "Canvas"}], "children": [
      {"name": "TopBar", "components": [
        {"$type": "RectTransform", "anchoredPosition": [0, 350], "sizeDelta": [400, 100]},
        {"$type": "Graphic"}, {"$type": "UIInputBlocker"}]}]}
  ]})");
  // Reads from the temporary directory, which is declared earlier and so outlives the database.
  engine::AssetDatabase db(dir.Path());
  std::string error;
  ASSERT_TRUE(db.LoadScene("scenes/hud.json", engine.scene(), &error)) << error;
  EXPECT_TRUE(UIUtils::IsInputBlocked(Vec2{200, 760}));
  EXPECT_FALSE(UIUtils::IsInputBlocked(Vec2{200, 400}));
}
