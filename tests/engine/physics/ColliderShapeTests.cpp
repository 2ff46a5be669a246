// Collider volumes as the physics world tests them: rotated boxes, spheres and capsules along
// each axis, the object's world scale and the centre offset, resizing, and world bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "PhysicsScenes.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using physicstest::AddBody;
using physicstest::RunPhysicsSteps;
using physicstest::TouchRecorder;

namespace {

/// Builds a collider with make at the origin, then brings a small trigger probe (radius 0.1)
/// from far away to probeAt, and tells whether the probe reported touching it.
bool ProbeTouches(const std::function<void(Scene&)>& make, Vec3 probeAt) {
  // A fresh engine for every call keeps the colliders of one case from touching the probe of the
  // next.
  Engine engine;
  engine.AddSystem(std::make_unique<PhysicsWorld>());
  make(engine.scene());
  // The probe is a trigger and starts about 87 units from the origin, well clear of the shapes
  // built there, so the later overlap starts as a new contact, which is what TouchRecorder counts.
  auto& probe = AddBody<SphereCollider>(engine.scene(), "probe", {50, 50, 50}, true);
  probe.radius = 0.1f;
  auto& recorder = probe.gameObject().AddComponent<TouchRecorder>();
  // This step must run before the move: it lets the world see the probe apart from the target
  // first.
  RunPhysicsSteps(engine, 1);
  probe.transform().SetPosition(probeAt);
  RunPhysicsSteps(engine, 2);
  // The recorder sits on the probe, so touches are counted from the probe's side; the cases ask
  // only whether there was one, not how many.
  return recorder.count > 0;
}

// Creates the target with its pose and scale set before the collider is added. The returned
// reference lets a caller change size, radius or centre afterwards, before the first physics step.
template <class T>
T& MakeAt(Scene& scene, Vec3 position = {0, 0, 0}, Quat rotation = Quat::Identity(), Vec3 scale = {1, 1, 1}) {
  GameObject& go = scene.CreateGameObject("target");
  go.transform().SetPositionAndRotation(position, rotation);
  go.transform().SetLocalScale(scale);
  return go.AddComponent<T>();
}

// One row of a table test. make runs later, on the scene of an engine that ProbeTouches creates,
// so its closure must hold parameters by value and not refer to locals that have gone.
struct ShapeCase {
  const char* name;
  std::function<void(Scene&)> make;
  Vec3 probeAt;
  bool touches;
};

void RunCases(const std::vector<ShapeCase>& cases) {
  for (const ShapeCase& c : cases) {
    // Names the row in a failure message; since the check below is an EXPECT, the remaining rows
    // still run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProbeTouches(c.make, c.probeAt), c.touches);
  }
}

}  // namespace

// A unit box has its face at 0.5, so a probe at 0.75 leaves a gap of 0.25, more than its radius of
// 0.1. Turned by 45 degrees, the corner reaches 0.707 and the gap shrinks to 0.043. The probe at
// (0.75, 0, 0.75) would touch the turned box's world bounds but is about 0.56 from its real face,
// so testing bounds alone would fail that row.
TEST(ColliderShapes, RotatedBoxesAreTestedAsTurnedBoxes) {
  auto box = [](float yaw) { return [yaw](Scene& s) { MakeAt<BoxCollider>(s, {0, 0, 0}, Quat::Euler(0, yaw, 0)); }; };
  // A long thin box turned by 30 degrees about y: its +x end swings to -z in this engine's
  // frame (Euler(0, 90, 0) turns forward into right), so only one of two mirrored probes
  // touches it.
  auto bar = [](Scene& s) { MakeAt<BoxCollider>(s, {0, 0, 0}, Quat::Euler(0, 30, 0)).size = {4, 0.2f, 0.2f}; };
  // The bar reaches 2 from its centre. The point (1.6, -0.92) lies 1.85 out at almost exactly 30
  // degrees, inside the bar, while its mirror image is about 1.6 away from the bar's axis.
  RunCases({
      {"axis-aligned box, probe beside its face", box(0), {0.75f, 0, 0}, false},
      {"box turned 45 degrees, corner reaches the probe", box(45), {0.75f, 0, 0}, true},
      {"box turned 45 degrees, probe off its new face", box(45), {0.75f, 0, 0.75f}, false},
      {"turned bar, probe at its swung end", bar, {1.6f, 0, -0.92f}, true},
      {"turned bar, mirrored probe", bar, {1.6f, 0, 0.92f}, false},
  });
}

// The default sphere radius of 0.5 plus the probe's 0.1 gives a reach of 0.6. The diagonal probe
// is 0.43 * 1.414 = 0.608 away and just misses, though a box of the same extent would touch it.
TEST(ColliderShapes, SpheresAndCapsulesAlongEachAxis) {
  auto sphere = [](Scene& s) { MakeAt<SphereCollider>(s); };
  auto capsule = [](int direction) {
    return [direction](Scene& s) {
      auto& c = MakeAt<CapsuleCollider>(s);
      c.radius = 0.25f;
      // Height is the full length including the round caps, so the tips lie 1 from the centre, and
      // the sides 0.25 from the axis. With the probe's radius the side reach is 0.35, which is why
      // a probe 0.4 out misses.
      c.height = 2;
      c.direction = direction;
    };
  };
  RunCases({
      {"sphere, probe inside its radius", sphere, {0.55f, 0, 0}, true},
      {"sphere, probe past its radius", sphere, {0.65f, 0, 0}, false},
      {"sphere, diagonal probe past its radius", sphere, {0.43f, 0.43f, 0}, false},
      {"x capsule, probe at its tip", capsule(0), {0.95f, 0, 0}, true},
      {"x capsule, probe above its middle", capsule(0), {0, 0.95f, 0}, false},
      {"y capsule, probe above its tip", capsule(1), {0, 0.95f, 0}, true},
      {"y capsule, probe beside it", capsule(1), {0.95f, 0, 0}, false},
      {"y capsule, probe just past its radius", capsule(1), {0.4f, 0.5f, 0}, false},
      {"z capsule, probe at its tip", capsule(2), {0, 0, 0.95f}, true},
      {"z capsule, probe beside it", capsule(2), {0, 0.95f, 0}, false},
  });
}

TEST(ColliderShapes, WorldScaleAndCentreOffsetApply) {
  auto scaledBox = [](Vec3 scale) {
    return [scale](Scene& s) { MakeAt<BoxCollider>(s, {0, 0, 0}, Quat::Identity(), scale); };
  };
  // The child keeps its own scale at one, so this row passes only if the collider uses the scale
  // inherited from its parent.
  auto boxUnderScaledParent = [](Scene& s) {
    GameObject& parent = s.CreateGameObject("parent");
    parent.transform().SetLocalScale({3, 1, 1});
    s.CreateGameObject("child", &parent.transform()).AddComponent<BoxCollider>();
  };
  // The offset is in the object's local space: at scale 2 the centre moves to x = 2 and the face
  // to 3, so a probe at 2.95 touches. An unscaled offset would put the face at 2.
  auto offsetBox = [](Vec3 scale) {
    return [scale](Scene& s) { MakeAt<BoxCollider>(s, {0, 0, 0}, Quat::Identity(), scale).center = {1, 0, 0}; };
  };
  // The y scale of 2 gives a radius of 1 in all directions, so the probe touches along x even
  // though the x scale is 1.
  auto scaledSphere = [](Scene& s) { MakeAt<SphereCollider>(s, {0, 0, 0}, Quat::Identity(), {1, 2, 1}); };
  // From the default radius 0.5 and height 2, a y scale of 2 puts the tip at y = 2, and a z scale
  // of 3 widens the radius to 1.5.
  auto scaledCapsule = [](Vec3 scale) {
    return [scale](Scene& s) { MakeAt<CapsuleCollider>(s, {0, 0, 0}, Quat::Identity(), scale); };
  };
  RunCases({
      {"unit box, probe off its face", scaledBox({1, 1, 1}), {1.3f, 0, 0}, false},
      {"box scaled 3 along x", scaledBox({3, 1, 1}), {1.3f, 0, 0}, true},
      {"negative scale counts by its size", scaledBox({-3, 1, 1}), {1.3f, 0, 0}, true},
      {"box under a parent scaled 3 along x", boxUnderScaledParent, {1.3f, 0, 0}, true},
      {"centre offset, unscaled", offsetBox({1, 1, 1}), {1.55f, 0, 0}, true},
      {"centre offset, unscaled, past the face", offsetBox({1, 1, 1}), {1.7f, 0, 0}, false},
      {"centre offset scales with the object", offsetBox({2, 2, 2}), {2.95f, 0, 0}, true},
      {"sphere radius follows the largest axis", scaledSphere, {0.95f, 0, 0}, true},
      {"capsule height follows its axis", scaledCapsule({1, 2, 1}), {0, 1.95f, 0}, true},
      {"unscaled capsule is shorter", scaledCapsule({1, 1, 1}), {0, 1.95f, 0}, false},
      {"capsule radius follows the wider side", scaledCapsule({1, 1, 3}), {0, 0, 1.45f}, true},
  });
}

// Shapes are changed by plain field writes with no call to the world, so each step has to pick up
// the new values itself.
TEST(ColliderShapes, ChangingAShapeAtRunTimeIsSeenByTheNextStep) {
  Engine engine;
  engine.AddSystem(std::make_unique<PhysicsWorld>());
  auto& wall = MakeAt<BoxCollider>(engine.scene());
  auto& probe = AddBody<SphereCollider>(engine.scene(), "probe", {5, 5, 5}, true);
  probe.radius = 0.1f;
  auto& recorder = probe.gameObject().AddComponent<TouchRecorder>();
  RunPhysicsSteps(engine, 1);
  probe.transform().SetPosition({1.5f, 0, 0});
  RunPhysicsSteps(engine, 2);
  ASSERT_EQ(recorder.count, 0);
  // The wall's face moves from 0.5 to 1.5, exactly where the probe's centre is.
  wall.size = {3, 1, 1};
  RunPhysicsSteps(engine, 1);
  EXPECT_EQ(recorder.count, 1);
  // Shrinking both shapes for one step ends the contact. Without that gap the overlap below would
  // continue the old contact and the count would stay at 1.
  probe.radius = 0.01f;
  wall.size = {1, 1, 1};
  RunPhysicsSteps(engine, 1);
  // The probe now reaches down to x = 0.3, inside the unit wall's face at 0.5, which begins a
  // second contact.
  probe.radius = 1.2f;
  RunPhysicsSteps(engine, 1);
  EXPECT_EQ(recorder.count, 2);
}

TEST(ColliderShapes, AttachedBoundsFollowTheObject) {
  struct Case {
    const char* name;
    std::function<Collider&(Scene&)> make;
    Vec3 center, size;
  };
  const float diagonal = std::sqrt(2.0f);
  const std::vector<Case> cases = {
      {"box turned 45 degrees",
       [](Scene& s) -> Collider& {
         // The stated return type matters: a deduced one would return the collider by value
         // instead of a reference to the component in the scene.
         return MakeAt<BoxCollider>(s, {1, 2, 3}, Quat::Euler(0, 45, 0));
       },
       {1, 2, 3},
       {diagonal, 1, diagonal}},
      {"offset sphere under scale",
       [](Scene& s) -> Collider& {
         // The offset of 1 is scaled to 2 by the x axis, and the radius of 0.5 becomes 1 by the
         // largest axis, giving a size of 2 on every side.
         auto& c = MakeAt<SphereCollider>(s, {0, 0, 0}, Quat::Identity(), {2, 1, 1});
         c.center = {1, 0, 0};
         return c;
       },
       {2, 0, 0},
       {2, 2, 2}},
      {"capsule along x",
       [](Scene& s) -> Collider& {
         auto& c = MakeAt<CapsuleCollider>(s);
         c.height = 3;
         c.direction = 0;
         return c;
       },
       {0, 0, 0},
       {3, 1, 1}},
      {"short capsule is a sphere",
       [](Scene& s) -> Collider& {
         auto& c = MakeAt<CapsuleCollider>(s);
         // A height below the diameter of 1 leaves no straight part, so the caps alone set the
         // bounds.
         c.height = 0.5f;
         return c;
       },
       {0, 0, 0},
       {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    // The test adds no PhysicsWorld and runs no step, so the bounds have to come from the
    // collider's fields and its transform.
    Aabb bounds = c.make(engine.scene()).attachedBounds();
    EXPECT_NEAR(bounds.Center().x, c.center.x, 1e-4f);
    EXPECT_NEAR(bounds.Center().y, c.center.y, 1e-4f);
    EXPECT_NEAR(bounds.Center().z, c.center.z, 1e-4f);
    EXPECT_NEAR(bounds.Size().x, c.size.x, 1e-4f);
    EXPECT_NEAR(bounds.Size().y, c.size.y, 1e-4f);
    EXPECT_NEAR(bounds.Size().z, c.size.z, 1e-4f);
  }
}
