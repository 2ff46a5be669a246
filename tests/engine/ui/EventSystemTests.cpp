// The user interface's hit test and the rectangles it tests against: placement inside the
// parent, stacking across canvases and siblings, what is left out, and loading from content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Gives each test its own engine on a 400 x 800 screen, so (200, 400) is the centre and elements
// with zero offsets all the way up to a full-screen canvas are hit there. The helpers build
// canvases and elements in the engine's scene, and HitNames turns one hit test into names in the
// order returned. Tests change components or the hierarchy and query again at once, with no frame
// or layout step in between.
class UiTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the engine already exists when the size is set.
  // The size is static state, so setting it here also undoes a resize made by an earlier test.
  UiTest() { Screen::SetSize(400, 800); }

  GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject& go = engine.scene().CreateGameObject(name);
    go.AddComponent<RectTransform>();
    go.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return go;
  }
  // An element whose centre sits offset pixels from its parent's centre.
  template <class G = Graphic>
  GameObject& MakeElement(const std::string& name, GameObject& parent, Vec2 offset, Vec2 size) {
    GameObject& go = engine.scene().CreateGameObject(name, &parent.transform());
    auto& rect = go.AddComponent<RectTransform>();
    rect.anchoredPosition = offset;
    rect.sizeDelta = size;
    go.AddComponent<G>();
    return go;
  }
  std::vector<std::string> HitNames(Vec2 point) {
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(point, hits);
    std::vector<std::string> names;
    // Order is kept as returned, topmost first, so comparing name lists checks stacking as well as
    // membership.
    for (const RaycastResult& h : hits) names.push_back(h.gameObject->Name());
    return names;
  }
  using Names = std::vector<std::string>;

  Engine engine;
};

}  // namespace

TEST_F(UiTest, ASceneWithoutInterfaceHasNothingUnderAnyPoint) {
  engine.scene().CreateGameObject("world");
  EXPECT_TRUE(HitNames({200, 400}).empty());

  // Stale results from an earlier call are replaced, not added to.
  std::vector<RaycastResult> hits(3);
  EventSystem::RaycastAll({200, 400}, hits);
  EXPECT_TRUE(hits.empty());
}

TEST_F(UiTest, RectanglesArePlacedByTheirPivotFromTheParentsCentre) {
  GameObject& canvas = MakeCanvas("canvas");
  canvas.GetComponent<RectTransform>()->sizeDelta = {10, 10};  // a root canvas covers the screen anyway
  GameObject& panel = MakeElement("panel", canvas, {-100, 200}, {100, 50});
  GameObject& corner = MakeElement("corner", panel, {0, 0}, {20, 10});
  corner.GetComponent<RectTransform>()->pivot = {0, 0};
  // A plain object in between passes its parent's rectangle on.
  GameObject& group = engine.scene().CreateGameObject("group", &panel.transform());
  // The group has no rectangle, so the offset counts from the panel's centre (100, 600): the
  // centre is (110, 595), and half of 4 off each axis gives (108, 593).
  GameObject& nested = MakeElement("nested", group, {10, -5}, {4, 4});

  struct Case {
    GameObject* go;
    Rect expected;
  };
  // Each expected Rect is the minimum corner followed by width and height, in pixels, with y
  // growing upwards.
  const Case cases[] = {
      {&canvas, {0, 0, 400, 800}},
      {&panel, {50, 575, 100, 50}},   // centre (200 - 100, 400 + 200)
      {&corner, {100, 600, 20, 10}},  // pivot at its bottom left, on the panel's centre
      {&nested, {108, 593, 4, 4}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.go->GetComponent<RectTransform>()->GetScreenRect(), c.expected) << c.go->Name();

  // The hit test places them the same way: the max edges are outside.
  EXPECT_EQ(HitNames({100, 600}), (Names{"corner", "panel"}));
  // The panel spans x 50 to 150 and y 575 to 625, so this point is just inside its far corner,
  // while the corner element ends at (120, 610).
  EXPECT_EQ(HitNames({149.9f, 624.9f}), (Names{"panel"}));
  EXPECT_TRUE(HitNames({150, 600}).empty());
  EXPECT_EQ(HitNames({109, 594}), (Names{"nested", "panel"}));

  // Screen size changes move elements with the screen's centre.
  Screen::SetSize(200, 400);
  // The centre is now (100, 200), so the panel's centre is (0, 400) and its minimum corner (-50,
  // 375). The size stays in pixels, and the part off the screen is not clamped.
  EXPECT_EQ(panel.GetComponent<RectTransform>()->GetScreenRect(), (Rect{-50, 375, 100, 50}));
}

TEST_F(UiTest, HitsComeTopmostFirstByCanvasOrderThenHierarchy) {
  GameObject& back = MakeCanvas("back", 0);
  GameObject& front = MakeCanvas("front", 5);
  GameObject& sameOrderLater = MakeCanvas("later", 0);
  MakeElement("frontPanel", front, {0, 0}, {400, 800});
  GameObject& first = MakeElement("first", back, {0, 0}, {100, 100});
  MakeElement("firstChild", first, {0, 0}, {50, 50});
  MakeElement("second", back, {0, 0}, {100, 100});
  MakeElement("laterPanel", sameOrderLater, {0, 0}, {100, 100});

  // Order 5 comes first. The two canvases of order 0 tie, and the later one in the hierarchy wins.
  // Within "back" a later sibling covers an earlier one, and a child covers its parent.
  EXPECT_EQ(HitNames({200, 400}), (Names{"frontPanel", "laterPanel", "second", "firstChild", "first"}));

  // Moving an element to the end of its siblings brings it on top.
  first.transform().SetAsLastSibling();
  // The whole subtree moves, so firstChild rises above "second" together with its parent.
  EXPECT_EQ(HitNames({200, 400}), (Names{"frontPanel", "laterPanel", "firstChild", "first", "second"}));

  // Sort order beats hierarchy order, in both directions.
  front.GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(HitNames({200, 400}).back(), "frontPanel");
  (void)sameOrderLater;
}

TEST_F(UiTest, OnlyActiveEnabledTargetsInsideACanvasAreHit) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; each gets its
    // objects as arguments.
    void (*change)(GameObject& element, GameObject& canvas);
  };
  const Case cases[] = {
      {"nothing changed", [](GameObject&, GameObject&) {}},
      {"element inactive", [](GameObject& e, GameObject&) { e.SetActive(false); }},
      {"parent inactive", [](GameObject& e, GameObject&) { e.transform().parent()->gameObject().SetActive(false); }},
      {"graphic disabled", [](GameObject& e, GameObject&) { e.GetComponent<Graphic>()->SetEnabled(false); }},
      {"not a raycast target", [](GameObject& e, GameObject&) { e.GetComponent<Graphic>()->raycastTarget = false; }},
      {"canvas disabled", [](GameObject&, GameObject& c) { c.GetComponent<Canvas>()->SetEnabled(false); }},
      {"canvas inactive", [](GameObject&, GameObject& c) { c.SetActive(false); }},
      {"no rectangle", [](GameObject& e, GameObject&) { DestroyImmediate(*e.GetComponent<RectTransform>()); }},
      {"moved off the point",
       [](GameObject& e, GameObject&) {
         e.GetComponent<RectTransform>()->anchoredPosition = {150, 0};
       }},
  };
  for (const Case& c : cases) {
    // Every row starts from an empty scene, so one row's change cannot hide the effect of the
    // next.
    engine.scene().Clear();
    GameObject& canvas = MakeCanvas("canvas");
    GameObject& holder = engine.scene().CreateGameObject("holder", &canvas.transform());
    GameObject& element = MakeElement("element", holder, {0, 0}, {100, 100});
    c.change(element, canvas);
    // The first row is the control, showing that the setup does give a hit. It is recognised by
    // its exact text, so renaming it there means renaming it here.
    const bool expectHit = std::string(c.name) == "nothing changed";
    EXPECT_EQ(HitNames({200, 400}), expectHit ? Names{"element"} : Names{}) << c.name;
  }
}

TEST_F(UiTest, ElementsOutsideAnyCanvasOrUnderADisabledNestedCanvasAreNotHit) {
  GameObject& loose = engine.scene().CreateGameObject("loose");
  // It covers the whole screen, so only the lack of a canvas above it can explain its absence from
  // the hits.
  loose.AddComponent<RectTransform>().sizeDelta = {400, 800};
  loose.AddComponent<Graphic>();

  GameObject& canvas = MakeCanvas("canvas", 0);
  GameObject& inner = MakeElement("inner", canvas, {0, 0}, {300, 300});
  Canvas& innerCanvas = inner.AddComponent<Canvas>();
  innerCanvas.sortingOrder = 100;  // a nested canvas stacks with its parent, not by itself
  MakeElement("innerChild", inner, {0, 0}, {10, 10});
  MakeElement("sibling", canvas, {0, 0}, {10, 10});
  EXPECT_FALSE(innerCanvas.IsRootCanvas());

  // If the nested order of 100 counted, inner and innerChild would come before sibling. They come
  // after it because sibling is the later child of the root canvas.
  EXPECT_EQ(HitNames({200, 400}), (Names{"sibling", "innerChild", "inner"}));
  // The nested canvas's own rectangle places its children, not the screen.
  EXPECT_EQ(inner.GetComponent<RectTransform>()->GetScreenRect(), (Rect{50, 250, 300, 300}));

  // This removes inner's own graphic as well as its child, since the disabled canvas sits on the
  // same object as that graphic.
  innerCanvas.SetEnabled(false);
  EXPECT_EQ(HitNames({200, 400}), (Names{"sibling"}));
}

TEST_F(UiTest, AClonedInterfaceIsHitLikeTheOriginal) {
  GameObject& canvas = MakeCanvas("canvas");
  MakeElement<Button>("button", canvas, {-150, 0}, {50, 50});
  GameObject& copy = Instantiate(canvas);
  // A higher order than the original's 0 puts the copy first, whatever its place in the hierarchy.
  copy.GetComponent<Canvas>()->sortingOrder = 1;
  std::vector<RaycastResult> hits;
  // Both buttons are centred on this point: 200 - 150 = 50 across and 400 up.
  EventSystem::RaycastAll({50, 400}, hits);
  ASSERT_EQ(hits.size(), 2u);
  // The copy's hit must name the copy's canvas; a reference still leading to the original would
  // fail here.
  EXPECT_EQ(hits[0].canvas, copy.GetComponent<Canvas>());
  EXPECT_EQ(hits[1].canvas, canvas.GetComponent<Canvas>());
  EXPECT_NE(hits[0].graphic, hits[1].graphic);
  EXPECT_EQ(hits[0].sortingOrder, 1);

  DestroyImmediate(copy);
  EventSystem::RaycastAll({50, 400}, hits);
  EXPECT_EQ(hits.size(), 1u);
}

TEST_F(UiTest, ButtonPressRaisesOnClickOnlyWhenItCanBePressed) {
  GameObject& canvas = MakeCanvas("canvas");
  GameObject& go = MakeElement<Button>("button", canvas, {0, 0}, {50, 50});
  Button& button = *go.GetComponent<Button>();
  int clicks = 0;
  button.onClick.AddListenerUnowned([&] { ++clicks; });

  button.Press();
  EXPECT_EQ(clicks, 1);
  // Each obstacle is undone before the next is set, so every refused press has a single cause.
  button.interactable = false;
  button.Press();
  button.interactable = true;
  button.SetEnabled(false);
  button.Press();
  button.SetEnabled(true);
  go.SetActive(false);
  button.Press();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, InterfaceLoadsFromContentByTypeName) {
  // The scene names its components by "$type", so the types are registered before the load.
  RegisterEngineTypes();
  RegisterUiTypes();
  testsupport::TempDir dir;
  // The onClick target "#shade" matches the "id" of an object that comes later in the content, so
  // the load must also resolve references forwards.
  dir.Write("scenes/ui.json", R"({"objects": [
    {"name": "Canvas", "components": [{"$type": "RectTransform"}, {"$type": "Canvas", "sortingOrder": 3}],
     "children": [
       {"name": "Play", "components": [
          {"$type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [200, 80], "pivot": [0.5, 0]},
          {"$type": "Button", "$id": "play", "interactable": false, "raycastTarget": true,
           "onClick": {"calls": [{"target": "#shade", "method": "SetActive", "argument": false}]}}]},
       {"name": "Shade", "id": "shade", "components": [
          {"$type": "RectTransform", "sizeDelta": [400, 800]}, {"$type": "Graphic", "raycastTarget": false}]}
     ]}
  ]})");
  AssetDatabase db(dir.Path());
  std::string error;
  ASSERT_TRUE(db.LoadScene("scenes/ui.json", engine.scene(), &error)) << error;

  GameObject* play = engine.scene().Find("Canvas/Play");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(engine.scene().Find("Canvas")->GetComponent<Canvas>()->sortingOrder, 3);
  // The pivot is the middle of the bottom edge, placed at (200, 400 - 300). Half the width to the
  // left gives x = 100, and y stays 100.
  EXPECT_EQ(play->GetComponent<RectTransform>()->GetScreenRect(), (Rect{100, 100, 200, 80}));
  GameObject* shade = engine.scene().Find("Canvas/Shade");
  ASSERT_NE(shade, nullptr);
  EXPECT_FALSE(shade->GetComponent<Graphic>()->raycastTarget);
  // Shade fills the screen and is the later sibling, so it would be listed before Play if its
  // raycastTarget had not been loaded as false.
  EXPECT_EQ(HitNames({200, 150}), (Names{"Play"}));

  Button& button = *play->GetComponent<Button>();
  EXPECT_FALSE(button.interactable);
  // The loaded interactable = false must block this press, so shade stays active until the flag is
  // turned on below.
  button.Press();
  EXPECT_TRUE(shade->activeSelf());
  button.interactable = true;
  button.Press();
  EXPECT_FALSE(shade->activeSelf()) << "the scene listener of onClick ran";
}
