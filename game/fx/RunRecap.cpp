// The death recap's ring of placements and its slowed playback.
#include "game/fx/RunRecap.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/obstacles/MovingPlatforme.h"
#include "game/core/obstacles/ObstacleController.h"
#include "game/core/run/CoreController.h"
#include "game/core/runner/Player.h"

void RunRecap::OnFirstFrame() {
  CoreController* c = core.Get();
  if (!c) return;
  c->onGameOver.AddListener(*this, [this] { Begin(); });
  // A revive reads the runner where it died: the playback must have put it back first.
  c->onRebuilding.Subscribe(*this, [this] {
    Skip();
    Clear();
  });
}

void RunRecap::OnDisabled() { Skip(); }

bool RunRecap::RunGoesOn() const {
  const CoreController* c = core.Get();
  const Player* player = c ? c->CurrentPlayer() : nullptr;
  if (!player || !player->Started() || player->Die() || player->Win()) return false;
  const GameStateType* state = c->GameStateMachine.CurrentState();
  return state == c->GS_STARTED || state == c->GS_SECTION_ENDING || state == c->GS_SECTION_TRANSTION;
}

void RunRecap::Sample(Frame& into) const {
  into.time = engine::Time::time();
  into.poses.clear();
  const CoreController* c = core.Get();
  auto add = [&into](engine::Transform& t) { into.poses.push_back({&t, t.position(), t.rotation()}); };
  if (Player* player = c ? c->CurrentPlayer() : nullptr) add(player->transform());
  if (const ObstacleController* obstacles = c ? c->obstacleController.Get() : nullptr)
    for (const engine::Ref<MovingPlatforme>& platform : obstacles->listMovingPlatform)
      if (MovingPlatforme* p = platform.Get()) add(p->transform());
}

void RunRecap::Record() {
  const float now = engine::Time::time();
  // A frame that moved no game time (a pause) shows nothing new.
  if (first_ < frames_.size() && frames_.back().time >= now) return;
  // Drops what is older than the kept span, keeping one frame at or before its start.
  while (frames_.size() - first_ >= 2 && frames_[first_ + 1].time <= now - seconds) ++first_;
  if (first_ > 0 && first_ * 2 >= frames_.size()) {
    for (std::size_t i = 0; i < first_; ++i) spare_.push_back(std::move(frames_[i]));
    frames_.erase(frames_.begin(), frames_.begin() + static_cast<std::ptrdiff_t>(first_));
    first_ = 0;
  }
  Frame frame;
  if (!spare_.empty()) {
    frame = std::move(spare_.back());
    spare_.pop_back();
  }
  Sample(frame);
  frames_.push_back(std::move(frame));
}

float RunRecap::KeptSeconds() const {
  return first_ < frames_.size() ? frames_.back().time - frames_[first_].time : 0.0f;
}

void RunRecap::Begin() {
  if (playing_ || first_ >= frames_.size()) return;
  // The placements the run ended in: the playback's last frame and what it leaves behind.
  Sample(end_);
  end_.time = std::max(end_.time, frames_.back().time);
  // Only what still stands in the run is placed again: an object parked since (a removed
  // section's, back in its pool) is left where its pool put it.
  for (std::size_t i = first_; i < frames_.size(); ++i) {
    std::vector<Pose>& poses = frames_[i].poses;
    std::erase_if(poses, [this](const Pose& p) {
      return std::none_of(end_.poses.begin(), end_.poses.end(),
                          [&p](const Pose& e) { return e.transform == p.transform; });
    });
  }
  playTime_ = start_ = std::max(frames_[first_].time, end_.time - seconds);
  playing_ = end_.time > playTime_;
  if (playing_) ShowAt(playTime_);
}

void RunRecap::OnFrame() {
  if (!playing_) {
    if (RunGoesOn()) Record();
    return;
  }
  // Real time: the game-over screen runs on it, whatever the game's clock does.
  playTime_ += engine::Time::UnscaledDeltaTime() * playbackRate;
  if (playTime_ >= end_.time) {
    Skip();
    return;
  }
  ShowAt(playTime_);
}

float RunRecap::Progress() const {
  if (!playing_) return 1.0f;
  return end_.time > start_ ? std::clamp((playTime_ - start_) / (end_.time - start_), 0.0f, 1.0f) : 1.0f;
}

void RunRecap::ShowAt(float time) {
  // The two frames around time (the end's placements after the last kept one).
  std::size_t next = first_;
  while (next < frames_.size() && frames_[next].time <= time) ++next;
  const Frame& a = frames_[next > first_ ? next - 1 : first_];
  const Frame& b = next < frames_.size() ? frames_[next] : end_;
  const float span = b.time - a.time;
  const float f = span > 0 ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f;
  for (std::size_t i = 0; i < a.poses.size(); ++i) {
    Pose pose = a.poses[i];
    // The same object in both frames is placed in between; one that came or went is not.
    if (i < b.poses.size() && b.poses[i].transform == pose.transform) {
      pose.position = engine::Vec3::Lerp(pose.position, b.poses[i].position, f);
      pose.rotation = engine::Quat::Slerp(pose.rotation, b.poses[i].rotation, f);
    }
    Put(pose);
  }
}

void RunRecap::Put(const Pose& pose) {
  if (engine::Transform* t = pose.transform.Get()) t->SetPositionAndRotation(pose.position, pose.rotation);
}

void RunRecap::Skip() {
  if (!playing_) return;
  playing_ = false;
  for (const Pose& pose : end_.poses) Put(pose);
  Clear();
}

void RunRecap::Clear() {
  for (std::size_t i = 0; i < frames_.size(); ++i) spare_.push_back(std::move(frames_[i]));
  frames_.clear();
  first_ = 0;
}
