// Transform: placement of a scene object relative to its parent (position, rotation, scale),
// the parent and the ordered children. World placement is cached and recomputed on demand.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  ~Transform() override;

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat r);
  void SetLocalScale(Vec3 s);
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 euler) { SetLocalRotation(Quat::Euler(euler)); }
  void SetLocalPositionAndRotation(Vec3 p, Quat r);

  Vec3 position() const;
  Quat rotation() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat r);
  void SetPositionAndRotation(Vec3 p, Quat r);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 euler) { SetRotation(Quat::Euler(euler)); }
  /// Product of the scales up the chain (exact only without rotated non-uniform scales).
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  /// Turns the transform so that its forward axis points along direction.
  void SetForward(Vec3 direction) { SetRotation(Quat::LookRotation(direction)); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }
  Vec3 TransformVector(Vec3 v) const { return localToWorldMatrix().MultiplyVector(v); }

  void Translate(Vec3 delta, Space relativeTo = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());

  Transform* parent() const { return parent_; }
  /// Reparents; with worldPositionStays the world placement is kept, otherwise the local one.
  /// Changes the active-in-hierarchy state of the subtree, with its lifecycle calls.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  bool IsChildOf(const Transform& ancestor) const;
  /// A descendant by a "/" path of child names, or null.
  Transform* Find(std::string_view path) const;
  /// Changes whenever an object or component is added to or removed from this subtree, so
  /// callers can cache what they found in it.
  std::uint32_t SubtreeVersion() const { return subtreeVersion_; }
  /// Marks this subtree (and every ancestor's) as changed.
  void BumpSubtreeVersion() {
    for (Transform* t = this; t; t = t->parent_) ++t->subtreeVersion_;
  }

  /// For the systems that keep copies of world placements, one channel each (the renderers'
  /// spatial index, the physics world): while watched on a channel (Watch counted against
  /// Unwatch), the transform joins that channel's list, which TakeMoved hands out, each time
  /// its world placement goes stale through a change of its own or of an ancestor's, so that
  /// the copies are renewed without visiting every transform. A list holds each transform
  /// once; one destroyed while listed leaves it.
  enum WatchChannel { kRenderWatch, kPhysicsWatch, kWatchChannels };
  void Watch(WatchChannel channel);
  void Unwatch(WatchChannel channel);
  /// Moves the channel's watched transforms that went stale since its last call into out
  /// (replacing its contents) and places each again, so that its next change is listed again.
  static void TakeMoved(WatchChannel channel, std::vector<Transform*>& out);

  /// Drawing between physics steps. While on, the local placement a transform had before the
  /// latest physics step that moved it is kept, and ShowBetweenSteps places every transform
  /// that the latest step moved that share of the way from there to where it is, until
  /// EndShowBetweenSteps puts them back: a frame drawn between steps shows motion as smooth as
  /// its own clock, not the steps' 50 a second. A move outside a physics step (a teleport, a
  /// reparenting) is never blended.
  static void SetStepBlending(bool on);
  static bool StepBlending();
  static void ShowBetweenSteps(float share);
  static void EndShowBetweenSteps();
  /// Forgets the list of what the step moved; the engine calls it as each physics step starts.
  static void BeginPhysicsStep();

 private:
  friend class Scene;
  void MarkDirty();
  void UpdateWorld() const;
  void DetachFromParent();
  void AttachTo(Transform* newParent, int index);
  /// Before a change of the local placement: keeps the placement before a physics step's first
  /// move, or ends blending for a move outside a step.
  void NoteMove();
  void DropFromStepList();
  static std::int64_t StepNow();

  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_ = Quat::Identity();
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint32_t subtreeVersion_ = 0;
  int watchers_[kWatchChannels] = {};
  int movedSlot_[kWatchChannels] = {-1, -1};  // places in the channels' lists of moved transforms
  // Step blending: the step that last moved it (one made during a step counts as moved by it,
  // so it appears where it is made), its place in that step's list, and where it came from.
  std::int64_t stepMoved_ = StepNow();
  int stepSlot_ = -1;
  Vec3 stepFromPosition_{0, 0, 0};
  Quat stepFromRotation_ = Quat::Identity();
  Vec3 shownPosition_{0, 0, 0};
  Quat shownRotation_ = Quat::Identity();

  mutable bool dirty_ = true;
  mutable Vec3 worldPosition_{0, 0, 0};
  mutable Quat worldRotation_ = Quat::Identity();
  mutable Matrix4x4 localToWorld_ = Matrix4x4::Identity();
};

}  // namespace engine
