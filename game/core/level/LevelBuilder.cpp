// Section placement with a cursor that walks the level in world space. The run heads along +z
// while "straight" and along dir * x after an odd number of turns; turns come in opposite pairs.
#include "game/core/level/LevelBuilder.h"

#include <cassert>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Quat.h"

using engine::Ref;
using engine::Vec3;

namespace {

// The placement's walking state, as it stands before each section.
struct Cursor {
  Vec3 position{0, 0, 0};
  float yaw = 0;
  typeSection previous = typeSection::norm;
  bool straight = true;
  float dir = 1;
};

void SetTurnExit(Section& clone, Vec3 direction) {
  MoveZone* zone = clone.MoveZone.Get();
  // A zone outside the clone would be the template's or another object's: never write there.
  if (!zone || !zone->transform().IsChildOf(clone.transform())) {
    engine::Log::Error("Turn section \"" + clone.gameObject().Name() +
                           "\" has no MoveZone of its own: the runner's direction after it is not set",
                       &clone);
    return;
  }
  zone->movePosEnd = direction;
}

void LayGround(const CoreDef& def, Section& clone, bool& groundMissingLogged) {
  const float tiles = std::ceil(clone.lenght / LevelBuilder::lenghtGround);
  clone.lenght = tiles * LevelBuilder::lenghtGround;
  const int count = tiles > 0 ? static_cast<int>(tiles) : 0;
  if (count == 0) return;
  const engine::GameObject* ground = def.ground.Get();
  if (!ground) {
    if (!groundMissingLogged)
      engine::Log::Error("CoreDef has no ground tile template: straight sections are placed without ground", &def);
    groundMissingLogged = true;
    return;
  }
  const float firstCentre = LevelBuilder::lenghtGround * 0.5f;
  for (int k = 0; k < count; ++k) {
    engine::GameObject& tile = engine::Instantiate(*ground, &clone.transform());
    tile.transform().SetLocalPosition({0, 0, firstCentre + static_cast<float>(k) * LevelBuilder::lenghtGround});
  }
}

void Advance(const CoreDef& def, Section& clone, Cursor& c) {
  const float lenght = clone.lenght;
  const float width = clone.width;
  if (!def.useTurn) {
    c.position += Vec3{0, 0, lenght};
    return;
  }
  // Read after the clone was placed and turned, so the marker's world position includes both.
  const engine::GameObject* end = clone.endSection.Get();
  const auto exitOr = [&](Vec3 offset) { return end ? end->transform().position() : c.position + offset; };

  if (c.straight) {
    switch (clone.type) {
      case typeSection::norm:
        c.position += Vec3{0, 0, lenght};
        break;
      case typeSection::right:
        c.position = exitOr({width / 2, 0, lenght / 2});
        SetTurnExit(clone, {1, 0, 0});
        c.straight = false;
        break;
      case typeSection::left:
        c.position = exitOr({-width / 2, 0, lenght / 2});
        SetTurnExit(clone, {-1, 0, 0});
        c.straight = false;
        c.dir = -1;
        break;
    }
  } else {
    switch (clone.type) {
      case typeSection::norm:
        c.position += Vec3{c.dir * lenght, 0, 0};
        break;
      case typeSection::right:
        c.position = exitOr({c.dir * lenght / 2, 0, -c.dir * width / 2});
        SetTurnExit(clone, {0, 0, -c.dir});
        c.straight = true;
        c.dir = -c.dir;
        break;
      case typeSection::left:
        c.position = exitOr({c.dir * lenght / 2, 0, c.dir * width / 2});
        SetTurnExit(clone, {0, 0, c.dir});
        c.straight = true;
        break;
    }
  }
}

}  // namespace

engine::Transform& LevelBuilder::CreateLevelRoot(engine::Transform* container) {
  engine::Scene* scene = container ? &container->gameObject().scene() : engine::Scene::Active();
  assert(scene && "no scene to create the level root in");
  engine::GameObject& level = scene->CreateGameObject("Level");
  level.transform().SetParent(container, /*worldPositionStays=*/true);
  return level.transform();
}

void LevelBuilder::CreateAllSection(const CoreDef& def, const std::vector<Ref<Section>>& prefabs,
                                    engine::Transform& levelRoot, std::vector<Ref<Section>>& placed) {
  placed.clear();
  Cursor c;
  bool groundMissingLogged = false;
  for (std::size_t i = 0; i < prefabs.size(); ++i) {
    const Section* tmpl = prefabs[i].Get();
    if (!tmpl) {
      engine::Log::Error("Level section " + std::to_string(i) + " has no template: it is left out", &def);
      continue;
    }
    // A plain clone, not pooled: the level is destroyed as a whole at the next warm-up.
    Section& clone = engine::Instantiate(*tmpl, &levelRoot);
    clone.gameObject().SetName(tmpl->gameObject().Name());
    clone.transform().SetPosition(c.position);

    if (clone.type == typeSection::norm) LayGround(def, clone, groundMissingLogged);

    if (def.useTurn) {
      // A turn piece keeps the heading it is entered with; the sections after it are turned.
      if (c.previous == typeSection::right)
        c.yaw += 90;
      else if (c.previous == typeSection::left)
        c.yaw -= 90;
      clone.transform().SetLocalRotation(engine::Quat::Euler(0, c.yaw, 0));
    }

    placed.push_back(clone);
    Advance(def, clone, c);
    c.previous = clone.type;
  }
}
