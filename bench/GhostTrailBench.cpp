// The shipped game running with ghost trails behind the runner (the stepped trail of its
// template and a sub-stepped trail added in code): the cost and heap allocations of a steady
// frame; and fifty pooled win effects played in one frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PersistentDataFolder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"
#include "game/app/AppController.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/CoreController.h"
#include "game/core/runner/Player.h"
#include "game/fx/GhostEffect.h"
#include "game/fx/RunEffects.h"
#include "game/fx/TestGhostEffect.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/fx/FX.h"
#include "toolkit/pooling/PooledObject.h"
#include "toolkit/pooling/PoolsManager.h"

#ifndef RUNNER_ASSETS_DIR
#define RUNNER_ASSETS_DIR "assets"
#endif

#include "support/AllocationCounter.h"

namespace {

struct RunWithGhosts {
  // Every service the run sets (data folder, main database) ends with it.
  engine::EngineContext::Scope context;
  testsupport::TempDir data;
  engine::AssetDatabase db{RUNNER_ASSETS_DIR};
  std::unique_ptr<engine::Engine> engine;
  engine::Ref<TestGhostEffect> stepped;
  engine::Ref<GhostEffect> subStepped;
  RunEffects* effects = nullptr;
  bool ok = false;

  RunWithGhosts() {
    engine::Log::SetConsoleEnabled(false);
    engine::RegisterEngineTypes();
    TAMRIK::PellorToolkit::RegisterToolkitTypes();
    game::RegisterGameTypes();
    engine::PersistentDataFolder::Set(data.Path());
    engine::AssetDatabase::SetMain(&db);
    engine = std::make_unique<engine::Engine>();
    engine->AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine->AddSystem(std::make_unique<engine::AnimationSystem>());
    engine->AddSystem(std::make_unique<engine::RenderSystem>());
    if (!db.LoadScene("scenes/game.json", engine->scene())) return;
    Step(1);
    std::vector<AppController*> apps;
    engine->scene().FindComponents(apps);
    std::vector<CoreController*> cores;
    engine->scene().FindComponents(cores);
    std::vector<RunEffects*> found;
    engine->scene().FindComponents(found);
    if (apps.empty() || cores.empty() || found.empty()) return;
    effects = found.front();
    apps.front()->Go();
    engine->GetSystem<engine::PhysicsWorld>()->Prewarm(4);
    Player* runner = cores.front()->CurrentPlayer();
    if (!runner) return;
    stepped = runner->GetComponent<TestGhostEffect>();
    if (!stepped) return;
    // A second trail, clocked by the runner's animator, with the same look.
    subStepped = runner->gameObject().AddComponent<GhostEffect>();
    subStepped->mesh = stepped->mesh;
    subStepped->usedMat = stepped->usedMat;
    subStepped->toCopy = stepped->toCopy;
    subStepped->maxGhostsCount = 12;
    subStepped->lifeTime = 0.3f;
    subStepped->snapInterval = 0.025f;
    Step(2);
    TimeRatio::SetCurrentRatio(0.5f);  // the end of a slowing starts the stepped trail
    Step(2);
    TimeRatio::SetCurrentRatio(1);
    Step(120);  // both strings full and recycling
    ok = stepped->snapping() && !stepped->ghosts().empty() && !subStepped->ghosts().empty();
  }
  ~RunWithGhosts() {
    if (engine) engine->Shutdown();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60.0f);
  }
};

void FrameWithGhostTrails(benchmark::State& state) {
  RunWithGhosts run;
  if (!run.ok) {
    state.SkipWithError("the game scene did not load or the trails did not start");
    return;
  }
  // Argument 0 switches both trails off: the same frames without them, to compare with.
  const bool ghosts = state.range(0) != 0;
  run.stepped->SetEnabled(ghosts);
  run.subStepped->SetEnabled(ghosts);
  long long frames = 0;
  long long allocatingFrames = 0;
  const long long before = benchalloc::Count();
  for (auto _ : state) {
    const long long frameStart = benchalloc::Count();
    run.engine->Step(1.0f / 60.0f);
    ++frames;
    if (benchalloc::Count() != frameStart) ++allocatingFrames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(benchalloc::Count() - before) / static_cast<double>(frames);
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / static_cast<double>(frames);
  state.counters["ghosts_shown"] =
      ghosts && run.stepped && run.subStepped
          ? static_cast<double>(run.stepped->ghosts().size() + run.subStepped->ghosts().size())
          : 0.0;
}
// 1,200 frames: twenty seconds of running, all before the runner meets its first obstacle
// (nobody holds the finger down here), so every frame is one of a run under way.
BENCHMARK(FrameWithGhostTrails)->Arg(1)->Arg(0)->Iterations(1200)->Unit(benchmark::kMicrosecond);

/// Fifty win effects played in one frame, then the frame itself; between iterations the
/// instances go back to their pool, so after the first iteration every play is a reuse.
void FiftyEffectsInOneFrame(benchmark::State& state) {
  RunWithGhosts run;
  if (!run.ok || !run.effects->winFx) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  const TAMRIK::PellorToolkit::FX& win = *run.effects->winFx;
  engine::Transform* parent = run.effects->fxParent.Get();
  std::vector<TAMRIK::PellorToolkit::FX*> played;
  played.reserve(50);
  long long allocs = 0;
  long long iterations = 0;
  long long dropped = 0;
  for (auto _ : state) {
    const long long start = benchalloc::Count();  // plays and their frame
    played.clear();
    for (int i = 0; i < 50; ++i) played.push_back(win.PlayInstance(nullptr, parent));
    run.engine->Step(1.0f / 60.0f);
    allocs += benchalloc::Count() - start;
    ++iterations;
    state.PauseTiming();
    for (auto* fx : played) {
      if (!fx || !fx->gameObject().activeInHierarchy()) ++dropped;
      if (fx) TAMRIK::PellorToolkit::Pooling::PoolsManager::ReleaseObject(fx->gameObject());
    }
    state.ResumeTiming();
  }
  state.counters["allocs_per_iteration"] = static_cast<double>(allocs) / static_cast<double>(iterations);
  state.counters["dropped"] = static_cast<double>(dropped);
}
BENCHMARK(FiftyEffectsInOneFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
