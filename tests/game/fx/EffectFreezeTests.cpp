// The freeze look of obstacles following the shared time ratio, the material switch that hides
// trails and particles without stopping them, and obstacles loaded from content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/GameTypes.h"
#include "game/core/def/Accessibility.h"
#include "game/core/def/LevelMarkers.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/fx/EffectFreeze.h"
#include "game/fx/InfoSwitchMat.h"
#include "support/TempDir.h"

using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::ParticleSystemRenderer;
using engine::SkinnedMeshRenderer;
using engine::TrailRenderer;

namespace {

// Checks how obstacles change their look when the shared time ratio moves between 1 and slower
// values. A FreezeScene supplies an engine and five materials, its helpers build boxes, trails and
// effects, and one engine step lets each effect gather its parts and apply a first look. From then
// on TimeRatio::SetCurrentRatio reaches the effects through its event, so results are checked
// straight after the call without a frame. The last tests load the same components from JSON
// templates and repeat the switch on clones.
constexpr float kFrame = 1.0f / 60.0f;

/// Puts the shared ratio at 1 on entry and again on exit, so no test leaks a slowed program.
struct NormalRatioAround {
  NormalRatioAround() { TimeRatio::SetCurrentRatio(1); }
  ~NormalRatioAround() { TimeRatio::SetCurrentRatio(1); }
};

// Member order matters: the ratio reset and the materials outlive the engine, whose teardown
// still runs the components' last calls.
struct FreezeScene {
  // Built first, so the ratio is already 1 before any component exists, and a test that wants a
  // slowed start has to set it afterwards.
  NormalRatioAround ratio;
  // The five materials are told apart by pointer alone. They share one colour, so the checks
  // compare addresses and not appearance.
  std::unique_ptr<Material> normal = Material::Create(engine::Color::White(), "normal");
  std::unique_ptr<Material> frozen = Material::Create(engine::Color::White(), "frozen");
  std::unique_ptr<Material> own = Material::Create(engine::Color::White(), "own");
  std::unique_ptr<Material> visible = Material::Create(engine::Color::White(), "visible");
  std::unique_ptr<Material> invisible = Material::Create(engine::Color::White(), "invisible");
  engine::Engine engine;

  /// An object with a mesh renderer wearing `own`.
  GameObject& Box(const std::string& name, engine::Transform* parent = nullptr) {
    GameObject& go = engine.scene().CreateGameObject(name, parent);
    // The effect is never given this material, so finding it on a mesh later means that no look
    // was applied.
    go.AddComponent<MeshRenderer>().SetSharedMaterial(own.get());
    return go;
  }
  TrailRenderer& Trail(GameObject& parent, const std::string& name) {
    // The trail lives on a child object, so an effect on the parent has to search its descendants
    // to find it.
    GameObject& go = engine.scene().CreateGameObject(name, &parent.transform());
    auto& trail = go.AddComponent<TrailRenderer>();
    trail.SetSharedMaterial(visible.get());
    return trail;
  }
  // Sets the two materials and no renderer. The caller must also assign trailRenderer or
  // particleSystem, otherwise the switch has nothing to dress.
  InfoSwitchMat& Switch(GameObject& go) {
    auto& sw = go.AddComponent<InfoSwitchMat>();
    sw.defaultMat = visible.get();
    sw.invisibleMat = invisible.get();
    return sw;
  }
  // Leaves the contrast materials, the list of extra objects and ignoreChild at their defaults.
  // Tests fill these in before the first step, when the effect starts up.
  EffectFreeze& Effect(GameObject& go) {
    auto& fx = go.AddComponent<EffectFreeze>();
    fx.NormalMaterial = normal.get();
    fx.FreezeMaterial = frozen.get();
    return fx;
  }
};

// The object must have a MeshRenderer, because the result of the lookup is dereferenced unchecked.
Material* MaterialOf(const GameObject& go) { return go.GetComponent<MeshRenderer>()->sharedMaterial(); }

}  // namespace

TEST(FreezeLook, EverySlowedChangeReappliesTheFreezeLookAndOnlyTheReturnToNormalWipesTrails) {
  FreezeScene s;
  GameObject& box = s.Box("box");
  TrailRenderer& trail = s.Trail(box, "trail");
  EffectFreeze& fx = s.Effect(box);
  // The first step applies the look for the current ratio: the box changes from its own material
  // to the normal one and the trail is switched off.
  s.engine.Step(kFrame);
  EXPECT_EQ(MaterialOf(box), s.normal.get());
  EXPECT_FALSE(trail.enabled());
  EXPECT_FALSE(fx.freeze);

  // No step follows: the effect reacts inside this call, through the ratio event.
  TimeRatio::SetCurrentRatio(0.3f);
  EXPECT_TRUE(fx.freeze);
  EXPECT_EQ(MaterialOf(box), s.frozen.get());
  EXPECT_TRUE(trail.enabled());

  // These two points serve two checks: they must survive the change from 0.3 to 0.35 and be gone
  // after the return to 1.
  trail.AddPosition({0, 0, 1});
  trail.AddPosition({0, 0, 2});
  box.GetComponent<MeshRenderer>()->SetSharedMaterial(s.own.get());  // shows whether the look is applied again
  TimeRatio::SetCurrentRatio(0.35f);
  EXPECT_EQ(MaterialOf(box), s.frozen.get()) << "a change between two slowed ratios applies the freeze look again";
  EXPECT_EQ(trail.positionCount(), 2) << "trails keep their points while slowed";
  EXPECT_TRUE(trail.enabled());

  TimeRatio::SetCurrentRatio(1);
  EXPECT_FALSE(fx.freeze);
  EXPECT_EQ(MaterialOf(box), s.normal.get());
  EXPECT_EQ(trail.positionCount(), 0);
  EXPECT_FALSE(trail.enabled());
}

TEST(FreezeLook, TheHighContrastPaletteWearsItsOwnLooksFromTheNextFrameAndFallsBackWhereItHasNone) {
  FreezeScene s;
  std::unique_ptr<Material> contrastNormal = Material::Create(engine::Color::Black(), "contrast normal");
  std::unique_ptr<Material> contrastFrozen = Material::Create(engine::Color::Black(), "contrast frozen");
  GameObject& box = s.Box("box");
  EffectFreeze& fx = s.Effect(box);
  // Just one of the two contrast looks is set, so the frozen state has to fall back to the usual
  // material.
  fx.ContrastNormalMaterial = contrastNormal.get();
  GameObject& plain = s.Box("plain");  // an obstacle without contrast looks
  // Has neither contrast look and must keep its normal material while the palette is on.
  s.Effect(plain);
  s.engine.Step(kFrame);
  EXPECT_EQ(MaterialOf(box), s.normal.get());

  Accessibility::SetHazardContrast(true);
  // Unlike a ratio change, a palette change is picked up on the next frame, so a step is needed
  // before checking.
  s.engine.Step(kFrame);
  EXPECT_EQ(MaterialOf(box), contrastNormal.get()) << "the choice is followed at once";
  EXPECT_EQ(MaterialOf(plain), s.normal.get());
  TimeRatio::SetCurrentRatio(0.3f);
  EXPECT_EQ(MaterialOf(box), s.frozen.get()) << "no contrast freeze look: the usual one";
  // Assigning the field changes nothing on screen by itself. The following move from 0.3 to 0.4
  // makes the effect choose its material again.
  fx.ContrastFreezeMaterial = contrastFrozen.get();
  TimeRatio::SetCurrentRatio(0.4f);
  EXPECT_EQ(MaterialOf(box), contrastFrozen.get());

  // The palette setting is static, so this also leaves it off for the tests that run after this
  // one.
  Accessibility::SetHazardContrast(false);
  s.engine.Step(kFrame);
  EXPECT_EQ(MaterialOf(box), s.frozen.get()) << "back to the usual palette, still slowed";
}

TEST(FreezeLook, TrailWithAMaterialSwitchIsNeverDisabledOnlyReclothed) {
  FreezeScene s;
  GameObject& box = s.Box("box");
  TrailRenderer& trail = s.Trail(box, "trail");
  // The switch sits on the trail's own object. Its presence there makes the effect change the
  // material instead of the enabled flag.
  s.Switch(trail.gameObject()).trailRenderer = &trail;
  s.Effect(box);
  s.engine.Step(kFrame);
  EXPECT_TRUE(trail.IsActiveAndEnabled());
  EXPECT_EQ(trail.sharedMaterial(), s.invisible.get());

  TimeRatio::SetCurrentRatio(0.5f);
  EXPECT_TRUE(trail.IsActiveAndEnabled());
  EXPECT_EQ(trail.sharedMaterial(), s.visible.get());

  // Without a point the count would be 0 anyway and the wipe below would go unproved.
  trail.AddPosition({0, 0, 1});
  TimeRatio::SetCurrentRatio(1);
  EXPECT_TRUE(trail.IsActiveAndEnabled());
  EXPECT_EQ(trail.sharedMaterial(), s.invisible.get());
  EXPECT_EQ(trail.positionCount(), 0) << "the trail is still wiped on the return to normal";
}

TEST(FreezeLook, ExtraObjectsShowOnlyWhileSlowedFromTheFirstFrameOn) {
  FreezeScene s;
  GameObject& box = s.Box("box");
  GameObject& shield = s.engine.scene().CreateGameObject("shield", &box.transform());
  GameObject& sparks = s.engine.scene().CreateGameObject("sparks", &box.transform());
  auto& particles = sparks.AddComponent<ParticleSystemRenderer>();
  s.Switch(sparks).particleSystem = &particles;
  // The list mixes both kinds of entry: the shield has no switch and is activated or hidden, while
  // the sparks have one and stay active with a changed material.
  s.Effect(box).listObjectActiveOnFreezeMode = {&shield, &sparks};
  // Confirms that the shield starts out active, so its being hidden after the step is the effect's
  // doing.
  ASSERT_TRUE(shield.activeSelf());

  s.engine.Step(kFrame);
  EXPECT_FALSE(shield.activeSelf()) << "hidden from the first frame at normal speed";
  EXPECT_TRUE(sparks.activeSelf()) << "an object with a material switch stays active";
  EXPECT_EQ(particles.sharedMaterial(), s.invisible.get());

  TimeRatio::SetCurrentRatio(0.5f);
  EXPECT_TRUE(shield.activeSelf());
  EXPECT_EQ(particles.sharedMaterial(), s.visible.get());

  TimeRatio::SetCurrentRatio(1);
  EXPECT_FALSE(shield.activeSelf());
  EXPECT_TRUE(sparks.activeSelf());
  EXPECT_EQ(particles.sharedMaterial(), s.invisible.get());
}

TEST(FreezeLook, ObstacleCreatedWhileSlowedStartsFrozen) {
  FreezeScene s;
  // The ratio changes before the obstacle exists, so no event will reach it. The frozen look has
  // to come from reading the current ratio on its first frame.
  TimeRatio::SetCurrentRatio(0.5f);
  GameObject& box = s.Box("box");
  TrailRenderer& trail = s.Trail(box, "trail");
  GameObject& shield = s.engine.scene().CreateGameObject("shield", &box.transform());
  EffectFreeze& fx = s.Effect(box);
  fx.listObjectActiveOnFreezeMode = {&shield};
  s.engine.Step(kFrame);
  EXPECT_TRUE(fx.freeze);
  EXPECT_EQ(MaterialOf(box), s.frozen.get());
  EXPECT_TRUE(trail.enabled());
  EXPECT_TRUE(shield.activeSelf());
}

TEST(FreezeLook, IgnoreChildKeepsDescendantMeshesButStillSwitchesDescendantTrails) {
  for (bool ignoreChild : {false, true}) {
    SCOPED_TRACE(ignoreChild ? "ignoreChild" : "whole subtree");
    FreezeScene s;
    GameObject& root = s.Box("root");
    GameObject& body = s.engine.scene().CreateGameObject("body", &root.transform());
    auto& skinned = body.AddComponent<SkinnedMeshRenderer>();
    skinned.SetSharedMaterial(s.own.get());
    // A mesh two levels below the effect, under the skinned body, so the search has to cover the
    // whole subtree and both renderer types.
    GameObject& arm = s.Box("arm", &body.transform());
    GameObject& hidden = s.Box("hidden", &root.transform());
    hidden.SetActive(false);
    TrailRenderer& trail = s.Trail(body, "tail");
    s.Effect(root).ignoreChild = ignoreChild;
    s.engine.Step(kFrame);
    // Activated only after the effect's first frame, when the meshes were already gathered, so
    // later changes pass it by. The check tells something in the whole-subtree pass, since with
    // ignoreChild every descendant mesh keeps its material anyway.
    hidden.SetActive(true);

    TimeRatio::SetCurrentRatio(0.5f);
    // With ignoreChild only the root's mesh is frozen and descendants keep their own material.
    // Trails are outside this rule and switch in both passes.
    Material* descendants = ignoreChild ? s.own.get() : s.frozen.get();
    EXPECT_EQ(MaterialOf(root), s.frozen.get());
    EXPECT_EQ(skinned.sharedMaterial(), descendants);
    EXPECT_EQ(MaterialOf(arm), descendants);
    EXPECT_EQ(MaterialOf(hidden), s.own.get()) << "a child inactive before the first frame is not collected";
    EXPECT_TRUE(trail.enabled());

    TimeRatio::SetCurrentRatio(1);
    EXPECT_FALSE(trail.enabled());
  }
}

TEST(FreezeLook, ResetPosReappliesTheCurrentLookOnlyAfterAStartReset) {
  FreezeScene s;
  GameObject& box = s.Box("box");
  TrailRenderer& trail = s.Trail(box, "trail");
  EffectFreeze& fx = s.Effect(box);
  s.engine.Step(kFrame);
  TimeRatio::SetCurrentRatio(0.5f);
  MeshRenderer& mesh = *box.GetComponent<MeshRenderer>();

  // Undoes the frozen look by hand, on mesh and trail alike, so that any reapplication by ResetPos
  // shows.
  mesh.SetSharedMaterial(s.own.get());
  trail.SetEnabled(false);
  fx.ResetPos(false);
  EXPECT_EQ(mesh.sharedMaterial(), s.own.get()) << "no start reset yet: nothing happens";
  EXPECT_FALSE(trail.enabled());
  EXPECT_FALSE(fx.resetPosSeen());

  // Turns the trail on and gives it a point, so that the start reset has something to wipe and
  // disable.
  trail.SetEnabled(true);
  trail.AddPosition({0, 0, 1});
  fx.ResetPos(true);  // the platform's jump back to its start
  // A start reset shows the normal look even at ratio 0.5, and the next call with false puts the
  // frozen look back.
  EXPECT_EQ(mesh.sharedMaterial(), s.normal.get());
  EXPECT_EQ(trail.positionCount(), 0);
  EXPECT_FALSE(trail.enabled());
  EXPECT_TRUE(fx.freeze) << "the state still follows the ratio";

  // Two rounds show that the look is reapplied on each later call and not just on the first one
  // after the reset.
  for (int step = 0; step < 2; ++step) {
    mesh.SetSharedMaterial(s.own.get());
    fx.ResetPos(false);
    EXPECT_EQ(mesh.sharedMaterial(), s.frozen.get()) << "step " << step;
    EXPECT_TRUE(trail.enabled()) << "step " << step;
  }
  EXPECT_TRUE(fx.resetPosSeen());
}

TEST(FreezeLook, DestroyedObstacleStopsListeningAndDestroyedPartsAreSkipped) {
  FreezeScene s;
  // The event is static, so the effect's subscription is measured against the count before it was
  // made.
  const std::size_t listenersBefore = TimeRatio::RatioChanged.Count();
  GameObject& box = s.Box("box");
  TrailRenderer& firstTrail = s.Trail(box, "first");
  TrailRenderer& secondTrail = s.Trail(box, "second");
  GameObject& shield = s.engine.scene().CreateGameObject("shield", &box.transform());
  s.Effect(box).listObjectActiveOnFreezeMode = {&shield};
  s.engine.Step(kFrame);
  // One listener for the whole obstacle, although it has two trails and an extra object.
  EXPECT_EQ(TimeRatio::RatioChanged.Count(), listenersBefore + 1);

  // Removed after the first step, when the effect has already gathered its parts, so the next
  // change meets references to objects that are gone.
  engine::DestroyImmediate(firstTrail.gameObject());
  engine::DestroyImmediate(shield);
  TimeRatio::SetCurrentRatio(0.5f);
  EXPECT_EQ(MaterialOf(box), s.frozen.get());
  EXPECT_TRUE(secondTrail.enabled()) << "a part gone since the first frame does not stop the others";

  engine::Destroy(box);
  // Lets a frame pass after Destroy before the subscription is expected to be gone, unlike the
  // immediate removal of the parts above.
  s.engine.Step(kFrame);
  EXPECT_EQ(TimeRatio::RatioChanged.Count(), listenersBefore);
  TimeRatio::SetCurrentRatio(1);  // must not reach the destroyed obstacle
}

TEST(MaterialSwitch, SwitchesEveryRendererThatIsSetAndSkipsTheOthers) {
  FreezeScene s;
  GameObject& go = s.engine.scene().CreateGameObject("fx");
  auto& particles = go.AddComponent<ParticleSystemRenderer>();
  auto& trail = go.AddComponent<TrailRenderer>();
  InfoSwitchMat& sw = s.Switch(go);

  // Both renderer fields are still empty. The call must pass over them and must not look up the
  // renderers on its own object.
  sw.SwitchMatVisible(false);  // neither renderer set
  EXPECT_EQ(particles.sharedMaterial(), nullptr);
  EXPECT_EQ(trail.sharedMaterial(), nullptr);

  sw.particleSystem = &particles;
  sw.trailRenderer = &trail;
  sw.SwitchMatVisible(false);
  EXPECT_EQ(particles.sharedMaterial(), s.invisible.get());
  EXPECT_EQ(trail.sharedMaterial(), s.invisible.get());
  sw.SwitchMatVisible(true);
  EXPECT_EQ(particles.sharedMaterial(), s.visible.get());
  EXPECT_EQ(trail.sharedMaterial(), s.visible.get());
  // Switching to the invisible material and back never touched the enabled flags, so trails and
  // particles keep running while hidden.
  EXPECT_TRUE(particles.enabled() && trail.enabled());
}

TEST(FreezeLookContent, EveryFieldLoadsFromATemplateAndRefsFollowTheClone) {
  // The templates name their components by type, so the types have to be registered before the
  // database loads anything.
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();
  // Declared before the engine and so destroyed after it: the ratio goes back to 1 once the clone
  // is gone.
  NormalRatioAround ratio;
  testsupport::TempDir dir;
  engine::Engine engine;
  engine::AssetDatabase db{dir.Path()};
  for (const char* name : {"warm", "ice", "ghost", "none", "child"})
    dir.Write(std::string("materials/") + name + ".json", R"({"$type": "Material"})");
  // References starting with # point to an id within the same template: #frost names the child
  // object and #trail the renderer beside the switch.
  dir.Write("templates/platform.json", R"({"name": "Platform",
    "components": [
      {"$type": "MeshRenderer", "materials": ["materials/warm.json"]},
      {"$type": "EffectFreeze", "FreezeMaterial": "materials/ice.json", "NormalMaterial": "materials/warm.json",
       "listObjectActiveOnFreezeMode": ["#frost"], "ignoreChild": true}],
    "children": [
      {"name": "Frost", "id": "frost"},
      {"name": "Streak", "components": [
        {"$type": "TrailRenderer", "$id": "trail", "materials": ["materials/ghost.json"]},
        {"$type": "InfoSwitchMat", "defaultMat": "materials/ghost.json", "invisibleMat": "materials/none.json",
         "trailRenderer": "#trail"}]},
      {"name": "Child", "components": [{"$type": "MeshRenderer", "materials": ["materials/child.json"]}]}]})");

  std::string error;
  // Asking for a component type gives the effect on the template's root object, ready to be cloned
  // together with that object.
  auto* tmpl = db.Load<EffectFreeze>("templates/platform.json", &error);
  ASSERT_NE(tmpl, nullptr) << error;
  // Loading a path again gives the same object the template refers to, which lets the checks
  // compare pointers.
  Material* warm = db.Load<Material>("materials/warm.json");
  Material* ice = db.Load<Material>("materials/ice.json");
  Material* ghost = db.Load<Material>("materials/ghost.json");
  Material* none = db.Load<Material>("materials/none.json");
  Material* child = db.Load<Material>("materials/child.json");
  EXPECT_EQ(tmpl->FreezeMaterial.Get(), ice);
  EXPECT_EQ(tmpl->NormalMaterial.Get(), warm);
  EXPECT_TRUE(tmpl->ignoreChild);

  EffectFreeze& fx = engine::Instantiate(*tmpl);
  GameObject& platform = fx.gameObject();
  engine::Transform& t = platform.transform();
  // Children are taken by index, in template order: 0 is Frost, 1 is Streak and 2 is Child.
  GameObject& frost = t.GetChild(0)->gameObject();
  auto& trail = *t.GetChild(1)->gameObject().GetComponent<TrailRenderer>();
  GameObject& childObject = t.GetChild(2)->gameObject();
  ASSERT_EQ(fx.listObjectActiveOnFreezeMode.size(), 1u);
  // Had the clone kept the template's reference, the effect would show and hide the template's
  // child and leave its own alone.
  EXPECT_EQ(fx.listObjectActiveOnFreezeMode[0].Get(), &frost) << "the list names the clone's object";
  EXPECT_EQ(trail.GetComponent<InfoSwitchMat>()->trailRenderer.Get(), &trail);

  engine.Step(kFrame);
  EXPECT_FALSE(frost.activeSelf());
  EXPECT_EQ(trail.sharedMaterial(), none);
  TimeRatio::SetCurrentRatio(0.5f);
  EXPECT_EQ(MaterialOf(platform), ice);
  EXPECT_TRUE(frost.activeSelf());
  // The trail is below the root and still changes its material despite ignoreChild, whereas the
  // child's mesh keeps the one it was loaded with.
  EXPECT_EQ(trail.sharedMaterial(), ghost);
  EXPECT_TRUE(trail.enabled());
  EXPECT_EQ(MaterialOf(childObject), child);
}

TEST(FreezeLookContent, ShippedObstacleTemplateLoadsDirectlyAndNested) {
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();
  game::RegisterGameTypes();
  // A copy of the shipped template and its materials, beside a template that nests it the way
  // section obstacles do.
  const std::filesystem::path assets = std::filesystem::path(__FILE__).parent_path() / "../../../assets";
  testsupport::TempDir dir;
  for (const char* file :
       {"templates/fx/FreezeObstacle.json", "materials/Obstacle.json", "materials/ObstacleFreeze.json",
        "materials/HazardContrast.json", "materials/HazardContrastFreeze.json"}) {
    std::ifstream in(assets / file, std::ios::binary);
    // Stops here if a file cannot be opened, so a missing asset is reported by path and not as a
    // later load error.
    ASSERT_TRUE(in) << "missing " << (assets / file).string();
    std::ostringstream text;
    text << in.rdbuf();
    dir.Write(file, text.str());
  }
  // The override key is the id of the effect component inside the nested template, so ignoreChild
  // changes for this use alone.
  dir.Write("templates/platform.json", R"({"name": "Platform", "children": [
    {"$template": "templates/fx/FreezeObstacle.json", "name": "Box", "transform": {"position": [0, 1, 0]},
     "overrides": {"freeze": {"ignoreChild": true}}}]})");

  NormalRatioAround ratio;
  engine::Engine engine;
  engine::AssetDatabase db{dir.Path()};
  std::string error;
  auto* direct = db.Load<EffectFreeze>("templates/fx/FreezeObstacle.json", &error);
  ASSERT_NE(direct, nullptr) << error;
  // The untyped load returns a general object, so the cast also checks that the template's root is
  // a GameObject.
  auto* nesting = dynamic_cast<GameObject*>(db.Load("templates/platform.json", &error));
  ASSERT_NE(nesting, nullptr) << error;
  Material* warm = db.Load<Material>("materials/Obstacle.json");
  Material* ice = db.Load<Material>("materials/ObstacleFreeze.json");
  ASSERT_TRUE(warm && ice);
  EXPECT_EQ(direct->NormalMaterial.Get(), warm);
  EXPECT_EQ(direct->FreezeMaterial.Get(), ice);
  // Checked after the nesting template has loaded, so this also shows that its override did not
  // leak into the shared template.
  EXPECT_FALSE(direct->ignoreChild);
  EXPECT_NE(direct->GetComponent<Obstacle>(), nullptr);
  auto* collider = direct->GetComponent<engine::BoxCollider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_TRUE(collider->isTrigger);

  GameObject& platform = engine::Instantiate(*nesting);
  // The effect sits on the platform's first child, since the platform itself has no components.
  GameObject& box = platform.transform().GetChild(0)->gameObject();
  auto* nested = box.GetComponent<EffectFreeze>();
  ASSERT_NE(nested, nullptr);
  EXPECT_TRUE(nested->ignoreChild) << "the nesting template overrides the effect by its id";
  engine.Step(kFrame);
  // With ignoreChild set the box's mesh still follows the ratio, because it is on the same object
  // as the effect and not below it.
  EXPECT_EQ(MaterialOf(box), warm);
  TimeRatio::SetCurrentRatio(0.5f);
  EXPECT_EQ(MaterialOf(box), ice);
  TimeRatio::SetCurrentRatio(1);
  EXPECT_EQ(MaterialOf(box), warm);
}
