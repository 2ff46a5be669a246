// Corridor spans of oriented boxes and the hold-or-let-go search over the next physics steps.
#include "game/autoplay/HoldPlanner.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

namespace {

constexpr float kInside = 1e-4f;

bool InCorridor(Vec3 p, const RunnerCorridor& c) {
  return std::fabs(p.x) <= c.halfWidth + kInside && p.y >= c.bottom - kInside && p.y <= c.top + kInside;
}

// Clips the line (x, y, f) for all f to the box's slabs; false when it misses the box.
bool LineThroughBox(float x, float y, const FrameBox& box, float& f0, float& f1) {
  f0 = std::numeric_limits<float>::lowest();
  f1 = std::numeric_limits<float>::max();
  const Vec3 origin = Vec3{x, y, 0} - box.center;
  for (int i = 0; i < 3; ++i) {
    const Vec3 a = box.axis[i];
    const float e = box.halfExtents[i];
    const float d = Vec3::Dot(origin, a);
    if (std::fabs(a.z) < 1e-6f) {
      if (std::fabs(d) > e) return false;
      continue;
    }
    float lo = (-e - d) / a.z;
    float hi = (e - d) / a.z;
    if (lo > hi) std::swap(lo, hi);
    f0 = std::max(f0, lo);
    f1 = std::min(f1, hi);
    if (f0 > f1) return false;
  }
  return true;
}

bool Aligned(const FrameBox& box) {
  for (const Vec3& a : box.axis)
    if (std::fabs(a.x) < 0.9999f && std::fabs(a.y) < 0.9999f && std::fabs(a.z) < 0.9999f) return false;
  return true;
}

}  // namespace

PathSpan CorridorSpan(const FrameBox& box, const RunnerCorridor& corridor) {
  PathSpan span;
  if (Aligned(box)) {
    // Lined up with the runner's frame: the box's own extents are the answer.
    Vec3 h{0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      const Vec3 a = box.axis[i] * box.halfExtents[i];
      h = h + Vec3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
    }
    const Vec3 c = box.center;
    if (std::fabs(c.x) - h.x > corridor.halfWidth || c.y - h.y > corridor.top || c.y + h.y < corridor.bottom)
      return span;
    span.Include(c.z - h.z);
    span.Include(c.z + h.z);
    return span;
  }
  // The forward extremes of box-within-corridor lie at its corners: box corners inside the
  // corridor, box edges crossing a corridor side, and corridor edges crossing the box.
  Vec3 corners[8];
  for (int n = 0; n < 8; ++n) {
    Vec3 p = box.center;
    for (int i = 0; i < 3; ++i) p = p + box.axis[i] * (((n >> i) & 1) ? box.halfExtents[i] : -box.halfExtents[i]);
    corners[n] = p;
    if (InCorridor(p, corridor)) span.Include(p.z);
  }
  for (int n = 0; n < 8; ++n) {
    for (int i = 0; i < 3; ++i) {
      if ((n >> i) & 1) continue;
      const Vec3 p = corners[n];
      const Vec3 q = corners[n | (1 << i)];
      const float sides[4][2] = {
          {-corridor.halfWidth, 0}, {corridor.halfWidth, 0}, {corridor.bottom, 1}, {corridor.top, 1}};
      for (const auto& side : sides) {
        const float pv = side[1] == 0 ? p.x : p.y;
        const float qv = side[1] == 0 ? q.x : q.y;
        if ((pv - side[0]) * (qv - side[0]) > 0 || pv == qv) continue;
        const float t = (side[0] - pv) / (qv - pv);
        const Vec3 x = p + (q - p) * t;
        if (InCorridor(x, corridor)) span.Include(x.z);
      }
    }
  }
  const float xs[2] = {-corridor.halfWidth, corridor.halfWidth};
  const float ys[2] = {corridor.bottom, corridor.top};
  for (float x : xs) {
    for (float y : ys) {
      float f0, f1;
      if (LineThroughBox(x, y, box, f0, f1)) {
        span.Include(f0);
        span.Include(f1);
      }
    }
  }
  return span;
}

bool HoldPlanner::BlockedBy(const std::vector<const ForecastTrack*>& tracks, int step, float clock, float lo,
                            float hi) const {
  const float realTime = settings.stepTime * static_cast<float>(step);
  for (const ForecastTrack* track : tracks) {
    const float t = track->realTime ? realTime : clock;
    const long last = static_cast<long>(track->spans.size()) - 1;
    const long i = std::clamp(static_cast<long>(t / settings.sampleTime + 0.5f), 0L, last);
    const PathSpan& span = track->spans[static_cast<std::size_t>(i)];
    if (!span.Empty() && span.min <= hi && span.max >= lo) return true;
  }
  return false;
}

HoldPlanner::Decision HoldPlanner::Decide(float speed, float nextRatio, bool fingerDown, int holdableSteps,
                                          const std::vector<ForecastTrack>& tracks, int controlStep) {
  Decision decision;
  // Look only as far as the runner needs to be past everything forecast.
  float farthest = std::numeric_limits<float>::lowest();
  for (const ForecastTrack& track : tracks)
    if (!track.reach.Empty()) farthest = std::max(farthest, track.reach.max);
  if (farthest + settings.bodyHalfDepth <= 0) return decision;
  const float stepLength = std::max(speed, 0.01f) * settings.stepTime;
  const float stepsToPass = std::ceil((farthest + settings.bodyHalfDepth) / stepLength);
  const int steps = static_cast<int>(std::min(static_cast<float>(settings.horizonSteps), stepsToPass));
  if (steps <= 0) return decision;

  const float slow = settings.slowRatio;
  // The next step is already decided; the choice starts with the one after it.
  const float committedClock = nextRatio * settings.stepTime;
  if (nextRatio < 1) --holdableSteps;
  const int width = steps + 1;
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(width);
  // Every state read below is written first: no clearing needed, only room. A row of values
  // needs only the row after it, so two rows are kept, used in turn.
  const std::size_t rowValues = static_cast<std::size_t>(width) * 2;
  if (values_.size() < rowValues * 2) values_.resize(rowValues * 2);
  if (blocked_.size() < cells) blocked_.resize(cells);
  // States the energy does not reach are never read (arrive below answers for them), so they
  // are not worked out: at step j, those with fewer than j - holdableSteps full-speed steps.
  auto firstReached = [&](int j) { return holdableSteps >= 0 ? std::max(0, j - holdableSteps) : 0; };
  // Whether the runner meets an obstacle on arriving at (j, r): worked out once per state, and
  // only against the tracks the runner's body can reach at that step. Row 0 is the committed step.
  for (int j = 0; j <= steps; ++j) {
    unsigned char* row = &blocked_[static_cast<std::size_t>(j) * static_cast<std::size_t>(width)];
    const float f = speed * settings.stepTime * static_cast<float>(j + 1);
    const float lo = f - settings.bodyHalfDepth;
    const float hi = f + settings.bodyHalfDepth;
    active_.clear();
    for (const ForecastTrack& track : tracks)
      if (!track.spans.empty() && !track.reach.Empty() && track.reach.min <= hi && track.reach.max >= lo)
        active_.push_back(&track);
    if (active_.empty()) {
      std::fill(row, row + j + 1, static_cast<unsigned char>(0));
      continue;
    }
    for (int r = firstReached(j); r <= j; ++r) {
      const float clock =
          committedClock + (static_cast<float>(j - r) * slow + static_cast<float>(r)) * settings.stepTime;
      row[r] = BlockedBy(active_, j + 1, clock, lo, hi) ? 1 : 0;
    }
  }
  auto at = [&](int j, int r, bool down) -> Value& {
    return values_[static_cast<std::size_t>(j & 1) * rowValues + static_cast<std::size_t>(r) * 2 + (down ? 1 : 0)];
  };
  auto better = [](const Value& a, const Value& b) { return a.key > b.key; };
  // Steps chosen j (after the committed one), of which r at full speed; a step is slowed only
  // when the finger was already down before it (a new touch first sets full speed), and
  // letting go is full speed at once.
  // The state's value covers the steps after it; its own step is checked on arrival. Values
  // count steps from now, the committed one included.
  auto arrive = [&](int j, int r, bool down) -> Value {
    if (j - r > holdableSteps) return Value{};  // the energy does not reach this state
    if (blocked_[static_cast<std::size_t>(j) * static_cast<std::size_t>(width) + static_cast<std::size_t>(r)])
      return Value::Of(j, -1);
    return at(j, r, down);
  };
  for (int j = steps; j >= 0; --j) {
    Value* row = &at(j, 0, false);
    if (j == steps) {
      for (int r = firstReached(j); r <= j; ++r) row[2 * r] = row[2 * r + 1] = Value::Of(steps + 1, r);
      continue;
    }
    // The row after this one, where every choice from this row arrives.
    const int next = j + 1;
    const Value* after = &at(next, 0, false);
    const unsigned char* blockedAfter = &blocked_[static_cast<std::size_t>(next) * static_cast<std::size_t>(width)];
    const std::int64_t unreached = Value{}.key;
    const std::int64_t blockedThere = Value::Pack(next, -1);
    auto arriveNext = [&](int r, int down) -> std::int64_t {
      if (next - r > holdableSteps) return unreached;
      if (blockedAfter[r]) return blockedThere;
      return after[2 * r + down].key;
    };
    // A touch put down before the run takes touches again does nothing.
    const bool pressReaches = j + 2 >= controlStep;
    for (int r = firstReached(j); r <= j; ++r) {
      const std::int64_t letGoNext = arriveNext(r + 1, 0);
      // Finger up: let go, or press (full speed first) when a press reaches the run. Finger
      // down: let go, or keep holding (a slowed step). Equal worths are the same plan value.
      row[2 * r].key = pressReaches ? std::max(letGoNext, arriveNext(r + 1, 1)) : letGoNext;
      row[2 * r + 1].key = std::max(letGoNext, arriveNext(r, 1));
    }
  }
  const Value letGo = arrive(1, 1, false);
  const Value held = fingerDown ? arrive(1, 0, true) : arrive(1, 1, 2 >= controlStep);
  decision.hold = better(held, letGo);
  const Value& best = decision.hold ? held : letGo;
  decision.lookedSteps = steps + 1;
  decision.clearSteps = blocked_[0] ? 0 : best.clear();
  decision.heldSteps = best.finalReleases() >= 0 ? steps - best.finalReleases() : 0;
  return decision;
}
