// World placement through parents, reparenting, and component lookups over the tree.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "support/Probe.h"

using namespace engine;

namespace {
// Builds small object trees and checks where children end up in the world, what reparenting keeps,
// and which objects and components a search returns. Positions are compared per axis within 1e-4,
// because rotations and scales leave rounding errors; objects and components are compared by
// address, so finding an equal one elsewhere fails. The lookup tests share empty marker components
// and vary whether a tree is active, inactive or waiting for destruction. Most need no frame,
// since transforms and searches answer at once.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}
// The two empty types differ only in type, which is what the template lookups select on.
// OtherMarker is never added to an object, so searching for it has to give null.
struct Marker : Component {};
struct OtherMarker : Component {};
}  // namespace

TEST(Transform, WorldPlacementFollowsParentRotationAndScale) {
  Engine engine;
  GameObject& parent = engine.scene().CreateGameObject("parent");
  GameObject& child = engine.scene().CreateGameObject("child", &parent.transform());
  parent.transform().SetLocalPosition({1, 0, 0});
  parent.transform().SetLocalRotation(Quat::Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 2, 2});
  // Scale applies first, then rotation, then translation: (0,0,1) becomes (0,0,2), turns to
  // (2,0,0), and adding the parent's (1,0,0) gives (3,0,0).
  child.transform().SetLocalPosition({0, 0, 1});
  // Turning right by 90 degrees sends local forward to world +x.
  ExpectNear(child.transform().position(), {3, 0, 0});
  // A direction ignores position and scale, so it keeps length 1 in spite of the parent's scale of
  // 2.
  ExpectNear(child.transform().forward(), {1, 0, 0});

  // The cache follows later changes of an ancestor.
  parent.transform().SetLocalPosition({0, 5, 0});
  // The reads above have already worked out the child's placement, so a stale cache would still
  // answer (3,0,0). The rotated offset (2,0,0) plus the new parent position (0,5,0) gives (2,5,0).
  ExpectNear(child.transform().position(), {2, 5, 0});
  ExpectNear(child.transform().InverseTransformPoint(child.transform().position()), {0, 0, 0});
}

TEST(Transform, SetParentKeepsWorldPlacementOrLocalPlacement) {
  Engine engine;
  GameObject& a = engine.scene().CreateGameObject("a");
  GameObject& b = engine.scene().CreateGameObject("b");
  a.transform().SetPosition({5, 0, 0});
  b.transform().SetPosition({1, 1, 1});
  // With true the world position stays and the local one is recomputed: (1,1,1) - (5,0,0) =
  // (-4,1,1).
  b.transform().SetParent(&a.transform(), true);
  ExpectNear(b.transform().position(), {1, 1, 1});
  ExpectNear(b.transform().localPosition(), {-4, 1, 1});
  // With false the local values stay as they are. Without a parent, local is world, so the object
  // jumps to (-4,1,1).
  b.transform().SetParent(nullptr, false);
  ExpectNear(b.transform().position(), {-4, 1, 1});
  EXPECT_EQ(a.transform().childCount(), 0);
}

TEST(Transform, FindAndSiblingOrder) {
  Engine engine;
  GameObject& root = engine.scene().CreateGameObject("root");
  GameObject& a = engine.scene().CreateGameObject("a", &root.transform());
  GameObject& b = engine.scene().CreateGameObject("b", &a.transform());
  GameObject& c = engine.scene().CreateGameObject("c", &root.transform());
  // A transform's path starts at its children and leaves out its own name; the scene's path starts
  // with the name of a root object.
  EXPECT_EQ(root.transform().Find("a/b"), &b.transform());
  EXPECT_EQ(root.transform().Find("a/x"), nullptr);
  EXPECT_EQ(engine.scene().Find("root/a/b"), &b);
  c.transform().SetAsFirstSibling();
  EXPECT_EQ(root.transform().GetChild(0), &c.transform());
  // Moving c to the front turns the order a, c into c, a, so a's index goes from 0 to 1 without a
  // being touched.
  EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
}

TEST(Lookup, ChildrenSearchSkipsInactiveUnlessAsked) {
  Engine engine;
  GameObject& root = engine.scene().CreateGameObject("root");
  GameObject& hidden = engine.scene().CreateGameObject("hidden", &root.transform());
  GameObject& deep = engine.scene().CreateGameObject("deep", &hidden.transform());
  GameObject& shown = engine.scene().CreateGameObject("shown", &root.transform());
  Marker& inHidden = deep.AddComponent<Marker>();
  Marker& inShown = shown.AddComponent<Marker>();
  // Only "hidden" is switched off. "deep" keeps its own flag but is inactive through its parent,
  // which is enough for the default search to pass over its marker.
  hidden.SetActive(false);

  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &inShown);
  // With inactive objects included, the branch under "hidden" comes before "shown", so the deeper
  // marker wins over the one nearer the root.
  EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &inHidden) << "depth first, in child order";
  std::vector<Marker*> all;
  root.GetComponentsInChildren(all, true);
  EXPECT_EQ(all, (std::vector<Marker*>{&inHidden, &inShown}));
  all.clear();
  root.GetComponentsInChildren(all);
  EXPECT_EQ(all, (std::vector<Marker*>{&inShown}));
  // "deep" holds a Marker itself, but the search treats its starting object by the same rule as
  // the objects below it.
  EXPECT_EQ(deep.GetComponentInChildren<Marker>(), nullptr) << "an inactive start finds nothing";
  EXPECT_EQ(root.GetComponentInChildren<OtherMarker>(true), nullptr);
}

TEST(Lookup, ParentSearchFindsTheNearestAncestor) {
  Engine engine;
  GameObject& top = engine.scene().CreateGameObject("top");
  GameObject& mid = engine.scene().CreateGameObject("mid", &top.transform());
  GameObject& leaf = engine.scene().CreateGameObject("leaf", &mid.transform());
  Marker& far = top.AddComponent<Marker>();
  // The search begins at the leaf itself and climbs. Each marker added below is one level closer
  // and takes over the result, up to the leaf's own.
  EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &far);
  Marker& near = mid.AddComponent<Marker>();
  EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &near);
  Marker& own = leaf.AddComponent<Marker>();
  EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &own);
}

TEST(Lookup, ObjectsAndComponentsPendingDestructionAreNotFound) {
  Engine engine;
  GameObject& root = engine.scene().CreateGameObject("root");
  GameObject& doomed = engine.scene().CreateGameObject("doomed", &root.transform());
  GameObject& inside = engine.scene().CreateGameObject("inside", &doomed.transform());
  GameObject& kept = engine.scene().CreateGameObject("kept", &root.transform());
  Marker& inDoomed = inside.AddComponent<Marker>();
  Marker& inKept = kept.AddComponent<Marker>();
  Marker& second = kept.AddComponent<Marker>();
  engine.Step(1.0f / 60.0f);

  // No Step follows, so every check below sees objects that are still alive but already marked.
  // "inside" was not passed to Destroy; it counts as doomed through its parent.
  engine::Destroy(doomed);
  // Destroys the component alone. Its object stays findable, and a lookup on it moves on to the
  // second Marker.
  engine::Destroy(inKept);
  EXPECT_TRUE(Ref<Marker>(inDoomed)) << "still there until the end of the frame";
  std::vector<Marker*> found;
  root.GetComponentsInChildren(found, true);
  EXPECT_EQ(found, (std::vector<Marker*>{&second}));
  EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &second);
  EXPECT_EQ(kept.GetComponent<Marker>(), &second);
  // Asking for inactive objects does not bring back doomed ones: the two conditions are separate.
  EXPECT_EQ(inside.GetComponentInChildren<Marker>(true), nullptr) << "a search from inside the doomed tree";
  found.clear();
  // The scene-wide search follows the same rule as the tree search, and so do the path lookups
  // below.
  engine.scene().FindComponents(found);
  EXPECT_EQ(found, (std::vector<Marker*>{&second}));
  EXPECT_EQ(engine.scene().Find("root/doomed/inside"), nullptr);
  EXPECT_EQ(engine.scene().Find("root/kept"), &kept);
}
