// Small section templates built in code in a non-playing template scene, with the game
// definition that refers to them; shared by the level tests and the level benchmark.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Vec3.h"
#include "game/core/def/CoreDef.h"
#include "game/core/def/MoveZone.h"
#include "game/core/def/Section.h"

namespace leveltest {

struct SectionShape {
  std::string name;
  typeSection type = typeSection::norm;
  float lenght = 10;
  float width = 8;
  int difficulty = 0;
  bool withEnd = false;
  engine::Vec3 endLocal{0, 0, 0};
  bool withZone = false;
};

/// Value a template's turn zone starts with, so a test can tell whether placement wrote it.
inline constexpr engine::Vec3 kTemplateExit{9, 9, 9};

/// Owns the template scene and a CoreDef pointing into it. Declare it before the engine in a
/// test so the templates outlive the clones' teardown.
class LevelKit {
 public:
  engine::Scene templates{false, "templates"};
  CoreDef def;

  /// A section template; a turn zone carries two waypoints, as a real turn piece does.
  Section& Make(const SectionShape& shape) {
    engine::GameObject& go = templates.CreateGameObject(shape.name);
    auto& s = go.AddComponent<Section>();
    s.type = shape.type;
    s.lenght = shape.lenght;
    s.width = shape.width;
    s.difficulty = shape.difficulty;
    if (shape.withEnd) {
      engine::GameObject& end = templates.CreateGameObject("End", &go.transform());
      end.transform().SetLocalPosition(shape.endLocal);
      s.endSection = &end;
    }
    if (shape.withZone) {
      engine::GameObject& zoneObject = templates.CreateGameObject("MoveZone", &go.transform());
      auto& zone = zoneObject.AddComponent<MoveZone>();
      zone.movePosEnd = kTemplateExit;
      for (const char* point : {"P0", "P1"})
        zone.listPoints.push_back(&templates.CreateGameObject(point, &zoneObject.transform()));
      s.MoveZone = &zone;
    }
    return s;
  }

  Section& MakeTurn(const std::string& name, typeSection type, float lenght = 6, float width = 8) {
    return Make({.name = name, .type = type, .lenght = lenght, .width = width, .withZone = true});
  }

  engine::GameObject& MakeGround() {
    engine::GameObject& ground = templates.CreateGameObject("Ground");
    def.ground = &ground;
    return ground;
  }

  /// A definition for whole levels: initial "I" and final "F" sections, turn pieces "L" and
  /// "R", safe zone "S", a ground tile, and perDifficulty drawn sections for each difficulty
  /// 1..difficulties, named "d<difficulty>_<n>", with one level definition drawing evenly.
  void MakeFullLevel(int sectionCount, int difficulties, int perDifficulty, bool useTurn) {
    MakeGround();
    def.initialSection = &Make({.name = "I", .lenght = 15});
    def.finalSection = &Make({.name = "F", .lenght = 15});
    def.GroundLeft = &MakeTurn("L", typeSection::left);
    def.GroundRight = &MakeTurn("R", typeSection::right);
    def.SafeZoneAfterTurn = &Make({.name = "S", .lenght = 9});
    def.useTurn = useTurn;
    LevelDef level;
    level.levelCount = 1;
    level.sectionCount = sectionCount;
    for (int d = 1; d <= difficulties; ++d) {
      level.randomDiffPool.emplace_back(d, 1);
      for (int n = 0; n < perDifficulty; ++n)
        def.sections.push_back(&Make({.name = "d" + std::to_string(d) + "_" + std::to_string(n),
                                      .lenght = 12.0f + 3.0f * static_cast<float>(n),
                                      .difficulty = d}));
    }
    def.levels.push_back(level);
  }
};

}  // namespace leveltest
