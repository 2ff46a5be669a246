// Meshes (primitives, mesh files, copies and bakes), materials, sorting layer tables and
// render components as content files describe them.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Texture.h"
#include "support/TempDir.h"

using engine::Mesh;
using engine::PrimitiveType;
using engine::Vec3;

// Follows mesh data from its sources, which are generated primitives, clones, bakes and JSON
// files, to the draw records of a headless frame. The mesh tests look at geometry and ownership:
// shared meshes must stay untouched while copies change. The content tests write files into a
// temporary directory and load them through an asset database, so type registration has to come
// before any load. Failed loads are judged by their message, which must lead to the file or the
// field at fault. Materials and textures are checked directly, without a scene.
TEST(Mesh, PrimitivesFaceOutwardAndFillTheirSize) {
  struct Case {
    PrimitiveType type;
    Vec3 size;
    // Kept apart from size because a plane has no thickness: size {4, 1, 2} gives bounds {4, 0,
    // 2}.
    Vec3 expectedBounds;
  };
  for (const Case c :
       {Case{PrimitiveType::Box, {1, 2, 3}, {1, 2, 3}}, Case{PrimitiveType::Plane, {4, 1, 2}, {4, 0, 2}},
        Case{PrimitiveType::Cylinder, {1, 3, 1}, {1, 3, 1}}, Case{PrimitiveType::Sphere, {2, 2, 2}, {2, 2, 2}},
        Case{PrimitiveType::Capsule, {1, 3, 1}, {1, 3, 1}}}) {
    SCOPED_TRACE(Mesh::PrimitiveName(c.type));
    auto mesh = Mesh::CreatePrimitive(c.type, c.size, {10, 200, 30, 255});
    const Vec3 b = mesh->bounds().size();
    EXPECT_NEAR(b.x, c.expectedBounds.x, 1e-3f);
    EXPECT_NEAR(b.y, c.expectedBounds.y, 1e-3f);
    EXPECT_NEAR(b.z, c.expectedBounds.z, 1e-3f);
    ASSERT_GT(mesh->triangleCount(), 0);
    // Colours run parallel to positions, one per vertex. The test stops here on a mismatch, since
    // the next line reads the first entry.
    ASSERT_EQ(mesh->colors().size(), mesh->positions().size());
    EXPECT_EQ(mesh->colors()[0], (engine::Color32{10, 200, 30, 255}));
    const auto& p = mesh->positions();
    const auto& n = mesh->normals();
    const auto& idx = mesh->indices();
    // Bad triangles are counted instead of reported one by one, so a shape wound the wrong way
    // gives one failure with its total.
    int inward = 0;
    for (std::size_t i = 0; i < idx.size(); i += 3) {
      const Vec3 a = p[idx[i]], bb = p[idx[i + 1]], cc = p[idx[i + 2]];
      // The cross product of the two edges depends on winding order, so swapping two indices of a
      // triangle flips its sign.
      const Vec3 face = Vec3::Cross(bb - a, cc - a);
      // Front faces point away from the centre (the plane's points up) and agree with the normals.
      const Vec3 outward = c.type == PrimitiveType::Plane ? Vec3::Up() : (a + bb + cc) / 3.0f;
      // Using <= also counts triangles with no area, whose cross product is zero. The direction
      // from the origin works as outward because these shapes are convex and centred there. Only
      // the normal of the first corner is compared.
      if (Vec3::Dot(face, outward) <= 0 || Vec3::Dot(face, n[idx[i]]) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0);
    for (const Vec3& normal : n) EXPECT_NEAR(normal.Magnitude(), 1.0f, 1e-4f);
  }
}

TEST(Mesh, SharedPrimitivesAreOnePerShapeAndSize) {
  // Addresses are compared, not contents: equal shape and size must yield the very same mesh,
  // which lets renderers share it. A change in either gives another one.
  const Mesh* a = Mesh::SharedPrimitive(PrimitiveType::Box, {1, 1, 1});
  EXPECT_EQ(Mesh::SharedPrimitive(PrimitiveType::Box, {1, 1, 1}), a);
  EXPECT_NE(Mesh::SharedPrimitive(PrimitiveType::Box, {1, 2, 1}), a);
  EXPECT_NE(Mesh::SharedPrimitive(PrimitiveType::Sphere, {1, 1, 1}), a);
}

TEST(Mesh, ChangesRaiseTheVersionAndCopiesAreIndependent) {
  auto box = Mesh::Box({1, 1, 1});
  // The version is only required to grow, not to grow by one, so a change may raise it by any
  // amount.
  const auto v0 = box->version();
  box->SetColor({1, 2, 3, 4});
  EXPECT_GT(box->version(), v0);
  auto copy = box->Clone();
  // Recolouring the copy and then reading the original shows that the two do not share their
  // colour storage.
  copy->SetColor({9, 9, 9, 9});
  EXPECT_EQ(box->colors()[0], (engine::Color32{1, 2, 3, 4}));
  EXPECT_EQ(copy->positions(), box->positions());
}

TEST(Mesh, InstanceMeshLeavesTheSharedPrimitiveAlone) {
  rendertest::HeadlessScene s;
  engine::MeshRenderer& r = rendertest::AddBox(s.scene(), "ghost", {0, 0, 0}, s.NewMaterial("m"));
  auto* filter = r.GetComponent<engine::MeshFilter>();
  // The shared mesh is remembered before InstanceMesh is called, so that it can still be compared
  // afterwards.
  const Mesh* shared = filter->sharedMesh();
  Mesh* own = filter->InstanceMesh();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared);
  own->SetColor({0, 0, 0, 128});
  // The box was made white and opaque. Had InstanceMesh handed out the shared mesh, this would
  // read {0, 0, 0, 128}, and so would other users of that box.
  EXPECT_EQ(shared->colors()[0], (engine::Color32{255, 255, 255, 255}));
  s.engine.Step(rendertest::kFrame);
  // The draw must use the renderer's own mesh, otherwise the new colour would never be seen.
  EXPECT_EQ(s.View().draws.at(0).mesh, own);
}

TEST(Mesh, BakeMeshSnapshotsThePoseInTheRenderersSpace) {
  rendertest::HeadlessScene s;
  engine::GameObject& go = s.scene().CreateGameObject("runner");
  // An offset of 1 and a scale of 2 make the spaces tell apart: a bake in world space would have
  // its centre at x 1.
  go.transform().SetPosition({1, 0, 0});
  go.transform().SetLocalScale({2, 2, 2});
  auto& skinned = go.AddComponent<engine::SkinnedMeshRenderer>();
  skinned.primitive.shape = "Capsule";
  skinned.primitive.size = {1, 2, 1};
  skinned.materials.emplace_back(s.NewMaterial("m"));
  Mesh baked;
  skinned.BakeMesh(baked);
  EXPECT_EQ(baked.positions(), skinned.sharedMesh()->positions()) << "local space, unscaled";
  // The same mesh object is baked into again, so a bake has to replace the earlier contents. The
  // capsule is 2 high and the scale 2, hence the height of 4 below.
  skinned.BakeMesh(baked, true);
  EXPECT_NEAR(baked.bounds().size().y, 4, 1e-3f) << "with the renderer's scale";
  EXPECT_NEAR(baked.bounds().center.x, 0, 1e-4f) << "never moved by the renderer's position";

  s.engine.Step(rendertest::kFrame);
  ASSERT_EQ(s.View().draws.size(), 1u) << "a skinned renderer draws its own mesh";
  // Without a shape there is nothing to bake. The target still holds the vertices of the previous
  // bake, and the call has to empty it rather than leave them.
  skinned.primitive.shape.clear();
  skinned.BakeMesh(baked);
  EXPECT_EQ(baked.vertexCount(), 0);
}

namespace {

// Registers the engine and render types in the constructor, so that the "$type" names in the files
// resolve when a test loads them.
struct ContentTest : ::testing::Test {
  ContentTest() {
    engine::RegisterEngineTypes();
    engine::RegisterRenderTypes();
  }
  // Writes the text, expects the load to return null and hands back the message for the caller to
  // search. A load that succeeds fails the test here.
  std::string LoadError(const std::string& path, const std::string& text) {
    dir.Write(path, text);
    std::string error;
    EXPECT_EQ(db.Load(path, &error), nullptr);
    return error;
  }
  // Must stay above db: members are constructed in order of declaration, and db takes its root
  // from dir.Path(). In reverse order at the end, the directory outlives the database.
  testsupport::TempDir dir;
  engine::Engine engine;
  engine::AssetDatabase db{dir.Path()};
};

}  // namespace

TEST_F(ContentTest, MeshFilesLoadAndMissingNormalsAreComputed) {
  // The edges are (0, 1, 0) and (1, 0, 0), and their cross product is (0, 0, -1). That is the
  // normal expected below, as the file gives none.
  dir.Write("meshes/tri.json", R"({"$type": "Mesh", "positions": [[0, 0, 0], [0, 1, 0], [1, 0, 0]],
    "colors": ["#FF0000", "#00FF00", "#0000FF"], "indices": [0, 1, 2]})");
  std::string error;
  Mesh* mesh = db.Load<Mesh>("meshes/tri.json", &error);
  ASSERT_NE(mesh, nullptr) << error;
  EXPECT_EQ(mesh->triangleCount(), 1);
  ASSERT_EQ(mesh->normals().size(), 3u);
  EXPECT_NEAR(mesh->normals()[0].z, -1, 1e-5f) << "clockwise seen from -z faces -z";
  EXPECT_EQ(mesh->colors()[1], (engine::Color32{0, 255, 0, 255}));
  EXPECT_NEAR(mesh->bounds().size().x, 1, 1e-6f);
}

TEST_F(ContentTest, BadMeshFilesNameTheFileAndTheField) {
  struct Case {
    const char* body;
    const char* expected;
  };
  // Three positions allow indices 0 to 2, so the 3 at place 2 is one too far. The other cases
  // break the triangle count, the length of a parallel array and the size of a vector.
  for (const Case c :
       {Case{R"("positions": [[0,0,0],[0,1,0],[1,0,0]], "indices": [0, 1, 3])", "at /indices/2: index 3 is past"},
        Case{R"("positions": [[0,0,0],[0,1,0],[1,0,0]], "indices": [0, 1])", "at /indices: expected a multiple of 3"},
        Case{R"("positions": [[0,0,0],[0,1,0],[1,0,0]], "normals": [[0,0,1]], "indices": [0, 1, 2])",
             "at /normals: expected one entry per position (3), found 1"},
        Case{R"("positions": [[0,0]], "indices": [])", "at /positions/0: expected [x, y, z]"}}) {
    // The case body is spliced in after the type. The same path is rewritten each round, so every
    // load has to report the current text and not an earlier result.
    const std::string error = LoadError("meshes/bad.json", std::string(R"({"$type": "Mesh", )") + c.body + "}");
    EXPECT_NE(error.find("meshes/bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST_F(ContentTest, AHeadlessSceneFromContentIsDrawnWithItsMaterials) {
  dir.Write("materials/ground.json",
            R"({"$type": "Material", "color": "#33AA44", "lit": true, "vertexColors": false})");
  dir.Write("materials/glass.json", R"({"$type": "Material", "color": [1, 1, 1, 0.5], "transparent": true})");
  dir.Write("settings/layers.json", R"({"$type": "SortingLayerTable", "layers": [{"name": "Effects", "order": 10}]})");
  dir.Write("scenes/s.json", R"({"objects": [
    {"name": "Camera", "transform": {"position": [0, 2, -10]},
     "components": [{"$type": "Camera", "fieldOfView": 50, "isMain": true, "clearFlags": 1,
                     "skyTopColor": "#2050C0", "skyBottomColor": "#C0E0FF"}]},
    {"name": "Ground", "components": [
       {"$type": "MeshFilter", "primitive": {"shape": "Plane", "size": [10, 1, 50]}},
       {"$type": "MeshRenderer", "materials": ["materials/ground.json"]}]},
    {"name": "Glass", "transform": {"position": [0, 1, 0]}, "components": [
       {"$type": "MeshFilter", "primitive": {"shape": "Box"}},
       {"$type": "MeshRenderer", "materials": ["materials/glass.json"], "sortingLayer": "Effects", "sortingOrder": 2}]}
  ]})");
  // Added before the step because a scene alone records nothing: the frame read further down comes
  // from this system's null backend.
  auto& system = engine.AddSystem(std::make_unique<engine::RenderSystem>());
  std::string error;
  auto* layers = db.Load<engine::SortingLayerTable>("settings/layers.json", &error);
  ASSERT_NE(layers, nullptr) << error;
  // Loading the table is not enough. Apply puts the layers into effect, and the "Effects" order of
  // 10 expected below depends on it.
  layers->Apply();
  ASSERT_TRUE(db.LoadScene("scenes/s.json", engine.scene(), &error)) << error;
  engine.Step(rendertest::kFrame);

  const auto& view = system.BackendAs<engine::NullBackend>()->lastFrame().views.at(0);
  EXPECT_EQ(view.camera, engine::Camera::main());
  // The scene file gives the number 1 for clearFlags, which must arrive as this enumerator.
  EXPECT_EQ(view.clearFlags, engine::CameraClearFlags::SkyGradient);
  EXPECT_EQ(view.skyTopColor, *engine::Color::ParseHex("#2050C0"));
  ASSERT_EQ(view.draws.size(), 2u);
  EXPECT_EQ(view.draws[0].material->AssetPath(), "materials/ground.json");
  EXPECT_EQ(view.draws[0].material->color, *engine::Color::ParseHex("#33AA44"));
  // The glass comes second because it is transparent and the ground is not.
  EXPECT_TRUE(view.draws[1].transparent);
  EXPECT_EQ(view.draws[1].renderer->SortingLayerOrder(), 10);
  EXPECT_NEAR(view.draws[0].mesh->bounds().size().z, 50, 1e-4f);
}

TEST_F(ContentTest, UnknownPrimitivesAndBadLayerTablesStopTheLoad) {
  // The box shape is called "Box", so "Cube" is not known. The load must fail as a whole instead
  // of leaving a filter without a mesh.
  dir.Write("scenes/bad.json", R"({"objects": [{"name": "Thing", "components": [
    {"$type": "MeshFilter", "primitive": {"shape": "Cube"}}]}]})");
  std::string error;
  EXPECT_FALSE(db.LoadScene("scenes/bad.json", engine.scene(), &error));
  EXPECT_NE(error.find("/objects/0/components/0/primitive"), std::string::npos) << error;
  EXPECT_NE(error.find("unknown primitive shape \"Cube\""), std::string::npos) << error;

  // The repeated name is reported at index 1, the second entry, even though its order differs from
  // the first.
  error = LoadError("settings/l.json",
                    R"({"$type": "SortingLayerTable", "layers": [{"name": "A"}, {"name": "A", "order": 3}]})");
  EXPECT_NE(error.find("at /layers/1/name: the layer \"A\" is listed twice"), std::string::npos) << error;
  error =
      LoadError("settings/d.json", R"({"$type": "SortingLayerTable", "layers": [{"name": "Default", "order": 4}]})");
  EXPECT_NE(error.find("the \"Default\" layer has order 0"), std::string::npos) << error;
}

TEST(Material, CopiesCarryEveryFieldAndTheQueueFollowsTransparency) {
  auto m = engine::Material::Create(engine::Color::Red(), "lava");
  m->texture = "textures/lava.png";
  m->lit = false;
  m->vertexColors = true;
  // No queue has been set yet, so RenderQueue derives it from the transparent flag and follows
  // when the flag changes.
  EXPECT_EQ(m->RenderQueue(), engine::Material::kOpaqueQueue);
  m->transparent = true;
  EXPECT_EQ(m->RenderQueue(), engine::Material::kTransparentQueue);
  // An explicit queue wins over the derived one, and the clone must carry it along.
  m->renderQueue = 3100;
  auto copy = m->Clone();
  EXPECT_EQ(copy->color, engine::Color::Red());
  EXPECT_EQ(copy->texture, "textures/lava.png");
  EXPECT_FALSE(copy->lit);
  EXPECT_TRUE(copy->vertexColors);
  EXPECT_EQ(copy->RenderQueue(), 3100);
  EXPECT_NE(copy->GetInstanceID(), m->GetInstanceID());
}

TEST(Texture, AMissingOrBrokenImageIsReportedNotLoaded) {
  testsupport::TempDir dir;
  std::string error;
  EXPECT_EQ(engine::Texture::LoadFile(dir.File("none.png"), &error), nullptr);
  EXPECT_NE(error.find("none.png"), std::string::npos);
  // This file exists but cannot be decoded, a different failure from the missing one. Its distinct
  // name matters because error still holds the first message.
  dir.Write("broken.png", "not a picture");
  EXPECT_EQ(engine::Texture::LoadFile(dir.File("broken.png"), &error), nullptr);
  EXPECT_NE(error.find("broken.png"), std::string::npos);
}
