// The run's states and steps.
#include "game/core/run/CoreController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "game/core/def/LevelMarkers.h"
#include "game/core/level/LevelBuilder.h"
#include "game/core/level/LevelGenerator.h"
#include "game/core/obstacles/ObstacleController.h"
#include "game/core/run/ScoreController.h"
#include "game/core/run/SectionView.h"
#include "game/core/runner/CamController.h"
#include "game/core/runner/Player.h"
#include "toolkit/pooling/PoolsManager.h"

using TAMRIK::PellorToolkit::Pooling::PoolsManager;

// Each state lives in its own heap block owned by states_, so the raw GS_ pointers stay valid
// while the vector grows. GS_WARMUP, GS_WON and GS_GAME_OVER have no update step: the run stays in
// them until a call such as Go or Warmup moves it on.
void CoreController::OnCreated() {
  auto make = [this](std::function<void()> start, std::function<void()> update) {
    auto state = std::make_unique<GameStateType>();
    state->startAction = std::move(start);
    state->updateAction = std::move(update);
    states_.push_back(std::move(state));
    return states_.back().get();
  };
  GS_WARMUP = make([this] { EnterWarmup(); }, nullptr);
  GS_STARTED = make([this] { EnterGame(); }, [] {});
  // No other state gets a listener function, so GetCurrentInputsListener returns null during
  // warm-up, section steps and the end of the run.
  GS_STARTED->getInputsListenerFunc = [this]() -> IInputsListener* { return obstacleController.Get(); };
  GS_SECTION_ENDING = make(nullptr, [this] { UpdateSectionEnding(); });
  GS_SECTION_TRANSTION = make([this] { EnterSectionTransition(); }, [this] { UpdateSectionTransition(); });
  GS_WON = make([this] { EnterWon(); }, nullptr);
  GS_GAME_OVER = make([this] { EnterGameOver(); }, nullptr);
  if (def) currenciesController.Setup(def->currencies);
}

void CoreController::OnFrame() {
  GameStateMachine.Update();
  // A development shortcut inside the editor only: device builds have no restart key.
  if (engine::Application::IsDevMode() && engine::Input::GetKeyDown(engine::KeyCode::R)) {
    Warmup(CurrentLevelIdx);
    Go();
  }
}

void CoreController::Warmup(std::int64_t levelIdx) {
  onRebuilding.Invoke();
  // Stored before onWarmup and the state change, because GenerateLevel draws for CurrentLevelIdx.
  CurrentLevelIdx = levelIdx;
  onWarmup.Invoke();
  GameStateMachine.SetState(GS_WARMUP);
}

void CoreController::Go() {
  onGameStarted.Invoke();
  GameStateMachine.SetState(GS_STARTED);
}

void CoreController::Restart() {
  Warmup(CurrentLevelIdx);
  Go();
}

IInputsListener* CoreController::GetCurrentInputsListener() {
  GameStateType* state = GameStateMachine.CurrentState();
  if (!state || !state->getInputsListenerFunc) return nullptr;
  return state->getInputsListenerFunc();
}

// The order matters: Cleanup empties the container that the next two steps fill, so running it
// later would remove the new level. The camera comes last because it needs the new runner.
void CoreController::EnterWarmup() {
  Cleanup();
  GenerateLevel();
  CreatePlayer();
  ::CoreDef* coreDef = CoreDef();
  if (cam && currentPlayer_ && coreDef) cam->Setup(*currentPlayer_, coreDef->player.runningSpeeding);
}

void CoreController::Cleanup() {
  if (scoreController) scoreController->Reset();
  currenciesController.Reset();
  engine::Transform* container = dynamicCont.Get();
  if (!container) {
    // The run is then built at the scene root: what it built there last time goes instead.
    if (!missingContainerReported_) {
      engine::Log::Error("CoreController: no run container (dynamicCont); the run is built at the scene root", this);
      missingContainerReported_ = true;
    }
    for (engine::Transform* built : {levelRoot_.Get(), currentPlayer_ ? &currentPlayer_->transform() : nullptr}) {
      if (!built) continue;
      // Pooled objects go back to their pools before the parent they hang under is released.
      PoolsManager::ReleaseAllPooledChildren(*built);
      PoolsManager::ReleaseObject(built->gameObject());
    }
    return;
  }
  PoolsManager::ReleaseAllPooledChildren(*container);
  // Releasing reparents or destroys children: take the list first.
  std::vector<engine::Ref<engine::GameObject>> children;
  for (engine::Transform* child : container->children()) children.emplace_back(child->gameObject());
  // The list holds Refs, so a child destroyed along with an earlier one reads as null and is
  // skipped.
  for (auto& child : children)
    if (child) PoolsManager::ReleaseObject(*child);
}

void CoreController::GenerateLevel() {
  ::CoreDef* coreDef = CoreDef();
  if (!coreDef) return;
  // After a loss the previous section list is kept, so a restart or revive replays the same level.
  // The flag outlives the warm-up: until Win or ForgetLostRun clears it, even a new level index
  // gets the old list.
  if (!gameOver_) {
    LevelGenerator::GenerateLevel(*coreDef, CurrentLevelIdx, random_,
                                  debugForcedLevel.empty() ? nullptr : &debugForcedLevel, currentLevelPrefabs_);
  }
  currentSectionIndex_ = 0;
  // Cleared even when a replay skipped the draw, so a forced list cannot reach a later warm-up.
  debugForcedLevel.clear();
  levelRoot_ = &LevelBuilder::CreateLevelRoot(dynamicCont.Get());
  LevelBuilder::CreateAllSection(*coreDef, currentLevelPrefabs_, *levelRoot_, currentLevel_);
}

void CoreController::CreatePlayer() {
  ::CoreDef* coreDef = CoreDef();
  if (!coreDef || !coreDef->player.prefab) {
    engine::Log::Error("CoreController: the game definition has no runner template", this);
    return;
  }
  Player& player = engine::Instantiate(*coreDef->player.prefab, dynamicCont.Get());
  currentPlayer_ = &player;
  player.onHitTarget.Subscribe(*this, [this](SampleTarget& t) { OnHitTarget(t); });
  player.onMiss.Subscribe(*this, [this] { GameOver(); });
  // The handler is optional: a run can also be won by completing its last section, in
  // EnterSectionTransition.
  if (player.winHandler) player.winHandler->onWin.Subscribe(*this, [this] { Win(); });
}

void CoreController::EnterGame() {
  engine::Log::Info("Enter Game", this);
  if (currentPlayer_) currentPlayer_->Go();
}

void CoreController::OnHitTarget(SampleTarget& target) {
  // Score and coins are counted before onTargetHit, so its listeners run after both.
  if (scoreController) scoreController->IncScore(1, &target.transform(), ScoreType::DEFAULT_SCORE);
  currenciesController.WinCurrency(1, &target.transform());
  onTargetHit.Invoke(target);
  // While a completed section ends, it stays the current one whatever else is hit: the
  // transition must remove that section, not the one the runner has run into.
  if (GameStateMachine.CurrentState() == GS_SECTION_ENDING && currentSection_) return;
  // Otherwise the section a hit target belongs to becomes the current one.
  currentSection_ = target.gameObject().GetComponentInParent<Section>();
  targetsLeft_.clear();
  if (Section* section = currentSection_.Get()) section->gameObject().GetComponentsInChildren(targetsLeft_);
  // The target just hit is not hidden yet and still counts, so with three targets the hits find 3,
  // 2 and then 1, which ends the section. A target outside any section leaves the list empty and
  // ends it too.
  if (targetsLeft_.size() <= 1) EndSection();
}

void CoreController::EndSection() {
  GameStateMachine.SetState(GS_SECTION_ENDING);
  onSectionCompleted.Invoke();
}

// Polled each frame in the ending state; without a game definition the state does not advance.
void CoreController::UpdateSectionEnding() {
  ::CoreDef* coreDef = CoreDef();
  if (coreDef && GameStateMachine.GetCurrentStateDuration() > coreDef->sectionEndingDuration) NextSection();
}

void CoreController::NextSection() { GameStateMachine.SetState(GS_SECTION_TRANSTION); }

void CoreController::EnterSectionTransition() {
  // Raised before onSectionChanged so listeners read the new index. In a level of three sections
  // it becomes 1, 2 and then 3, which equals the list size and wins the run; the last section is
  // then left standing.
  ++currentSectionIndex_;
  onSectionChanged.Invoke();
  if (currentSectionIndex_ < static_cast<int>(currentLevelPrefabs_.size())) {
    if (Section* section = currentSection_.Get()) {
      if (engine::Application::IsDevMode()) WarnIfStillPlayed(*section);
      // Bullets still in flight belong to the pools, not to the section whose enemies fired them.
      PoolsManager::ReleaseAllPooledChildren(section->transform());
      // The section's entry in currentLevel_ stays in place but its Ref turns null, so indices
      // keep their meaning and DeathOf must test each entry.
      engine::Destroy(section->gameObject());
    }
  } else {
    Win();
  }
}

void CoreController::WarnIfStillPlayed(const Section& section) const {
  // A section template whose last target sits too far from its exit, or durations too short
  // for the camera rig, make the ground vanish in front of the player.
  const std::string& name = section.gameObject().Name();
  if (const Player* player = currentPlayer_.Get();
      player && SectionView::UnderFoot(section.gameObject(), player->transform().position()))
    engine::Log::Warning("Section " + name + " removed while the runner stands on it", this);
  if (const engine::Camera* camera = cam ? cam->cam.Get() : nullptr;
      camera && SectionView::InView(section.gameObject(), *camera))
    engine::Log::Warning("Section " + name + " removed while the camera still sees it", this);
}

void CoreController::UpdateSectionTransition() {
  ::CoreDef* coreDef = CoreDef();
  if (coreDef && GameStateMachine.GetCurrentStateDuration() > coreDef->sectionTransitionDuration)
    GameStateMachine.SetState(GS_STARTED);
}

// Clearing both flags makes the next warm-up draw a new level and allows a revive again. GameOver
// leaves ReviveDone alone, so a loss after a revive does not grant another.
void CoreController::Win() {
  gameOver_ = false;
  ReviveDone = false;
  GameStateMachine.SetState(GS_WON);
}

void CoreController::EnterWon() {
  engine::Log::Info("VICTORY", this);
  onGameWon.Invoke();
}

void CoreController::GameOver() {
  gameOver_ = true;
  // Worked out while the level and the runner still stand, since the next warm-up takes both
  // apart.
  lastDeath_ = currentPlayer_ ? DeathOf(*currentPlayer_) : RunDeath{};
  GameStateMachine.SetState(GS_GAME_OVER);
}

void CoreController::EnterGameOver() {
  engine::Log::Info("GAME OVER", this);
  onGameOver.Invoke();
}

void CoreController::Revive() {
  // Warmup raises this again, so listeners hear it twice in one revive.
  onRebuilding.Invoke();
  engine::Vec3 position{0, 0, 0};
  engine::Quat rotation = engine::Quat::Identity();
  engine::Vec3 movePos{0, 0, 1};
  // The old runner's place must be copied now, because Warmup releases it. Without one, the new
  // runner goes to the origin, heading along +z.
  if (Player* old = currentPlayer_.Get()) {
    position = old->currentStartSectionPosition;
    rotation = old->transform().rotation();
    movePos = old->_movePos;
  }
  // With gameOver_ set by the loss, this rebuilds the same sections, all of them from index 0, and
  // zeroes the coins.
  Warmup(CurrentLevelIdx);
  Go();
  ::CoreDef* coreDef = CoreDef();
  if (Player* player = currentPlayer_.Get()) {
    player->Revive(position, rotation, movePos);
    // EnterWarmup set the camera up before the runner was moved, so it is set up again at the
    // revive position.
    if (cam && coreDef) cam->Setup(*player, coreDef->player.runningSpeeding);
  }
  ReviveDone = true;
  onRevive.Invoke();
}

RunDeath CoreController::DeathOf(const Player& player) const {
  RunDeath death;
  death.cause = player.Cause();
  const engine::Vec3 at = player.transform().position();
  // The current section first (the runner may already stand in the next one while it ends).
  auto inside = [&](int i, engine::Vec3& local) {
    // The index can equal the level size once the last section is completed.
    if (i < 0 || i >= static_cast<int>(currentLevel_.size())) return false;
    const Section* s = currentLevel_[static_cast<std::size_t>(i)].Get();
    if (!s) return false;
    local = s->transform().worldToLocalMatrix().MultiplyPoint3x4(at);
    const float width = s->width > 0 ? s->width : 6.0f;
    // Width is allowed to either side, and length gets a metre of slack at both ends: a length of
    // 20 accepts z from -1 to 21. Height is not tested, so a runner that fell still matches its
    // section.
    return std::fabs(local.x) <= width && local.z >= -1.0f && local.z <= std::max(s->lenght, 1.0f) + 1.0f;
  };
  engine::Vec3 local;
  int index = inside(currentSectionIndex_, local) ? currentSectionIndex_ : -1;
  // The loop stops at the first match, so local still holds the position in the section that index
  // names.
  for (int i = 0; index < 0 && i < static_cast<int>(currentLevel_.size()); ++i)
    if (inside(i, local)) index = i;
  if (index < 0) return death;
  death.sectionIndex = index;
  death.sectionName = currentLevel_[static_cast<std::size_t>(index)]->gameObject().Name();
  death.x = local.x;
  death.z = local.z;
  // Well below its section's ground, the runner fell rather than ran into what it touched.
  if (local.y < -1.0f) death.cause = DeathCause::Fall;
  return death;
}

Player* CoreController::CurrentPlayer() const { return currentPlayer_.Get(); }
