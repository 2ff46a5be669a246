// Transform hierarchy and cached world placement.
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// One list per channel, shared by the transforms of every scene. A transform's movedSlot_ for the
// channel is its index in this list, or -1 when it is not listed, so each change to the list has
// to update both.
std::vector<Transform*>& MovedList(Transform::WatchChannel channel) {
  static std::vector<Transform*> lists[Transform::kWatchChannels];
  return lists[channel];
}

// While showing is true, the listed transforms hold blended local placements and their real ones
// wait in shownPosition_ and shownRotation_.
struct StepBlend {
  bool on = false;
  bool showing = false;
  std::vector<Transform*> moved;  // what the latest physics step moved
};

StepBlend& Blend() {
  static StepBlend blend;
  return blend;
}

}  // namespace

std::int64_t Transform::StepNow() { return Time::InPhysicsStep() ? Time::Mutable().physicsStepCount : -1; }

void Transform::SetStepBlending(bool on) {
  StepBlend& b = Blend();
  b.on = on;
  // Slots are reset before the list is emptied; a stale one would make DropFromStepList index an
  // entry that is gone.
  for (Transform* t : b.moved) t->stepSlot_ = -1;
  b.moved.clear();
}
bool Transform::StepBlending() { return Blend().on; }

void Transform::BeginPhysicsStep() {
  StepBlend& b = Blend();
  for (Transform* t : b.moved) t->stepSlot_ = -1;
  b.moved.clear();
}

// Removes in constant time by moving the last entry into the freed slot: dropping A from [A, B, C]
// leaves [C, B], with C's slot now 0. Order in the list carries no meaning.
void Transform::DropFromStepList() {
  if (stepSlot_ < 0) return;
  std::vector<Transform*>& list = Blend().moved;
  Transform* last = list.back();
  list[static_cast<std::size_t>(stepSlot_)] = last;
  last->stepSlot_ = stepSlot_;
  list.pop_back();
  // Has to come after the last entry's slot is written: when this transform is itself the last
  // entry, that write puts the old index back.
  stepSlot_ = -1;
}

void Transform::NoteMove() {
  StepBlend& b = Blend();
  // While a frame between steps is drawn the list stays as it is, so that every blended
  // transform is put back.
  if (!b.on || b.showing) return;
  const std::int64_t step = StepNow();
  if (step < 0 || !gameObject().activeInHierarchy()) {
    // Put there, not moved there (outside a step, or taken from a pool before it shows): drawn
    // where it is, and blended again from there from the next step on.
    stepMoved_ = step;
    DropFromStepList();
    return;
  }
  // Only the first move of a step records a start. Moving x from 0 to 1 and then to 3 within one
  // step blends from 0, not from 1.
  if (stepMoved_ == step) return;
  stepMoved_ = step;
  stepFromPosition_ = localPosition_;
  stepFromRotation_ = localRotation_;
  // Appends without looking at the old slot, which relies on BeginPhysicsStep having emptied the
  // list before a new step number is seen; otherwise a transform could be listed twice.
  stepSlot_ = static_cast<int>(b.moved.size());
  b.moved.push_back(this);
}

// With x at 2 before the step and 4 after it, a share of 0.25 draws it at 2.5. The fields are
// written directly, and MarkDirty makes the world placement of the whole subtree follow.
void Transform::ShowBetweenSteps(float share) {
  StepBlend& b = Blend();
  if (!b.on || b.showing) return;
  b.showing = true;
  for (Transform* t : b.moved) {
    t->shownPosition_ = t->localPosition_;
    t->shownRotation_ = t->localRotation_;
    t->localPosition_ = Vec3::Lerp(t->stepFromPosition_, t->shownPosition_, share);
    t->localRotation_ = Quat::Slerp(t->stepFromRotation_, t->shownRotation_, share);
    t->MarkDirty();
  }
}

// Restores from the saved copies, so a local position or rotation set on a listed transform while
// showing is overwritten here.
void Transform::EndShowBetweenSteps() {
  StepBlend& b = Blend();
  if (!b.showing) return;
  b.showing = false;
  for (Transform* t : b.moved) {
    t->localPosition_ = t->shownPosition_;
    t->localRotation_ = t->shownRotation_;
    t->MarkDirty();
  }
}

// Both kinds of list hold raw pointers, so the transform takes itself out of each before its
// memory goes.
Transform::~Transform() {
  DropFromStepList();
  for (int c = 0; c < kWatchChannels; ++c) {
    if (movedSlot_[c] < 0) continue;
    std::vector<Transform*>& list = MovedList(static_cast<WatchChannel>(c));
    Transform* last = list.back();
    list[static_cast<std::size_t>(movedSlot_[c])] = last;
    last->movedSlot_[c] = movedSlot_[c];
    list.pop_back();
  }
}

void Transform::MarkDirty() {
  // A dirty transform has only dirty descendants, so the walk can stop early. A watched one
  // became dirty after its channel's last listing was taken (which placed it), so it is still
  // listed there.
  if (dirty_) return;
  dirty_ = true;
  for (int c = 0; c < kWatchChannels; ++c)
    if (watchers_[c] > 0 && movedSlot_[c] < 0) {
      // The slot test keeps a single entry even when a read such as position() cleans the
      // transform and a later change dirties it again before TakeMoved runs.
      std::vector<Transform*>& list = MovedList(static_cast<WatchChannel>(c));
      movedSlot_[c] = static_cast<int>(list.size());
      list.push_back(this);
    }
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::Watch(WatchChannel channel) {
  ++watchers_[channel];
  UpdateWorld();  // clean now, so that the next change is listed
}

// An entry already in the channel's list stays there, so the next TakeMoved can still hand out a
// transform that is no longer watched.
void Transform::Unwatch(WatchChannel channel) {
  if (watchers_[channel] > 0) --watchers_[channel];
}

void Transform::TakeMoved(WatchChannel channel, std::vector<Transform*>& out) {
  out.clear();
  // Swapping gives the caller the filled buffer and leaves the channel the caller's old capacity,
  // so steady use need not allocate.
  out.swap(MovedList(channel));
  for (Transform* t : out) {
    t->movedSlot_[channel] = -1;
    t->UpdateWorld();
  }
}

// Cleans ancestors before itself, which upholds the rule MarkDirty's early stop depends on: no
// clean transform sits below a dirty one. For an unrotated parent at x 10 with scale 2, a local x
// of 1 lands at 12.
void Transform::UpdateWorld() const {
  if (!dirty_) return;
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    parent_->UpdateWorld();
    // Rotation is composed from the quaternions rather than read back from the matrix, so scale
    // cannot distort it; normalizing stops rounding errors from building up down the chain.
    worldRotation_ = (parent_->worldRotation_ * localRotation_).Normalized();
    worldPosition_ = parent_->localToWorld_.MultiplyPoint3x4(localPosition_);
    localToWorld_ = parent_->localToWorld_ * local;
  } else {
    worldRotation_ = localRotation_;
    worldPosition_ = localPosition_;
    localToWorld_ = local;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(Vec3 p) {
  NoteMove();
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(Quat r) {
  NoteMove();
  localRotation_ = r;
  MarkDirty();
}
// Skips NoteMove because scale is not blended: a change made in a physics step shows in full at
// once.
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}
void Transform::SetLocalPositionAndRotation(Vec3 p, Quat r) {
  NoteMove();
  localPosition_ = p;
  localRotation_ = r;
  MarkDirty();
}

Vec3 Transform::position() const {
  UpdateWorld();
  return worldPosition_;
}
Quat Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}
const Matrix4x4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
  return s;
}

void Transform::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }
void Transform::SetRotation(Quat r) {
  // World rotation is the parent's times the local one, so the parent's inverse goes on the left
  // to solve for the local.
  SetLocalRotation(parent_ ? (parent_->rotation().Inverse() * r).Normalized() : r);
}
void Transform::SetPositionAndRotation(Vec3 p, Quat r) {
  // Called once, before either field changes, because it copies the old local placement as the
  // start of the blend.
  NoteMove();
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(p);
    localRotation_ = (parent_->rotation().Inverse() * r).Normalized();
  } else {
    localPosition_ = p;
    localRotation_ = r;
  }
  MarkDirty();
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }

void Transform::Translate(Vec3 delta, Space relativeTo) {
  // Self turns delta by the rotation only, so its length stays in world units whatever the scales
  // are.
  if (relativeTo == Space::Self) delta = TransformDirection(delta);
  SetPosition(position() + delta);
}

void Transform::Rotate(Vec3 eulerDegrees, Space relativeTo) {
  Quat q = Quat::Euler(eulerDegrees);
  // Multiplying on the right turns about the transform's own axes; on the left, about the world's.
  if (relativeTo == Space::Self)
    SetLocalRotation((localRotation_ * q).Normalized());
  else
    SetRotation((q * rotation()).Normalized());
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 dir = worldTarget - position();
  // A target at the transform's own position gives no direction, so the rotation is left alone.
  if (dir.SqrMagnitude() > 0) SetRotation(Quat::LookRotation(dir, worldUp));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>& list = parent_ ? parent_->children_ : gameObject().scene().RootTransforms();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The index counts places after removal: moving A to 2 in [A, B, C] leaves [B, C], then gives [B,
// C, A]. The clamp is what lets SetAsLastSibling pass a huge index.
void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>& list = parent_ ? parent_->children_ : gameObject().scene().roots_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

// A transform counts as a child of itself, which also makes SetParent refuse to parent it to
// itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// An empty path returns this transform. Among children of the same name the first wins without
// backtracking: "a/b" is null if the first "a" has no "b", even when a second "a" has one.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_)
      if (c->gameObject().Name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

void Transform::DetachFromParent() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Bumped while parent_ is still set, so the old ancestors learn of the removal; AttachTo does
    // the same for the new ones.
    parent_->BumpSubtreeVersion();
    parent_ = nullptr;
  } else {
    gameObject().scene().RemoveRoot(this);
  }
}

void Transform::AttachTo(Transform* newParent, int index) {
  parent_ = newParent;
  if (newParent) {
    auto& siblings = newParent->children_;
    if (index < 0 || index > static_cast<int>(siblings.size()))
      siblings.push_back(this);
    else
      siblings.insert(siblings.begin() + index, this);
    newParent->BumpSubtreeVersion();
  } else {
    gameObject().scene().AddRoot(this, index);
  }
  dirty_ = false;  // force the walk below to mark the whole subtree
  MarkDirty();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) {
    assert(false && "a transform cannot become a child of its own descendant");
    return;
  }
  assert((!newParent || &newParent->gameObject().scene() == &gameObject().scene()) && "reparenting across scenes");
  Vec3 worldPos;
  Quat worldRot;
  // World values are read before detaching, while the old parent chain still defines them.
  Vec3 scale = lossyScale();
  if (worldPositionStays) {
    worldPos = position();
    worldRot = rotation();
  }
  DetachFromParent();
  AttachTo(newParent, -1);
  if (worldPositionStays) {
    SetPositionAndRotation(worldPos, worldRot);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3::One();
    // A world scale of 6 under a parent scale of 3 becomes a local 2. On an axis where the
    // parent's scale is 0 the world value is kept as the local one.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    SetLocalScale({safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)});
  }
  // The local placement before the move belongs to the old parent: never blended from.
  DropFromStepList();
  // Stamping the current step makes NoteMove ignore further moves in it, so blending resumes with
  // the next step.
  stepMoved_ = StepNow();
  // Comes last so that lifecycle calls it sets off see the new parent and the final placement.
  gameObject().scene().RefreshActive(gameObject());
}

}  // namespace engine
