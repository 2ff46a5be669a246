// glTF import: the axis and winding conversion, colours, merged primitives, refs into a
// model file, and the clean failure of malformed or hostile files.
#include <gtest/gtest.h>

#include <random>

#include "engine/EngineTypes.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/model/GltfImporter.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/GltfFileBuilder.h"
#include "support/TempDir.h"

using namespace engine;
using testsupport::GltfFileBuilder;

namespace {

/// One triangle that faces glTF's +z (counter-clockwise seen from there), with normals,
/// vertex colours and a material.
GltfFileBuilder FrontTriangle() {
  GltfFileBuilder f;
  // Nine floats make three vertices. Positions are added first, and the damage cases further down
  // edit accessors[0] and bufferViews[0], so keep this call first.
  const int pos = f.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3);
  // The second normal points along x because mirroring x leaves (0, 0, 1) unchanged and would
  // prove nothing.
  const int nor = f.Floats({0, 0, 1, 1, 0, 0, 0, 0, 1}, "VEC3", 3);
  const int col = f.Floats({1, 1, 1, 0.5f, 0.5f, 0.5f, 0, 0, 0}, "VEC3", 3);
  const int idx = f.Indices({0, 1, 2});
  // Colour factors in glTF are linear; 0.2140411 is the linear value of display 0.5.
  f.doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 0.2140411, 0.0, 1.0}}}}}};
  f.Mesh("Front", {{"POSITION", pos}, {"NORMAL", nor}, {"COLOR_0", col}}, idx, 0);
  return f;
}

// Returns a reference to a mesh that the ImportedFile owns, so the file must outlive it. The cast
// gives null when the first asset is of another type, and at(0) throws when there are no assets.
Mesh& FirstMesh(ImportedFile& file) {
  auto* mesh = dynamic_cast<Mesh*>(file.assets.at(0).get());
  EXPECT_NE(mesh, nullptr);
  return *mesh;
}

}  // namespace

TEST(GltfImporter, MirrorsXAndReversesWindingSoTheFrontFacesForward) {
  for (bool binary : {false, true}) {
    GltfFileBuilder f = FrontTriangle();
    // The path ends in .glb even when the text form is passed, so the importer has to tell the two
    // apart by their content.
    ImportedFile file = GltfImporter::Import("models/t.glb", binary ? f.Glb() : f.Gltf());
    Mesh& m = FirstMesh(file);
    ASSERT_EQ(m.vertexCount(), 3);
    EXPECT_EQ(m.positions()[1], (Vec3{-1, 0, 0}));
    EXPECT_EQ(m.positions()[2], (Vec3{0, 1, 0}));
    EXPECT_EQ(m.normals()[0], (Vec3{0, 0, 1}));
    EXPECT_EQ(m.normals()[1], (Vec3{-1, 0, 0})) << "normals are mirrored with the positions";
    ASSERT_EQ(m.indices().size(), 3u);
    // Mirroring alone would turn the triangle round: (-1, 0, 0) x (0, 1, 0) is (0, 0, -1). The
    // corners are read through the indices, so the check depends on the facing and not on which
    // two corners were swapped.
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
    // The product must be taken in linear values. Multiplying display values instead would give
    // 188 * 0.5 = 94 for the second vertex, outside the tolerance of 1 around 92.
    EXPECT_NEAR(c[i].g, expected[i].g, 1) << i;
    // The base colour has no blue, so the product is exactly zero and needs no tolerance.
    EXPECT_EQ(c[i].b, expected[i].b) << i;
    EXPECT_EQ(c[i].a, 255) << i;
  }
}

TEST(GltfImporter, MergesPrimitivesAndComputesMissingNormals) {
  GltfFileBuilder f;
  const int a = f.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3);
  const int b = f.Floats({0, 0, 1, 1, 0, 1, 0, 1, 1}, "VEC3", 3);
  // No index accessor is given, so the vertices are used in order, three to a triangle.
  f.Mesh("Two", {{"POSITION", a}});
  f.doc["meshes"][0]["primitives"].push_back({{"attributes", {{"POSITION", b}}}});
  ImportedFile file = GltfImporter::Import("models/two.glb", f.Glb());
  Mesh& m = FirstMesh(file);
  EXPECT_EQ(m.vertexCount(), 6);
  EXPECT_EQ(m.triangleCount(), 2);
  // This also requires the winding reversal to keep a triangle's first corner in place; swapping
  // the outer two would put 5 here.
  EXPECT_EQ(m.indices()[3], 3u) << "the second primitive's indices follow its own vertices";
  ASSERT_EQ(m.normals().size(), 6u);
  EXPECT_GT(m.normals()[4].z, 0.99f) << "computed normals face the front after the mirror";
  // With neither COLOR_0 nor a material, vertices fall back to white.
  EXPECT_EQ(m.colors()[0], Mesh::kWhite);
}

TEST(GltfImporter, BadAndHostileFilesFailNamingTheFileAndReason) {
  // A case breaks a valid file in one way; reason is a piece of the message that must appear, so a
  // file rejected on other grounds does not pass.
  struct Case {
    const char* name;
    std::function<void(GltfFileBuilder&)> damage;
    const char* reason;
  };
  // The two count cases hit different checks: 4000 elements are simply more than the buffer holds,
  // while four billion must be refused by a limit on the count itself.
  const std::vector<Case> cases = {
      {"index past the vertices",
       [](GltfFileBuilder& f) {
         // The mesh has vertices 0 to 2, so 7 points past them. Indices adds a new accessor and
         // the primitive is redirected to it.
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
         // The uri names a file outside the model. The import has to fail instead of taking its
         // data from there.
         f.doc["buffers"] = {{{"byteLength", 4}, {"uri", "../../etc/passwd"}}};
       },
       "glTF"},
  };
  for (const Case& c : cases) {
    // A fresh file for each case keeps the damage from adding up.
    GltfFileBuilder f = FrontTriangle();
    c.damage(f);
    // The buffer case replaces the buffers list, which only the text form keeps as written.
    std::string text = f.doc.contains("buffers") ? f.doc.dump() : f.Gltf();
    try {
      GltfImporter::Import("models/bad.gltf", text);
      // Reached when nothing was thrown. ADD_FAILURE records the failure and lets the remaining
      // cases run.
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const AssetError& e) {
      EXPECT_EQ(e.file(), "models/bad.gltf") << c.name;
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
    }
  }
  // The explicit length 12 keeps the zero bytes, where a plain C string would end at the first
  // one. Those bytes form a glb header that declares far more data than follows. The last entry is
  // a real glb cut off after 40 bytes.
  for (const std::string& bytes : {std::string("glTF\x02\0\0\0\xff\xff\xff\x7f", 12), std::string("not a model"),
                                   FrontTriangle().Glb().substr(0, 40)})
    EXPECT_THROW(GltfImporter::Import("models/bad.glb", bytes), AssetError);
}

TEST(GltfImporter, ContentRefsPickTheFirstMeshOrOneByName) {
  // The type names in the JSON templates can be resolved only after registration, so this comes
  // before the first Load.
  RegisterEngineTypes();
  testsupport::TempDir dir;
  GltfFileBuilder f = FrontTriangle();
  const int pos = f.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, "VEC3", 3);
  // The quad is added after "Front", which makes "Front" the first mesh that a ref without a name
  // must pick.
  f.Mesh("Quad", {{"POSITION", pos}}, f.Indices({0, 1, 2, 1, 3, 2}));
  dir.Write("models/shapes.glb", f.Glb());
  // B's path has an extra "./" that must still lead to the same file, and the part after # picks
  // the mesh by name.
  dir.Write("templates/pair.json", R"({"name": "Pair", "children": [
      {"name": "A", "components": [{"$type": "MeshFilter", "mesh": "models/shapes.glb"}]},
      {"name": "B", "components": [{"$type": "MeshFilter", "mesh": "models/./shapes.glb#Quad"}]}]})");
  // Declared before the database so that it is destroyed after it.
  Engine engine;
  AssetDatabase db(dir.Path());
  std::string error;
  auto* root = db.Load<GameObject>("templates/pair.json", &error);
  ASSERT_NE(root, nullptr) << error;
  const Mesh* a = root->transform().Find("A")->gameObject().GetComponent<MeshFilter>()->mesh.Get();
  const Mesh* b = root->transform().Find("B")->gameObject().GetComponent<MeshFilter>()->mesh.Get();
  // Both pointers are dereferenced below, so a ref that did not resolve must stop the test here.
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Name(), "Front");
  EXPECT_EQ(b->Name(), "Quad");
  EXPECT_EQ(b->triangleCount(), 2);

  // Three refs that fail for different reasons: an unknown mesh name, a model that cannot be read,
  // and a path leading out of the assets folder.
  dir.Write("templates/missing.json", R"({"components": [{"$type": "MeshFilter", "mesh": "models/shapes.glb#Nope"}]})");
  dir.Write("models/broken.glb", "glTF junk");
  dir.Write("templates/broken.json", R"({"components": [{"$type": "MeshFilter", "mesh": "models/broken.glb"}]})");
  dir.Write("templates/outside.json", R"({"components": [{"$type": "MeshFilter", "mesh": "../shapes.glb"}]})");
  EXPECT_EQ(db.Load("templates/missing.json", &error), nullptr);
  EXPECT_NE(error.find("has no such id"), std::string::npos) << error;
  EXPECT_EQ(db.Load("templates/broken.json", &error), nullptr);
  // The error has to name the broken model and not just the template that refers to it.
  EXPECT_NE(error.find("models/broken.glb"), std::string::npos) << error;
  EXPECT_EQ(db.Load("templates/outside.json", &error), nullptr);
  // The message shows that the path itself was refused, and not that a file was looked for and not
  // found.
  EXPECT_NE(error.find("inside the assets folder"), std::string::npos) << error;
}

namespace {

/// A rigged arm: joint "Root" at the origin, "Elbow" at glTF x = 1 below it, vertices at
/// x = 0.5 (root), 1.5 (split 50/50) and 2 (elbow), and the clip "bend" turning the elbow
/// 90 degrees about glTF +z over one second.
GltfFileBuilder RiggedArm(std::size_t joints = 2) {
  GltfFileBuilder f;
  const int pos = f.Floats({0.5f, 0, 0, 1.5f, 0, 0, 2, 0, 0}, "VEC3", 3);
  // Four joint slots per vertex, matched slot by slot with the weights below. Slots of weight 0
  // have no effect, so their joint number does not matter.
  const int jnt = f.Joints({0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0});
  const int wts = f.Floats({1, 0, 0, 0, 0.5f, 0.5f, 0, 0, 1, 0, 0, 0}, "VEC4", 4);
  f.Mesh("Arm", {{"POSITION", pos}, {"JOINTS_0", jnt}, {"WEIGHTS_0", wts}}, f.Indices({0, 1, 2}));
  std::vector<float> ibm;
  for (std::size_t j = 0; j < joints; ++j) {
    // Matrices are stored column by column, so element 12 is the x translation. The elbow stands
    // at x = 1 and its inverse bind matrix moves it back by 1; the other joints get the identity.
    std::vector<float> m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, j == 1 ? -1.0f : 0.0f, 0, 0, 1};
    ibm.insert(ibm.end(), m.begin(), m.end());
  }
  const int inv = f.Floats(ibm, "MAT4", 16);
  f.doc["nodes"] = {{{"name", "Root"}, {"children", {1}}},
                    {{"name", "Elbow"}, {"translation", {1, 0, 0}}},
                    {{"name", "Body"}, {"mesh", 0}, {"skin", 0}}};
  // JOINTS_0 values are positions in this list, not node numbers. Node 2 is "Body", so extra
  // joints begin at node 3 and are looked up by the size of the node list after the push.
  nlohmann::json jointList = {0, 1};
  for (std::size_t j = 2; j < joints; ++j) {
    f.doc["nodes"].push_back({{"name", "Extra" + std::to_string(j)}});
    jointList.push_back(f.doc["nodes"].size() - 1);
  }
  f.doc["skins"] = {{{"joints", jointList}, {"inverseBindMatrices", inv}}};
  const int times = f.Floats({0, 1}, "SCALAR", 1);
  // A quarter turn uses the sine and cosine of 45 degrees, both sqrt(0.5). Rotations are stored x,
  // y, z, w, so (0, 0, h, h) turns about z.
  const float h = std::sqrt(0.5f);
  const int turns = f.Floats({0, 0, 0, 1, 0, 0, h, h}, "VEC4", 4);
  nlohmann::json sampler = {{"input", times}, {"output", turns}, {"interpolation", "LINEAR"}};
  nlohmann::json channel = {{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}};
  nlohmann::json animation = {{"name", "bend"}};
  // push_back on a key that does not exist yet creates the array.
  animation["samplers"].push_back(sampler);
  animation["channels"].push_back(channel);
  f.doc["animations"].push_back(animation);
  return f;
}

}  // namespace

TEST(GltfImporter, RiggedModelBuildsItsSkeletonAndPlaysItsClipsMirrored) {
  RegisterEngineTypes();
  testsupport::TempDir dir;
  dir.Write("models/arm.glb", RiggedArm().Glb());
  // A clip is referred to like a mesh, by model path and name after the #.
  dir.Write("anim/arm.json", R"({"$type": "AnimatorController", "layers": [{"name": "Base", "states": [
      {"name": "Bend", "clip": "models/arm.glb#bend"}]}]})");
  dir.Write("templates/arm.json", R"({"name": "Arm", "components": [
      {"$type": "SkinnedModel", "model": "models/arm.glb", "materials": []},
      {"$type": "Animator", "controller": "anim/arm.json"}]})");
  Engine engine;
  AssetDatabase db(dir.Path());
  std::string error;
  auto* original = db.Load<GameObject>("templates/arm.json", &error);
  ASSERT_NE(original, nullptr) << error;
  GameObject& arm = Instantiate(*original);
  // The path follows the node names, so renaming the nodes in RiggedArm breaks this lookup.
  Transform* elbow = arm.transform().Find("Root/Elbow");
  ASSERT_NE(elbow, nullptr) << "the joints are child objects named as the nodes";
  EXPECT_EQ(elbow->localPosition(), (Vec3{-1, 0, 0})) << "placed in the engine's axes";
  // The template lists just a SkinnedModel and an Animator, so this renderer must have been built
  // from the model.
  auto* renderer = arm.GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_EQ(renderer->bones.size(), 2u);
  // Bones keep the order of the skin's joint list, because the vertices refer to them by position
  // in it.
  EXPECT_EQ(renderer->bones[1].Get(), elbow);

  Mesh baked;
  renderer->BakeMesh(baked);
  EXPECT_NEAR(baked.positions()[2].x, -2, 1e-4f) << "bind pose";
  // One second is the time of the clip's last key, so the pose must hold the end and not wrap to
  // the start.
  arm.GetComponent<Animator>()->Update(1);
  renderer->BakeMesh(baked);
  // In glTF the hand goes to (1, 1, 0) and the split vertex to (1.25, 0.25, 0); mirrored here.
  EXPECT_NEAR(baked.positions()[2].x, -1, 1e-3f);
  EXPECT_NEAR(baked.positions()[2].y, 1, 1e-3f);
  // The split vertex is the mean of where the two joints take it: the root leaves (1.5, 0, 0) and
  // the elbow turns it to (1, 0.5, 0), giving (1.25, 0.25, 0) before the mirror.
  EXPECT_NEAR(baked.positions()[1].x, -1.25f, 1e-3f);
  EXPECT_NEAR(baked.positions()[1].y, 0.25f, 1e-3f);

  // A copy of the built object keeps its own copied skeleton, bound to its own bones.
  GameObject& copy = Instantiate(arm);
  std::vector<SkinnedMeshRenderer*> renderers;
  copy.GetComponents(renderers);
  ASSERT_EQ(renderers.size(), 1u);
  // If the copy's bones still pointed into the first object, moving that one would deform the
  // copy.
  EXPECT_EQ(renderers[0]->bones[1].Get(), copy.transform().Find("Root/Elbow"));
  EXPECT_EQ(copy.transform().childCount(), 1) << "no second skeleton";
}

TEST(GltfImporter, SkinsPastTheBoneCapOrWithBrokenJointsFail) {
  struct Case {
    const char* name;
    GltfFileBuilder file;
    const char* reason;
  };
  GltfFileBuilder noNode = RiggedArm();
  // The file has three nodes, so node 40 does not exist.
  noNode.doc["skins"][0]["joints"][1] = 40;
  GltfFileBuilder cycle = RiggedArm();
  // Root is already the parent of Elbow, so this closes a loop that a plain walk over the children
  // would follow without end.
  cycle.doc["nodes"][1]["children"] = {0};
  GltfFileBuilder badKeys = RiggedArm();
  // One rotation for two key times.
  badKeys.doc["animations"][0]["samplers"][0]["output"] = badKeys.Floats({0, 0, 0, 1}, "VEC4", 4);
  // 49 is one past the cap, so an off-by-one in the limit shows up here.
  const std::vector<Case> cases = {{"49 bones", RiggedArm(49), "more than the 48"},
                                   {"joint that is no node", noNode, "not a node"},
                                   {"nodes in a cycle", cycle, "cycle"},
                                   {"keys without values", badKeys, "does not match"}};
  for (const Case& c : cases) {
    try {
      GltfImporter::Import("models/rig.glb", c.file.Glb());
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(GltfImporter, DamagedFilesLoadOrFailCleanlyNeverCrash) {
  // Random byte damage to a valid rigged file, in its binary chunk and in its JSON: each
  // result is a loaded file or an AssetError (the sanitizer build checks every read).
  const std::string glb = RiggedArm().Glb();
  // A fixed seed repeats the same damage on each run, so a reported round number can be replayed.
  // Plain % is used because the output of the standard distributions may differ between libraries.
  std::mt19937 random(7);
  int failed = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = glb;
    const int flips = 1 + static_cast<int>(random() % 4);
    // C++17 evaluates the right side of an assignment first, so the new byte is drawn before its
    // position. Splitting this line in the other order would change the damage sequence.
    for (int k = 0; k < flips; ++k) bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
    try {
      GltfImporter::Import("models/damaged.glb", bytes);
    } catch (const AssetError&) {
      ++failed;
    } catch (const std::exception& e) {
      // Other standard exceptions mean that an error got past the importer's own checks, and the
      // round is printed so it can be found again.
      ADD_FAILURE() << "round " << round << ": " << e.what();
    }
  }
  // Without this the test would also pass if the importer accepted all the damaged files.
  EXPECT_GT(failed, 0) << "some damage must be caught";
}
