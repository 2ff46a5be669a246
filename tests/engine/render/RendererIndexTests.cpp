// Views look only at the renderers filed near them: what they draw must stay exactly what a
// test of every renderer against the view gives, as renderers move (themselves or through a
// parent), change what they show, or come and go, over a level far longer than the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "RenderTestScene.h"
#include "engine/core/Instantiate.h"
#include "engine/render/RenderSystem.h"

using engine::Vec3;
using rendertest::AddBox;
using rendertest::HeadlessScene;
using rendertest::kFrame;
using Names = std::set<std::string>;

namespace {

Names Drawn(const HeadlessScene& s) {
  const auto names = s.DrawnNames();
  return {names.begin(), names.end()};
}

// Every live renderer of the scene tested against the camera's view, as before any index.
Names SeenByTestingEach(HeadlessScene& s) {
  const engine::Frustum view =
      engine::Frustum::FromMatrix(s.camera->projectionMatrix() * s.camera->worldToCameraMatrix());
  Names seen;
  for (engine::Renderer* r : engine::Renderer::Live()) {
    engine::RenderGeometry geometry;
    if (!r->PrepareGeometry({}, geometry)) continue;
    if (view.Intersects(geometry.mesh->bounds().Transformed(geometry.model))) seen.insert(r->gameObject().Name());
  }
  return seen;
}

}  // namespace

TEST(RendererIndex, AlongALongTrackAViewDrawsExactlyWhatItSees) {
  HeadlessScene s;
  engine::Material* m = s.NewMaterial("m");
  // 3,000 boxes over 6 km of track, some of them wide or turned.
  for (int i = 0; i < 3000; ++i) {
    const float z = static_cast<float>(i) * 2.0f;
    AddBox(s.scene(), "box" + std::to_string(i), {static_cast<float>(i % 5 - 2) * 3.0f, 0, z}, m,
           {i % 97 == 0 ? 120.0f : 1.0f, 1, 1})
        .transform()
        .SetRotation(engine::Quat::Euler(0, static_cast<float>(i % 7) * 15.0f, 0));
  }
  s.camera->farClipPlane = 150;
  const struct {
    Vec3 position;
    float yaw;
  } views[] = {{{0, 2, -10}, 0}, {{0, 2, 1500}, 0}, {{0, 2, 3000}, 90}, {{0, 40, 4000}, -135}, {{0, 2, 7000}, 180}};
  for (const auto& v : views) {
    s.camera->transform().SetPosition(v.position);
    s.camera->transform().SetRotation(engine::Quat::Euler(0, v.yaw, 0));
    s.engine.Step(kFrame);
    const Names expected = SeenByTestingEach(s);
    EXPECT_EQ(Drawn(s), expected) << "camera at z " << v.position.z << " turned " << v.yaw;
    EXPECT_EQ(s.system->lastStats().renderers, 3000);
    EXPECT_EQ(s.system->lastStats().culled, 3000 - static_cast<int>(expected.size()));
  }
}

TEST(RendererIndex, WhatMovesOrChangesShapeIsDrawnWhereItIsNow) {
  HeadlessScene s;
  s.camera->farClipPlane = 100;
  engine::Material* m = s.NewMaterial("m");
  engine::MeshRenderer& far = AddBox(s.scene(), "far", {0, 0, 900}, m);
  engine::MeshRenderer& leaving = AddBox(s.scene(), "leaving", {0, 0, 5}, m);
  engine::GameObject& parent = s.scene().CreateGameObject("parent");
  parent.transform().SetPosition({500, 0, 500});
  engine::MeshRenderer& child = AddBox(s.scene(), "child", {0, 0, 0}, m);
  child.transform().SetParent(&parent.transform(), false);
  engine::MeshRenderer& grown = AddBox(s.scene(), "grown", {60, 0, 5}, m);
  s.engine.Step(kFrame);
  EXPECT_EQ(Drawn(s), (Names{"leaving"}));

  far.transform().SetPosition({1, 0, 5});
  leaving.transform().SetPosition({0, 0, -400});
  parent.transform().SetPosition({-1, 0, 8});
  // An owned mesh wide enough to reach into the view from where the box stands.
  grown.GetComponent<engine::MeshFilter>()->SetOwnedMesh(
      engine::Mesh::SharedPrimitive(engine::PrimitiveType::Box, {200, 1, 1})->Clone());
  s.engine.Step(kFrame);
  EXPECT_EQ(Drawn(s), (Names{"far", "child", "grown"}));

  // Moved twice between frames, and moved back out: the last placement counts.
  far.transform().SetPosition({0, 0, 2000});
  far.transform().SetPosition({0, 0, 3});
  child.gameObject().SetActive(false);
  s.engine.Step(kFrame);
  EXPECT_EQ(Drawn(s), (Names{"far", "grown"}));
  child.gameObject().SetActive(true);
  engine::DestroyImmediate(far.gameObject());
  s.engine.Step(kFrame);
  EXPECT_EQ(Drawn(s), (Names{"child", "grown"}));
}
