// The shadow map's placement over the camera's view, and which renderers the render system
// sends to the light's depth pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RenderTestScene.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShadowMap.h"

using engine::Vec3;

namespace {

bool InsideMap(const engine::Matrix4x4& viewProjection, Vec3 world) {
  const Vec3 p = viewProjection.MultiplyPoint(world);
  return std::fabs(p.x) <= 1 && std::fabs(p.y) <= 1 && std::fabs(p.z) <= 1;
}

}  // namespace

TEST(ShadowMap, CoversTheViewUpToTheShadowDistanceAndMovesInWholeTexels) {
  rendertest::HeadlessScene s;
  engine::Camera& cam = *s.camera;
  cam.transform().SetPosition({3, 7.5f, -8.5f});
  cam.transform().SetEulerAngles({28, 10, 0});
  const Vec3 light = (engine::Quat::Euler(50, -30, 0) * Vec3::Forward()).Normalized();
  const engine::ShadowFit fit = engine::FitShadowMap(cam, light, 35, 1024);
  // The corners of the view at the near plane and at the shadow distance.
  for (const float d : {cam.nearClipPlane, 35.0f})
    for (const float x : {0.0f, 1.0f})
      for (const float y : {0.0f, 1.0f}) {
        const Vec3 corner = cam.ViewportToWorldPoint({x, y, d});
        EXPECT_TRUE(InsideMap(fit.viewProjection, corner)) << "corner " << x << ", " << y << " at " << d;
      }
  EXPECT_FALSE(InsideMap(fit.viewProjection, cam.ViewportToWorldPoint({0.5f, 0.5f, 120})));
  // A caster up towards the light from the covered region still lands in the map.
  EXPECT_TRUE(InsideMap(fit.viewProjection, fit.center - light * (fit.radius + engine::kShadowCasterReach * 0.9f)));

  // A small move of the camera shifts the map by whole texels: a world point keeps its
  // position within its texel.
  const Vec3 probe{1, 0, 10};
  auto texel = [&](const engine::Matrix4x4& m) {
    const Vec3 p = m.MultiplyPoint(probe);
    return std::fmod((p.x * 0.5f + 0.5f) * 1024 + 4096, 1.0f);
  };
  const float before = texel(fit.viewProjection);
  cam.transform().SetPosition({3.013f, 7.5f, -8.47f});
  const engine::ShadowFit moved = engine::FitShadowMap(cam, light, 35, 1024);
  EXPECT_NEAR(moved.radius, fit.radius, 1e-4f) << "the size does not change with the position";
  EXPECT_NEAR(texel(moved.viewProjection), before, 0.02f);
}

TEST(ShadowMap, OpaqueMeshesNearTheViewThatCastGoToTheDepthPassGroupedByMesh) {
  rendertest::HeadlessScene s;
  s.camera->transform().SetEulerAngles({20, 0, 0});
  engine::GameObject& sun = s.scene().CreateGameObject("sun");
  sun.transform().SetEulerAngles({60, 0, 0});
  auto& light = sun.AddComponent<engine::Light>();
  light.shadows = true;
  engine::Material* solid = s.NewMaterial("solid");
  engine::Material* glass = s.NewMaterial("glass", true);
  rendertest::AddBox(s.scene(), "a", {0, 0, 5}, solid);
  rendertest::AddBox(s.scene(), "b", {2, 0, 5}, solid);
  rendertest::AddBox(s.scene(), "tall", {-2, 0, 8}, solid, {1, 4, 1});
  // Just behind the camera: out of its view, but its shadow can fall into it.
  rendertest::AddBox(s.scene(), "behind", {0, 2, -12}, solid);
  rendertest::AddBox(s.scene(), "glass", {0, 1, 6}, glass);
  rendertest::AddBox(s.scene(), "faraway", {0, 0, 400}, solid);
  // Drawn, but told not to cast (a floor nothing stands under).
  rendertest::AddBox(s.scene(), "floor", {0, -1, 5}, solid, {1, 0.1f, 1}).castShadows = false;

  engine::RenderView view;
  s.system->BuildView(*s.camera, s.scene(), view);
  ASSERT_TRUE(view.shadow.enabled);
  std::vector<std::string> casters;
  for (const engine::DrawItem& c : view.shadow.casters) casters.push_back(c.renderer->gameObject().Name());
  std::sort(casters.begin(), casters.end());
  EXPECT_EQ(casters, (std::vector<std::string>{"a", "b", "behind", "tall"}));
  EXPECT_TRUE(std::any_of(view.items.begin(), view.items.end(),
                          [](const engine::DrawItem& i) { return i.renderer->gameObject().Name() == "floor"; }));
  // The three unit boxes share one mesh: one batch for them and one for the tall box.
  EXPECT_EQ(view.shadow.batches.size(), 2u);
  EXPECT_EQ(engine::DrawCallsFor(view), static_cast<int>(view.batches.size()) + 1 + 2) << "sky and depth pass";

  s.engine.Step(rendertest::kFrame);
  const int boxTriangles = static_cast<int>(view.shadow.casters.front().mesh->indices().size() / 3);
  EXPECT_EQ(s.system->lastStats().triangles, boxTriangles * (static_cast<int>(view.items.size()) + 4))
      << "what is drawn and the four casters";

  light.shadows = false;
  s.system->BuildView(*s.camera, s.scene(), view);
  EXPECT_FALSE(view.shadow.enabled);
  EXPECT_TRUE(view.shadow.casters.empty());
}
