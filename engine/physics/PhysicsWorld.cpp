// The physics world: one Bullet collision object per registered collider, the overlap pass
// that turns touching pairs into begin-touch calls, and the ray and sphere queries.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cassert>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/QuickTouch.h"
#include "engine/physics/TriggerBroadphase.h"

namespace engine {
namespace {

// Degenerate (zero-sized) Bullet shapes give undefined contact normals; a zero scale still
// leaves a volume too small to matter.
constexpr float kMinDimension = 1e-4f;
// Keeps the box's rounded-corner margin small against thin boxes.
constexpr float kBoxMarginShare = 0.2f;
constexpr float kRayLengthLimit = 1e6f;

btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btTransform ToBullet(Vec3 position, Quat rotation) {
  return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(position));
}

// Order-free key of a pair of body serials.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

}  // namespace

struct PhysicsWorld::Body {
  Collider* collider = nullptr;
  // Never reused: a collider that leaves and joins again is a new body, so a contact it had
  // before leaving counts as new. Reports go out in serial order, which is joining order.
  std::uint32_t serial = 0;
  btCollisionObject object;
  // Held in place so that resizing a shape never allocates.
  std::variant<std::monostate, btBoxShape, btSphereShape, btCapsuleShape, btCapsuleShapeX, btCapsuleShapeZ> shape;
  ColliderShape scaledShape;
  bool inWorld = false;  // placed once by a sync
  bool moving = false;
  // Placed or reshaped since the last narrow phase: its pairs are tested again.
  bool changed = false;
  bool trigger = false;  // the trigger flag its broadphase group was chosen for
};

// What a sync compares every step, kept apart from the Bullet state in one flat array: with
// thousands of static colliders the check that nothing moved is most of the step's cost.
// Watched transforms say when they went stale; the colliders' own fields send no notice, hence
// the copies of what the collision world was given.
struct PhysicsWorld::Slot {
  const Transform* transform = nullptr;
  Collider* collider = nullptr;
  Matrix4x4 matrix;
  Vec3 center;
  ColliderShape localShape;
  bool placed = false;
  // The transform's world placement went stale since the last sync (it is watched): only
  // then is its matrix read and compared again.
  bool moved = true;
  std::unique_ptr<Body> body;
};

struct PhysicsWorld::Impl {
  // Lets the narrow phase's callback reach the world it works for.
  struct Dispatcher : btCollisionDispatcher {
    Impl* impl;
    Dispatcher(btCollisionConfiguration* configuration, Impl* owner)
        : btCollisionDispatcher(configuration), impl(owner) {}
  };

  btDefaultCollisionConfiguration configuration;
  Dispatcher dispatcher{&configuration, this};
  TriggerBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};

  std::vector<Slot> slots;
  std::uint32_t nextSerial = 1;
  std::size_t movingCount = 0;

  struct Touch {
    std::uint64_t key;
    Collider* a;
    Collider* b;
  };
  struct Begin {
    Ref<Collider> a;
    Ref<Collider> b;
  };
  // Reused every step so that a step with nothing entering or leaving does not allocate.
  std::vector<Touch> touching;          // this step's touching trigger pairs, sorted by key
  std::vector<std::uint64_t> previous;  // last step's, sorted
  std::vector<Begin> begins;
  std::vector<ObjectHandle> dispatchTargets;
  std::vector<Body*> changedBodies;  // whose changed flag the next narrow phase clears
  std::vector<Transform*> movedTransforms;
  const PhysicsWorld* owner = nullptr;
  bool collecting = false;

  btManifoldArray manifoldsScratch;
  btSphereShape querySphere{1.0f};
  btCollisionObject queryObject;

  Impl() {
    world.setForceUpdateAllAabbs(false);
    // Moving colliders are kinematic and so are static ones: Bullet would print a warning the
    // first time two such objects are tested, which is exactly how this world works.
    dispatcher.setDispatcherFlags(dispatcher.getDispatcherFlags() | btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
    queryObject.setCollisionShape(&querySphere);
    dispatcher.setNearCallback(&NearCallback);
  }

  static Body& BodyOf(const btCollisionObject* object) { return *static_cast<Body*>(object->getUserPointer()); }

  void BuildShape(Body& b, const ColliderShape& s) {
    btCollisionShape* shape = nullptr;
    switch (s.kind) {
      case ColliderShapeKind::Box: {
        const btVector3 half(std::max(s.halfExtents.x, kMinDimension), std::max(s.halfExtents.y, kMinDimension),
                             std::max(s.halfExtents.z, kMinDimension));
        auto& box = b.shape.emplace<btBoxShape>(half);
        box.setMargin(std::min(box.getMargin(), half[half.minAxis()] * kBoxMarginShare));
        shape = &box;
        break;
      }
      case ColliderShapeKind::Sphere:
        shape = &b.shape.emplace<btSphereShape>(std::max(s.radius, kMinDimension));
        break;
      case ColliderShapeKind::Capsule: {
        const float radius = std::max(s.radius, kMinDimension);
        const float segment = 2.0f * s.CapsuleHalfSegment();
        if (s.direction == 0)
          shape = &b.shape.emplace<btCapsuleShapeX>(radius, segment);
        else if (s.direction == 2)
          shape = &b.shape.emplace<btCapsuleShapeZ>(radius, segment);
        else
          shape = &b.shape.emplace<btCapsuleShape>(radius, segment);
        break;
      }
    }
    b.object.setCollisionShape(shape);
  }

  // Broadphase groups: only pairs with a trigger are ever reported, and static pairs never
  // move, so a pair is built only between a trigger and something that can move relative to
  // it, or that has just appeared over it. The broadphase files each collider by its group. Queries (rays, overlaps)
  // use the default group and see every collider.
  static constexpr int kQuery = TriggerBroadphase::kQuery;
  static constexpr int kStaticSolid = TriggerBroadphase::kStaticSolid;
  static constexpr int kMovingSolid = TriggerBroadphase::kMovingSolid;
  static constexpr int kMovingTrigger = TriggerBroadphase::kMovingTrigger;
  static constexpr int kStaticTrigger = TriggerBroadphase::kStaticTrigger;

  void Insert(Body& b, bool trigger) {
    b.trigger = trigger;
    int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
    int group = trigger ? kStaticTrigger : kStaticSolid;
    // Two static colliders pair only when one of them has just appeared (the broadphase).
    int mask = kQuery | kMovingTrigger | kStaticTrigger | (trigger ? kMovingSolid | kStaticSolid : 0);
    if (b.moving) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      group = trigger ? kMovingTrigger : kMovingSolid;
      mask = trigger ? (kQuery | kStaticSolid | kStaticTrigger | kMovingSolid | kMovingTrigger)
                     : (kQuery | kStaticTrigger | kMovingTrigger);
      b.object.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    b.object.setCollisionFlags(flags);
    world.addCollisionObject(&b.object, group, mask);
  }

  void SyncSlot(Slot& slot, const Matrix4x4& m, const ColliderShape& local) {
    Body& b = *slot.body;
    const Collider& c = *slot.collider;
    const bool poseChanged = !slot.placed || m != slot.matrix || c.center != slot.center;
    slot.matrix = m;
    slot.center = c.center;
    slot.localShape = local;
    slot.placed = true;
    const ColliderShape scaled = local.Scaled(slot.transform->lossyScale());
    if (!b.inWorld || !(scaled == b.scaledShape)) {
      BuildShape(b, scaled);
      b.scaledShape = scaled;
    }
    b.object.setWorldTransform(ToBullet(m.MultiplyPoint3x4(c.center), slot.transform->rotation()));
    MarkChanged(b);
    if (!b.inWorld) {
      Insert(b, c.isTrigger);
      b.inWorld = true;
    } else if (c.isTrigger != b.trigger) {
      // The flag changed at run time: the pairs it may form changed with it.
      world.removeCollisionObject(&b.object);
      Insert(b, c.isTrigger);
    } else if (poseChanged && !b.moving) {
      // The group of a broadphase proxy is fixed at creation, hence the re-insertion.
      world.removeCollisionObject(&b.object);
      b.moving = true;
      slot.collider->moved_ = true;
      ++movingCount;
      Insert(b, c.isTrigger);
    } else {
      world.updateSingleAabb(&b.object);
    }
  }

  void MarkChanged(Body& b) {
    if (b.changed) return;
    b.changed = true;
    changedBodies.push_back(&b);
  }

  void Sync() {
    Transform::TakeMoved(Transform::kPhysicsWatch, movedTransforms);
    for (Transform* t : movedTransforms)
      for (const auto& c : t->gameObject().components())
        if (auto* collider = FastCast<Collider>(c.get());
            collider && collider->bodyIndex_ >= 0 && collider->world_ == owner)
          slots[static_cast<std::size_t>(collider->bodyIndex_)].moved = true;
    // In slot order, which is joining order: the broadphase shuffles new colliders itself, and
    // keeping its proxies in memory in the order this loop visits them saves a cache miss each.
    // The collider's own fields (centre, size, trigger flag) send no notice: they are compared
    // every time.
    for (Slot& slot : slots) {
      const ColliderShape local = slot.collider->LocalShape();
      if (slot.placed && !slot.moved && slot.collider->center == slot.center && local == slot.localShape) continue;
      slot.moved = false;
      const Matrix4x4& m = slot.transform->localToWorldMatrix();
      if (slot.placed && m == slot.matrix && slot.collider->center == slot.center && local == slot.localShape) continue;
      SyncSlot(slot, m, local);
    }
  }

  // A pair's last answer, kept in the pair between steps (the pair cache does not use it).
  static constexpr int kUntested = 0, kApart = 1, kTouching = 2;

  // The collision library's own test of a pair: a contact point at no distance or less.
  static bool SolverTouches(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info,
                            Impl& impl) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (!pair.m_algorithm) return false;
    bool touches = false;
    impl.manifoldsScratch.resize(0);
    pair.m_algorithm->getAllContactManifolds(impl.manifoldsScratch);
    for (int i = 0; i < impl.manifoldsScratch.size(); ++i) {
      btPersistentManifold* manifold = impl.manifoldsScratch[i];
      for (int j = 0; j < manifold->getNumContacts() && !touches; ++j)
        touches = manifold->getContactPoint(j).getDistance() <= 0;
      // Points kept from earlier steps would report a separation late.
      manifold->clearManifold();
    }
    return touches;
  }

  // The narrow phase of one pair: tested again only when one of its bodies was placed or
  // reshaped since the pair's last test (or the pair is new); otherwise the same poses and
  // shapes give the same answer, which is kept. Leaves the pair's manifold empty.
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    Impl& impl = *static_cast<Dispatcher&>(dispatcher).impl;
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const Body& b0 = BodyOf(o0);
    const Body& b1 = BodyOf(o1);
    if (pair.m_internalTmpValue == kUntested || b0.changed || b1.changed) {
      // Spheres against spheres and boxes have a closed-form answer; the solver takes the rest.
      const TouchAnswer quick = QuickTouch(*o0, *o1);
      const bool touches =
          quick == TouchAnswer::Unsure ? SolverTouches(pair, dispatcher, info, impl) : quick == TouchAnswer::Touching;
      pair.m_internalTmpValue = touches ? kTouching : kApart;
    }
    if (pair.m_internalTmpValue != kTouching || !impl.collecting) return;
    if (!b0.collider->isTrigger && !b1.collider->isTrigger) return;
    const bool firstIs0 = b0.serial < b1.serial;
    impl.touching.push_back(
        {PairKey(b0.serial, b1.serial), firstIs0 ? b0.collider : b1.collider, firstIs0 ? b1.collider : b0.collider});
  }

  // Broadphase and narrow phase.
  void Collide(bool collectTouches) {
    world.computeOverlappingPairs();
    if (collectTouches) touching.clear();
    collecting = collectTouches;
    dispatcher.dispatchAllCollisionPairs(broadphase.getOverlappingPairCache(), world.getDispatchInfo(), &dispatcher);
    for (Body* b : changedBodies) b->changed = false;
    changedBodies.clear();
  }

  void FindBegins() {
    std::sort(touching.begin(), touching.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    touching.erase(
        std::unique(touching.begin(), touching.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
        touching.end());
    begins.clear();
    auto before = previous.begin();
    for (const Touch& t : touching) {
      while (before != previous.end() && *before < t.key) ++before;
      if (before == previous.end() || *before != t.key) begins.push_back({Ref<Collider>(t.a), Ref<Collider>(t.b)});
    }
    previous.clear();
    for (const Touch& t : touching) previous.push_back(t.key);
  }

  // Tells every live component of self's object that self started touching other, checking
  // before each call that both colliders still exist (a callback may have destroyed either).
  void DispatchTo(const Ref<Collider>& self, const Ref<Collider>& other) {
    Collider* s = self.Get();
    if (!s || !other) return;
    // Handles, not pointers: a callback may add or destroy components of this object.
    dispatchTargets.clear();
    for (const auto& component : s->gameObject().components()) dispatchTargets.push_back(component->Handle());
    for (ObjectHandle handle : dispatchTargets) {
      Collider* o = other.Get();
      if (!self || !o) return;
      auto* component = static_cast<Component*>(Object::Resolve(handle));
      if (component && component->IsActiveAndEnabled()) ComponentCalls::TriggerEntered(*component, *o);
    }
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { impl_->owner = this; }

PhysicsWorld::~PhysicsWorld() {
  // Colliders normally left with their objects already; any still here stop referring to us.
  for (Slot& slot : impl_->slots) {
    if (slot.body->inWorld) impl_->world.removeCollisionObject(&slot.body->object);
    slot.collider->transform().Unwatch(Transform::kPhysicsWatch);
    slot.collider->world_ = nullptr;
    slot.collider->bodyIndex_ = -1;
  }
  impl_->slots.clear();
}

void PhysicsWorld::Add(Collider& collider) {
  assert(!collider.world_ && "collider is already registered");
  auto body = std::make_unique<Body>();
  body->collider = &collider;
  body->serial = impl_->nextSerial++;
  body->object.setUserPointer(body.get());
  // A collider that moved before (a pooled bullet coming back) is still a moving one.
  body->moving = collider.moved_;
  if (body->moving) ++impl_->movingCount;
  collider.world_ = this;
  collider.bodyIndex_ = static_cast<int>(impl_->slots.size());
  collider.transform().Watch(Transform::kPhysicsWatch);
  Slot slot;
  slot.transform = &collider.transform();
  slot.collider = &collider;
  slot.body = std::move(body);
  impl_->slots.push_back(std::move(slot));
}

void PhysicsWorld::Remove(Collider& collider) {
  assert(collider.world_ == this && collider.bodyIndex_ >= 0 && "collider is not registered here");
  auto& slots = impl_->slots;
  const auto index = static_cast<std::size_t>(collider.bodyIndex_);
  Body& b = *slots[index].body;
  collider.transform().Unwatch(Transform::kPhysicsWatch);
  if (b.inWorld) impl_->world.removeCollisionObject(&b.object);
  if (b.moving) --impl_->movingCount;
  if (index + 1 != slots.size()) {
    std::swap(slots[index], slots.back());
    slots[index].collider->bodyIndex_ = static_cast<int>(index);
  }
  slots.pop_back();
  collider.world_ = nullptr;
  collider.bodyIndex_ = -1;
}

void PhysicsWorld::Sync() { impl_->Sync(); }
void PhysicsWorld::SyncTransforms() { Sync(); }

void PhysicsWorld::Detect() {
  impl_->Collide(true);
  impl_->FindBegins();
}

void PhysicsWorld::Dispatch() {
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{dispatching_};
  dispatching_ = true;
  auto& begins = impl_->begins;
  // Callbacks cannot run an overlap pass (asserted), so begins stays as gathered.
  for (const auto& pair : begins) {
    impl_->DispatchTo(pair.a, pair.b);
    impl_->DispatchTo(pair.b, pair.a);
  }
  begins.clear();
}

void PhysicsWorld::OnPhysicsStep(Scene&) {
  assert(!dispatching_ && "an overlap pass cannot run inside a trigger callback");
  if (dispatching_) return;
  Sync();
  Detect();
  Dispatch();
}

void PhysicsWorld::Prewarm(int steps) {
  assert(!dispatching_ && "an overlap pass cannot run inside a trigger callback");
  if (dispatching_) return;
  for (int i = 0; i < steps; ++i) {
    Sync();
    impl_->Collide(false);
  }
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers) {
  const float length = direction.Magnitude();
  if (!(length > 1e-6f) || !(maxDistance > 0)) return false;
  if (autoSync_) Sync();
  const float distance = std::min(maxDistance, kRayLengthLimit);
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + direction * (distance / length));

  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    bool triggers;
    Callback(const btVector3& a, const btVector3& b, bool t) : ClosestRayResultCallback(a, b), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
      return triggers ||
             !Impl::BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)).collider->isTrigger;
    }
  } callback(from, to, hitTriggers);
  impl_->world.rayTest(from, to, callback);
  if (!callback.hasHit()) return false;
  hit.collider = Impl::BodyOf(callback.m_collisionObject).collider;
  hit.point = FromBullet(callback.m_hitPointWorld);
  hit.normal = FromBullet(callback.m_hitNormalWorld).Normalized();
  hit.distance = callback.m_closestHitFraction * distance;
  return true;
}

void PhysicsWorld::OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out) {
  out.clear();
  if (!(radius >= 0)) return;
  if (autoSync_) Sync();
  impl_->querySphere.setUnscaledRadius(std::max(radius, kMinDimension));
  impl_->queryObject.setWorldTransform(ToBullet(centre, Quat::Identity()));

  struct Callback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query;
    std::vector<Collider*>* found;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      if (point.getDistance() > 0) return 0;
      const btCollisionObject* other =
          w0->getCollisionObject() == query ? w1->getCollisionObject() : w0->getCollisionObject();
      Collider* c = Impl::BodyOf(other).collider;
      if (std::find(found->begin(), found->end(), c) == found->end()) found->push_back(c);
      return 0;
    }
  } callback;
  callback.query = &impl_->queryObject;
  callback.found = &out;
  impl_->world.contactTest(&impl_->queryObject, callback);
}

std::size_t PhysicsWorld::ColliderCount() const { return impl_->slots.size(); }
std::size_t PhysicsWorld::MovingColliderCount() const { return impl_->movingCount; }

}  // namespace engine
