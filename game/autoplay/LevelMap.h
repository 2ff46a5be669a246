// Level maps: a placed level seen from above, section by section in the runner's own frame
// (forward up the page), with each hazard's reach over a cycle of its motion, the collectibles,
// the start and the finish; the built-in player's track with where it held, and deaths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vec2.h"

class CoreController;

/// The kinds of hazard a map tells apart, each with its own colour and legend entry.
enum class HazardKind { Sweeper, Blade, Drop, Gate, Turret, Other };
const char* HazardKindName(HazardKind kind);
/// The kind an obstacle object's name stands for ("Sweeper", "Blade (1)", ...); Other when none.
HazardKind HazardKindOf(const std::string& objectName);

struct LevelMap {
  struct Section {
    std::string name;
    int difficulty = 0;
    /// 0 straight, 1 right turn, 2 left turn (as the section's type).
    int type = 0;
    float length = 0, width = 0;
    /// World to the section's frame: x to the right of the run, z forward from its start.
    engine::Matrix4x4 worldToLocal = engine::Matrix4x4::Identity();
    /// Where the section starts and ends in the world, seen from above (x, z).
    engine::Vec2 worldStart, worldEnd;
  };
  struct Hazard {
    HazardKind kind = HazardKind::Other;
    int section = 0;
    /// The footprint where it stands when the level is built, in the section's frame (x, z).
    std::vector<engine::Vec2> outline;
    /// Footprints over one cycle of its motion (a turret: its shots' path): what it can reach.
    std::vector<std::vector<engine::Vec2>> sweep;
    /// How far it rises and falls over that cycle, which a view from above does not show.
    float verticalTravel = 0;
  };
  /// A trigger volume that starts hazards when the runner enters it, and where those stand.
  struct Trigger {
    int section = 0;
    std::vector<engine::Vec2> outline;
    std::vector<engine::Vec2> starts;
  };
  enum class MarkKind { Gem, Start, Finish };
  struct Mark {
    MarkKind kind = MarkKind::Gem;
    int section = 0;
    engine::Vec2 at;
  };
  /// A point of a run in a section's frame, and whether time was slowed there.
  struct TrackPoint {
    int section = 0;
    engine::Vec2 at;
    bool held = false;
  };

  std::string title;
  std::vector<Section> sections;
  std::vector<Hazard> hazards;
  std::vector<Mark> marks;
  std::vector<Trigger> triggers;
  std::vector<TrackPoint> track;
  /// Where runs ended in a death (a heat map's points).
  std::vector<TrackPoint> deaths;

  /// The placed level of core, as it stands (after a warm-up, before any motion).
  static LevelMap Collect(CoreController& core, std::string title);
  /// The section whose ground holds the world point (x, z), preferring hint; -1 when none
  /// is within a few units.
  int SectionAt(engine::Vec2 worldXZ, int hint) const;
  /// The world point (x, y, z) in the frame of section index.
  engine::Vec2 InSection(int index, float x, float y, float z) const;
  /// Adds where the runner of core stands now to the track.
  void AddRunner(CoreController& core, bool held);

  /// Draws the map 1080 pixels wide with its legend and writes it as a PNG; false with the
  /// reason in error.
  bool Draw(const std::string& path, std::string& error) const;
};
