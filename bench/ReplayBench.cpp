// What recording a replay costs: a frame of the engine with one finger move, recorded and not,
// and packing a minute of window play (a step and a move every frame) into the file.
#include <benchmark/benchmark.h>

#include <string>

#include "ReplaySession.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "game/replay/Replay.h"
#include "support/TempDir.h"

namespace {

/// One frame as the window plays it: the clock's step, a finger move, the engine's step; with
/// the recorder in front of the input system, or without one.
void PlayFrames(benchmark::State& state, bool recording) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  testsupport::TempDir dir;
  RunnerOptions options;
  options.recordFile = dir.File("bench.replay");
  ReplaySession session;
  std::string error;
  if (recording && !session.Prepare(options, dir.Path(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Engine loop;
  session.AddTo(loop);
  loop.AddSystem(std::make_unique<engine::InputSystem>());
  engine::Input::PushTouch(engine::TouchPhase::Began, 270, 300);
  float x = 270;
  for (auto _ : state) {
    x = x > 400 ? 270 : x + 0.375f;
    engine::Input::PushTouch(engine::TouchPhase::Moved, x, 300);
    loop.Step(recording ? session.FrameSeconds(0.016713f, true) : 0.016713f);
  }
}

void FrameRecorded(benchmark::State& state) { PlayFrames(state, true); }
void FrameNotRecorded(benchmark::State& state) { PlayFrames(state, false); }

/// A minute at 60 frames a second with a real clock's steps and a finger moving all the time.
Replay WindowMinute() {
  Replay r;
  r.build = "bench";
  r.contentHash = "0000000000000000";
  float x = 270;
  for (int i = 0; i < 3600; ++i) {
    r.frameSeconds.push_back(static_cast<float>((165 + (i * 5 % 7)) / 10000.0));
    ReplayEvent e;
    e.stamp = i;
    e.input.kind = engine::InputEvent::Kind::Touch;
    e.input.phase = i == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Moved;
    x += 0.1875f;  // a window touch is kept to whole sixteenths of a pixel
    e.input.position = {x, 300.5f};
    r.events.push_back(e);
  }
  return r;
}

void PackWindowMinute(benchmark::State& state) {
  const Replay minute = WindowMinute();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string packed = EncodeReplay(minute);
    bytes = packed.size();
    benchmark::DoNotOptimize(packed.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void ReadWindowMinute(benchmark::State& state) {
  const std::string packed = EncodeReplay(WindowMinute());
  for (auto _ : state) {
    Replay out;
    std::string error;
    benchmark::DoNotOptimize(DecodeReplay(packed, out, error));
  }
}

}  // namespace

BENCHMARK(FrameNotRecorded);
BENCHMARK(FrameRecorded);
BENCHMARK(PackWindowMinute)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadWindowMinute)->Unit(benchmark::kMicrosecond);
