// The closed-form sphere and box touch test against the collision library's own convex test:
// wherever it answers, it gives the library's answer, including the rounded corners of a box's
// margin, and it answers nearly every placement that is not within a hair of contact.
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/physics/QuickTouch.h"

using engine::QuickTouch;
using engine::TouchAnswer;

namespace {

// A collision world with the library's default algorithms, to ask its test for one pair.
struct Library {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};

  bool Touches(btCollisionObject& a, btCollisionObject& b) {
    struct Result : btCollisionWorld::ContactResultCallback {
      bool touches = false;
      btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                               const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= 0) touches = true;
        return 0;
      }
    } result;
    world.contactPairTest(&a, &b, result);
    return result.touches;
  }
};

// A box as the physics world builds one: the margin kept small against thin boxes.
btBoxShape MakeBox(btVector3 half) {
  btBoxShape box(half);
  box.setMargin(std::min(box.getMargin(), half[half.minAxis()] * 0.2f));
  return box;
}

btCollisionObject Placed(btCollisionShape& shape, btQuaternion rotation, btVector3 origin) {
  btCollisionObject object;
  object.setCollisionShape(&shape);
  object.setWorldTransform(btTransform(rotation, origin));
  return object;
}

}  // namespace

TEST(QuickTouch, OnlySpheresAgainstSpheresAndBoxesAreAnswered) {
  btBoxShape box = MakeBox({1, 1, 1});
  btCapsuleShape capsule(0.5f, 1.0f);
  btSphereShape sphere(0.5f);
  btCollisionObject a = Placed(box, btQuaternion::getIdentity(), {0, 0, 0});
  btCollisionObject b = Placed(box, btQuaternion::getIdentity(), {0.5f, 0, 0});
  btCollisionObject c = Placed(capsule, btQuaternion::getIdentity(), {0, 0, 0});
  btCollisionObject s = Placed(sphere, btQuaternion::getIdentity(), {0, 0, 0});
  EXPECT_EQ(QuickTouch(a, b), TouchAnswer::Unsure);
  EXPECT_EQ(QuickTouch(c, s), TouchAnswer::Unsure);
  EXPECT_EQ(QuickTouch(s, a), TouchAnswer::Touching);
  EXPECT_EQ(QuickTouch(a, s), TouchAnswer::Touching);
}

TEST(QuickTouch, ABoxsMarginRoundsItsCornersAsTheLibrarySeesThem) {
  // A sphere off a box's corner, inside the sharp box's corner but clear of the rounded one.
  Library library;
  btBoxShape box = MakeBox({1, 1, 1});
  const btScalar margin = box.getMargin();
  const btScalar inner = 1 - margin;
  btSphereShape sphere(0.2f);
  const btVector3 diagonal = btVector3(1, 1, 1).normalized();
  struct Case {
    btScalar gap;  // from the rounded corner's surface to the sphere's, along the diagonal
    TouchAnswer expected;
  } cases[] = {{0.01f, TouchAnswer::Apart}, {-0.01f, TouchAnswer::Touching}, {0.0f, TouchAnswer::Unsure}};
  for (const Case& c : cases) {
    const btVector3 centre = btVector3(inner, inner, inner) + diagonal * (margin + 0.2f + c.gap);
    btCollisionObject b = Placed(box, btQuaternion::getIdentity(), {0, 0, 0});
    btCollisionObject s = Placed(sphere, btQuaternion::getIdentity(), centre);
    EXPECT_EQ(QuickTouch(s, b), c.expected) << "gap " << c.gap;
    if (c.expected != TouchAnswer::Unsure)
      EXPECT_EQ(library.Touches(s, b), c.expected == TouchAnswer::Touching) << "gap " << c.gap;
  }
}

TEST(QuickTouch, AgreesWithTheLibraryOverRandomPlacements) {
  Library library;
  std::mt19937 random(7);
  std::uniform_real_distribution<btScalar> unit(0, 1);
  auto between = [&](btScalar lo, btScalar hi) { return lo + (hi - lo) * unit(random); };
  int answered = 0;
  const int kCases = 4000;
  for (int i = 0; i < kCases; ++i) {
    btSphereShape sphere(between(0.05f, 1.5f));
    btSphereShape other(between(0.05f, 1.5f));
    btBoxShape box = MakeBox({between(0.01f, 2.0f), between(0.01f, 2.0f), between(0.01f, 2.0f)});
    const btQuaternion turn(btVector3(between(-1, 1), between(-1, 1), between(-1, 1)).normalized(), between(0, 6.28f));
    const btVector3 offset(between(-3, 3), between(-3, 3), between(-3, 3));
    btCollisionObject s = Placed(sphere, btQuaternion::getIdentity(), offset);
    btCollisionObject b = Placed(box, turn, {between(-1, 1), 0, between(-1, 1)});
    btCollisionObject o = Placed(other, btQuaternion::getIdentity(), {0, between(-1, 1), 0});
    for (btCollisionObject* partner : {&b, &o}) {
      const TouchAnswer quick = QuickTouch(s, *partner);
      if (quick == TouchAnswer::Unsure) continue;
      ++answered;
      ASSERT_EQ(quick == TouchAnswer::Touching, library.Touches(s, *partner)) << "case " << i;
    }
  }
  // Only placements within a hair of contact are left to the library.
  EXPECT_GT(answered, 2 * kCases * 99 / 100);
}
