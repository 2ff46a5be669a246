// Loading content: objects, refs by id and by path, nested templates with overrides, listener
// checks, and the one clear error of a bad file with nothing half-loaded left behind.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FieldLimits.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Writes small JSON files into a temporary folder, loads them through an AssetDatabase and checks
// the objects built or the wording of the error. The local types expose their members through
// Fields, whose strings are the JSON keys the test files use. Before a fixture test runs, the
// types are registered and a shared asset and a shared template are written. Good scenes load
// straight into the engine's scene, while bad ones go through LoadSceneError, which also demands
// that the scene stays empty. The last two tests work without the fixture and check how a second
// folder backs up the content folder.
struct Tuning : Asset {
  float speed = 1;
  std::vector<int> table;
  template <class V>
  void Fields(V& v) {
    v("speed", speed);
    v("table", table);
  }
};

// A plain struct with no base class. The fixture does not register it by name, so its JSON carries
// no "$type" and is read as an element of Mover's waypoints through its own Fields.
struct Waypoint {
  Vec3 offset{0, 0, 0};
  Ref<Transform> marker;
  template <class V>
  void Fields(V& v) {
    v("offset", offset);
    v("marker", marker);
  }
};

// Holds one member for each kind of value the tests load: numbers, a flag, text, a rotation, refs
// to a Transform, component, object and asset, an array of structs and an event. Renaming a key in
// Fields breaks the JSON in the tests and the field limit set on "lane".
struct Mover : Component {
  float moveDuration = 1;
  int lane = 0;
  bool loop = false;
  std::string label;
  Quat turn = Quat::Identity();
  Ref<Transform> target;
  Ref<Mover> partner;
  Ref<GameObject> prefab;
  Ref<Tuning> tuning;
  std::vector<Waypoint> waypoints;
  EditorEvent<> onArrive;
  // Left out of Fields, so it is not a key that content can set. It counts OnCreated calls, which
  // lets a test tell a live object (1) from a template (0).
  int created = 0;
  template <class V>
  void Fields(V& v) {
    v("moveDuration", moveDuration);
    v("lane", lane);
    v("loop", loop);
    v("label", label);
    v("turn", turn);
    v("target", target);
    v("partner", partner);
    v("prefab", prefab);
    v("tuning", tuning);
    v("waypoints", waypoints);
    v("onArrive", onArrive);
  }
  // Changes a loaded field so that a listener call leaves a visible trace: a blade that starts at
  // lane 0 shows 1 after one call.
  void Arrive() { ++lane; }
  void OnCreated() override { ++created; }
};

class AssetLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    TypeRegistry::Register<Mover>("Mover");
    TypeRegistry::Register<Tuning>("Tuning");
    // The range includes both ends. The error cases depend on it: -6 and 2147483647 are refused
    // and the messages quote "between -5 and 5".
    FieldLimits::Set(TypeOf<Mover>(), "lane", -5, 5);
    // SetUp runs again for each test in the same process, and the registered type information
    // outlives the fixture object, so the method is added just when it is not there yet.
    if (!TypeOf<Mover>().FindMethod("Arrive")) RegisterMethod<Mover>("Arrive", &Mover::Arrive);
    dir.Write("defs/tuning.json", R"({"$type": "Tuning", "speed": 4.5, "table": [1, 2, 3]})");
    // The component id "blade" is what overrides and refs such as "#sawA/blade" use, and "#tip"
    // points at the template's own child. Tests rely on moveDuration being 2 here, so that an
    // override of 0.5 can be told from the template's value.
    dir.Write("templates/saw.json", R"({
      "name": "Saw", "id": "root",
      "components": [{"$type": "Mover", "$id": "blade", "moveDuration": 2, "target": "#tip"}],
      "children": [{"name": "Tip", "id": "tip", "transform": {"position": [0, 1, 0]}}]
    })");
  }

  // Returns the error of a scene that must fail to load. The count is compared with zero, not with
  // an earlier count, so call this before a good scene is loaded in the same test. The checks are
  // EXPECT because gtest's ASSERT macros need a function that returns void.
  std::string LoadSceneError(const std::string& text) {
    dir.Write("scenes/bad.json", text);
    std::string error;
    EXPECT_FALSE(db.LoadScene("scenes/bad.json", engine.scene(), &error));
    EXPECT_EQ(engine.scene().ObjectCount(), 0u) << "nothing half-loaded stays in the scene";
    return error;
  }

  testsupport::TempDir dir;
  Engine engine;
  // Members are initialised in declaration order, so dir has to stay above db, which takes its
  // path here. Destruction runs the other way, so the database goes before the engine and the
  // folder.
  AssetDatabase db{dir.Path()};
};

}  // namespace

TEST_F(AssetLoading, SceneWithRefsTemplatesOverridesAndListeners) {
  // Runner comes first yet refers to "#sawA/blade" and "#flag", which appear later in the list, so
  // refs must be resolved after the objects are built. "#sawA/blade" means the component "blade"
  // inside the instance whose id is "sawA".
  dir.Write("scenes/level.json", R"({"objects": [
    {"name": "Runner", "id": "runner", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
     "components": [{"$type": "Mover", "$id": "runnerMover", "lane": 2, "loop": true, "label": "hero",
                     "turn": [0, 0, 0, 1], "partner": "#sawA/blade", "prefab": "templates/saw.json",
                     "tuning": "defs/tuning.json",
                     "waypoints": [{"offset": [0, 0, 1], "marker": "#runner"}],
                     "onArrive": {"calls": [{"target": "#sawA/blade", "method": "Arrive"},
                                            {"target": "#flag", "method": "SetActive", "argument": false}]}}]},
    {"$template": "templates/saw.json", "id": "sawA", "name": "SawA", "transform": {"position": [0, 0, 10]},
     "overrides": {"blade": {"moveDuration": 0.5}}},
    {"name": "Flag", "id": "flag", "active": true}
  ]})");
  std::string error;
  ASSERT_TRUE(db.LoadScene("scenes/level.json", engine.scene(), &error)) << error;

  GameObject* runner = engine.scene().Find("Runner");
  GameObject* saw = engine.scene().Find("SawA");
  ASSERT_TRUE(runner && saw);
  auto* m = runner->GetComponent<Mover>();
  auto* blade = saw->GetComponent<Mover>();
  EXPECT_EQ(m->lane, 2);
  EXPECT_TRUE(m->loop);
  EXPECT_EQ(m->label, "hero");
  EXPECT_EQ(m->created, 1) << "lifecycle ran once the scene was complete";
  EXPECT_EQ(runner->transform().position(), (Vec3{1, 2, 3}));
  // A yaw of 90 degrees turns the forward direction onto the X axis. The comparison allows a small
  // error because the rotation goes through floating-point trigonometry.
  EXPECT_NEAR(runner->transform().forward().x, 1.0f, 1e-5f);
  EXPECT_EQ(m->partner.Get(), blade);
  ASSERT_TRUE(m->tuning);
  EXPECT_FLOAT_EQ(m->tuning->speed, 4.5f);
  EXPECT_EQ(m->tuning->table, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(m->waypoints.size(), 1u);
  EXPECT_EQ(m->waypoints[0].marker.Get(), &runner->transform()) << "an object id fills a Transform ref";

  // The nested instance: its own refs point into the instance, the override applied, and the
  // template itself stays untouched in the template scene.
  EXPECT_FLOAT_EQ(blade->moveDuration, 0.5f);
  // The template's "#tip" must lead to the Tip under this instance. If the ref were copied
  // unchanged, it would still point at the Tip of the template.
  EXPECT_EQ(blade->target.Get(), saw->transform().Find("Tip"));
  EXPECT_EQ(saw->transform().position(), (Vec3{0, 0, 10}));
  // Asking for a component type on a template path gives the component of the template itself, not
  // of an instance, so its moveDuration is still the 2 from the file.
  auto* tmpl = db.Load<Mover>("templates/saw.json");
  ASSERT_TRUE(tmpl);
  EXPECT_FLOAT_EQ(tmpl->moveDuration, 2.0f);
  EXPECT_FALSE(tmpl->gameObject().activeInHierarchy());
  // The ref made while loading the scene and the later Load call meet at the same object, which
  // shows that one template is kept per file.
  EXPECT_EQ(m->prefab.Get(), &tmpl->gameObject());

  // Runs both listeners from the file: Arrive raises the blade's lane from 0 to 1, and SetActive
  // passes the stored false to Flag, which was loaded as active.
  m->onArrive.Invoke();
  EXPECT_EQ(blade->lane, 1);
  EXPECT_FALSE(engine.scene().Find("Flag")->activeSelf());

  // A template cloned into the scene runs its lifecycle; the template does not.
  GameObject& copy = Instantiate(*m->prefab);
  EXPECT_EQ(copy.GetComponent<Mover>()->created, 1);
  EXPECT_EQ(tmpl->created, 0);
}

// One bad scene and two pieces of text its error must contain. The name becomes part of the gtest
// test name, so it must be unique and made of letters and digits.
struct LoadErrorCase {
  const char* name;
  const char* scene;
  const char* expectedPath;
  const char* expectedProblem;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class LoadErrors : public AssetLoading, public ::testing::WithParamInterface<LoadErrorCase> {};

TEST_P(LoadErrors, NameTheFileThePathAndWhatWasExpected) {
  const LoadErrorCase& c = GetParam();
  std::string error = LoadSceneError(c.scene);
  // File, path and problem are searched for separately, so the words between them may change
  // without breaking the cases.
  EXPECT_NE(error.find("scenes/bad.json: at "), std::string::npos) << error;
  EXPECT_NE(error.find(c.expectedPath), std::string::npos) << error;
  EXPECT_NE(error.find(c.expectedProblem), std::string::npos) << error;
}

// Array positions in the expected paths count from 0, so WrongType puts an empty object first to
// prove the index: its fault lies under /objects/1. The number cases step through the limits.
// 2147483647 fits a 32-bit int, so the field limit is what refuses it; 1e308 fits a double but not
// a float, whose largest value is about 3.4e38; 1e400 is past a double too. When adding a case,
// write the problem as the loader prints it, such as 1e+308 for 1e308.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadErrors,
    ::testing::Values(
        LoadErrorCase{"UnknownType", R"({"objects": [{"name": "A", "components": [{"$type": "Nope"}]}]})",
                      "/objects/0/components/0/$type", "unknown type \"Nope\""},
        LoadErrorCase{"UnknownField", R"({"objects": [{"components": [{"$type": "Mover", "speeed": 1}]}]})",
                      "/objects/0/components/0/speeed", "unknown field \"speeed\""},
        LoadErrorCase{
            "WrongType",
            R"({"objects": [{}, {"children": [{"components": [{"$type": "Mover", "moveDuration": "fast"}]}]}]})",
            "/objects/1/children/0/components/0/moveDuration", "expected a number, found the string \"fast\""},
        LoadErrorCase{"IntegerExpected", R"({"objects": [{"components": [{"$type": "Mover", "lane": 1.5}]}]})",
                      "/objects/0/components/0/lane", "expected an integer"},
        LoadErrorCase{"DanglingRef", R"({"objects": [{"components": [{"$type": "Mover", "target": "#ghost"}]}]})",
                      "/objects/0/components/0/target", "dangling reference \"#ghost\""},
        LoadErrorCase{"RefOfWrongType",
                      R"({"objects": [{"id": "a"}, {"components": [{"$type": "Mover", "partner": "#a"}]}]})",
                      "/objects/1/components/0/partner", "expected a reference to a Mover"},
        LoadErrorCase{"MissingAsset",
                      R"({"objects": [{"components": [{"$type": "Mover", "tuning": "defs/none.json"}]}]})",
                      "/objects/0/components/0/tuning", "cannot read the referenced file \"defs/none.json\""},
        LoadErrorCase{"PathOutsideAssets",
                      R"({"objects": [{"components": [{"$type": "Mover", "tuning": "../secret.json"}]}]})",
                      "/objects/0/components/0/tuning", "expected a path inside the assets folder"},
        LoadErrorCase{"BadOverride", R"({"objects": [{"$template": "templates/saw.json", "overrides": {"nope": {}}}]})",
                      "/objects/0/overrides/nope", "has no component with the id \"nope\""},
        LoadErrorCase{"UnknownListenerMethod",
                      R"({"objects": [{"id": "a", "components": [{"$type": "Mover",
                         "onArrive": {"calls": [{"target": "#a", "method": "Fly"}]}}]}]})",
                      "/", "unknown method \"Fly\""},
        LoadErrorCase{"DuplicateId", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "/objects/1/id",
                      "duplicate id \"a\""},
        LoadErrorCase{"CountOutOfRange", R"({"objects": [{"components": [{"$type": "Mover", "lane": 2147483647}]}]})",
                      "/objects/0/components/0/lane", "\"lane\" must be between -5 and 5, found 2147483647"},
        LoadErrorCase{"CountOutOfRangeInAnOverride",
                      R"({"objects": [{"$template": "templates/saw.json", "overrides": {"blade": {"lane": -6}}}]})",
                      "/objects/0/overrides/blade/lane", "must be between -5 and 5"},
        LoadErrorCase{"NumberBeyondFloat",
                      R"({"objects": [{"components": [{"$type": "Mover", "moveDuration": 1e308}]}]})",
                      "/objects/0/components/0/moveDuration", "the number 1e+308 is out of a float's range"},
        LoadErrorCase{"NumberBeyondFloatInAVector", R"({"objects": [{"transform": {"position": [0, -1e39, 0]}}]})",
                      "/objects/0/transform/position/1", "the number -1e+39 is out of a float's range"},
        LoadErrorCase{"NumberBeyondDouble",
                      R"({"objects": [{"components": [{"$type": "Mover", "moveDuration": 1e400}]}]})",
                      "/objects/0/components/0/moveDuration", "the number 1e400 is too large for a double"},
        LoadErrorCase{"NumberBeyondDoubleInAnArray", R"({"objects": [{"transform": {"position": [0, -1e400, 0]}}]})",
                      "/objects/0/transform/position/1", "too large for a double"},
        LoadErrorCase{"DuplicateKey", R"({"objects": [{"name": "A", "layer": 1, "name": "B"}]})", "/objects/0/name",
                      "the key \"name\" appears twice in one object"},
        LoadErrorCase{"MalformedJson", R"({"objects": [)", "scenes/bad.json: at /", "malformed JSON"}),
    [](const ::testing::TestParamInfo<LoadErrorCase>& param) { return std::string(param.param.name); });

TEST_F(AssetLoading, TextThatIsNotPlainUtf8JsonIsRefusedNamingWhy) {
  // A count of 321 digits is past a double too; the message keeps to one short line.
  const std::string longCount(321, '9');
  std::string error =
      LoadSceneError(R"({"objects": [{"components": [{"$type": "Mover", "lane": )" + longCount + "}]}]}");
  // Five nines are enough to show that the message starts with the number itself; the next check
  // wants the full length given as a count instead of all 321 digits.
  EXPECT_NE(error.find("scenes/bad.json: at /objects/0/components/0/lane: the number 99999"), std::string::npos)
      << error;
  EXPECT_NE(error.find("(321 characters) is too large for a double"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);

  // This text is 28 bytes long, so a NUL added straight after it sits at offset 28, the figure the
  // first case expects. Changing the text changes that figure.
  const std::string scene = R"({"objects": [{"name": "A"}]})";
  // Widens ASCII to UTF-16 by adding a zero byte to each character, before it for big-endian and
  // after it for little-endian: "{" becomes 00 7B or 7B 00. The mark in front is FE FF or FF FE.
  // This works for ASCII text alone.
  auto utf16 = [&](bool bigEndian, bool bom) {
    std::string out = bom ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : scene) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
  };
  // The text is a std::string because it contains NUL bytes. The first case also gives its literal
  // a length of 15, since building a string from a bare pointer would stop at the leading NUL and
  // add nothing.
  const struct {
    const char* name;
    std::string text;
    const char* problem;
  } cases[] = {
      {"bytes after a NUL", scene + std::string("\0{\"objects\": 7}", 15), "a NUL byte at offset 28"},
      {"UTF-16 with a byte-order mark", utf16(false, true), "UTF-16"},
      {"UTF-16 without one", utf16(false, false), "UTF-16"},
      {"big-endian UTF-16", utf16(true, false), "UTF-16"},
  };
  for (const auto& c : cases) {
    error = LoadSceneError(c.text);
    // These faults concern the whole text, so the path is the root "/" followed directly by the
    // colon.
    EXPECT_NE(error.find("scenes/bad.json: at /: "), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << c.name << ": " << error;
  }
  // A UTF-8 byte-order mark is still fine.
  dir.Write("scenes/bom.json", "\xEF\xBB\xBF" + scene);
  EXPECT_TRUE(db.LoadScene("scenes/bom.json", engine.scene(), &error)) << error;
}

TEST_F(AssetLoading, CountsPastTheObjectLimitsAreRefused) {
  // Joins n copies with commas and puts none before the first: "{}" three times gives {},{},{} and
  // zero times gives an empty string, so the result can go straight between JSON brackets.
  auto repeat = [](const std::string& item, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out;
  };
  const std::string mover = R"({"$type": "Mover"})", box = R"({"$type": "BoxCollider"})";
  // The sizes come from the database's constants, but the expected messages below spell out 64,
  // 65, 256 and 257. Raising a limit means updating those texts as well.
  const std::size_t components = AssetDatabase::kMaxComponentsPerObject,
                    children = AssetDatabase::kMaxChildrenPerObject;
  std::string error = LoadSceneError(R"({"objects": [{"components": [)" + repeat(mover, components + 1) + "]}]}");
  EXPECT_NE(error.find("at /objects/0/components: an object holds at most 64 components, found 65"), std::string::npos)
      << error;
  // Seventeen colliders stay well under the component limit, so the collider limit is what stops
  // the load. The path names the one too many, index 16, whereas the component and child limits
  // are reported at the array.
  error = LoadSceneError(R"({"objects": [{"components": [)" + repeat(box, 17) + "]}]}");
  EXPECT_NE(error.find("at /objects/0/components/16: an object holds at most 16 colliders"), std::string::npos)
      << error;
  error = LoadSceneError(R"({"objects": [{}, {"children": [)" + repeat("{}", children + 1) + "]}]}");
  EXPECT_NE(error.find("at /objects/1/children: an object holds at most 256 children, found 257"), std::string::npos)
      << error;

  // Objects a scene builds count those of its template instances: 2 x 251 x 251 objects.
  dir.Write("templates/row.json", R"({"children": [)" + repeat("{}", 250) + "]}");
  // A row is 1 + 250 = 251 objects and a block is 1 + 250 x 251 = 62751. One block fits under
  // 100000 and the second brings the total to 125502, hence the error at /objects/1. The lists of
  // 250 stay below the child limit, so the total is what trips.
  dir.Write("templates/block.json", R"({"children": [)" + repeat(R"({"$template": "templates/row.json"})", 250) + "]}");
  error = LoadSceneError(R"({"objects": [)" + repeat(R"({"$template": "templates/block.json"})", 2) + "]}");
  EXPECT_NE(error.find("scenes/bad.json: at /objects/1: the file builds more than 100000 objects"), std::string::npos)
      << error;

  // At the limits the content loads.
  dir.Write("scenes/full.json", R"({"objects": [{"components": [)" + repeat(box, 16) + "," +
                                    repeat(mover, components - 16) + R"(], "children": [)" + repeat("{}", children) +
                                    "]}]}");
  EXPECT_TRUE(db.LoadScene("scenes/full.json", engine.scene(), &error)) << error;
}

TEST_F(AssetLoading, AFailedLoadKeepsNoHalfLoadedTemplate) {
  dir.Write("templates/broken.json", R"({"name": "Broken", "components": [{"$type": "Mover", "lane": "x"}]})");
  std::string error;
  EXPECT_EQ(db.Load("templates/broken.json", &error), nullptr);
  EXPECT_NE(error.find("templates/broken.json: at /components/0/lane"), std::string::npos) << error;
  EXPECT_EQ(db.LoadedCount(), 0u);
  EXPECT_EQ(db.Templates().ObjectCount(), 0u);

  // A good file that references the broken one fails as a whole, and leaves nothing either.
  dir.Write("templates/user.json", R"({"name": "User", "children": [{"$template": "templates/saw.json"},
                                      {"$template": "templates/broken.json"}]})");
  EXPECT_EQ(db.Load("templates/user.json", &error), nullptr);
  EXPECT_NE(error.find("templates/broken.json"), std::string::npos) << error;
  // The saw template comes before the broken one and is good by itself, yet it must not stay
  // loaded either: a failed load also drops the templates it pulled in on the way.
  EXPECT_EQ(db.LoadedCount(), 0u);
  EXPECT_EQ(db.Templates().ObjectCount(), 0u);
}

TEST_F(AssetLoading, DefinitionAssetsAreSharedAndTyped) {
  Tuning* a = db.Load<Tuning>("defs/tuning.json");
  // The same file spelled with "./" and a double slash. Paths are brought to one form before
  // lookup, or this would build a second Tuning.
  Tuning* b = db.Load<Tuning>("./defs//tuning.json");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b) << "one instance per file";
  EXPECT_EQ(a->Name(), "tuning");
  std::string error;
  // The file is already loaded, but as a Tuning. Asking for another type must give null and an
  // error, not a pointer of the wrong type.
  EXPECT_EQ(db.Load<Mover>("defs/tuning.json", &error), nullptr);
  EXPECT_FALSE(error.empty());
}

// A tree of the given depth as nested "children": the shape that ran the loader out of stack.
std::string NestedChildren(int depth) {
  // Depth 0 gives {} and depth 2 gives {"children": [{"children": [{}]}]}, so the text holds depth
  // + 1 objects. Loops build it, so that 200000 levels cost the test no stack of its own.
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"children": [)";
  text += "{}";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

TEST_F(AssetLoading, DeepNestingStopsTheLoadWithOneError) {
  // Far past the cap, at depths that crashed the recursive loader.
  for (int depth : {AssetDatabase::kMaxDepth, 20000, 200000}) {
    std::string error = LoadSceneError(R"({"objects": [)" + NestedChildren(depth) + "]}");
    // Just the start of the path is compared, because it grows by "/children/0" with each level.
    // The printed error is cut to 200 characters for the same reason.
    EXPECT_NE(error.find("scenes/bad.json: at /objects/0/children/0/children/0"), std::string::npos)
        << error.substr(0, 200);
    EXPECT_NE(error.find("nest deeper than 100 levels"), std::string::npos) << error.substr(0, 200);
  }
  // Just inside the cap loads: the scene's list is one level and the deepest object is another.
  std::string error;
  // With the cap of 100 that the message names, this makes 98 nested lists holding 99 objects in a
  // row, and the scene's own list brings it to 100 levels.
  dir.Write("scenes/deep.json", R"({"objects": [)" + NestedChildren(AssetDatabase::kMaxDepth - 2) + "]}");
  EXPECT_TRUE(db.LoadScene("scenes/deep.json", engine.scene(), &error)) << error.substr(0, 200);
}

TEST_F(AssetLoading, DeepTemplateChainsStopTheLoadWithOneError) {
  // Each template nests the next one; the chain is deeper than the cap.
  const int files = AssetDatabase::kMaxDepth + 5;
  for (int i = 0; i < files; ++i) {
    // The last file gets a plain {} child, so the chain ends without a missing file or a cycle and
    // depth is the one thing left to fail. Each file is shallow by itself, so the depth has to be
    // carried from one template into the next.
    const std::string next =
        i + 1 < files ? R"({"$template": "templates/t)" + std::to_string(i + 1) + R"(.json"})" : std::string("{}");
    dir.Write("templates/t" + std::to_string(i) + ".json", R"({"children": [)" + next + "]}");
  }
  std::string error = LoadSceneError(R"({"objects": [{"$template": "templates/t0.json"}]})");
  EXPECT_NE(error.find("nest deeper than"), std::string::npos) << error;
  EXPECT_EQ(db.LoadedCount(), 0u);
  EXPECT_EQ(db.Templates().ObjectCount(), 0u);
}

TEST_F(AssetLoading, TemplatesThatNestThemselvesAreNamedAsACycle) {
  dir.Write("templates/self.json", R"({"children": [{"$template": "templates/self.json"}]})");
  dir.Write("templates/a.json", R"({"children": [{"$template": "templates/b.json"}]})");
  // The way back to a.json is spelled with "./" and sits one child deeper, so the cycle must be
  // found by the normalised path and reported at the exact nested position.
  dir.Write("templates/b.json", R"({"children": [{"children": [{"$template": "./templates/a.json"}]}]})");
  std::string error;
  EXPECT_EQ(db.Load("templates/self.json", &error), nullptr);
  EXPECT_NE(error.find("templates/self.json: at /children/0/$template: the templates form a cycle: "
                       "templates/self.json -> templates/self.json"),
            std::string::npos)
      << error;
  error = LoadSceneError(R"({"objects": [{"$template": "templates/a.json"}]})");
  // The load starts from a scene, but the error names b.json, the file whose reference closes the
  // circle. The scene is not part of the printed chain, which begins and ends with a.json.
  EXPECT_NE(error.find("templates/b.json: at /children/0/children/0/$template: the templates form a cycle: "
                       "templates/a.json -> templates/b.json -> templates/a.json"),
            std::string::npos)
      << error;
  // A reference back to a template that is still being built, from a template it nests.
  dir.Write("templates/outer.json", R"({"children": [{"$template": "templates/inner.json"}]})");
  // A prefab ref points at a template without nesting it, so this is not reported as a cycle. It
  // is still refused, because outer.json is unfinished while its child is being loaded.
  dir.Write("templates/inner.json", R"({"components": [{"$type": "Mover", "prefab": "templates/outer.json"}]})");
  EXPECT_EQ(db.Load("templates/outer.json", &error), nullptr);
  EXPECT_NE(error.find("templates/inner.json: at /components/0/prefab: refers to \"templates/outer.json\", which is "
                       "still being built"),
            std::string::npos)
      << error;
  EXPECT_EQ(db.LoadedCount(), 0u);
}

// What the build generates (fonts, the version asset) lives in a folder of its own: a file
// the content folder lacks is read from there, one the content folder has is read from it.
TEST(BuiltContent, FillsInWhatTheContentFolderLacksAndNeverShadowsIt) {
  testsupport::TempDir content, built;
  Engine engine;
  // There is no fixture here, so the types must be registered before the first load.
  RegisterEngineTypes();
  TypeRegistry::Register<Tuning>("Tuning");
  // The speeds 2, 3 and 4 differ from one another and from Tuning's default of 1, so the loaded
  // value tells which file was read, or that none was.
  content.Write("defs/both.json", R"({"$type": "Tuning", "speed": 2})");
  built.Write("defs/both.json", R"({"$type": "Tuning", "speed": 3})");
  built.Write("defs/built.json", R"({"$type": "Tuning", "speed": 4})");
  AssetDatabase db(content.Path(), built.Path());
  ASSERT_NE(db.Load<Tuning>("defs/both.json"), nullptr);
  EXPECT_EQ(db.Load<Tuning>("defs/both.json")->speed, 2);
  ASSERT_NE(db.Load<Tuning>("defs/built.json"), nullptr);
  EXPECT_EQ(db.Load<Tuning>("defs/built.json")->speed, 4);
  EXPECT_EQ(db.Locate("defs/built.json"), built.File("defs/built.json"));
  // A file in neither is named at the content folder, where a designer would put it.
  EXPECT_EQ(db.Locate("defs/none.json"), content.File("defs/none.json"));
  std::string error;
  EXPECT_EQ(db.Load("defs/none.json", &error), nullptr);
  EXPECT_NE(error.find("defs/none.json"), std::string::npos);
}

// The build's own folder is the default: the shipped fonts load from a content folder that
// holds none, as they do for `runner --assets DIR`.
TEST(BuiltContent, TheBuildsFontsReachAnyContentFolder) {
  ASSERT_FALSE(AssetDatabase::BuiltContentFolder().empty());
  testsupport::TempDir content;
  // With the second argument left out, the database falls back on the build's own folder. Nothing
  // is loaded in this test, just located, so it needs neither an engine nor registered types.
  AssetDatabase db(content.Path());
  // Locate returns a path even for a file found in neither folder, so the test must ask the file
  // system whether the file is really there.
  EXPECT_TRUE(std::filesystem::is_regular_file(db.Locate("fonts/DejaVuSans.ttf")));
  EXPECT_TRUE(std::filesystem::is_regular_file(db.Locate("Version.json")));
}
