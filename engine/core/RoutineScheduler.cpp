// Routine bookkeeping: start, stop (deferred while a routine runs) and per-frame resumption.
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {
// Drives started coroutines through the frame. An entry owns the root coroutine, while the wait
// being tested sits in the promise of the innermost child, which SetWait fills when that child
// suspends. Start runs a routine at once up to its first wait; ResumeFrame and ResumeEndOfFrame
// later test the waits and resume those that ended. Stopping just marks an entry, and Compact
// frees marked ones once nothing is being resumed.
void SetWait(Routine::promise_type& p, RoutineWait::Kind kind, double seconds) {
  p.wait.kind = kind;
  p.wait.frame = Time::FrameCount();
  p.wait.predicate = nullptr;
  // The duration becomes an absolute time: 2 seconds requested at time 12.5 gives until = 14.5.
  if (kind == RoutineWait::Kind::ScaledTime)
    p.wait.until = Time::Mutable().time + seconds;
  else if (kind == RoutineWait::Kind::UnscaledTime)
    p.wait.until = Time::Mutable().unscaledTime + seconds;
}
}  // namespace detail

namespace {
// A finished child clears its parent's child link, so the walk then ends at the parent again.
Routine::Handle Leaf(Routine::Handle h) {
  while (h.promise().child) h = h.promise().child;
  return h;
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  // Destroying the root is enough: an awaited child is owned by a Routine object, normally held in
  // its parent's frame, and goes with it.
  for (Entry& e : entries_)
    if (e.root) e.root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  entries_.push_back({nextId_++, owner.Handle(), h});
  // Taken before Resume, because a routine that finishes without waiting is removed by Compact;
  // its handle then tests as not running.
  RoutineHandle handle{entries_.back().id};
  Resume(entries_.size() - 1);
  Compact();
  return handle;
}

void RoutineScheduler::Resume(std::size_t index) {
  Routine::Handle root = entries_[index].root;
  Routine::Handle leaf = Leaf(root);
  leaf.promise().wait = {};
  entries_[index].running = true;
  ++walking_;
  leaf.resume();  // may start or stop other routines: entries_ may grow
  --walking_;
  // Looked up again because entries_ may have reallocated. The index still holds, since Compact
  // does nothing while walking_ is above zero.
  Entry& e = entries_[index];
  e.running = false;
  if (root.done()) {
    // A child's exception is rethrown in its awaiting parent, so one that nobody catches ends up
    // in the root's promise.
    if (root.promise().error) {
      try {
        std::rethrow_exception(root.promise().error);
      } catch (const std::exception& ex) {
        Log::Error(std::string("Routine failed: ") + ex.what(), Object::Resolve(e.owner));
      } catch (...) {
        Log::Error("Routine failed", Object::Resolve(e.owner));
      }
    }
    e.stopped = true;
  }
}

bool RoutineScheduler::Ready(Routine::Handle leaf, bool endOfFrame) const {
  const RoutineWait& w = leaf.promise().wait;
  const std::int64_t frame = Time::FrameCount();
  // There is no frame check here, so a wait begun earlier in this frame can end in it.
  if (endOfFrame) return w.kind == RoutineWait::Kind::EndOfFrame;
  // A wait begun in frame 10 is first tested in frame 11, even WaitForSeconds with 0 seconds.
  if (w.frame >= frame && w.kind != RoutineWait::Kind::None) return false;  // waits last a frame
  switch (w.kind) {
    case RoutineWait::Kind::None:
      return true;
    case RoutineWait::Kind::ScaledTime:
      return Time::Mutable().time >= w.until;
    case RoutineWait::Kind::UnscaledTime:
      return Time::Mutable().unscaledTime >= w.until;
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::Until:
      return w.predicate && w.predicate();
    case RoutineWait::Kind::EndOfFrame:
    case RoutineWait::Kind::Child:
      return false;
  }
  return false;
}

void RoutineScheduler::ResumeFrame() {
  // The count is fixed up front: routines started during the pass have already run to their first
  // wait and are left for a later pass.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A destroyed owner ends its routines here without an explicit stop.
    if (entries_[i].stopped || !Object::Resolve(entries_[i].owner)) {
      entries_[i].stopped = true;
      continue;
    }
    if (Ready(Leaf(entries_[i].root), false)) Resume(i);
  }
  Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].stopped) continue;
    if (Ready(Leaf(entries_[i].root), true)) Resume(i);
  }
  Compact();
}

// A routine that stops itself keeps running to its next suspension; its frame is freed by a later
// Compact.
void RoutineScheduler::Stop(RoutineHandle handle) {
  for (Entry& e : entries_)
    if (e.id == handle.id) e.stopped = true;
  Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
  const ObjectHandle h = owner.Handle();
  for (Entry& e : entries_)
    if (e.owner == h) e.stopped = true;
  Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == handle.id && !e.stopped; });
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineScheduler::Compact() {
  // A routine's frame is freed only when no routine is running: it may be the one stopping.
  if (walking_ > 0) return;
  std::size_t w = 0;
  for (std::size_t r = 0; r < entries_.size(); ++r) {
    Entry& e = entries_[r];
    if (e.stopped && !e.running) {
      e.root.destroy();
      continue;
    }
    // Survivors slide down in order, so routines keep resuming in the order they were started.
    if (w != r) entries_[w] = e;
    ++w;
  }
  entries_.resize(w);
}

}  // namespace engine
