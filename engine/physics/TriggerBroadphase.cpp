// The trigger-driven broadphase: one bounding-volume tree per kind of proxy, pairs made from the
// triggers' side only, and the ray and box queries over all four trees.
#include "engine/physics/TriggerBroadphase.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace engine {
namespace {

// A moving proxy's tree volume is its box grown by this much, so that the small motion of one
// step usually stays inside it and the tree is not touched. Larger means fewer tree updates but
// more candidates for the triggers to check exactly.
constexpr btScalar kMovingMargin = 0.25f;
// When a box leaves its volume, the new volume also covers the old one as long as that spans at
// most this much more than the box on each axis: a platform going back and forth soon has a
// volume over its whole path and stops touching the tree, while one travelling far does not
// drag an ever larger volume behind it.
constexpr btScalar kMaxSweep = 6.0f;

// How far around a moving trigger's box its static neighbours are looked up: larger means
// fewer lookups of a travelling trigger but more neighbours to check at each step.
constexpr btScalar kNearbyMargin = 2.0f;

bool BoxesOverlap(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
  return TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax);
}

}  // namespace

struct TriggerBroadphase::Proxy : btBroadphaseProxy {
  Proxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr, int group, int mask)
      : btBroadphaseProxy(aabbMin, aabbMax, userPtr, group, mask) {}
  Kind kind = StaticSolid;
  btDbvtNode* leaf = nullptr;
  // A copy of the leaf's volume: the per-step check that a box is still inside it then reads
  // only the proxy, not a tree node somewhere else in memory.
  btDbvtVolume volume;
  std::size_t triggerIndex = 0;            // place in movingTriggers_, for moving triggers
  std::size_t pendingIndex = kNotPending;  // place in pending_ until it joins its tree
  std::size_t freshIndex = kNotPending;    // place in freshStatics_ until its first pass
  // A moving trigger's neighbours in each static tree, in the tree's visiting order, as of the
  // tree's change count, and the volume they were looked up with.
  struct Nearby {
    std::vector<Proxy*> leaves;
    std::uint64_t changes = 0;
    btDbvtVolume volume;
    bool valid = false;
  };
  std::unique_ptr<Nearby[]> nearby;
};

// Turns tree leaves that a query reached into pairs with the querying proxy (or, for a
// tree-against-tree pass, with each other).
struct TriggerBroadphase::PairAdder : btDbvt::ICollide {
  TriggerBroadphase& owner;
  Proxy* query = nullptr;
  explicit PairAdder(TriggerBroadphase& o) : owner(o) {}
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<Proxy*>(leaf->data);
    // Two moving triggers find each other twice; the one with the lower id makes the pair.
    if (other == query || (other->kind == MovingTrigger && other->m_uniqueId < query->m_uniqueId)) return;
    owner.AddPairIfOverlapping(*query, *other);
  }
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    owner.AddPairIfOverlapping(*static_cast<Proxy*>(a->data), *static_cast<Proxy*>(b->data));
  }
};

struct TriggerBroadphase::StalePairs : btOverlapCallback {
  bool processOverlap(btBroadphasePair& pair) override { return !BoxesOverlap(*pair.m_pProxy0, *pair.m_pProxy1); }
};

TriggerBroadphase::TriggerBroadphase() = default;

TriggerBroadphase::~TriggerBroadphase() {
  // The collision world removes its objects before its broadphase goes; anything left is freed.
  struct Free : btDbvt::ICollide {
    void Process(const btDbvtNode* leaf) override { delete static_cast<Proxy*>(leaf->data); }
  } free;
  for (Proxy* proxy : pending_) delete proxy;
  for (btDbvt& tree : trees_) {
    if (tree.m_root) btDbvt::enumLeaves(tree.m_root, free);
    tree.clear();
  }
}

TriggerBroadphase::Kind TriggerBroadphase::KindOf(int group) {
  const bool trigger = (group & (kMovingTrigger | kStaticTrigger)) != 0;
  const bool moving = (group & (kMovingTrigger | kMovingSolid)) != 0;
  if (trigger) return moving ? MovingTrigger : StaticTrigger;
  return moving ? MovingSolid : StaticSolid;
}

bool TriggerBroadphase::IsMoving(Kind kind) { return kind == MovingSolid || kind == MovingTrigger; }

btBroadphaseProxy* TriggerBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher*) {
  auto* proxy = new Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  proxy->m_uniqueId = nextUid_++;
  proxy->kind = KindOf(collisionFilterGroup);
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  if (IsMoving(proxy->kind)) volume.Expand(btVector3(kMovingMargin, kMovingMargin, kMovingMargin));
  proxy->volume = volume;
  proxy->pendingIndex = pending_.size();
  pending_.push_back(proxy);
  if (proxy->kind == MovingTrigger) {
    proxy->triggerIndex = movingTriggers_.size();
    movingTriggers_.push_back(proxy);
    proxy->nearby = std::make_unique<Proxy::Nearby[]>(KindCount);
  } else if (!IsMoving(proxy->kind)) {
    proxy->freshIndex = freshStatics_.size();
    freshStatics_.push_back(proxy);
  }
  return proxy;
}

void TriggerBroadphase::InsertPending() {
  if (pending_.empty()) return;
  // A tree grows each new leaf next to its nearest neighbour, so pieces inserted in their order
  // along a track make it as deep as the track is long (and loading quadratic). Inserting in a
  // shuffled order keeps it shallow; pairs do not depend on that order.
  if (pending_.size() > 1) std::shuffle(pending_.begin(), pending_.end(), shuffler_);
  for (Proxy* proxy : pending_) {
    proxy->leaf = trees_[proxy->kind].insert(proxy->volume, proxy);
    ++treeChanges_[proxy->kind];
    proxy->pendingIndex = kNotPending;
  }
  pending_.clear();
}

void TriggerBroadphase::destroyProxy(btBroadphaseProxy* base, btDispatcher* dispatcher) {
  auto* proxy = static_cast<Proxy*>(base);
  if (proxy->pendingIndex != kNotPending) {
    pending_[proxy->pendingIndex] = pending_.back();
    pending_[proxy->pendingIndex]->pendingIndex = proxy->pendingIndex;
    pending_.pop_back();
  } else {
    trees_[proxy->kind].remove(proxy->leaf);
    ++treeChanges_[proxy->kind];
  }
  if (proxy->freshIndex != kNotPending) {
    freshStatics_[proxy->freshIndex] = freshStatics_.back();
    freshStatics_[proxy->freshIndex]->freshIndex = proxy->freshIndex;
    freshStatics_.pop_back();
  }
  if (proxy->kind == MovingTrigger) {
    assert(movingTriggers_[proxy->triggerIndex] == proxy);
    movingTriggers_[proxy->triggerIndex] = movingTriggers_.back();
    movingTriggers_[proxy->triggerIndex]->triggerIndex = proxy->triggerIndex;
    movingTriggers_.pop_back();
  }
  pairs_.removeOverlappingPairsContainingProxy(proxy, dispatcher);
  delete proxy;
}

void TriggerBroadphase::setAabb(btBroadphaseProxy* base, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher*) {
  auto* proxy = static_cast<Proxy*>(base);
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  if (IsMoving(proxy->kind)) {
    if (proxy->volume.Contain(volume)) return;
    const btVector3 box = volume.Lengths();
    volume.Expand(btVector3(kMovingMargin, kMovingMargin, kMovingMargin));
    btDbvtVolume swept;
    Merge(proxy->volume, volume, swept);
    const btVector3 spread = swept.Lengths() - box;
    if (spread.x() <= kMaxSweep && spread.y() <= kMaxSweep && spread.z() <= kMaxSweep) volume = swept;
  } else if (!NotEqual(volume, proxy->volume)) {
    return;
  }
  proxy->volume = volume;
  if (proxy->pendingIndex == kNotPending) {
    trees_[proxy->kind].update(proxy->leaf, volume);
    ++treeChanges_[proxy->kind];
  }
}

void TriggerBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void TriggerBroadphase::AddPairIfOverlapping(Proxy& a, Proxy& b) {
  // The tree volumes of moving proxies are grown; the pair needs the boxes themselves to meet.
  if (BoxesOverlap(a, b)) pairs_.addOverlappingPair(&a, &b);
}

void TriggerBroadphase::PairFreshStatics() {
  if (freshStatics_.empty()) return;
  PairAdder adder(*this);
  for (Proxy* proxy : freshStatics_) {
    adder.query = proxy;
    proxy->freshIndex = kNotPending;
    const btDbvtVolume box = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    // Moving proxies are paired by the usual pass below. Two fresh triggers find each other
    // twice; the pair cache keeps one.
    trees_[StaticTrigger].collideTVNoStackAlloc(trees_[StaticTrigger].m_root, box, queryStack_, adder);
    if (proxy->kind == StaticTrigger)
      trees_[StaticSolid].collideTVNoStackAlloc(trees_[StaticSolid].m_root, box, queryStack_, adder);
  }
  freshStatics_.clear();
}

void TriggerBroadphase::PairMovingTrigger(Proxy& trigger, Kind kind) {
  const btDbvtVolume box = btDbvtVolume::FromMM(trigger.m_aabbMin, trigger.m_aabbMax);
  if (IsMoving(kind)) {
    // The moving trees change at nearly every step: queried each time.
    PairAdder adder(*this);
    adder.query = &trigger;
    trees_[kind].collideTVNoStackAlloc(trees_[kind].m_root, box, queryStack_, adder);
    return;
  }
  // A static tree is looked up with a volume around the box, and the leaves it meets are kept
  // while the tree stays the same and the box inside that volume. The leaves the box's own
  // query would reach are among them, in the same order: the pairs come out as from that query.
  Proxy::Nearby& nearby = trigger.nearby[kind];
  if (!nearby.valid || nearby.changes != treeChanges_[kind] || !nearby.volume.Contain(box)) {
    struct Collect : btDbvt::ICollide {
      std::vector<Proxy*>* leaves;
      void Process(const btDbvtNode* leaf) override { leaves->push_back(static_cast<Proxy*>(leaf->data)); }
    } collect;
    collect.leaves = &nearby.leaves;
    nearby.leaves.clear();
    nearby.volume = box;
    nearby.volume.Expand(btVector3(kNearbyMargin, kNearbyMargin, kNearbyMargin));
    trees_[kind].collideTVNoStackAlloc(trees_[kind].m_root, nearby.volume, queryStack_, collect);
    nearby.changes = treeChanges_[kind];
    nearby.valid = true;
  }
  for (Proxy* other : nearby.leaves)
    if (Intersect(other->leaf->volume, box)) AddPairIfOverlapping(trigger, *other);
}

void TriggerBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  InsertPending();
  StalePairs stale;
  pairs_.processAllOverlappingPairs(&stale, dispatcher);
  PairFreshStatics();

  for (Proxy* trigger : movingTriggers_)
    for (int tree = 0; tree < KindCount; ++tree) PairMovingTrigger(*trigger, static_cast<Kind>(tree));
  // Static triggers never pair with static colliders, and the moving triggers were just done.
  PairAdder adder(*this);
  btDbvt& staticTriggers = trees_[StaticTrigger];
  staticTriggers.collideTTpersistentStack(staticTriggers.m_root, trees_[MovingSolid].m_root, adder);

  // Keeps the moving trees shallow as their leaves wander, one leaf a step.
  trees_[MovingSolid].optimizeIncremental(1);
  trees_[MovingTrigger].optimizeIncremental(1);
}

void TriggerBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
  struct Tester : btDbvt::ICollide {
    btBroadphaseRayCallback& callback;
    explicit Tester(btBroadphaseRayCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<Proxy*>(leaf->data)); }
  } tester(rayCallback);
  InsertPending();
  for (btDbvt& tree : trees_)
    tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                         rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_, tester);
}

void TriggerBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
  struct Tester : btDbvt::ICollide {
    btBroadphaseAabbCallback& callback;
    explicit Tester(btBroadphaseAabbCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<Proxy*>(leaf->data)); }
  } tester(callback);
  InsertPending();
  const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  // A local stack: a callback may itself query.
  for (btDbvt& tree : trees_) tree.collideTV(tree.m_root, box, tester);
}

void TriggerBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  bool any = false;
  btDbvtVolume bounds;
  for (const btDbvt& tree : trees_) {
    if (!tree.m_root) continue;
    if (any)
      Merge(bounds, tree.m_root->volume, bounds);
    else
      bounds = tree.m_root->volume;
    any = true;
  }
  for (const Proxy* proxy : pending_) {
    if (any)
      Merge(bounds, proxy->volume, bounds);
    else
      bounds = proxy->volume;
    any = true;
  }
  if (!any) bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
  aabbMin = bounds.Mins();
  aabbMax = bounds.Maxs();
}

}  // namespace engine
