// TriggerBroadphase: the collision world's broadphase, built for a world in which only pairs with
// a trigger and at least one moving member matter; it never tests moving solids against each other.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace engine {

/// Keeps its proxies in four bounding-volume trees by kind (static or moving, solid or trigger),
/// chosen from the proxy's broadphase group. Pairs are built only by querying the moving
/// triggers' boxes against every tree and the static triggers' tree against the moving solids'
/// tree, so the cost of a step grows with the number of triggers, not with the number of pairs of
/// moving colliders. A pair is kept while the two boxes overlap and passes the pair cache's usual
/// group and mask filter. Ray and box queries see every proxy.
///
/// A proxy's kind is fixed at creation: to change it, remove the object and add it again. New
/// proxies join their trees at the next pass or query, in a shuffled order that keeps the trees
/// shallow when a level's pieces arrive in their order along the track. At its first pass a new
/// static proxy is also paired with the static proxies it overlaps (a trigger with everything,
/// a solid with the triggers), so that what overlaps when it appears is reported at once; the
/// pair then stays while the boxes overlap, and the later passes never look at static pairs.
class TriggerBroadphase final : public btBroadphaseInterface {
 public:
  // The groups the kinds are read from. Queries (rays, overlaps) use the default group.
  static constexpr int kQuery = btBroadphaseProxy::DefaultFilter;
  static constexpr int kStaticSolid = btBroadphaseProxy::StaticFilter;
  static constexpr int kMovingSolid = btBroadphaseProxy::KinematicFilter;
  static constexpr int kMovingTrigger = btBroadphaseProxy::SensorTrigger;
  static constexpr int kStaticTrigger = 64;

  TriggerBroadphase();
  ~TriggerBroadphase() override;
  TriggerBroadphase(const TriggerBroadphase&) = delete;
  TriggerBroadphase& operator=(const TriggerBroadphase&) = delete;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  /// Drops the pairs whose boxes no longer overlap, then adds the pairs of every trigger with
  /// what its box now overlaps. Boxes are as last given by setAabb.
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

 private:
  enum Kind { StaticSolid, MovingSolid, StaticTrigger, MovingTrigger, KindCount };
  struct Proxy;
  struct PairAdder;
  struct StalePairs;

  static constexpr std::size_t kNotPending = std::numeric_limits<std::size_t>::max();

  static Kind KindOf(int group);
  static bool IsMoving(Kind kind);
  /// Puts the proxies created since the last pass or query into their trees.
  void InsertPending();
  /// Pairs the static proxies created since the last pass with the static ones they overlap.
  void PairFreshStatics();
  void AddPairIfOverlapping(Proxy& a, Proxy& b);

  /// Pairs one moving trigger with what its box overlaps in one tree, from the leaves its tree
  /// volume met when the tree last changed or the volume last moved.
  void PairMovingTrigger(Proxy& trigger, Kind tree);

  btDbvt trees_[KindCount];
  // Bumped whenever a tree gains, loses or moves a leaf: a trigger's leaves kept from an older
  // count are looked up again.
  std::uint64_t treeChanges_[KindCount] = {};
  btHashedOverlappingPairCache pairs_;
  std::vector<Proxy*> movingTriggers_;
  // New proxies join their trees in one batch, so that a level's pieces can be inserted in a
  // shuffled order whatever order they were added in.
  std::vector<Proxy*> pending_;
  std::minstd_rand shuffler_{12345};
  // Static proxies created since the last pass: only they can form a pair with another static
  // one, once, when they appear.
  std::vector<Proxy*> freshStatics_;
  btNodeStack queryStack_;  // reused by the per-step trigger queries
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
  int nextUid_ = 1;
};

}  // namespace engine
