// The game definition: every tuning value of a run (runner, energy, section timings, coins),
// the level table with its difficulty pools, and the section templates levels are built from.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/def/Section.h"
#include "toolkit/random/RandomPoolElement.h"

// Only referred to here; code that reads or loads the runner template includes its header.
class Player;

/// One weighted section difficulty of a level's draw: `element` is the difficulty.
struct DifficultyPoolElem : TAMRIK::PellorToolkit::RandomPoolElement<int> {
  DifficultyPoolElem() = default;
  DifficultyPoolElem(int difficulty, int chance) {
    element = difficulty;
    weight = chance;
  }
};

/// How the levels of one range of consecutive level indices are made.
struct LevelDef {
  /// How many consecutive level indices this definition covers.
  int levelCount = 0;
  /// Sections per level, the initial and final sections included when they are set; turn
  /// pieces and safe zones are not counted.
  int sectionCount = 0;
  std::vector<DifficultyPoolElem> randomDiffPool;
  /// When not empty, drawn from instead of randomDiffPool at odd positions of the level.
  std::vector<DifficultyPoolElem> randomDiffPoolAlt;
  /// When not empty, the levels are exactly these sections between the initial and final
  /// ones: no draw and no turns.
  std::vector<engine::Ref<Section>> forcedSections;

  template <class V>
  void Fields(V& v) {
    v("levelCount", levelCount);
    v("sectionCount", sectionCount);
    v("randomDiffPool", randomDiffPool);
    v("randomDiffPoolAlt", randomDiffPoolAlt);
    v("forcedSections", forcedSections);
  }
};

/// The runner's tuning.
struct PlayerDef {
  /// The runner template cloned at every warm-up.
  engine::Ref<Player> prefab;
  /// World units per second outside turns; also the camera's initial speed.
  float runningSpeeding = 0;
  float runningSpeedingOnTurn = 0;
  /// Ratio regained per second while the time ratio recovers gradually.
  float speedRecoveryTimeNorm = 3;
  /// Time ratio while a touch is held.
  float ratioInputDownObstacle = 0;
  /// Smooth time, in seconds, of the runner's rotation in turns.
  float speedRotationOnTurn = 0.158f;
  /// A horizontal drag moves the ratio between the two limits below.
  bool controlTime = false;
  float ratioMinFreezeObstacle = 0;
  float ratioMaxFreezeObstacle = 0;

  template <class V>
  void Fields(V& v) {
    v("prefab", prefab);
    v("runningSpeeding", runningSpeeding);
    v("runningSpeedingOnTurn", runningSpeedingOnTurn);
    v("speedRecoveryTimeNorm", speedRecoveryTimeNorm);
    v("ratioInputDownObstacle", ratioInputDownObstacle);
    v("speedRotationOnTurn", speedRotationOnTurn);
    v("controlTime", controlTime);
    v("ratioMinFreezeObstacle", ratioMinFreezeObstacle);
    v("ratioMaxFreezeObstacle", ratioMaxFreezeObstacle);
  }
};

/// The run's coin tuning.
struct CoreCurrenciesDef {
  /// Factor applied to the run's coins when they are multiplied.
  int currencyMultiplier = 0;

  template <class V>
  void Fields(V& v) {
    v("currencyMultiplier", currencyMultiplier);
  }
};

class CoreDef : public engine::Asset {
 public:
  PlayerDef player;
  /// Obstacles of a freshly built level already move behind the menu.
  bool obstacleMoveOnMenu = false;
  /// Input is ignored for 0.5 s after the obstacles are initialised.
  bool useInvuStart = false;
  /// The energy reserve is used: slowing drains it, releasing recharges it.
  bool EnergyTime = false;
  float speedDecrease = 0;
  float speedIncrease = 0;
  float sectionEndingDuration = 0.5f;
  float sectionTransitionDuration = 1;
  float maxReviveDuration = 5;
  CoreCurrenciesDef currencies;
  /// The level table, in order; must not be empty.
  std::vector<LevelDef> levels;
  engine::Ref<Section> initialSection;
  engine::Ref<Section> finalSection;
  /// One ground tile, cloned along every straight section.
  engine::Ref<engine::GameObject> ground;
  bool useTurn = false;
  /// A turn follows every this many drawn sections.
  int turnEachSection = 1;
  engine::Ref<Section> SafeZoneAfterTurn;
  engine::Ref<Section> GroundLeft;
  engine::Ref<Section> GroundRight;
  /// Every section template that levels are drawn from.
  std::vector<engine::Ref<Section>> sections;

  /// The level definition that applies to a level index: the definitions cover consecutive
  /// ranges of `levelCount` indices in list order, the last one also every index beyond the
  /// table, and an index below 0 gets the first. A table with no definition is a content
  /// error: it is logged and an empty definition (no sections) is returned.
  const LevelDef& GetLevel(std::int64_t index) const;

  template <class V>
  void Fields(V& v) {
    v("player", player);
    v("obstacleMoveOnMenu", obstacleMoveOnMenu);
    v("useInvuStart", useInvuStart);
    v("EnergyTime", EnergyTime);
    v("speedDecrease", speedDecrease);
    v("speedIncrease", speedIncrease);
    v("sectionEndingDuration", sectionEndingDuration);
    v("sectionTransitionDuration", sectionTransitionDuration);
    v("maxReviveDuration", maxReviveDuration);
    v("currencies", currencies);
    v("levels", levels);
    v("initialSection", initialSection);
    v("finalSection", finalSection);
    v("ground", ground);
    v("useTurn", useTurn);
    v("turnEachSection", turnEachSection);
    v("SafeZoneAfterTurn", SafeZoneAfterTurn);
    v("GroundLeft", GroundLeft);
    v("GroundRight", GroundRight);
    v("sections", sections);
  }
};
