// The game's sounds answering program-wide events: the slowing and release of time sound
// once per passage, not at every step of the ratio, and every enemy shot sounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "game/app/GameSounds.h"
#include "game/core/obstacles/EnemyIA.h"
#include "game/core/obstacles/TimeRatio.h"

namespace {

std::unique_ptr<engine::AudioClip> Clip(const char* name) {
  return engine::AudioClip::FromSamples(name, 1, 8000, std::vector<std::int16_t>(4000, 10));
}

/// The names of the effects playing under the sounds' object.
std::vector<std::string> Playing(const GameSounds& sounds) {
  std::vector<std::string> names;
  for (engine::Transform* child : sounds.transform().children())
    if (!child->gameObject().IsDestroying()) names.push_back(child->gameObject().Name());
  return names;
}

}  // namespace

using engine::GameObject;

TEST(GameSounds, TimeSoundsOncePerPassageAndEveryShotSounds) {
  TimeRatio::SetCurrentRatio(1.0f);
  auto slow = Clip("slow"), release = Clip("release"), shot = Clip("shot");
  engine::Engine engine;
  GameObject& enemyObject = engine.scene().CreateGameObject("Enemy");
  EnemyIA& enemy = enemyObject.AddComponent<EnemyIA>();
  auto& sounds = engine.scene().CreateGameObject("Sounds").AddComponent<GameSounds>();
  sounds.slowTimeSfx.clip = slow.get();
  sounds.releaseTimeSfx.clip = release.get();
  sounds.shotSfx.clip = shot.get();

  for (float r : {0.8f, 0.5f, 0.2f}) TimeRatio::SetCurrentRatio(r);
  EXPECT_EQ(Playing(sounds), std::vector<std::string>{"SFX_slow"}) << "the ratio dragged lower is still one slowing";
  TimeRatio::SetCurrentRatio(1.0f);
  EXPECT_EQ(Playing(sounds), (std::vector<std::string>{"SFX_slow", "SFX_release"}));
  EnemyIA::Fired.Invoke(enemy);
  EnemyIA::Fired.Invoke(enemy);
  EXPECT_EQ(Playing(sounds).size(), 4u);
  EXPECT_EQ(Playing(sounds).back(), "SFX_shot");

  engine::DestroyImmediate(sounds.gameObject());
  EnemyIA::Fired.Invoke(enemy);  // a destroyed listener is no longer called
  TimeRatio::SetCurrentRatio(0.5f);
  TimeRatio::SetCurrentRatio(1.0f);
}
