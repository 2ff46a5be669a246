// A playable run built in code: tiny section templates, a runner template with its sensors, and
// the game scene's wiring (provider, app, core, camera rig, pools, saved data in a temp folder).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/PersistentDataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/render/TrailRenderer.h"
#include "game/GameTypes.h"
#include "game/app/AppController.h"
#include "game/app/SavedDataController.h"
#include "game/core/def/CoreDef.h"
#include "game/core/def/CoreDefProvider.h"
#include "game/core/def/LevelMarkers.h"
#include "game/core/def/MoveZone.h"
#include "game/core/def/Section.h"
#include "game/core/level/LevelBuilder.h"
#include "game/core/obstacles/ObstacleController.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/ScoreController.h"
#include "game/core/runner/CamController.h"
#include "game/core/runner/Player.h"
#include "game/core/runner/RunnerSensors.h"
#include "game/core/runner/TriggerMovingPlatformeHandler.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/pooling/PooledObject.h"
#include "toolkit/pooling/PoolsManager.h"

namespace runtest {

using engine::GameObject;
using engine::Quat;
using engine::Ref;
using engine::Vec3;
using SectionList = std::vector<Ref<Section>>;

namespace detail {
template <class F>
struct FieldSetter {
  std::string_view name;
  const F* value;
  bool done = false;
  template <class T>
  void operator()(const char* fieldName, T& field) {
    if constexpr (std::is_same_v<T, F>) {
      if (name == fieldName) {
        field = *value;
        done = true;
      }
    }
  }
};
}  // namespace detail

/// Writes a field that only the scene sets (a private one) through the component's Fields
/// list. F must be the field's exact type; a name that matches no such field is a test bug.
template <class F, class C>
void SetField(C& component, std::string_view name, const F& value) {
  detail::FieldSetter<F> setter{name, &value};
  component.Fields(setter);
  if (!setter.done) ADD_FAILURE() << "no field \"" << name << "\" of that type";
}

/// Points the persistent data folder (saved data, preferences) at a fresh temporary folder for
/// its life.
class DataFolder {
 public:
  DataFolder() {
    engine::PersistentDataFolder::Set(dir.Path());
    engine::Preferences::Reload();
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  /// The saved-data file's text ("" when absent), once every save handed over is written.
  std::string SavedFile() const {
    TAMRIK::PellorToolkit::SaveWriter::FlushAll();
    return dir.Read(kSavedFile);
  }
  void WriteSavedFile(const std::string& text) const { dir.Write(kSavedFile, text); }

  static constexpr const char* kSavedFile = "saveddata.json";
  testsupport::TempDir dir;
};

/// A straight section: an optional "Start" marker at its entry, targets, obstacles and a win
/// zone at the given distances along it (local z).
struct StraightShape {
  std::string name;
  float lenght = LevelBuilder::lenghtGround;
  int difficulty = 0;
  bool startMarker = true;
  std::vector<float> targets{};
  std::vector<float> obstacles{};
  std::optional<float> winZone{};
};

inline constexpr float kTileLength = LevelBuilder::lenghtGround;
/// Local z of a section's start marker.
inline constexpr float kMarkerZ = 0.5f;
/// Where the runner template stands relative to the run's container.
inline constexpr Vec3 kRunnerSpawn{0, 0, 2};

/// The template scene and the game definition that points into it: the initial and final
/// sections ("Initial" plain, "Final" with a marker and a win zone 10 units in), both turn
/// pieces, the safe zone, a ground tile, the runner and a pooled effect. Tests add their own
/// straight sections. Declare it before the engine so the templates outlive the clones.
class Content {
 public:
  engine::Scene templates{false, "templates"};
  engine::AnimatorController runnerAnim;
  CoreDef def;
  Player* runner = nullptr;
  TAMRIK::PellorToolkit::Pooling::PooledObject* pooledFx = nullptr;

  Content() {
    static const bool registered = [] {
      engine::RegisterEngineTypes();
      TAMRIK::PellorToolkit::RegisterToolkitTypes();
      game::RegisterGameTypes();
      return true;
    }();
    (void)registered;

    def.player.runningSpeeding = 9;
    def.player.runningSpeedingOnTurn = 7;
    def.player.speedRotationOnTurn = 0.158f;
    def.sectionEndingDuration = 0.5f;
    def.sectionTransitionDuration = 1;
    def.useTurn = true;
    // Turn pieces come only from the lists the tests give; the placement still turns them.
    def.turnEachSection = 1000;
    def.ground = &templates.CreateGameObject("Ground");
    def.initialSection = &Straight({.name = "Initial", .lenght = 2 * kTileLength, .startMarker = false});
    def.finalSection = &Straight({.name = "Final", .lenght = 2 * kTileLength, .winZone = 10.0f});
    def.GroundRight = &Turn("TurnRight", typeSection::right);
    def.GroundLeft = &Turn("TurnLeft", typeSection::left);
    def.SafeZoneAfterTurn = &Straight({.name = "SafeZone", .startMarker = false});
    LevelDef level;
    level.levelCount = 1;
    level.sectionCount = 4;
    level.randomDiffPool.emplace_back(0, 1);
    def.levels.push_back(level);

    BuildRunnerAnimation();
    runner = &BuildRunner();
    def.player.prefab = runner;

    GameObject& fx = templates.CreateGameObject("Fx");
    pooledFx = &fx.AddComponent<TAMRIK::PellorToolkit::Pooling::PooledObject>();
  }

  Section& Straight(const StraightShape& shape) {
    GameObject& go = templates.CreateGameObject(shape.name);
    Section& s = go.AddComponent<Section>();
    s.type = typeSection::norm;
    s.lenght = shape.lenght;
    s.width = 6;
    s.difficulty = shape.difficulty;
    if (shape.startMarker) {
      GameObject& marker = Child(go, "Start", {0, 1, kMarkerZ});
      Box(marker, {6, 2, 0.4f}, true);
    }
    for (float z : shape.targets) {
      GameObject& target = Child(go, "Target", {0, 1, z});
      target.AddComponent<SampleTarget>();
      auto& sphere = target.AddComponent<engine::SphereCollider>();
      sphere.isTrigger = true;
      sphere.radius = 0.6f;
    }
    for (float z : shape.obstacles) {
      GameObject& obstacle = Child(go, "Obstacle", {0, 1, z});
      obstacle.AddComponent<Obstacle>();
      Box(obstacle, {6, 2, 0.5f}, false);
    }
    if (shape.winZone) {
      GameObject& zone = Child(go, "WinZone", {0, 1, *shape.winZone});
      zone.AddComponent<WinZone>();
      Box(zone, {6, 2, 1}, true);
    }
    return s;
  }

  /// A turn piece 10 x 10: its zone across the entry, a waypoint in the middle turned by 45
  /// degrees and one at the side exit turned by 90, and its end marker on that exit.
  Section& Turn(const std::string& name, typeSection type) {
    const float side = type == typeSection::right ? 1.0f : -1.0f;
    GameObject& go = templates.CreateGameObject(name);
    Section& s = go.AddComponent<Section>();
    s.type = type;
    s.lenght = 10;
    s.width = 10;
    GameObject& zoneObject = Child(go, "TurnZone", {0, 1, 1});
    Box(zoneObject, {6, 2, 1}, true);
    MoveZone& zone = zoneObject.AddComponent<MoveZone>();
    GameObject& centre = Child(go, "Centre", {0, 0, 5});
    centre.transform().SetLocalRotation(Quat::Euler(0, 45 * side, 0));
    GameObject& exit = Child(go, "Exit", {5 * side, 0, 5});
    exit.transform().SetLocalRotation(Quat::Euler(0, 90 * side, 0));
    zone.listPoints = {&centre, &exit};
    s.MoveZone = &zone;
    s.endSection = &Child(go, "End", {5 * side, 0, 5});
    return s;
  }

  /// The level's middle part from now on: exactly these sections, no draw.
  void ForceLevel(SectionList sections) { def.levels[0].forcedSections = std::move(sections); }

  /// A level drawn from these sections: `drawn` of them between the initial and final ones.
  void DrawLevelFrom(SectionList sections, int drawn) {
    def.sections = std::move(sections);
    def.levels[0].forcedSections.clear();
    def.levels[0].sectionCount = drawn + 2;
  }

 private:
  GameObject& Child(GameObject& parent, const std::string& name, Vec3 localPosition) {
    GameObject& go = templates.CreateGameObject(name, &parent.transform());
    go.transform().SetLocalPosition(localPosition);
    return go;
  }

  static engine::BoxCollider& Box(GameObject& go, Vec3 size, bool trigger) {
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
  }

  void BuildRunnerAnimation() {
    const auto param = [](const char* name, const char* type) {
      engine::AnimatorParameter p;
      p.name = name;
      p.type = type;
      return p;
    };
    runnerAnim.parameters = {param("Freeze", "bool"), param("RunningSpeed", "float"), param("Death", "trigger"),
                             param("Win", "trigger")};
    engine::AnimatorLayer layer;
    layer.name = "Base";
    engine::AnimatorState idle;
    idle.name = "Idle";
    layer.states.push_back(idle);
    runnerAnim.layers.push_back(layer);
    runnerAnim.OnAfterLoad();
  }

  Player& BuildRunner() {
    GameObject& root = templates.CreateGameObject("Runner");
    root.transform().SetPosition(kRunnerSpawn);
    Player& player = root.AddComponent<Player>();
    auto& anim = root.AddComponent<engine::Animator>();
    anim.controller = &runnerAnim;
    player.anim = &anim;

    const auto sensorBox = [&](const char* name) -> GameObject& {
      GameObject& sensor = Child(root, name, {0, 0, 0});
      auto& box = Box(sensor, {0.6f, 1.6f, 0.6f}, true);
      box.center = {0, 0.9f, 0};
      return sensor;
    };
    player.obstacleHandler = &sensorBox("ObstacleSensor").AddComponent<ObstacleHandler>();
    player.moveHandler = &sensorBox("MoveSensor").AddComponent<MoveHandler>();
    player.winHandler = &sensorBox("WinSensor").AddComponent<WinHandler>();
    player.triggerMovingPlatformeHandler = &sensorBox("PlatformSensor").AddComponent<TriggerMovingPlatformeHandler>();
    GameObject& targetSensor = Child(root, "TargetSensor", {0, 0, 0});
    auto& sphere = targetSensor.AddComponent<engine::SphereCollider>();
    sphere.isTrigger = true;
    sphere.center = {0, 1, 0};
    sphere.radius = 0.7f;
    player.targetHandler = &targetSensor.AddComponent<TargetHandler>();

    GameObject& trail = Child(root, "Trail", {0, 0.9f, -0.2f});
    auto& trailRenderer = trail.AddComponent<engine::TrailRenderer>();
    trailRenderer.emitting = false;
    player.trailRenderer = {&trailRenderer};
    GameObject& shock = Child(root, "Shock", {0, 0.9f, 0});
    shock.SetActive(false);
    player.FxShock = {&shock};
    return player;
  }
};

/// The game scene's components, built like the shipped scene: "Toolkit" (pools, saved data)
/// and "Game" (definition provider and app controller) with "Core" (core, score and obstacle
/// controllers), the run's "Dynamic" container and the "CameraRig".
struct GameScene {
  TAMRIK::PellorToolkit::Pooling::PoolsManager* pools = nullptr;
  SavedDataController* saved = nullptr;
  CoreDefProvider* provider = nullptr;
  AppController* app = nullptr;
  CoreController* core = nullptr;
  ScoreController* score = nullptr;
  ObstacleController* obstacles = nullptr;
  CamController* cam = nullptr;
  engine::Transform* dynamic = nullptr;
  engine::Transform* poolsContainer = nullptr;
};

/// Builds the game scene in engine's scene. Without an app controller nothing warms a run up.
inline GameScene BuildGame(engine::Engine& engine, Content& content, bool withApp = true) {
  engine::Scene& scene = engine.scene();
  GameScene g;
  // Built inactive, so that every component is created with its wiring already in place.
  GameObject& toolkit = scene.CreateGameObject("Toolkit");
  toolkit.SetActive(false);
  GameObject& poolsObject = scene.CreateGameObject("PoolsManager", &toolkit.transform());
  g.pools = &poolsObject.AddComponent<TAMRIK::PellorToolkit::Pooling::PoolsManager>();
  g.poolsContainer = &scene.CreateGameObject("Pools", &poolsObject.transform()).transform();
  g.pools->SetPoolsContainer(g.poolsContainer);
  g.saved = &scene.CreateGameObject("SavedData", &toolkit.transform()).AddComponent<SavedDataController>();
  SetField<std::string>(*g.saved, "dataPath", DataFolder::kSavedFile);

  GameObject& gameObject = scene.CreateGameObject("Game");
  gameObject.SetActive(false);
  g.provider = &gameObject.AddComponent<CoreDefProvider>();
  g.provider->coreDef = &content.def;
  if (withApp) g.app = &gameObject.AddComponent<AppController>();
  GameObject& coreObject = scene.CreateGameObject("Core", &gameObject.transform());
  g.core = &coreObject.AddComponent<CoreController>();
  g.score = &coreObject.AddComponent<ScoreController>();
  g.obstacles = &coreObject.AddComponent<ObstacleController>();
  g.dynamic = &scene.CreateGameObject("Dynamic", &gameObject.transform()).transform();
  g.cam = &scene.CreateGameObject("CameraRig", &gameObject.transform()).AddComponent<CamController>();

  g.core->def = &content.def;
  g.core->cam = g.cam;
  g.core->scoreController = g.score;
  g.core->obstacleController = g.obstacles;
  SetField<Ref<engine::Transform>>(*g.core, "dynamicCont", g.dynamic);
  if (g.app) {
    g.app->coreGame = g.core;
    g.app->savedDataController = g.saved;
    g.obstacles->app = g.app;
  }
  toolkit.SetActive(true);
  gameObject.SetActive(true);
  return g;
}

/// Everything a run test needs, in teardown order: the engine goes first, then the content,
/// the data folder and the log capture.
struct RunWorld {
  testsupport::LogCapture logs;
  DataFolder data;
  Content content;
  engine::Engine engine;

  RunWorld() {
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine.AddSystem(std::make_unique<engine::AnimationSystem>());
  }

  static constexpr float kFrame = 1.0f / 60.0f;

  void Frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) engine.Step(dt);
  }
  void Seconds(float seconds, float dt = kFrame) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }
  /// Steps frames until done() holds, for at most maxSeconds of game time.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds = 30, float dt = kFrame) {
    for (int i = 0; i * dt < maxSeconds; ++i) {
      if (done()) return true;
      engine.Step(dt);
    }
    return done();
  }
};

/// Moves a runner by hand (a teleport: the physics world sees it where it lands).
inline void Teleport(Player& player, Vec3 position) { player.transform().SetPosition(position); }

/// Yaw of a rotation in degrees, in (-180, 180].
inline float Yaw(Quat rotation) {
  float yaw = rotation.EulerAngles().y;
  return yaw > 180 ? yaw - 360 : yaw;
}

/// The list's sections as their names, for readable failures.
inline std::vector<std::string> Names(const SectionList& list) {
  std::vector<std::string> names;
  for (const Ref<Section>& s : list) names.push_back(s ? s->gameObject().Name() : "<none>");
  return names;
}

}  // namespace runtest
