// What the render system hands to the backend: which renderers are drawn, in which order,
// with which material and batch; culling, transparent sorting, layers, cameras, lighting and
// debug lines, as the null backend records them.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/render/Debug.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SortingLayers.h"
#include "support/LogCapture.h"

using engine::DrawRecord;
using engine::Material;
using engine::MeshRenderer;
using engine::Vec3;
using rendertest::AddBox;
using rendertest::HeadlessScene;
using rendertest::kFrame;
using Names = std::vector<std::string>;

// Builds small scenes around a headless camera, steps the engine and reads back the views that the
// null backend recorded. Names in draw order show the outcome of culling and sorting, while batch
// numbers and draw call counts show what was merged. Changes to cameras, renderers or settings
// appear only in the record of the next step, so tests step again after each change they want to
// see. Sorting layers, development mode and debug lines are set through static calls and do not
// belong to a scene.
TEST(RenderSystem, OpaqueRenderersAreGroupedByMaterialIntoBatches) {
  HeadlessScene s;
  Material* red = s.NewMaterial("red");
  Material* blue = s.NewMaterial("blue");
  // The materials alternate in order of creation, so drawing in that order would never put two of
  // the same side by side.
  AddBox(s.scene(), "a", {-2, 0, 0}, red);
  AddBox(s.scene(), "b", {0, 0, 0}, blue);
  AddBox(s.scene(), "c", {2, 0, 0}, red);
  AddBox(s.scene(), "d", {0, 2, 0}, blue, {2, 1, 1});
  s.engine.Step(kFrame);

  const engine::ViewRecord& view = s.View();
  ASSERT_EQ(view.draws.size(), 4u);
  EXPECT_EQ(s.DrawnNames(), (Names{"a", "c", "b", "d"})) << "same material side by side, the first made first";
  EXPECT_EQ(view.draws[0].material, red);
  EXPECT_EQ(view.draws[2].material, blue);
  // d's box has another size, hence another mesh: it cannot join b's batch.
  EXPECT_EQ(view.batchCount, 3);
  // a and c share both material and mesh, which is what a batch needs.
  EXPECT_EQ(view.draws[0].batch, view.draws[1].batch);
  EXPECT_NE(view.draws[2].batch, view.draws[3].batch);
  EXPECT_EQ(view.drawCalls, 4) << "three batches and the sky";
  EXPECT_EQ(s.backend->LastFrameDrawCalls(), 4);
}

TEST(RenderSystem, DrawCallsFollowMaterialsNotObjects) {
  HeadlessScene s;
  // The wall has 2000 boxes but only 8 materials, so one batch per material leaves 8 batches, and
  // the sky makes 9 draw calls.
  rendertest::AddBoxWall(s, 2000, 8);
  s.engine.Step(kFrame);
  EXPECT_EQ(s.View().draws.size(), 2000u) << "the whole wall is in view";
  EXPECT_EQ(s.View().batchCount, 8);
  EXPECT_EQ(s.system->lastStats().drawCalls, 9) << "one per material and the sky";
}

TEST(RenderSystem, OnlyWhatTheCameraSeesIsDrawn) {
  HeadlessScene s;
  Material* m = s.NewMaterial("m");
  AddBox(s.scene(), "inside", {0, 0, 5}, m);
  AddBox(s.scene(), "behind", {0, 0, -20}, m);
  // Past the far plane rather than outside the sides of the view: it lies straight ahead and only
  // its distance removes it.
  AddBox(s.scene(), "beyondFar", {0, 0, 1200}, m);
  AddBox(s.scene(), "farLeft", {-100, 0, 5}, m);
  // Centre outside the view, but the box reaches into it.
  const float edge = s.camera->FrustumWidthAtDistance(15) * 0.5f;
  // The box is 4 wide, so it runs from edge - 0.5 to edge + 3.5. A test of the centre alone would
  // drop it although half a unit is visible.
  AddBox(s.scene(), "straddling", {edge + 1.5f, 0, 5}, m, {4, 1, 1});
  s.engine.Step(kFrame);
  EXPECT_EQ(s.DrawnNames(), (Names{"inside", "straddling"}));
  // Culled renderers still count as renderers: 5 considered, 3 culled, 2 drawn.
  EXPECT_EQ(s.system->lastStats().renderers, 5);
  EXPECT_EQ(s.system->lastStats().culled, 3);
}

TEST(RenderSystem, DisabledOrIncompleteRenderersAreSkipped) {
  HeadlessScene s;
  Material* m = s.NewMaterial("m");
  AddBox(s.scene(), "shown", {0, 0, 0}, m);
  AddBox(s.scene(), "disabled", {0, 0, 0}, m).SetEnabled(false);
  AddBox(s.scene(), "inactive", {0, 0, 0}, m).gameObject().SetActive(false);
  AddBox(s.scene(), "noMaterial", {0, 0, 0}, nullptr);
  // The test keeps the only owner of this material and releases it after the renderer has taken
  // it. The renderer must notice that its material is gone and skip the draw.
  auto gone = Material::Create();
  AddBox(s.scene(), "materialGone", {0, 0, 0}, gone.get());
  gone.reset();
  engine::GameObject& noFilter = s.scene().CreateGameObject("noFilter");
  // A material without a MeshFilter leaves nothing to draw, so this object must be passed over
  // without failing the frame.
  noFilter.AddComponent<MeshRenderer>().materials.emplace_back(m);
  MeshRenderer& later = AddBox(s.scene(), "enabledLater", {0, 0, 0}, m);
  // Disabled before the first step, so the system first has to draw it after a later enable. This
  // catches a renderer list that is filled only once.
  later.SetEnabled(false);
  s.engine.Step(kFrame);
  EXPECT_EQ(s.DrawnNames(), (Names{"shown"}));

  later.SetEnabled(true);
  s.engine.Step(kFrame);
  EXPECT_EQ(s.DrawnNames(), (Names{"shown", "enabledLater"}));
  // Destroyed at once, not at the end of a frame. The reference later must not be used after this.
  engine::DestroyImmediate(later.gameObject());
  s.engine.Step(kFrame);
  EXPECT_EQ(s.DrawnNames(), (Names{"shown"}));
}

TEST(RenderSystem, TransparentRenderersDrawAfterOpaqueOnesFromBackToFront) {
  HeadlessScene s;
  Material* glass = s.NewMaterial("glass", true);
  Material* smoke = s.NewMaterial("smoke", true);
  Material* solid = s.NewMaterial("solid");
  // The objects are created out of depth order, so the expected result can only come from sorting
  // by distance.
  AddBox(s.scene(), "near", {0, 0, -5}, glass);
  AddBox(s.scene(), "far", {0, 0, 20}, smoke);
  AddBox(s.scene(), "middle", {0, 0, 5}, glass);
  AddBox(s.scene(), "wall", {0, 0, 30}, solid);
  s.engine.Step(kFrame);
  // From the camera at z -10, far is 30 away, middle 15 and near 5. The wall, at 40, comes first
  // because it is opaque, not because it is farthest.
  EXPECT_EQ(s.DrawnNames(), (Names{"wall", "far", "middle", "near"}));
  const auto& draws = s.View().draws;
  EXPECT_FALSE(draws[0].transparent);
  EXPECT_TRUE(draws[1].transparent && draws[2].transparent && draws[3].transparent);
  // middle and near share material and mesh and are neighbours: one batch keeps their order.
  EXPECT_EQ(draws[2].batch, draws[3].batch);

  // Moving the camera past them reverses the order.
  s.camera->transform().SetPosition({0, 0, 40});
  // Turned to look back along -z from z 40: near is now 45 away, middle 35 and far 20, so near is
  // drawn first. The wall stays ahead as the only opaque one.
  s.camera->transform().SetRotation(engine::Quat::Euler(0, 180, 0));
  s.engine.Step(kFrame);
  EXPECT_EQ(s.DrawnNames(), (Names{"wall", "near", "middle", "far"}));
}

TEST(RenderSystem, AnOpaqueQueueAboveTheTransparentOneDrawsAfterEveryTransparentRenderer) {
  HeadlessScene s;
  Material* ghost = s.NewMaterial("ghost", true);
  Material* body = s.NewMaterial("body");
  // The material stays opaque and only its queue changes. The queue decides when it is drawn, the
  // transparent flag how.
  body->renderQueue = Material::kTransparentQueue + 100;
  Material* ground = s.NewMaterial("ground");
  AddBox(s.scene(), "runner", {0, 0, 10}, body);
  AddBox(s.scene(), "trail", {0, 0, 5}, ghost);  // between the camera and the runner
  AddBox(s.scene(), "floor", {0, 0, 12}, ground);
  s.engine.Step(kFrame);
  // The trail is nearer to the camera than the runner, yet the runner follows it: the queue is
  // compared before distance.
  EXPECT_EQ(s.DrawnNames(), (Names{"floor", "trail", "runner"}));
  EXPECT_FALSE(s.View().draws[2].transparent) << "still drawn opaque, writing depth";
}

TEST(RenderSystem, SortingLayerThenOrderOutrankDistanceForTransparentRenderers) {
  // Default has order 0, so Background at -10 falls before it and Effects at 10 after it.
  engine::SortingLayers::Set({{"Background", -10}, {"Effects", 10}});
  HeadlessScene s;
  Material* glass = s.NewMaterial("glass", true);
  MeshRenderer& effect = AddBox(s.scene(), "effectFar", {0, 0, 50}, glass);
  effect.sortingLayer = "Effects";
  MeshRenderer& backdrop = AddBox(s.scene(), "backdropNear", {0, 0, -8}, glass);
  backdrop.sortingLayer = "Background";
  MeshRenderer& top = AddBox(s.scene(), "defaultOrder5", {0, 0, 30}, glass);
  top.sortingOrder = 5;
  AddBox(s.scene(), "defaultFar", {0, 0, 40}, glass);
  AddBox(s.scene(), "defaultNear", {0, 0, 0}, glass);
  s.engine.Step(kFrame);
  // The outer two go against distance: backdropNear is only 2 away but drawn first, effectFar is
  // 60 away but drawn last. Within Default, order 5 puts its box last although it is farther than
  // defaultNear.
  EXPECT_EQ(s.DrawnNames(), (Names{"backdropNear", "defaultFar", "defaultNear", "defaultOrder5", "effectFar"}));

  // Has to exist before the step that sorts the unknown layer, since that step writes the message.
  testsupport::LogCapture logs;
  top.sortingLayer = "NoSuchLayer";
  top.sortingOrder = 0;
  s.engine.Step(kFrame);
  EXPECT_TRUE(logs.Contains("Unknown sorting layer \"NoSuchLayer\"")) << "reported, then sorted as Default";
  // With its order back at 0, the box at z 30 is placed by distance alone, between those at 40 and
  // 0.
  EXPECT_EQ(s.DrawnNames(), (Names{"backdropNear", "defaultFar", "defaultOrder5", "defaultNear", "effectFar"}));
}

TEST(RenderSystem, CamerasDrawInDepthOrderAndOnlyTheirLayers) {
  HeadlessScene s;
  Material* m = s.NewMaterial("m");
  AddBox(s.scene(), "world", {0, 0, 0}, m);
  MeshRenderer& overlay = AddBox(s.scene(), "overlay", {0, 0, 0}, m);
  overlay.gameObject().layer = 5;
  engine::Camera& ui = rendertest::AddCamera(s.scene(), {0, 0, -10}, "UiCamera");
  ui.depth = 1;
  // The mask holds one bit per layer: 1 << 5 keeps layer 5 only, and its complement on the other
  // camera keeps all the rest. Each box is therefore seen by exactly one camera.
  ui.cullingMask = 1 << 5;
  ui.clearFlags = engine::CameraClearFlags::DepthOnly;
  s.camera->depth = 0;
  s.camera->cullingMask = ~(1 << 5);
  s.engine.Step(kFrame);

  const auto& views = s.backend->lastFrame().views;
  ASSERT_EQ(views.size(), 2u);
  // The lower depth goes first, so the overlay camera with depth 1 draws on top of the world.
  EXPECT_EQ(views[0].camera, s.camera);
  EXPECT_EQ(views[1].camera, &ui);
  ASSERT_EQ(views[0].draws.size(), 1u);
  EXPECT_EQ(views[0].draws[0].renderer->gameObject().Name(), "world");
  ASSERT_EQ(views[1].draws.size(), 1u);
  EXPECT_EQ(views[1].draws[0].renderer, &overlay);
  EXPECT_EQ(views[1].drawCalls, 1) << "a depth-only clear draws no sky";
}

TEST(RenderSystem, EqualDepthsKeepTheirOrderAndEachFrameRecordsOnlyItsOwnViews) {
  HeadlessScene s;
  Material* m = s.NewMaterial("m");
  AddBox(s.scene(), "world", {0, 0, 0}, m);
  MeshRenderer& overlay = AddBox(s.scene(), "overlay", {0, 0, 0}, m);
  overlay.gameObject().layer = 5;
  s.camera->depth = 1;
  s.camera->cullingMask = ~(1 << 5);
  engine::Camera& back = rendertest::AddCamera(s.scene(), {0, 0, -10}, "Back");
  back.depth = 0;
  back.cullingMask = 1 << 5;
  engine::Camera& last = rendertest::AddCamera(s.scene(), {0, 0, -10}, "Last");
  // The same depth as the scene's camera, which was made earlier and so must stay ahead of this
  // one in every frame.
  last.depth = 1;
  // An empty mask sees no layer. This view must therefore be empty, which makes any draws left
  // over from an earlier frame show up.
  last.cullingMask = 0;

  // Frames with three, two, then three views again: records come back from earlier frames and
  // must not carry what those frames drew.
  for (const bool backOn : {true, false, true}) {
    SCOPED_TRACE(backOn ? "three cameras" : "two cameras");
    // Switching the first view off moves the others up a place. The last camera then takes
    // position 1, where the frame before recorded the world box.
    back.SetEnabled(backOn);
    s.engine.Step(kFrame);
    const auto& views = s.backend->lastFrame().views;
    const std::vector<const engine::Camera*> expected = backOn
                                                            ? std::vector<const engine::Camera*>{&back, s.camera, &last}
                                                            : std::vector<const engine::Camera*>{s.camera, &last};
    ASSERT_EQ(views.size(), expected.size());
    for (std::size_t i = 0; i < views.size(); ++i) EXPECT_EQ(views[i].camera, expected[i]) << i;
    if (backOn) {
      ASSERT_EQ(views[0].draws.size(), 1u);
      EXPECT_EQ(views[0].draws[0].renderer, &overlay);
    }
    // The scene's camera comes second while Back is on and first while it is off.
    const auto& main = views[backOn ? 1 : 0];
    ASSERT_EQ(main.draws.size(), 1u);
    EXPECT_EQ(main.draws[0].renderer->gameObject().Name(), "world");
    EXPECT_TRUE(views.back().draws.empty());
    EXPECT_EQ(views.back().batchCount, 0);
  }
}

TEST(RenderSystem, SwappedAndInstancedMaterialsAreWhatGetsDrawn) {
  HeadlessScene s;
  Material* normal = s.NewMaterial("normal");
  Material* frozen = s.NewMaterial("frozen");
  MeshRenderer& a = AddBox(s.scene(), "a", {0, 0, 0}, normal);
  MeshRenderer& b = AddBox(s.scene(), "b", {1, 0, 0}, normal);
  // Replaces the material of a alone, while b goes on using the one they shared.
  a.SetSharedMaterial(frozen);
  s.engine.Step(kFrame);
  for (const DrawRecord& d : s.View().draws) EXPECT_EQ(d.material, d.renderer == &a ? frozen : normal);

  // The first call makes a copy for this renderer, and later calls return that copy. Changing its
  // colour then affects b only.
  Material* own = b.InstanceMaterial();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, normal);
  EXPECT_EQ(b.InstanceMaterial(), own) << "one copy per renderer";
  own->color = engine::Color::Red();
  EXPECT_EQ(normal->color, engine::Color::White()) << "the shared material is untouched";
  EXPECT_EQ(own->Name(), "normal (Instance)");
  s.engine.Step(kFrame);
  for (const DrawRecord& d : s.View().draws) {
    if (d.renderer == &b) {
      EXPECT_EQ(d.material, own);
    }
  }
  // The frozen material of a and the private copy of b cannot be merged, although the boxes have
  // the same mesh.
  EXPECT_EQ(s.View().batchCount, 2);

  // A clone draws with the same materials.
  engine::GameObject& copy = engine::Instantiate(a.gameObject());
  copy.SetName("copy");
  s.engine.Step(kFrame);
  int frozenDraws = 0;
  for (const DrawRecord& d : s.View().draws) frozenDraws += d.material == frozen;
  EXPECT_EQ(frozenDraws, 2);
}

TEST(RenderSystem, EveryMaterialOfARendererDrawsTheMesh) {
  HeadlessScene s;
  Material* base = s.NewMaterial("base");
  Material* outline = s.NewMaterial("outline", true);
  MeshRenderer& r = AddBox(s.scene(), "twoPass", {0, 0, 0}, base);
  // A second material means a second draw of the same mesh. The transparent outline follows the
  // opaque base.
  r.materials.emplace_back(outline);
  s.engine.Step(kFrame);
  ASSERT_EQ(s.View().draws.size(), 2u);
  EXPECT_EQ(s.View().draws[0].material, base);
  EXPECT_EQ(s.View().draws[1].material, outline);
}

TEST(RenderSystem, LightingComesFromTheLightAndTheRenderSettings) {
  HeadlessScene s;
  // A frame without a light or settings object comes first, to show that both flags are off by
  // default.
  s.engine.Step(kFrame);
  EXPECT_FALSE(s.View().lighting.hasLight);
  EXPECT_FALSE(s.View().lighting.fog);

  engine::GameObject& sun = s.scene().CreateGameObject("Sun");
  // A light shines along its forward axis. Turning +z by 90 degrees about x points it at -y, so
  // the direction's y is -1.
  sun.transform().SetRotation(engine::Quat::Euler(90, 0, 0));
  auto& light = sun.AddComponent<engine::Light>();
  light.intensity = 0.8f;
  light.color = engine::Color::Yellow();
  auto& settings = s.scene().CreateGameObject("Settings").AddComponent<engine::RenderSettings>();
  settings.fog = true;
  settings.fogStartDistance = 20;
  settings.fogEndDistance = 80;
  settings.ambientLight = {0.1f, 0.2f, 0.3f, 1};
  s.engine.Step(kFrame);
  const engine::LightingState& l = s.View().lighting;
  EXPECT_TRUE(l.hasLight);
  EXPECT_NEAR(l.lightDirection.y, -1, 1e-5f) << "a light turned 90 degrees down shines down";
  EXPECT_FLOAT_EQ(l.lightIntensity, 0.8f);
  EXPECT_EQ(l.lightColor, engine::Color::Yellow());
  EXPECT_TRUE(l.fog);
  EXPECT_FLOAT_EQ(l.fogStart, 20);
  EXPECT_FLOAT_EQ(l.fogEnd, 80);
  EXPECT_EQ(l.ambient, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST(RenderSystem, DebugLinesShowInDevelopmentModeOnlyForTheirDuration) {
  HeadlessScene s;
  // Lines are kept in static storage, so any that are left from before would spoil the empty check
  // below.
  engine::Debug::ClearLines();
  engine::Debug::DrawLine({0, 0, 0}, {1, 0, 0}, engine::Color::Red());
  EXPECT_TRUE(engine::Debug::Lines().empty()) << "outside development mode nothing is kept";

  engine::Application::SetDevMode(true);
  engine::Debug::DrawLine({0, 0, 0}, {1, 0, 0}, engine::Color::Red());
  // The last argument is how long the line lasts, in seconds. The line above leaves it out and
  // shows for a single frame.
  engine::Debug::DrawLine({0, 0, 0}, {0, 1, 0}, engine::Color::Green(), 0.05f);
  std::vector<std::size_t> counts;
  for (int i = 0; i < 5; ++i) {
    s.engine.Step(kFrame);
    // The count is stored after each step because View gives only the latest frame.
    counts.push_back(s.View().lines.size());
  }
  // Development mode is static too, so it is switched off again before later tests run.
  engine::Application::SetDevMode(false);
  // The one-frame line shows once; the 0.05 s line until game time passes it (frames at
  // 1/60, 2/60 and 3/60 s).
  EXPECT_EQ(counts, (std::vector<std::size_t>{2, 1, 1, 0, 0}));
  // The fifth frame has no lines left, so the sky is its only draw call.
  EXPECT_EQ(s.View().drawCalls, 1) << "no line, no line draw";
}
