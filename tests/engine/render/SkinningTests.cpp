// Skinning against hand-worked bones: the bind pose leaves vertices alone, a bent two-bone
// arm moves them where the bones say, split weights land halfway, and the pose's bounds and
// baked copy follow the bones; and the skin's checks when it is set.
#include <gtest/gtest.h>

#include <stdexcept>

#include "RenderTestScene.h"
#include "engine/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Skinning.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

/// An arm along +x: the shoulder bone at the origin, the elbow bone at x = 1. Vertices at
/// x = 0.5 (shoulder only), 1.5 (split 50/50) and 2 (elbow only).
std::unique_ptr<Mesh> Arm() {
  auto mesh = std::make_unique<Mesh>();
  mesh->SetGeometry({{0.5f, 0, 0}, {1.5f, 0, 0}, {2, 0, 0}}, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {}, {}, {0, 1, 2});
  std::vector<BoneWeight> w(3);
  w[0].weights = {1, 0, 0, 0};
  w[1].bones = {0, 1, 0, 0};
  w[1].weights = {0.5f, 0.5f, 0, 0};
  w[2].bones = {1, 0, 0, 0};
  w[2].weights = {1, 0, 0, 0};
  // Bind poses: the inverse of each bone's bind placement.
  mesh->SetSkin(w, {Matrix4x4::Identity(), Matrix4x4::Translate({-1, 0, 0})});
  return mesh;
}

}  // namespace

TEST(Skinning, BindPoseLeavesTheMeshAsItIs) {
  auto arm = Arm();
  std::vector<Vec3> p, n;
  // At the bind pose each bone matrix is its bind placement times its inverse: identity.
  Skinning::Apply(*arm, {Matrix4x4::Identity(), Matrix4x4::Identity()}, p, n);
  for (int i = 0; i < 3; ++i)
    ExpectNear(p[static_cast<std::size_t>(i)], arm->positions()[static_cast<std::size_t>(i)], "bind");
}

TEST(Skinning, ElbowBentNinetyDegreesMovesTheForearmAndHalvesTheSplitVertex) {
  auto arm = Arm();
  const Quat bend = Quat::AngleAxis(90, Vec3::Forward());
  ASSERT_NEAR((bend * Vec3::Right()).y, 1, 1e-5f) << "this engine turns +x to +y about +z";
  // Elbow bone world: at (1, 0, 0), turned 90 degrees; times its inverse bind pose.
  const Matrix4x4 elbow = Matrix4x4::TRS({1, 0, 0}, bend, Vec3::One()) * Matrix4x4::Translate({-1, 0, 0});
  std::vector<Vec3> p, n;
  Skinning::Apply(*arm, {Matrix4x4::Identity(), elbow}, p, n);
  ExpectNear(p[0], {0.5f, 0, 0}, "the upper arm stays");
  ExpectNear(p[2], {1, 1, 0}, "the hand points up");
  // The split vertex: the shoulder keeps it at (1.5, 0, 0), the elbow takes it to (1, 0.5, 0).
  ExpectNear(p[1], {1.25f, 0.25f, 0}, "halfway between what each bone gives");
  ExpectNear(n[2], {-1, 0, 0}, "normals turn with the bone");
}

TEST(Skinning, RendererPosesRelativeToItselfWithBoundsAndBakeFollowingTheBones) {
  RegisterEngineTypes();
  Engine engine;
  GameObject& model = engine.scene().CreateGameObject("model");
  model.transform().SetLocalPosition({5, 0, 3});
  model.transform().SetLocalRotation(Quat::AngleAxis(30, Vec3::Up()));
  Transform& shoulder = engine.scene().CreateGameObject("Shoulder", &model.transform()).transform();
  Transform& elbow = engine.scene().CreateGameObject("Elbow", &shoulder).transform();
  elbow.SetLocalPosition({1, 0, 0});
  auto& renderer = model.AddComponent<SkinnedMeshRenderer>();
  renderer.SetOwnedMesh(Arm());
  renderer.bones = {&shoulder, &elbow};

  Mesh baked;
  renderer.BakeMesh(baked);
  ExpectNear(baked.positions()[2], {2, 0, 0}, "bind pose, whatever the model's placement");
  elbow.SetLocalRotation(Quat::AngleAxis(90, Vec3::Forward()));
  renderer.BakeMesh(baked);
  EXPECT_FALSE(baked.skinned()) << "a baked pose is rigid";
  ExpectNear(baked.positions()[1], {1.25f, 0.25f, 0}, "split vertex");
  ExpectNear(baked.positions()[2], {1, 1, 0}, "hand");

  const Bounds box = renderer.PoseBounds();
  for (const Vec3& p : baked.positions())
    for (int a = 0; a < 3; ++a) {
      const float v = a == 0 ? p.x : a == 1 ? p.y : p.z;
      const Vec3 lo = box.min(), hi = box.max();
      EXPECT_GE(v, (a == 0 ? lo.x : a == 1 ? lo.y : lo.z) - 1e-4f);
      EXPECT_LE(v, (a == 0 ? hi.x : a == 1 ? hi.y : hi.z) + 1e-4f);
    }
  EXPECT_GT(box.max().y, 0.99f) << "the box grew with the raised hand";

  RenderGeometry g;
  ASSERT_TRUE(renderer.PrepareGeometry({}, g));
  ASSERT_NE(g.bones, nullptr);
  EXPECT_EQ(g.bones->size(), 2u);
  ASSERT_NE(g.bounds, nullptr);
}

TEST(Skinning, SetSkinNormalisesWeightsAndRefusesBadSkins) {
  Mesh m;
  m.SetGeometry({{0, 0, 0}, {1, 0, 0}}, {}, {}, {}, {});
  std::vector<BoneWeight> w(2);
  w[0].bones = {0, 1, 0, 0};
  w[0].weights = {2, 2, 0, 0};
  w[1].weights = {0, 0, 0, 0};
  m.SetSkin(w, {Matrix4x4::Identity(), Matrix4x4::Identity()});
  EXPECT_FLOAT_EQ(m.boneWeights()[0].weights[0], 0.5f);
  EXPECT_FLOAT_EQ(m.boneWeights()[0].weights[1], 0.5f);
  EXPECT_FLOAT_EQ(m.boneWeights()[1].weights[0], 1) << "no weight: follows bone 0";

  std::vector<BoneWeight> past(2);
  past[0].bones = {5, 0, 0, 0};
  past[0].weights = {1, 0, 0, 0};
  EXPECT_THROW(m.SetSkin(past, {Matrix4x4::Identity()}), std::invalid_argument) << "bone without a bind pose";
  EXPECT_THROW(m.SetSkin(std::vector<BoneWeight>(3), {Matrix4x4::Identity()}), std::invalid_argument) << "size";
  EXPECT_THROW(m.SetSkin(w, std::vector<Matrix4x4>(Mesh::kMaxBones + 1)), std::invalid_argument) << "too many bones";
}

TEST(SkinnedDrawing, EachSkinnedRendererIsItsOwnDrawCallAndIsCulledByItsPose) {
  std::unique_ptr<Mesh> arm = Arm();  // outlives the scene's renderers
  rendertest::HeadlessScene s;
  Material* material = s.NewMaterial("skin");
  // Two arms sharing mesh and material, far to the side of the camera's view in their bind
  // pose: their shoulder bones carry them in front of the camera.
  std::vector<Transform*> shoulders;
  for (int i = 0; i < 2; ++i) {
    GameObject& model = s.scene().CreateGameObject("arm" + std::to_string(i));
    model.transform().SetPosition({200, 0, 0});
    Transform& shoulder = s.scene().CreateGameObject("Shoulder", &model.transform()).transform();
    Transform& elbow = s.scene().CreateGameObject("Elbow", &shoulder).transform();
    elbow.SetLocalPosition({1, 0, 0});
    auto& r = model.AddComponent<SkinnedMeshRenderer>();
    r.mesh = arm.get();
    r.materials.emplace_back(material);
    r.bones = {&shoulder, &elbow};
    shoulders.push_back(&shoulder);
  }
  rendertest::AddBox(s.scene(), "boxA", {-2, 0, 0}, material);
  rendertest::AddBox(s.scene(), "boxB", {2, 0, 0}, material);
  s.engine.Step(rendertest::kFrame);
  EXPECT_EQ(s.DrawnNames().size(), 2u) << "the arms stand out of view in their bind pose";
  for (Transform* shoulder : shoulders) shoulder->SetPosition({0, 0, 0});
  s.engine.Step(rendertest::kFrame);
  const ViewRecord& v = s.View();
  ASSERT_EQ(v.draws.size(), 4u) << "moved into view by their bones";
  int boxBatch = -1;
  std::vector<int> armBatches;
  for (const DrawRecord& d : v.draws) {
    const std::string name = d.renderer->gameObject().Name();
    if (name.rfind("box", 0) == 0) {
      if (boxBatch >= 0) {
        EXPECT_EQ(d.batch, boxBatch) << "rigid boxes still batch";
      }
      boxBatch = d.batch;
    } else {
      armBatches.push_back(d.batch);
    }
  }
  ASSERT_EQ(armBatches.size(), 2u);
  EXPECT_NE(armBatches[0], armBatches[1]) << "each skinned renderer has its own bones";
  EXPECT_EQ(v.batchCount, 3);
}
