// Which renderers fade for a camera's target, and how they ease out and back.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/render/OcclusionFade.h"

using engine::Bounds;
using engine::OcclusionFade;
using engine::Vec3;

TEST(OcclusionFade, SegmentsHitOnlyTheBoxesTheyCross) {
  // A centre and half sizes: the box runs from -0.5 to 0.5 on each axis, which is why the line at
  // y = 0.6 misses it.
  const Bounds unit{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
  struct Case {
    Vec3 a, b;
    bool hits;
  } cases[] = {
      {{-2, 0, 0}, {2, 0, 0}, true},         // straight through
      {{-2, 0.6f, 0}, {2, 0.6f, 0}, false},  // above it
      {{-2, -2, 0}, {2, 2, 0}, true},        // diagonally through the centre
      {{-2, 0, 0}, {-1, 0, 0}, false},       // stops short
      {{0, 0, 0}, {3, 3, 3}, true},          // starts inside
      {{-2, 1.5f, 0}, {2, -1.4f, 0}, true},  // clips a corner region
      {{1, 1, 1}, {1, 1, 1}, false},         // a point outside
  };
  // The sixth case falls 0.725 per unit of x, so at the left face, x = -0.5, it is at y = 0.4125
  // and just enters below the corner. The last case has no length, so its direction is zero on
  // each axis and must not upset the test.
  for (const Case& c : cases)
    EXPECT_EQ(OcclusionFade::SegmentHitsBox(c.a, c.b, unit), c.hits)
        << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
}

TEST(OcclusionFade, WhatBlocksTheTargetEasesToTranslucentAndBackWhileTheTargetsOwnPartsStay) {
  rendertest::HeadlessScene s;
  auto& fade = s.camera->gameObject().AddComponent<OcclusionFade>();
  // An offset of zero aims the sight line at the target's own position.
  fade.targetCenter = {0, 0, 0};
  fade.fadedAlpha = 0.25f;
  fade.fadeTime = 0.1f;
  engine::Material* solid = s.NewMaterial("solid");
  engine::MeshRenderer& runner = rendertest::AddBox(s.scene(), "runner", {0, 0, 5}, solid);
  engine::MeshRenderer& part = rendertest::AddBox(s.scene(), "part", {0, 0, 4}, solid);
  // The part stands in front of the runner, on the sight line, and would fade like the bar if it
  // were not the target's child.
  part.transform().SetParent(&runner.transform());
  engine::MeshRenderer& bar = rendertest::AddBox(s.scene(), "bar", {0, 0, 0}, solid, {4, 1, 0.5f});
  engine::MeshRenderer& aside = rendertest::AddBox(s.scene(), "aside", {3, 0, 0}, solid);

  // Returns the renderer's first record in the latest frame, or null if it was not drawn. Records
  // belong to that frame, so the lookup is repeated after each step.
  auto drawn = [&](const engine::Renderer& r) -> const engine::DrawRecord* {
    for (const engine::DrawRecord& d : s.View().draws)
      if (d.renderer == &r) return &d;
    return nullptr;
  };
  s.engine.Step(rendertest::kFrame);
  EXPECT_FALSE(drawn(bar)->transparent) << "no target yet";

  fade.target = &runner.transform();
  float previous = 1;
  // A fade time of 0.1 s is six frames of 1/60 s, so eight are enough to finish. The alpha may
  // stand still once it reaches 0.25 but must not rise.
  for (int frame = 0; frame < 8; ++frame) {
    s.engine.Step(rendertest::kFrame);
    const engine::DrawRecord* d = drawn(bar);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->transparent);
    EXPECT_LE(d->material->color.a, previous);
    previous = d->material->color.a;
  }
  EXPECT_FLOAT_EQ(previous, 0.25f) << "faded within its time";
  // The other boxes use this material too, so the fade has to work on a copy; changing the
  // original would fade them all.
  EXPECT_EQ(solid->color.a, 1) << "the shared material itself is untouched";
  EXPECT_FALSE(drawn(aside)->transparent);
  EXPECT_FALSE(drawn(part)->transparent) << "the target's own parts never fade";
  EXPECT_FALSE(drawn(runner)->transparent);
  EXPECT_TRUE(fade.IsFaded(bar));

  // The bar is 1 high, so at y = 3 it is clear of the sight line.
  bar.transform().SetPosition({0, 3, 0});
  s.engine.Step(rendertest::kFrame);
  EXPECT_TRUE(drawn(bar)->transparent) << "eases back rather than popping";
  for (int frame = 0; frame < 8; ++frame) s.engine.Step(rendertest::kFrame);
  EXPECT_FALSE(drawn(bar)->transparent);
  // Once the fade is over the original material itself must be back, not an opaque copy, or the
  // bar could no longer batch with the others.
  EXPECT_EQ(drawn(bar)->material, solid);
  EXPECT_FALSE(fade.IsFaded(bar));
}
