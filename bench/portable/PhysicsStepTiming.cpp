// The physics world's overlap pass timed with the standard clock alone, so that the same
// program runs natively and in a browser (WebAssembly) and the two figures compare: a trigger
// sweeping a row of static boxes, as PhysicsBench's sweep does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "../tests/engine/physics/PhysicsScenes.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

// Microseconds a pass, the median of several batches, for a row of count boxes.
double SweepMicroseconds(int count, int batches, int passes) {
  engine::Engine engine;
  engine::PhysicsWorld& world = engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
  physicstest::BuildStaticBoxRow(engine.scene(), count);
  engine::GameObject& go = engine.scene().CreateGameObject("sensor");
  go.transform().SetPosition({-1, 0.5f, 0});
  auto& sensor = go.AddComponent<engine::BoxCollider>();
  sensor.isTrigger = true;
  sensor.size = {0.5f, 1, 0.5f};
  go.AddComponent<physicstest::TouchRecorder>();
  world.Prewarm(4);
  const float length = 2.0f * static_cast<float>(count);
  float x = 0;
  std::vector<double> times;
  for (int b = 0; b < batches; ++b) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < passes; ++i) {
      // Runner speed: 0.25 a 0.02 s step, entering and leaving boxes as it goes.
      x += 0.25f;
      if (x > length) x = 0;
      go.transform().SetPosition({x, 0.5f, 0});
      world.OnPhysicsStep(engine.scene());
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    times.push_back(spent.count() / passes);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  for (const int count : {1000, 10000}) {
    const double us = SweepMicroseconds(count, 9, 2000);
    std::printf("physics overlap pass, trigger sweeping %d static boxes: %.2f us a step (median of 9 x 2000)\n", count,
                us);
  }
  std::printf("physics timing done\n");
  std::fflush(stdout);
  return 0;
}
