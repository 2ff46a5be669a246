// The core game's registered types: the game definition asset, the section and turn-zone
// components of section templates, the definition provider and the score counter.
#include "game/core/GameCoreTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "game/core/CoreBehaviour.h"
#include "game/core/CoreDef.h"
#include "game/core/CoreDefProvider.h"
#include "game/core/MoveZone.h"
#include "game/core/Player.h"  // completes the runner template ref of CoreDef for loading
#include "game/core/ScoreController.h"
#include "game/core/Section.h"

void RegisterGameCoreTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::Register<CoreDef>("CoreDef");
  engine::TypeRegistry::Register<CoreBehaviour>("CoreBehaviour");
  engine::TypeRegistry::Register<CoreDefProvider>("CoreDefProvider");
  engine::TypeRegistry::Register<Section>("Section");
  engine::TypeRegistry::Register<MoveZone>("MoveZone");
  engine::TypeRegistry::Register<ScoreController>("ScoreController");
}
