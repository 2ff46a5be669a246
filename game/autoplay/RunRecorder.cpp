// Summaries of recorded runs: the time gaps between the runner and the stretches obstacles
// block, and the warning each obstacle gave before the runner could meet it.
#include "game/autoplay/RunRecorder.h"

#include <algorithm>
#include <utility>

namespace {

// The time between two samples at which the runner's distance reaches d, moving steadily.
template <class Sample>
float CrossingTime(const Sample& a, const Sample& b, float d) {
  if (!(b.distance > a.distance)) return b.time;
  const float f = std::clamp((d - a.distance) / (b.distance - a.distance), 0.0f, 1.0f);
  return a.time + f * (b.time - a.time);
}

}  // namespace

void RunRecorder::Begin() {
  runner_.clear();
  blocks_.clear();
  firstSeen_.clear();
  duration_ = held_ = 0;
  lowestEnergy_ = 1;
}

void RunRecorder::AddRunner(float time, float distance, float ratio, float energy, float dt) {
  runner_.push_back({time, distance});
  duration_ = std::max(duration_, time);
  if (ratio < 1.0f) held_ += dt;
  lowestEnergy_ = std::min(lowestEnergy_, energy);
}

void RunRecorder::AddBlock(int obstacle, const std::string& section, float time, float from, float to) {
  // The sections met last are at the back: look there first.
  auto it = std::find(sections_.rbegin(), sections_.rend(), section);
  const int index =
      it == sections_.rend() ? static_cast<int>(sections_.size()) : static_cast<int>(sections_.rend() - it) - 1;
  if (index == static_cast<int>(sections_.size())) sections_.push_back(section);
  blocks_.push_back({obstacle, index, time, from, to});
}

void RunRecorder::AddSeen(int obstacle, float time) { firstSeen_.emplace(obstacle, time); }

RunSummary RunRecorder::Summarize(float bodyHalfDepth) const {
  RunSummary s;
  s.duration = duration_;
  s.heldFraction = duration_ > 0 ? held_ / duration_ : 0;
  s.lowestEnergy = lowestEnergy_;
  if (runner_.empty()) return s;
  // The distance run never decreases, so the samples in which the body overlaps a stretch
  // form one run of consecutive samples, found by binary search.
  auto firstReaching = [&](float from) {
    return std::lower_bound(runner_.begin(), runner_.end(), from,
                            [&](const RunnerSample& r, float d) { return r.distance + bodyHalfDepth < d; });
  };
  auto pastLeaving = [&](float to) {
    return std::upper_bound(runner_.begin(), runner_.end(), to,
                            [&](float d, const RunnerSample& r) { return d < r.distance - bodyHalfDepth; });
  };
  int closest = -1;
  // Per obstacle: when the body first reached a stretch it blocks, and that block's section.
  std::map<int, std::pair<float, int>> firstContact;
  for (const Block& b : blocks_) {
    auto first = firstReaching(b.from);
    auto end = pastLeaving(b.to);
    if (first >= end) continue;  // the runner never covered this stretch
    // The body moves steadily between samples: the times it reaches and leaves the stretch
    // are solved between the samples around them, so that margins are not whole frames.
    float enter = first->time, leave = (end - 1)->time;
    if (first != runner_.begin()) enter = CrossingTime(*(first - 1), *first, b.from - bodyHalfDepth);
    if (end != runner_.end()) leave = CrossingTime(*(end - 1), *end, b.to + bodyHalfDepth);
    if (s.timeToFirstObstacle < 0 || enter < s.timeToFirstObstacle) s.timeToFirstObstacle = enter;
    auto [contact, inserted] = firstContact.try_emplace(b.obstacle, enter, b.section);
    if (!inserted && enter < contact->second.first) contact->second = {enter, b.section};
    const float gap = b.time < enter ? enter - b.time : b.time > leave ? b.time - leave : 0.0f;
    if (gap < s.tightestMargin) {
      s.tightestMargin = gap;
      closest = b.section;
    }
  }
  if (closest >= 0) s.hardestSection = sections_[closest];
  int leastWarned = -1;
  for (const auto& [obstacle, contact] : firstContact) {
    auto seen = firstSeen_.find(obstacle);
    const float warning = seen == firstSeen_.end() ? 0.0f : std::max(contact.first - seen->second, 0.0f);
    if (warning < s.shortestWarning) {
      s.shortestWarning = warning;
      leastWarned = contact.second;
    }
  }
  if (leastWarned >= 0) s.warningSection = sections_[leastWarned];
  return s;
}
