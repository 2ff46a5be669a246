// Level maps: what is collected from a placed level (footprints in each section's frame, each
// moving hazard's footprints over one cycle of its own motion) and how the picture is laid out.
#include "game/autoplay/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/autoplay/RunnerGeometry.h"
#include "game/core/def/LevelMarkers.h"
#include "game/core/def/Section.h"
#include "game/core/obstacles/Bullet.h"
#include "game/core/obstacles/EnemyIA.h"
#include "game/core/obstacles/MovingPlatforme.h"
#include "game/core/obstacles/TriggerMovingPlatforme.h"
#include "game/core/run/CoreController.h"
#include "game/core/runner/Player.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// The order must match HazardKind's enumerators: HazardKindName indexes this table with the enum's
// value and HazardKindOf turns an index back into a kind. A new kind goes in at the same place in
// both, ahead of Other, which has to stay last.
constexpr const char* kKindNames[] = {"Sweeper", "Blade", "Drop", "Gate", "Turret", "Other"};

// How long one cycle of a platform's motion is sampled, and at most how many footprints.
constexpr float kLongestCycle = 20.0f;
constexpr int kSweepSamples = 96;

// Andrew's monotone chain: the convex hull, counter-clockwise.
std::vector<Vec2> Hull(std::vector<Vec2> p) {
  // Both passes below rely on the points being ordered by x, then by y. Fewer than three points
  // come back sorted, without a hull being built.
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  // Positive when o, a, b turn left: (0,0), (1,0), (1,1) gives 1. The passes drop a point at zero
  // as well, so repeated points and points along a straight edge leave the outline.
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Vec2> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The second pass walks back from the last but one point to build the other side. t keeps it
  // from removing the end point the first pass finished on.
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The second pass ends by adding the starting point again, so the last entry is cut off.
  h.resize(k - 1);
  return h;
}

// The box's outline seen from above in the section's frame.
std::vector<Vec2> Footprint(const engine::Aabb& local, const engine::Matrix4x4& world,
                            const engine::Matrix4x4& toSection) {
  std::vector<Vec2> corners;
  // Applied right to left: the box's own space to the world, then the world to the section.
  const engine::Matrix4x4 m = toSection * world;
  for (int i = 0; i < 8; ++i) {
    // The three bits of i pick min or max per axis, so i = 5 is max x, min y, max z. All eight
    // corners are needed because in a tilted box a top or a bottom corner may lie on the outline.
    const Vec3 c{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                 (i & 4) ? local.max.z : local.min.z};
    const Vec3 p = m.MultiplyPoint3x4(c);
    corners.push_back({p.x, p.z});
  }
  return Hull(corners);
}

// The seconds after which a platform's motion repeats (one there and back for ping-pong).
float Cycle(const MovingPlatforme& p) {
  // Takes the longer of the move and rotation periods: ping-pong with 2 s and 3 s gives 6 s, while
  // 12 s ping-pong would be 24 s and is cut to 20. With neither duration set the result is 0, and
  // Collect then records no sweep.
  float cycle = 0;
  if (p.moveDuration > 0) cycle = std::max(cycle, p.pingpong ? 2 * p.moveDuration : p.moveDuration);
  if (p.moveRotationDuration > 0)
    cycle = std::max(cycle, p.pingpong ? 2 * p.moveRotationDuration : p.moveRotationDuration);
  return std::min(cycle, kLongestCycle);
}

int IndexOf(const std::vector<engine::Ref<Section>>& placed, const Section* s) {
  for (std::size_t i = 0; i < placed.size(); ++i)
    if (placed[i].Get() == s) return static_cast<int>(i);
  return -1;
}

}  // namespace

const char* HazardKindName(HazardKind kind) { return kKindNames[static_cast<int>(kind)]; }

HazardKind HazardKindOf(const std::string& objectName) {
  // rfind from position 0 matches only at the start of the name, and case counts. Other is left
  // out of the loop because it is the fallback.
  for (int k = 0; k < static_cast<int>(HazardKind::Other); ++k)
    if (objectName.rfind(kKindNames[k], 0) == 0) return static_cast<HazardKind>(k);
  return HazardKind::Other;
}

// Sections are gathered first, since everything after them is stored as a section index plus
// coordinates in that section's frame.
LevelMap LevelMap::Collect(CoreController& core, std::string title) {
  LevelMap map;
  map.title = std::move(title);
  const std::vector<engine::Ref<::Section>>& placed = core.CurrentLevel();
  for (const engine::Ref<::Section>& ref : placed) {
    LevelMap::Section s;
    if (const ::Section* section = ref.Get()) {
      const engine::Transform& t = section->transform();
      s.name = section->gameObject().Name();
      s.difficulty = section->difficulty;
      s.type = static_cast<int>(section->type);
      s.length = std::max(section->lenght, 1.0f);
      s.width = section->width > 0 ? section->width : 6.0f;
      s.worldToLocal = t.worldToLocalMatrix();
      const Vec3 start = t.position();
      const Vec3 end =
          section->endSection ? section->endSection->transform().position() : t.TransformPoint({0, 0, s.length});
      s.worldStart = {start.x, start.z};
      s.worldEnd = {end.x, end.z};
    }
    // An empty reference still adds an entry, with an empty name, so indices here stay equal to
    // those of the placed level. SectionAt passes over such entries.
    map.sections.push_back(std::move(s));
  }
  engine::Scene& scene = core.gameObject().scene();
  auto sectionOf = [&](const engine::Transform& t) { return IndexOf(placed, InSelfOrParents<::Section>(t)); };

  std::vector<Obstacle*> obstacles;
  scene.FindComponents(obstacles);
  for (Obstacle* obstacle : obstacles) {
    // Bullets are left out; a turret's line of fire is drawn from the turret itself further down.
    if (!obstacle->gameObject().activeInHierarchy() || obstacle->GetComponent<Bullet>()) continue;
    const engine::Collider* collider = obstacle->GetComponent<engine::Collider>();
    if (!collider) continue;
    const engine::Transform& t = collider->transform();
    const int index = sectionOf(t);
    if (index < 0) continue;
    Hazard h;
    h.section = index;
    // The collider may sit on a child with a plain name, so the search climbs until a name gives a
    // kind. It stops after the section's own object, so names above that have no say.
    for (const engine::Transform* p = &t; p && h.kind == HazardKind::Other; p = p->parent()) {
      h.kind = HazardKindOf(p->gameObject().Name());
      if (p->gameObject().GetComponent<::Section>()) break;
    }
    const engine::Aabb local = LocalBox(*collider);
    // The reference stays valid because no section is added after the first loop.
    const engine::Matrix4x4& toSection = map.sections[static_cast<std::size_t>(index)].worldToLocal;
    h.outline = Footprint(local, t.localToWorldMatrix(), toSection);
    if (MovingPlatforme* platform = InSelfOrParents<MovingPlatforme>(t)) {
      // The platform's own steps over one cycle, on a copy of its motion at ratio 1. One that
      // has not started yet is started for the capture and stopped again: nothing has stepped
      // it, so its start takes the same placement when the level starts it.
      const bool wasStarted = platform->Started();
      if (!wasStarted) platform->Activate(true);
      const engine::Transform& pt = platform->transform();
      // The collider's pose relative to the platform, taken once before any step. It stays fixed
      // while the platform moves, so each sampled platform pose times this gives the collider's
      // pose.
      const engine::Matrix4x4 relative = pt.worldToLocalMatrix() * t.localToWorldMatrix();
      // A local motion is expressed in the parent's frame and needs the parent's matrix in front;
      // otherwise it is already in world space. The scale below is chosen to match.
      const engine::Matrix4x4 parent =
          platform->local && pt.parent() ? pt.parent()->localToWorldMatrix() : engine::Matrix4x4::Identity();
      const Vec3 scale = platform->local ? pt.localScale() : pt.lossyScale();
      MovingPlatforme::Motion motion = platform->CurrentMotion();
      motion.currentTimeDelay = platform->delayBeforeStart;
      const float cycle = Cycle(*platform);
      if (cycle > 0) {
        const float dt = cycle / kSweepSamples;
        float low = 1e9f, high = -1e9f;
        // Step 0 records the starting pose without advancing, and the last step closes the cycle.
        // A 4 s cycle moves on by about 0.042 s a step.
        for (int i = 0; i <= kSweepSamples; ++i) {
          if (i > 0) platform->Advance(motion, 1.0f, dt);
          const engine::Matrix4x4 pose =
              parent * engine::Matrix4x4::TRS(motion.position, motion.rotation, scale) * relative;
          h.sweep.push_back(Footprint(local, pose, toSection));
          // Height is followed at the box's centre: one going between 0.5 and 2.5 gives a vertical
          // travel of 2.
          const float y = (toSection * pose).MultiplyPoint3x4(local.Center()).y;
          low = std::min(low, y);
          high = std::max(high, y);
        }
        h.verticalTravel = high - low;
      }
      if (!wasStarted) platform->Activate(false);
    }
    map.hazards.push_back(std::move(h));
  }

  std::vector<EnemyIA*> turrets;
  scene.FindComponents(turrets);
  for (EnemyIA* turret : turrets) {
    if (!turret->gameObject().activeInHierarchy()) continue;
    const int index = sectionOf(turret->transform());
    if (index < 0) continue;
    const engine::Matrix4x4& toSection = map.sections[static_cast<std::size_t>(index)].worldToLocal;
    Hazard h;
    h.kind = HazardKind::Turret;
    h.section = index;
    // A fixed box one unit square and 1.5 high, standing on the turret's origin, whatever collider
    // it has.
    h.outline = Footprint({{-0.5f, 0, -0.5f}, {0.5f, 1.5f, 0.5f}}, turret->transform().localToWorldMatrix(), toSection);
    // Its shots fly straight along the spawn point's facing, as wide as a bullet.
    const engine::Transform& from = turret->spawnBullet ? *turret->spawnBullet : turret->transform();
    // Used when the turret has no bullet prefab or the prefab has no sphere collider.
    float radius = 0.3f;
    if (Bullet* bullet = turret->prefabBullet.Get())
      if (auto* sphere = bullet->GetComponent<engine::SphereCollider>())
        radius = sphere->radius * bullet->transform().lossyScale().x;
    const Vec3 a = toSection.MultiplyPoint3x4(from.position());
    const Vec3 b = toSection.MultiplyPoint3x4(from.position() + from.forward() * turret->maxDistBullet);
    Vec2 d{b.x - a.x, b.z - a.z};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // n is the sideways offset of the strip's edges: a path straight ahead with radius 0.3 gives
    // edges 0.3 to either side. A path of no length seen from above would divide by zero, so that
    // turret keeps its outline but gets no sweep.
    if (len > 0) {
      const Vec2 n{-d.y / len * radius, d.x / len * radius};
      h.sweep.push_back(
          {{a.x + n.x, a.z + n.y}, {b.x + n.x, b.z + n.y}, {b.x - n.x, b.z - n.y}, {a.x - n.x, a.z - n.y}});
    }
    map.hazards.push_back(std::move(h));
  }

  // Triggers, and what names each one as its start (registration waits for the first frame).
  std::vector<TriggerMovingPlatforme*> triggers;
  scene.FindComponents(triggers);
  std::vector<MovingPlatforme*> platforms;
  scene.FindComponents(platforms);
  for (TriggerMovingPlatforme* trigger : triggers) {
    const engine::Collider* collider = trigger->GetComponent<engine::Collider>();
    const int index = sectionOf(trigger->transform());
    if (!collider || index < 0) continue;
    const engine::Matrix4x4& toSection = map.sections[static_cast<std::size_t>(index)].worldToLocal;
    Trigger t;
    t.section = index;
    t.outline = Footprint(LocalBox(*collider), trigger->transform().localToWorldMatrix(), toSection);
    // Positions go into the trigger's section frame, even when the thing started stands in another
    // section.
    auto start = [&](const engine::Transform& what) {
      const Vec3 p = toSection.MultiplyPoint3x4(what.position());
      t.starts.push_back({p.x, p.z});
    };
    // The link is held by the platform or turret, not by the trigger, so both lists are searched.
    // A trigger nothing refers to is still added, with no starts.
    for (MovingPlatforme* p : platforms)
      if (p->triggerMoving.Get() == trigger) start(p->transform());
    for (EnemyIA* e : turrets)
      if (e->triggerActive.Get() == trigger) start(e->transform());
    map.triggers.push_back(std::move(t));
  }

  auto mark = [&](MarkKind kind, const engine::Transform& t) {
    const int index = sectionOf(t);
    if (index < 0) return;
    const Vec3 p = map.sections[static_cast<std::size_t>(index)].worldToLocal.MultiplyPoint3x4(t.position());
    map.marks.push_back({kind, index, {p.x, p.z}});
  };
  std::vector<SampleTarget*> gems;
  scene.FindComponents(gems);
  for (SampleTarget* gem : gems)
    if (gem->gameObject().activeInHierarchy()) mark(MarkKind::Gem, gem->transform());
  std::vector<WinZone*> wins;
  scene.FindComponents(wins);
  for (WinZone* win : wins) mark(MarkKind::Finish, win->transform());
  // The start is the first section's origin, where its frame begins.
  if (!map.sections.empty()) map.marks.push_back({MarkKind::Start, 0, {0, 0}});
  return map;
}

// The index is not checked here, so callers must pass a valid one.
engine::Vec2 LevelMap::InSection(int index, float x, float y, float z) const {
  const Vec3 p = sections[static_cast<std::size_t>(index)].worldToLocal.MultiplyPoint3x4({x, y, z});
  return {p.x, p.z};
}

int LevelMap::SectionAt(Vec2 worldXZ, int hint) const {
  auto inside = [&](int i) {
    // The range test has to come first, as the hint may be any number.
    if (i < 0 || i >= static_cast<int>(sections.size()) || sections[static_cast<std::size_t>(i)].name.empty())
      return false;
    const Section& s = sections[static_cast<std::size_t>(i)];
    const Vec2 p = InSection(i, worldXZ.x, 0, worldXZ.y);
    // Accepts a full width to either side of the centre line and one unit before the start and
    // past the end: width 6 and length 20 take x from -6 to 6 and z from -1 to 21. Neighbouring
    // sections can therefore both claim a point near their joint, which is why the hint is tried
    // first.
    return std::fabs(p.x) <= s.width && p.y >= -1.0f && p.y <= s.length + 1.0f;
  };
  if (inside(hint)) return hint;
  for (int i = 0; i < static_cast<int>(sections.size()); ++i)
    if (inside(i)) return i;
  return -1;
}

void LevelMap::AddRunner(CoreController& core, bool held) {
  const Player* player = core.CurrentPlayer();
  if (!player) return;
  const Vec3 p = player->transform().position();
  // The runner's current section serves as the hint, which keeps the track steady across joints.
  // Without a player, or off every section, no point is added.
  const int index = SectionAt({p.x, p.z}, core.CurrentSectionIndex());
  if (index < 0) return;
  track.push_back({index, InSection(index, p.x, p.y, p.z), held});
}
