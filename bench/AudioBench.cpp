// The audio path's costs: a frame that starts 50 sound effects at once (its time and whether
// any play was lost), and a steady frame with streamed music playing (heap allocations).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/AllocationCounter.h"
#include "toolkit/audio/SFX.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct AudioWorld {
  engine::Engine engine;
  engine::AudioSystem* system = nullptr;
  engine::AudioClip shot, music;

  explicit AudioWorld(int voices = 64) {
    engine::Log::SetConsoleEnabled(false);
    engine::AudioOptions options;
    options.loopback = true;  // mixing runs on this thread, every frame, like a device would
    options.voices = voices;
    system = &engine.AddSystem(std::make_unique<engine::AudioSystem>(options));
    engine.scene().CreateGameObject("Listener").AddComponent<engine::AudioListener>();
    shot.file = "audio/shot.wav";
    music.file = "audio/music_run.ogg";
    music.stream = true;
    shot.Load(RUNNER_ASSETS_DIR);
    music.Load(RUNNER_ASSETS_DIR);
  }
};

// The argument is the number of voices: the default 64, and 16 to see the burst steal.
void BM_FiftyEffectsInOneFrame(benchmark::State& state) {
  AudioWorld w(static_cast<int>(state.range(0)));
  engine::Transform& parent = w.engine.scene().CreateGameObject("Sounds").transform();
  TAMRIK::PellorToolkit::SFX sfx;
  sfx.clip = &w.shot;
  std::vector<engine::Ref<TAMRIK::PellorToolkit::SFXInstance>> played;
  played.reserve(50);
  double lost = 0, stolen = 0;
  for (auto _ : state) {
    const std::uint64_t stolenBefore = w.system->StolenCount();
    played.clear();
    for (int i = 0; i < 50; ++i) played.push_back(sfx.Play(&parent));
    w.engine.Step(kFrame);
    state.PauseTiming();
    for (const auto& p : played)
      if (!p || !p->audioSource || !p->audioSource->isPlaying()) ++lost;
    stolen += static_cast<double>(w.system->StolenCount() - stolenBefore);
    // Let them end and leave before the next burst.
    while (parent.childCount() > 0) w.engine.Step(kFrame);
    state.ResumeTiming();
  }
  state.counters["voices"] = w.system->VoiceCount();
  state.counters["lost_per_burst"] = lost / static_cast<double>(state.iterations());
  state.counters["stolen_per_burst"] = stolen / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FiftyEffectsInOneFrame)->Arg(64)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameWithMusic(benchmark::State& state) {
  AudioWorld w;
  auto& source = w.engine.scene().CreateGameObject("Music").AddComponent<engine::AudioSource>();
  source.clip = &w.music;
  source.loop = true;
  source.Play();
  // Warm up past one whole loop of the music, so every buffer reached its steady size.
  for (int i = 0; i < static_cast<int>((w.music.length() + 1.0f) * 60); ++i) w.engine.Step(kFrame);
  const long long before = benchalloc::Count();
  for (auto _ : state) w.engine.Step(kFrame);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(benchalloc::Count() - before) / static_cast<double>(state.iterations()));
  state.counters["playing"] = source.isPlaying() ? 1 : 0;
}
BENCHMARK(BM_SteadyFrameWithMusic)->Unit(benchmark::kMicrosecond);

}  // namespace
