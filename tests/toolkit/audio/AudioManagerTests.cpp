// The audio manager's group switches through the mixer's exposed volumes and its music:
// playing, stopping and cross-fading, including a fade that interrupts another.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "toolkit/audio/AudioManager.h"

using namespace engine;
using TAMRIK::PellorToolkit::AudioManager;

namespace {

// Exercises the manager in a real engine scene with a mixer of two groups, whose volumes are
// reached through exposed parameter names. SetUp gives the groups and the manager matching names,
// because the switches work through them. The music tests start sources with PlayMusic or
// CrossFadeMusic, move time on with Frames, then read volumes, playing state, the current source
// and the fade routine. Anything checked before Frames has to happen within the call itself.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    music.exposedVolume = "MusicVolume";
    sfx.exposedVolume = "SFXVolume";
    mixer.groups = {&music, &sfx};
    GameObject& go = engine.scene().CreateGameObject("Audio");
    manager = &go.AddComponent<AudioManager>();
    manager->mixer = &mixer;
    manager->sfxVolumeParamName = "SFXVolume";
    manager->musicVolumeParamName = "MusicVolume";
  }
  AudioSource& Music(const char* name) {
    auto& s = engine.scene().CreateGameObject(name).AddComponent<AudioSource>();
    // With this off, a source plays only because the manager started it.
    s.playOnAwake = false;
    // The clip lasts 1 second and some tests run 1.2 seconds or more. Without looping a source
    // would end by itself and look as if the manager had stopped it.
    s.loop = true;
    s.clip = clip.get();
    return s;
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }

  // 8000 samples at 8000 Hz make 1 second. The clip, groups and mixer are declared before engine,
  // so they are destroyed after the scene whose components point at them.
  std::unique_ptr<AudioClip> clip = AudioClip::FromSamples("loop", 1, 8000, std::vector<std::int16_t>(8000, 100));
  AudioMixerGroup music, sfx;
  AudioMixer mixer;
  Engine engine;
  AudioManager* manager = nullptr;
};

}  // namespace

TEST_F(AudioManagerTest, EachGroupSwitchesOnlyItsOwnVolume) {
  manager->SetSFXEnabled(false);
  // Off is -100 dB and on is 0 dB.
  EXPECT_EQ(sfx.volumeDb, -100.0f);
  EXPECT_EQ(music.volumeDb, 0.0f) << "music untouched";
  manager->SetMusicEnabled(false);
  manager->SetSFXEnabled(true);
  EXPECT_EQ(sfx.volumeDb, 0.0f);
  EXPECT_EQ(music.volumeDb, -100.0f);
}

TEST_F(AudioManagerTest, SetupSwitchesTheListenerAndBothGroups) {
  auto& listener = engine.scene().CreateGameObject("Ears").AddComponent<AudioListener>();
  manager->listener = &listener;
  // The middle argument is the SFX switch. The second call reverses all three values, so each
  // target is seen both on and off.
  manager->Setup(false, true, false);
  EXPECT_FALSE(listener.enabled());
  EXPECT_EQ(sfx.volumeDb, 0.0f);
  EXPECT_EQ(music.volumeDb, -100.0f);
  manager->Setup(true, false, true);
  EXPECT_TRUE(listener.enabled());
  EXPECT_EQ(sfx.volumeDb, -100.0f);
  EXPECT_EQ(music.volumeDb, 0.0f);
  manager->listener = nullptr;
  manager->SetMasterEnabled(false);  // nothing to switch: no effect, no crash
}

TEST_F(AudioManagerTest, PlayMusicStopsTheCurrentOneAndPlaysAtFullVolume) {
  AudioSource& a = Music("A");
  AudioSource& b = Music("B");
  manager->PlayMusic(&a);
  // A low volume set beforehand shows that PlayMusic itself puts it back to 1.
  b.volume = 0.2f;
  manager->PlayMusic(&b);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_TRUE(b.isPlaying());
  EXPECT_EQ(b.volume, 1.0f);
  EXPECT_EQ(manager->currentMusicSource.Get(), &b);
  manager->StopCurrentMusic();
  EXPECT_FALSE(b.isPlaying());
  EXPECT_EQ(manager->currentMusicSource.Get(), nullptr);
}

TEST_F(AudioManagerTest, ACrossFadeMovesTheVolumesOverItsDurationThenStopsTheOldMusic) {
  AudioSource& a = Music("A");
  AudioSource& b = Music("B");
  manager->PlayMusic(&a);
  manager->CrossFadeMusic(&b, 1.0f);
  EXPECT_EQ(manager->currentMusicSource.Get(), &b) << "the new music is current at once";
  EXPECT_TRUE(b.isPlaying());
  EXPECT_TRUE(manager->crossFadeRoutine);
  Frames(5);
  // Five steps of 0.1 are half of the 1 second fade. The tolerance allows for the fade running one
  // frame, or 0.1 of volume, behind.
  EXPECT_NEAR(a.volume, 0.5f, 0.11f);
  EXPECT_NEAR(b.volume, 0.5f, 0.11f);
  EXPECT_NEAR(a.volume + b.volume, 1.0f, 1e-4f);
  // Twelve frames in all, 1.2 seconds, which is past the end of the fade even with a frame's
  // delay.
  Frames(7);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_TRUE(b.isPlaying());
  EXPECT_FALSE(manager->crossFadeRoutine);
}

TEST_F(AudioManagerTest, ANewCrossFadeFreezesTheRunningOneAndStartsFromItsIncomingMusic) {
  AudioSource& a = Music("A");
  AudioSource& b = Music("B");
  AudioSource& c = Music("C");
  manager->PlayMusic(&a);
  manager->CrossFadeMusic(&b, 1.0f);
  Frames(4);
  const float aLeft = a.volume;
  // A volume above zero proves that the first fade was cut short; at zero, a frozen fade would
  // look like a finished one.
  ASSERT_GT(aLeft, 0.0f);
  manager->CrossFadeMusic(&c, 1.0f);
  Frames(12);
  EXPECT_TRUE(a.isPlaying()) << "the interrupted fade's outgoing music is not stopped";
  EXPECT_EQ(a.volume, aLeft) << "and keeps the volume the fade left it at";
  EXPECT_FALSE(b.isPlaying()) << "the second fade went out from the first one's incoming music";
  EXPECT_TRUE(c.isPlaying());
  EXPECT_EQ(manager->currentMusicSource.Get(), &c);
}

TEST_F(AudioManagerTest, ACrossFadeWithNoMusicFadesTheNewOneInFromSilence) {
  AudioSource& b = Music("B");
  manager->CrossFadeMusic(&b, 1.0f);
  // Read before any frame, so the call itself silences the new music and it cannot start with a
  // burst at full volume.
  EXPECT_EQ(b.volume, 0.0f);
  Frames(5);
  EXPECT_NEAR(b.volume, 0.4f, 0.11f);
  Frames(7);
  EXPECT_TRUE(b.isPlaying());
  EXPECT_FALSE(manager->crossFadeRoutine);
}

TEST_F(AudioManagerTest, AFadeOfNoLengthSwapsAtOnceAndLeavesTheNewVolumeAlone) {
  AudioSource& a = Music("A");
  AudioSource& b = Music("B");
  manager->PlayMusic(&a);
  b.volume = 0.3f;
  manager->CrossFadeMusic(&b, 0.0f);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_TRUE(b.isPlaying());
  // PlayMusic would have raised this to 1, so a swap of no length does not go through the same
  // volume reset.
  EXPECT_EQ(b.volume, 0.3f);
  EXPECT_FALSE(manager->crossFadeRoutine);
}

TEST_F(AudioManagerTest, StopCrossFadeLeavesBothMusicsWhereTheyAre) {
  AudioSource& a = Music("A");
  AudioSource& b = Music("B");
  manager->PlayMusic(&a);
  manager->CrossFadeMusic(&b, 1.0f);
  Frames(3);
  const float av = a.volume, bv = b.volume;
  manager->StopCrossFade();
  // Ten frames are as long as the whole fade, so a routine still running would have moved both
  // volumes by then.
  Frames(10);
  EXPECT_TRUE(a.isPlaying());
  EXPECT_TRUE(b.isPlaying());
  EXPECT_EQ(a.volume, av);
  EXPECT_EQ(b.volume, bv);
}
