// Frame dispatch benchmark: the cost of one engine frame with 10,000 live components that
// take the frame call, or the physics step call.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace {

constexpr int kComponents = 10000;
constexpr float kFrame = 1.0f / 60.0f;

struct FrameCounter : engine::Component {
  int frames = 0;
  void OnFrame() override { ++frames; }
};

struct StepCounter : engine::Component {
  int steps = 0;
  void OnPhysicsStep() override { ++steps; }
};

template <class C>
void BM_Step(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < kComponents; ++i) engine.scene().CreateGameObject("object" + std::to_string(i)).AddComponent<C>();
  // The first frame runs every component's first-frame call; measure the frames after it.
  engine.Step(kFrame);

  const double fixedBefore = engine::Time::Mutable().fixedTime;
  for (auto _ : state) engine.Step(kFrame);
  const double steps = (engine::Time::Mutable().fixedTime - fixedBefore) / engine::Time::FixedDeltaTime();
  state.counters["components"] = kComponents;
  state.counters["physics_steps_per_frame"] = steps / static_cast<double>(state.iterations());
  state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StepWithOnFrame(benchmark::State& state) { BM_Step<FrameCounter>(state); }
void BM_StepWithOnPhysicsStep(benchmark::State& state) { BM_Step<StepCounter>(state); }
BENCHMARK(BM_StepWithOnFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepWithOnPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
