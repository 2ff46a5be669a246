// The headless frame of the real game over generated levels of 8 and 256 sections, side by
// side: on the idle main menu with the level behind it, and during a run played by the
// built-in player. A frame's cost should follow what the camera sees and what can touch the
// runner, not the length of the level. A level's build may cost with its length: LevelBuild
// measures it.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/autoplay/AutoPlayer.h"
#include "game/core/run/CoreController.h"
#include "support/AllocationCounter.h"
#include "support/GameScene.h"

namespace {

void CountFrames(benchmark::State& state, benchgame::GameScene& game, const CoreController* core) {
  long long frames = 0, running = 0;
  const long long before = benchalloc::Count();
  for (auto _ : state) {
    game.engine->Step(benchgame::kFrame);
    ++frames;
    if (core && core->GameStateMachine.CurrentState() == core->GS_STARTED) ++running;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(benchalloc::Count() - before) / static_cast<double>(frames);
  // Share of the measured frames spent running (the rest: section steps, the end screens).
  if (core) state.counters["running"] = static_cast<double>(running) / static_cast<double>(frames);
}

// The main menu, nothing touched: the level is placed behind it and its obstacles move.
void IdleMenuFrame(benchmark::State& state) {
  benchgame::GameScene game(static_cast<int>(state.range(0)));
  if (!game.ok()) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  game.Steps(60);
  CountFrames(state, game, nullptr);
}
BENCHMARK(IdleMenuFrame)->Arg(8)->Arg(256)->Unit(benchmark::kMicrosecond);

// A run played by the built-in player, from one second after its start; a fixed number of
// frames, so that the short level is still being run when the measure ends.
void AutoplayFrame(benchmark::State& state) {
  benchgame::GameScene game(static_cast<int>(state.range(0)));
  std::vector<CoreController*> cores;
  if (game.ok()) game.engine->scene().FindComponents(cores);
  if (cores.empty() || !AutoPlayer::AddTo(game.engine->scene())) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  const CoreController& core = *cores.front();
  for (int i = 0; i < 600 && core.GameStateMachine.CurrentState() != core.GS_STARTED; ++i) game.Steps(1);
  if (core.GameStateMachine.CurrentState() != core.GS_STARTED) {
    state.SkipWithError("the built-in player did not start a run");
    return;
  }
  game.Steps(60);
  CountFrames(state, game, &core);
}
BENCHMARK(AutoplayFrame)->Arg(8)->Arg(256)->Iterations(900)->Unit(benchmark::kMicrosecond);

// Building the level behind the menu again (the warm-up a retry or the next level does) and
// the frame that follows it, with the level's allocations counted per section.
void LevelBuild(benchmark::State& state) {
  const int sections = static_cast<int>(state.range(0));
  benchgame::GameScene game(sections);
  std::vector<CoreController*> cores;
  if (game.ok()) game.engine->scene().FindComponents(cores);
  if (cores.empty()) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  CoreController& core = *cores.front();
  game.Steps(10);
  long long builds = 0;
  const long long before = benchalloc::Count();
  for (auto _ : state) {
    core.Warmup(0);
    game.engine->Step(benchgame::kFrame);
    ++builds;
  }
  state.counters["allocs_per_section"] =
      static_cast<double>(benchalloc::Count() - before) / static_cast<double>(builds * sections);
  state.counters["sections"] = sections;
}
BENCHMARK(LevelBuild)->Arg(8)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
