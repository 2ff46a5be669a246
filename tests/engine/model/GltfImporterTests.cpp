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
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/GltfFileBuilder.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using testsupport::GltfFileBuilder;

namespace {

/// One triangle that faces glTF's +z (counter-clockwise seen from there), with normals,
/// vertex colours and a material.
GltfFileBuilder FrontTriangle() {
  // The builder numbers accessors in the order they are made: positions 0, normals 1, colours 2,
  // indices 3. Tests that damage this file address them by these numbers, so adding one earlier
  // would shift their targets.
  GltfFileBuilder f;
  const int pos = f.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3);
  // The second normal points along +x so that a mirror of the x axis shows in the normals too;
  // normals that all point along z would look the same with or without it.
  const int nor = f.Floats({0, 0, 1, 1, 0, 0, 0, 0, 1}, "VEC3", 3);
  const int col = f.Floats({1, 1, 1, 0.5f, 0.5f, 0.5f, 0, 0, 0}, "VEC3", 3);
  const int idx = f.Indices({0, 1, 2});
  f.doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 0.2140411, 0.0, 1.0}}}}}};
  f.Mesh("Front", {{"POSITION", pos}, {"NORMAL", nor}, {"COLOR_0", col}}, idx, 0);
  return f;
}

// The reference points into an asset held by the file, so the ImportedFile has to outlive its use.
// An import without assets makes at(0) throw.
Mesh& FirstMesh(ImportedFile& file) {
  auto* mesh = dynamic_cast<Mesh*>(file.assets.at(0).get());
  EXPECT_NE(mesh, nullptr);
  return *mesh;
}

}  // namespace

TEST(GltfImporter, MirrorsXAndReversesWindingSoTheFrontFacesForward) {
  // Both forms are imported under the same .glb path, so the importer has to tell binary from text
  // by the bytes and not by the extension.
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
    // Mirroring x alone would turn the triangle away: in the order 0, 1, 2 its edges become (-1,
    // 0, 0) and (0, 1, 0), whose cross product has z = -1. Swapping two corners brings it back to
    // +1.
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
    // Red and green go through the linear to display conversion, where a value such as 127.5 may
    // round either way, hence the tolerance of 1. Blue is multiplied by zero and has to be exact.
    EXPECT_NEAR(c[i].r, expected[i].r, 1) << i;
    EXPECT_NEAR(c[i].g, expected[i].g, 1) << i;
    EXPECT_EQ(c[i].b, expected[i].b) << i;
    // COLOR_0 is a VEC3 without alpha, so the alpha is the base colour's 1.0 alone, and the
    // darkest vertex stays opaque too.
    EXPECT_EQ(c[i].a, 255) << i;
  }
}

TEST(GltfImporter, MergesPrimitivesAndComputesMissingNormals) {
  GltfFileBuilder f;
  const int a = f.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3);
  const int b = f.Floats({0, 0, 1, 1, 0, 1, 0, 1, 1}, "VEC3", 3);
  // Made without indices or a material, so the vertices form triangles in the order they are
  // stored.
  f.Mesh("Two", {{"POSITION", a}});
  // The second primitive is added to the same mesh by hand, which makes the importer join two
  // vertex lists into one Mesh.
  f.doc["meshes"][0]["primitives"].push_back({{"attributes", {{"POSITION", b}}}});
  ImportedFile file = GltfImporter::Import("models/two.glb", f.Glb());
  Mesh& m = FirstMesh(file);
  EXPECT_EQ(m.vertexCount(), 6);
  EXPECT_EQ(m.triangleCount(), 2);
  // Corner 0 of the second primitive moves up by the first one's 3 vertices. The value also relies
  // on the winding swap leaving a triangle's first corner in place.
  EXPECT_EQ(m.indices()[3], 3u) << "the second primitive's indices follow its own vertices";
  ASSERT_EQ(m.normals().size(), 6u);
  EXPECT_GT(m.normals()[4].z, 0.99f) << "computed normals face the front after the mirror";
  EXPECT_EQ(m.colors()[0], Mesh::kWhite);
}

TEST(GltfImporter, BadAndHostileFilesFailNamingTheFileAndReason) {
  struct Case {
    const char* name;
    // Edits the JSON of a finished triangle, so that a case breaks one thing and the rest of the
    // file stays valid.
    std::function<void(GltfFileBuilder&)> damage;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"index past the vertices",
       [](GltfFileBuilder& f) {
         // Adds a new index accessor and points the primitive at it. The triangle has vertices 0
         // to 2, so 7 lies past the last.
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
    // Built anew for each case so that the damage of one does not carry over to the next.
    GltfFileBuilder f = FrontTriangle();
    c.damage(f);
    // The buffer case replaces the buffers list, which only the text form keeps as written.
    std::string text = f.doc.contains("buffers") ? f.doc.dump() : f.Gltf();
    try {
      GltfImporter::Import("models/bad.gltf", text);
      // Reached when Import returns normally, which for a damaged file is the failure.
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const AssetError& e) {
      // The path is the name passed to Import; the bytes come from memory, and the error still has
      // to carry that name.
      EXPECT_EQ(e.file(), "models/bad.gltf") << c.name;
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
    }
  }
  // A bare binary header whose length field claims far more than its 12 bytes, text that is no
  // model, and a real file cut off after 40 bytes. The first needs its length given, since the
  // zero bytes inside would end a C string early.
  for (const std::string& bytes : {std::string("glTF\x02\0\0\0\xff\xff\xff\x7f", 12), std::string("not a model"),
                                   FrontTriangle().Glb().substr(0, 40)})
    EXPECT_THROW(GltfImporter::Import("models/bad.glb", bytes), AssetError);
}

TEST(GltfImporter, ContentRefsPickTheFirstMeshOrOneByName) {
  // The templates name their components by "$type", so the engine's types have to be registered
  // before the first load.
  RegisterEngineTypes();
  testsupport::TempDir dir;
  GltfFileBuilder f = FrontTriangle();
  const int pos = f.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, "VEC3", 3);
  // A second mesh after "Front", with four vertices and two triangles, so that picking the wrong
  // one shows in both the name and the triangle count.
  f.Mesh("Quad", {{"POSITION", pos}}, f.Indices({0, 1, 2, 1, 3, 2}));
  dir.Write("models/shapes.glb", f.Glb());
  // A gives the path alone and gets the file's first mesh; B adds "#Quad" to pick by name, and its
  // "./" checks that the path is normalised before the lookup.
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
  // Starts with the letters that mark a binary glTF file and has no valid header after them.
  dir.Write("models/broken.glb", "glTF junk");
  dir.Write("templates/broken.json", R"({"components": [{"$type": "MeshFilter", "mesh": "models/broken.glb"}]})");
  dir.Write("templates/outside.json", R"({"components": [{"$type": "MeshFilter", "mesh": "../shapes.glb"}]})");
  EXPECT_EQ(db.Load("templates/missing.json", &error), nullptr);
  EXPECT_NE(error.find("has no such id"), std::string::npos) << error;
  EXPECT_EQ(db.Load("templates/broken.json", &error), nullptr);
  // The template itself is sound, so the message has to name the model behind it for the cause to
  // be found.
  EXPECT_NE(error.find("models/broken.glb"), std::string::npos) << error;
  EXPECT_EQ(db.Load("templates/outside.json", &error), nullptr);
  EXPECT_NE(error.find("inside the assets folder"), std::string::npos) << error;
}

namespace {

/// A rigged arm: joint "Root" at the origin, "Elbow" at glTF x = 1 below it, vertices at
/// x = 0.5 (root), 1.5 (split 50/50) and 2 (elbow), and the clip "bend" turning the elbow
/// 90 degrees about glTF +z over one second.
GltfFileBuilder RiggedArm(std::size_t joints = 2) {
  // More than two joints add unanimated extra bones, which serves the test of the bone limit; the
  // mesh, its weights and the clip stay the same.
  GltfFileBuilder f;
  const int pos = f.Floats({0.5f, 0, 0, 1.5f, 0, 0, 2, 0, 0}, "VEC3", 3);
  // Four joint numbers per vertex, matched by the four weights below. Unused slots name joint 0
  // with weight 0, so they add nothing.
  const int jnt = f.Joints({0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0});
  const int wts = f.Floats({1, 0, 0, 0, 0.5f, 0.5f, 0, 0, 1, 0, 0, 0}, "VEC4", 4);
  f.Mesh("Arm", {{"POSITION", pos}, {"JOINTS_0", jnt}, {"WEIGHTS_0", wts}}, f.Indices({0, 1, 2}));
  std::vector<float> ibm;
  for (std::size_t j = 0; j < joints; ++j) {
    // An inverse bind matrix stored by columns, so the translation sits in elements 12 to 14. The
    // elbow rests at x = 1 and its matrix moves by -1 to undo that; the other joints rest at the
    // origin and get the identity.
    std::vector<float> m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, j == 1 ? -1.0f : 0.0f, 0, 0, 1};
    ibm.insert(ibm.end(), m.begin(), m.end());
  }
  const int inv = f.Floats(ibm, "MAT4", 16);
  // The order fixes the node numbers used below: Root 0, Elbow 1, Body 2. The skin's joints and
  // the animation's target refer to them.
  f.doc["nodes"] = {{{"name", "Root"}, {"children", {1}}},
                    {{"name", "Elbow"}, {"translation", {1, 0, 0}}},
                    {{"name", "Body"}, {"mesh", 0}, {"skin", 0}}};
  nlohmann::json jointList = {0, 1};
  for (std::size_t j = 2; j < joints; ++j) {
    f.doc["nodes"].push_back({{"name", "Extra" + std::to_string(j)}});
    // The extra nodes come after the three above, so a joint's node number is not j: joint 2 is
    // node 3. Taking it from the list's size keeps the two in step.
    jointList.push_back(f.doc["nodes"].size() - 1);
  }
  f.doc["skins"] = {{{"joints", jointList}, {"inverseBindMatrices", inv}}};
  const int times = f.Floats({0, 1}, "SCALAR", 1);
  // A quarter turn about z is the quaternion (0, 0, sin 45, cos 45), and both of those are the
  // square root of one half.
  const float h = std::sqrt(0.5f);
  const int turns = f.Floats({0, 0, 0, 1, 0, 0, h, h}, "VEC4", 4);
  nlohmann::json sampler = {{"input", times}, {"output", turns}, {"interpolation", "LINEAR"}};
  nlohmann::json channel = {{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}};
  nlohmann::json animation = {{"name", "bend"}};
  // push_back on a key that does not exist yet creates an array, so a single sampler is stored as
  // the list glTF asks for.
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
  // The loaded object is the template; the test works on an instance of it, and the skeleton is
  // looked up there.
  GameObject& arm = Instantiate(*original);
  Transform* elbow = arm.transform().Find("Root/Elbow");
  ASSERT_NE(elbow, nullptr) << "the joints are child objects named as the nodes";
  EXPECT_EQ(elbow->localPosition(), (Vec3{-1, 0, 0})) << "placed in the engine's axes";
  auto* renderer = arm.GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // The bones follow the order of the skin's joint list, since the vertices refer to them by
  // position: number 1 has to be the elbow.
  ASSERT_EQ(renderer->bones.size(), 2u);
  EXPECT_EQ(renderer->bones[1].Get(), elbow);

  Mesh baked;
  renderer->BakeMesh(baked);
  EXPECT_NEAR(baked.positions()[2].x, -2, 1e-4f) << "bind pose";
  // One second reaches the clip's last key, a full quarter turn. The hand, 1 past the elbow,
  // swings to (1, 1). For the split vertex the root keeps (1.5, 0) and the elbow gives (1, 0.5),
  // and half of each makes (1.25, 0.25).
  arm.GetComponent<Animator>()->Update(1);
  renderer->BakeMesh(baked);
  // In glTF the hand goes to (1, 1, 0) and the split vertex to (1.25, 0.25, 0); mirrored here.
  EXPECT_NEAR(baked.positions()[2].x, -1, 1e-3f);
  EXPECT_NEAR(baked.positions()[2].y, 1, 1e-3f);
  EXPECT_NEAR(baked.positions()[1].x, -1.25f, 1e-3f);
  EXPECT_NEAR(baked.positions()[1].y, 0.25f, 1e-3f);

  // A copy of the built object keeps its own copied skeleton, bound to its own bones.
  GameObject& copy = Instantiate(arm);
  std::vector<SkinnedMeshRenderer*> renderers;
  copy.GetComponents(renderers);
  ASSERT_EQ(renderers.size(), 1u);
  // A bone that still pointed at the first arm would make the copy's mesh follow the wrong
  // skeleton.
  EXPECT_EQ(renderers[0]->bones[1].Get(), copy.transform().Find("Root/Elbow"));
  // Instantiating an object that already has its skeleton must not build another; that would show
  // as a second child beside Root.
  EXPECT_EQ(copy.transform().childCount(), 1) << "no second skeleton";
}

TEST(GltfImporter, SkinsPastTheBoneCapOrWithBrokenJointsFail) {
  struct Case {
    const char* name;
    GltfFileBuilder file;
    const char* reason;
  };
  GltfFileBuilder noNode = RiggedArm();
  // The file has three nodes, so joint number 40 refers to none of them.
  noNode.doc["skins"][0]["joints"][1] = 40;
  GltfFileBuilder cycle = RiggedArm();
  // The elbow is already a child of Root and now names Root as its own child, so a walk down the
  // tree would not end.
  cycle.doc["nodes"][1]["children"] = {0};
  GltfFileBuilder badKeys = RiggedArm();
  // One rotation for two key times, so the second key has no value.
  badKeys.doc["animations"][0]["samplers"][0]["output"] = badKeys.Floats({0, 0, 0, 1}, "VEC4", 4);
  // One bone over the limit, which tests the boundary itself.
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
  testsupport::LogCapture quiet;  // damaged channel names are warned about
  // A fixed seed, so a round that fails can be run again with the same damage.
  std::mt19937 random(7);
  int failed = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = glb;
    // Changes one to four bytes. A draw may hit the same place twice or write the value already
    // there, so a round can also leave the file intact and load.
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < flips; ++k) bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
    try {
      GltfImporter::Import("models/damaged.glb", bytes);
    } catch (const AssetError&) {
      ++failed;
    } catch (const std::exception& e) {
      // Any other standard exception fails the test, because a damaged file has to be reported as
      // an AssetError.
      ADD_FAILURE() << "round " << round << ": " << e.what();
    }
  }
  // Guards the test itself: if no round failed, the damage would not be reaching anything the
  // importer checks.
  EXPECT_GT(failed, 0) << "some damage must be caught";
}

namespace {

/// The error of importing bytes as models/bad.glb, or "loaded".
std::string ImportError(const std::string& bytes) {
  // Other exceptions pass through and fail the calling test. The word "loaded" holds none of the
  // expected reasons, so a file that imports by mistake fails the search and is shown as such.
  try {
    GltfImporter::Import("models/bad.glb", bytes);
  } catch (const AssetError& e) {
    return e.what();
  }
  return "loaded";
}

}  // namespace

TEST(GltfImporter, FilesTheImporterCannotReadAreRefusedNamingWhy) {
  GltfFileBuilder emptyBuffer = FrontTriangle();
  emptyBuffer.doc["buffers"] = {{{"byteLength", 0}}};
  GltfFileBuilder hugeIndex = FrontTriangle();
  // The largest 32-bit value, because a check that adds one to the index before comparing would
  // wrap to 0 and accept it.
  const std::uint32_t corners[3] = {0, 1, 0xFFFFFFFFu};
  hugeIndex.doc["meshes"][0]["primitives"][0]["indices"] =
      hugeIndex.Accessor(corners, sizeof corners, 5125, "SCALAR", 3);
  auto requiring = [](const char* extension) {
    GltfFileBuilder f = FrontTriangle();
    // The extension under test is second in the list, after one the importer does support. The
    // expected place /extensionsRequired/1 thus shows that the first was accepted.
    f.doc["extensionsUsed"] = f.doc["extensionsRequired"] = {"KHR_mesh_quantization", extension};
    return f;
  };
  GltfFileBuilder outside = FrontTriangle();
  outside.doc["buffers"] = {{{"byteLength", 96}, {"uri", "triangle.bin"}}};
  GltfFileBuilder version1 = FrontTriangle();
  version1.doc["asset"]["version"] = "1.0";
  // 100,000 nested arrays in the JSON chunk, which the glTF library reads recursively.
  std::string deep = FrontTriangle().doc.dump();
  // Inserted right after the opening brace, with a trailing comma, so the text stays valid JSON
  // and its depth is the one thing wrong with it.
  deep.insert(1, "\"extras\": " + std::string(100000, '[') + std::string(100000, ']') + ", ");
  struct Case {
    const char* name;
    std::string bytes;
    const char* where;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"an empty binary buffer", emptyBuffer.Glb(), "/buffers/0/byteLength", "at least one byte"},
      {"an empty embedded buffer", emptyBuffer.Gltf(), "/buffers/0/byteLength", "at least one byte"},
      {"deep nesting", GltfFileBuilder::GlbOf(deep, FrontTriangle().bin), "/extras/0/0/0/0", "deeper than 100 levels"},
      {"a 32-bit index of 0xFFFFFFFF", hugeIndex.Glb(), "/meshes/0/primitives/0/indices",
       "index 4294967295 is past the last of 3 positions"},
      {"meshopt compression", requiring("EXT_meshopt_compression").Glb(), "/extensionsRequired/1",
       "requires the extension \"EXT_meshopt_compression\", which the importer does not implement"},
      {"Draco compression", requiring("KHR_draco_mesh_compression").Gltf(), "/extensionsRequired/1",
       "\"KHR_draco_mesh_compression\""},
      {"an outside buffer", outside.Gltf(), "/buffers/0/uri",
       "the outside file \"triangle.bin\": the glTF importer reads GLB or embedded buffers only"},
      {"an outside buffer in a binary file", outside.Glb(), "/buffers/0/uri", "reads GLB or embedded buffers only"},
      {"glTF 1.0", version1.Gltf(), "/asset/version", "the file is glTF 1.0; the importer reads glTF 2.0"},
      {"glTF 1.0 without a version", R"({"buffers": {"b": {"byteLength": 4}}, "meshes": {}})", "/asset/version",
       "glTF 1.0"},
      {"binary glTF 1.0", GltfFileBuilder::GlbOf(version1.doc.dump(), "", 1), "/", "glTF 1.0"},
  };
  for (const Case& c : cases) {
    const std::string error = ImportError(c.bytes);
    // The search matches the beginning of the reported place, so "/extras/0/0/0/0" also accepts
    // the much longer path at which the nesting limit is hit.
    EXPECT_NE(error.find("models/bad.glb: at " + std::string(c.where)), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(GltfImporter, AnAccessorWithoutABufferViewReadsAsZerosAndItsSparseValues) {
  GltfFileBuilder f;
  // Only the buffer views of these are used, by the sparse positions below.
  const std::uint16_t which[2] = {1, 2};
  const float where[6] = {1, 0, 0, 0, 1, 0};
  // These two calls make accessors 0 and 1 with buffer views 0 and 1. The sparse block refers to
  // the views, and the accessors pushed by hand below become numbers 2 and 3.
  f.Accessor(which, sizeof which, 5123, "SCALAR", 2);
  f.Accessor(where, sizeof where, 5126, "VEC3", 2);
  nlohmann::json sparse = {
      {"count", 2}, {"indices", {{"bufferView", 0}, {"componentType", 5123}}}, {"values", {{"bufferView", 1}}}};
  // Starts as three zero vectors. Elements 1 and 2 are then replaced by (1, 0, 0) and (0, 1, 0),
  // and element 0 stays at the origin.
  f.doc["accessors"].push_back({{"componentType", 5126}, {"type", "VEC3"}, {"count", 3}, {"sparse", sparse}});
  f.doc["accessors"].push_back({{"componentType", 5126}, {"type", "VEC3"}, {"count", 3}});
  f.Mesh("Sparse", {{"POSITION", 2}, {"COLOR_0", 3}});
  ImportedFile file = GltfImporter::Import("models/sparse.glb", f.Glb());
  Mesh& m = FirstMesh(file);
  ASSERT_EQ(m.vertexCount(), 3);
  EXPECT_EQ(m.positions()[0], (Vec3{0, 0, 0}));
  EXPECT_EQ(m.positions()[1], (Vec3{-1, 0, 0}));
  EXPECT_EQ(m.positions()[2], (Vec3{0, 1, 0}));
  EXPECT_EQ(m.colors()[2], (Color32{0, 0, 0, 255})) << "colours without a buffer view are zero";

  // Four replacements for an accessor of three elements cannot fit and have to be refused.
  f.doc["accessors"][2]["sparse"]["count"] = 4;
  EXPECT_NE(ImportError(f.Glb()).find("more replaced elements"), std::string::npos);
}

TEST(GltfImporter, QuantizedMeshesComeOutInRealUnitsThroughTheirNodesTransform) {
  // What a quantizing tool writes: 16-bit positions padded to 8 bytes, 8-bit normalised
  // normals, and the scale back to real units (and the placement) on the nodes.
  GltfFileBuilder f;
  const std::int16_t positions[12] = {1000, 0, 0, 0, 0, 0, 0, 0, 1000, 1000, 0, 0};
  const int pos = f.Accessor(positions, sizeof positions, 5122, "VEC3", 3);
  // A VEC3 of 16-bit values takes 6 bytes, so without the stride the second vertex would be read
  // from the first one's padding.
  f.doc["bufferViews"][0]["byteStride"] = 8;
  const std::int8_t normals[12] = {0, 0, 127, 0, 0, 0, 127, 0, 0, 0, 127, 0};
  // The final true marks the values as normalised, so the stored 127 reads as 1.0.
  const int nor = f.Accessor(normals, sizeof normals, 5120, "VEC3", 3, true);
  f.doc["bufferViews"][1]["byteStride"] = 4;
  // Counter-clockwise seen from +z: from (0, 0) to (1000, 0) to (1000, 1000).
  f.Mesh("Tile", {{"POSITION", pos}, {"NORMAL", nor}}, f.Indices({1, 0, 2}));
  f.doc["extensionsUsed"] = f.doc["extensionsRequired"] = {"KHR_mesh_quantization"};
  // The child's scale applies before the parent's move. Vertex 0 goes from 1000 to 1, then to 2,
  // and is mirrored to -2.
  f.doc["nodes"] = {{{"name", "Root"}, {"children", {1}}, {"translation", {1, 0, 0}}},
                    {{"name", "Tile"}, {"mesh", 0}, {"scale", {0.001, 0.001, 0.001}}}};
  auto facing = [](const Mesh& m) {
    const auto& p = m.positions();
    const auto& i = m.indices();
    return Vec3::Cross(p[i[1]] - p[i[0]], p[i[2]] - p[i[0]]).z;
  };
  {
    ImportedFile file = GltfImporter::Import("models/q.glb", f.Glb());
    Mesh& m = FirstMesh(file);
    ASSERT_EQ(m.vertexCount(), 3);
    const Vec3 expected[3] = {{-2, 0, 0}, {-1, 0, 0}, {-2, 1, 0}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(m.positions()[i].x, expected[i].x, 1e-5f) << i;
      EXPECT_NEAR(m.positions()[i].y, expected[i].y, 1e-5f) << i;
      // The nodes shrink the mesh a thousandfold, yet the normals have to come out at unit length.
      EXPECT_NEAR(m.normals()[i].z, 1, 1e-5f) << i;
    }
    EXPECT_GT(facing(m), 0);
  }
  {
    // A node that mirrors its mesh turns the triangles' corners back: the front stays in front.
    f.doc["nodes"][1]["scale"] = {-0.001, 0.001, 0.001};
    ImportedFile file = GltfImporter::Import("models/q.glb", f.Glb());
    EXPECT_NEAR(FirstMesh(file).positions()[0].x, 0, 1e-5f);
    // Here 1000 becomes -1, then 0 after the move. In the file's order 1, 0, 2 the corners end up
    // at (-1, 0), (0, 0) and (0, 1), whose cross product already has z = +1, so the swap made for
    // an unmirrored node would turn the face away.
    EXPECT_GT(facing(FirstMesh(file)), 0);
  }
  // Encodings the extension does not allow: plain 8-bit normals, 32-bit integer positions.
  f.doc["accessors"][nor]["normalized"] = false;
  EXPECT_NE(ImportError(f.Glb()).find("not allowed for NORMAL"), std::string::npos) << ImportError(f.Glb());
  // Put back so that the next error can come from the positions alone.
  f.doc["accessors"][nor]["normalized"] = true;
  f.doc["accessors"][pos]["componentType"] = 5125;
  EXPECT_NE(ImportError(f.Glb()).find("not allowed for POSITION"), std::string::npos) << ImportError(f.Glb());
}

TEST(GltfImporter, NodeAnimationsMoveAPropsNodesAndWhatIsNotPlayedIsNamed) {
  RegisterEngineTypes();
  testsupport::TempDir dir;
  // A prop: the node "Fan" moves in its clip "spin" and carries "Blade", which shows the mesh.
  GltfFileBuilder f = FrontTriangle();
  f.doc["nodes"] = {{{"name", "Fan"}, {"children", {1}}}, {{"name", "Blade"}, {"mesh", 0}, {"translation", {0, 0, 1}}}};
  const int times = f.Floats({0, 1}, "SCALAR", 1);
  const int moves = f.Floats({0, 0, 0, 1, 2, 0}, "VEC3", 3);
  // The second channel animates morph weights, which must lead to a warning while the translation
  // in the same clip still plays.
  const int weights = f.Floats({0, 1}, "SCALAR", 1);
  f.doc["animations"] = {
      {{"name", "spin"},
       {"samplers",
        {{{"input", times}, {"output", moves}, {"interpolation", "LINEAR"}}, {{"input", times}, {"output", weights}}}},
       {"channels",
        {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "translation"}}}},
         {{"sampler", 1}, {"target", {{"node", 1}, {"path", "weights"}}}}}}}};
  dir.Write("models/fan.glb", f.Glb());
  dir.Write("anim/fan.json", R"({"$type": "AnimatorController", "layers": [{"name": "Base", "states": [
      {"name": "Spin", "clip": "models/fan.glb#spin"}]}]})");
  dir.Write("templates/fan.json", R"({"name": "Prop", "components": [
      {"$type": "SkinnedModel", "model": "models/fan.glb", "materials": []},
      {"$type": "Animator", "controller": "anim/fan.json"}]})");
  // Set up before the load, since the warning is logged while the model is imported.
  testsupport::LogCapture log;
  Engine engine;
  AssetDatabase db(dir.Path());
  std::string error;
  auto* original = db.Load<GameObject>("templates/fan.json", &error);
  ASSERT_NE(original, nullptr) << error;
  EXPECT_TRUE(
      log.Contains("models/fan.glb: the clip \"spin\" animates morph target weights, which the engine does "
                   "not play"));
  // The mesh asset shows the mesh where the file places it; the node's copy is in its own space.
  ASSERT_FALSE(db.ImportedAssets("models/fan.glb").empty());
  auto* asset = dynamic_cast<Mesh*>(db.ImportedAssets("models/fan.glb").front());
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->Name(), "Front");
  // The corner (1, 0, 0) plus Blade's offset (0, 0, 1), mirrored in x.
  EXPECT_EQ(asset->positions()[1], (Vec3{-1, 0, 1}));

  GameObject& prop = Instantiate(*original);
  Transform* fan = prop.transform().Find("Fan");
  Transform* blade = prop.transform().Find("Fan/Blade");
  ASSERT_TRUE(fan && blade);
  EXPECT_EQ(blade->localPosition(), (Vec3{0, 0, 1}));
  auto* filter = blade->gameObject().GetComponent<MeshFilter>();
  ASSERT_TRUE(filter && filter->mesh.Get());
  // The offset is left out here because Blade's transform already adds it; keeping it in the
  // vertices would apply it twice.
  EXPECT_EQ(filter->mesh.Get()->positions()[1], (Vec3{-1, 0, 0}));
  EXPECT_NE(blade->gameObject().GetComponent<MeshRenderer>(), nullptr);
  prop.GetComponent<Animator>()->Update(1);
  // The last key is (1, 2, 0), and x changes sign as it does for the vertices.
  EXPECT_NEAR(fan->localPosition().x, -1, 1e-4f) << "moved, in the engine's axes";
  EXPECT_NEAR(fan->localPosition().y, 2, 1e-4f);
  EXPECT_NEAR(blade->position().y, 2, 1e-4f) << "what hangs under the node moves with it";

  // A copy keeps its copied nodes: no second mesh on the blade.
  GameObject& copy = Instantiate(prop);
  std::vector<MeshFilter*> filters;
  // Building the nodes' meshes again on a copy would leave two filters on the blade.
  copy.transform().Find("Fan/Blade")->gameObject().GetComponents(filters);
  EXPECT_EQ(filters.size(), 1u);
}
