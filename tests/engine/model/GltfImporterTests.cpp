// glTF import: the axis and winding conversion, colours, merged primitives, refs into a
// model file, and the clean failure of malformed or hostile files.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/core/Engine.h"
#include "engine/model/GltfImporter.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "support/GltfFileBuilder.h"
#include "support/TempDir.h"

using namespace engine;
using testsupport::GltfFileBuilder;

namespace {

/// One triangle that faces glTF's +z (counter-clockwise seen from there), with normals,
/// vertex colours and a material.
GltfFileBuilder FrontTriangle() {
  GltfFileBuilder f;
  const int pos = f.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3);
  const int nor = f.Floats({0, 0, 1, 1, 0, 0, 0, 0, 1}, "VEC3", 3);
  const int col = f.Floats({1, 1, 1, 0.5f, 0.5f, 0.5f, 0, 0, 0}, "VEC3", 3);
  const int idx = f.Indices({0, 1, 2});
  f.doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 0.2140411, 0.0, 1.0}}}}}};
  f.Mesh("Front", {{"POSITION", pos}, {"NORMAL", nor}, {"COLOR_0", col}}, idx, 0);
  return f;
}

Mesh& FirstMesh(ImportedFile& file) {
  auto* mesh = dynamic_cast<Mesh*>(file.assets.at(0).get());
  EXPECT_NE(mesh, nullptr);
  return *mesh;
}

}  // namespace

TEST(GltfImporter, MirrorsXAndReversesWindingSoTheFrontFacesForward) {
  for (bool binary : {false, true}) {
    GltfFileBuilder f = FrontTriangle();
    ImportedFile file = GltfImporter::Import("models/t.glb", binary ? f.Glb() : f.Gltf());
    Mesh& m = FirstMesh(file);
    ASSERT_EQ(m.vertexCount(), 3);
    EXPECT_EQ(m.positions()[1], (Vec3{-1, 0, 0}));
    EXPECT_EQ(m.positions()[2], (Vec3{0, 1, 0}));
    EXPECT_EQ(m.normals()[0], (Vec3{0, 0, 1}));
    EXPECT_EQ(m.normals()[1], (Vec3{-1, 0, 0})) << "normals are mirrored with the positions";
    ASSERT_EQ(m.indices().size(), 3u);
    const auto& p = m.positions();
    const auto& i = m.indices();
    // This engine's triangles face the side Cross(b - a, c - a) points to: here +z, the front.
    const Vec3 face = Vec3::Cross(p[i[1]] - p[i[0]], p[i[2]] - p[i[0]]);
    EXPECT_GT(face.z, 0) << (binary ? "glb" : "gltf");
    EXPECT_EQ(m.Name(), "Front");
  }
}

TEST(GltfImporter, VertexColourIsBaseColourTimesColor0InDisplayValues) {
  GltfFileBuilder f = FrontTriangle();
  ImportedFile file = GltfImporter::Import("models/t.gltf", f.Gltf());
  const std::vector<Color32>& c = FirstMesh(file).colors();
  ASSERT_EQ(c.size(), 3u);
  // Linear 0.214 is display 0.5 (127.5), linear 0.5 display 188, linear 0.107 display 92.
  const Color32 expected[3] = {{255, 128, 0, 255}, {188, 92, 0, 255}, {0, 0, 0, 255}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(c[i].r, expected[i].r, 1) << i;
    EXPECT_NEAR(c[i].g, expected[i].g, 1) << i;
    EXPECT_EQ(c[i].b, expected[i].b) << i;
    EXPECT_EQ(c[i].a, 255) << i;
  }
}

TEST(GltfImporter, MergesPrimitivesAndComputesMissingNormals) {
  GltfFileBuilder f;
  const int a = f.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3);
  const int b = f.Floats({0, 0, 1, 1, 0, 1, 0, 1, 1}, "VEC3", 3);
  f.Mesh("Two", {{"POSITION", a}});
  f.doc["meshes"][0]["primitives"].push_back({{"attributes", {{"POSITION", b}}}});
  ImportedFile file = GltfImporter::Import("models/two.glb", f.Glb());
  Mesh& m = FirstMesh(file);
  EXPECT_EQ(m.vertexCount(), 6);
  EXPECT_EQ(m.triangleCount(), 2);
  EXPECT_EQ(m.indices()[3], 3u) << "the second primitive's indices follow its own vertices";
  ASSERT_EQ(m.normals().size(), 6u);
  EXPECT_GT(m.normals()[4].z, 0.99f) << "computed normals face the front after the mirror";
  EXPECT_EQ(m.colors()[0], Mesh::kWhite);
}

TEST(GltfImporter, BadAndHostileFilesFailNamingTheFileAndReason) {
  struct Case {
    const char* name;
    std::function<void(GltfFileBuilder&)> damage;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"index past the vertices",
       [](GltfFileBuilder& f) {
         f.doc["meshes"][0]["primitives"][0]["indices"] = f.Indices({0, 1, 7});
       },
       "past the last"},
      {"accessor past its buffer", [](GltfFileBuilder& f) { f.doc["accessors"][0]["count"] = 4000; }, "past the end"},
      {"absurd count", [](GltfFileBuilder& f) { f.doc["accessors"][0]["count"] = 4000000000u; }, "allowed"},
      {"accessor offset past the view", [](GltfFileBuilder& f) { f.doc["accessors"][0]["byteOffset"] = 1u << 30; },
       "past the end"},
      {"view outside the buffer", [](GltfFileBuilder& f) { f.doc["bufferViews"][0]["byteLength"] = 1u << 30; },
       "outside"},
      {"missing accessor", [](GltfFileBuilder& f) { f.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 99; },
       "accessor 99"},
      {"points instead of triangles", [](GltfFileBuilder& f) { f.doc["meshes"][0]["primitives"][0]["mode"] = 0; },
       "triangle lists"},
      {"half a triangle",
       [](GltfFileBuilder& f) {
         f.doc["meshes"][0]["primitives"][0]["indices"] = f.Indices({0, 1});
       },
       "whole triangles"},
      {"buffer in an outside file",
       [](GltfFileBuilder& f) {
         f.doc["buffers"] = {{{"byteLength", 4}, {"uri", "../../etc/passwd"}}};
       },
       "glTF"},
  };
  for (const Case& c : cases) {
    GltfFileBuilder f = FrontTriangle();
    c.damage(f);
    // The buffer case replaces the buffers list, which only the text form keeps as written.
    std::string text = f.doc.contains("buffers") ? f.doc.dump() : f.Gltf();
    try {
      GltfImporter::Import("models/bad.gltf", text);
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const AssetError& e) {
      EXPECT_EQ(e.file(), "models/bad.gltf") << c.name;
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
    }
  }
  for (const std::string& bytes : {std::string("glTF\x02\0\0\0\xff\xff\xff\x7f", 12), std::string("not a model"),
                                   FrontTriangle().Glb().substr(0, 40)})
    EXPECT_THROW(GltfImporter::Import("models/bad.glb", bytes), AssetError);
}

TEST(GltfImporter, ContentRefsPickTheFirstMeshOrOneByName) {
  RegisterEngineTypes();
  testsupport::TempDir dir;
  GltfFileBuilder f = FrontTriangle();
  const int pos = f.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, "VEC3", 3);
  f.Mesh("Quad", {{"POSITION", pos}}, f.Indices({0, 1, 2, 1, 3, 2}));
  dir.Write("models/shapes.glb", f.Glb());
  dir.Write("templates/pair.json", R"({"name": "Pair", "children": [
      {"name": "A", "components": [{"$type": "MeshFilter", "mesh": "models/shapes.glb"}]},
      {"name": "B", "components": [{"$type": "MeshFilter", "mesh": "models/./shapes.glb#Quad"}]}]})");
  Engine engine;
  AssetDatabase db(dir.Path());
  std::string error;
  auto* root = db.Load<GameObject>("templates/pair.json", &error);
  ASSERT_NE(root, nullptr) << error;
  const Mesh* a = root->transform().Find("A")->gameObject().GetComponent<MeshFilter>()->mesh.Get();
  const Mesh* b = root->transform().Find("B")->gameObject().GetComponent<MeshFilter>()->mesh.Get();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Name(), "Front");
  EXPECT_EQ(b->Name(), "Quad");
  EXPECT_EQ(b->triangleCount(), 2);

  dir.Write("templates/missing.json", R"({"components": [{"$type": "MeshFilter", "mesh": "models/shapes.glb#Nope"}]})");
  dir.Write("models/broken.glb", "glTF junk");
  dir.Write("templates/broken.json", R"({"components": [{"$type": "MeshFilter", "mesh": "models/broken.glb"}]})");
  dir.Write("templates/outside.json", R"({"components": [{"$type": "MeshFilter", "mesh": "../shapes.glb"}]})");
  EXPECT_EQ(db.Load("templates/missing.json", &error), nullptr);
  EXPECT_NE(error.find("has no such id"), std::string::npos) << error;
  EXPECT_EQ(db.Load("templates/broken.json", &error), nullptr);
  EXPECT_NE(error.find("models/broken.glb"), std::string::npos) << error;
  EXPECT_EQ(db.Load("templates/outside.json", &error), nullptr);
  EXPECT_NE(error.find("inside the assets folder"), std::string::npos) << error;
}
