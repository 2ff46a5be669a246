// The audio system on a loopback device, listened to frame by frame: voices recycled and
// stolen, group volumes heard at once, the pause and focus holds, streamed music, the WAV
// recording, and sources without a device.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// At the 44100 Hz output rate one such step is 735 stereo frames.
constexpr float kFrame = 1.0f / 60.0f;

/// A mono sine of seconds at 22050 Hz.
std::unique_ptr<AudioClip> Tone(float seconds, float freq = 440.0f, float amplitude = 0.5f) {
  const int rate = 22050;
  // The length is cut to a whole sample: 0.05 seconds is 1102.5, so 1102 samples. At amplitude 0.5
  // the sine peaks near 16383 and has an RMS of about 11585, which is what the loudness thresholds
  // are measured against.
  std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>(amplitude * 32767 * std::sin(2 * 3.14159265 * freq * i / rate));
  return AudioClip::FromSamples("tone", 1, rate, std::move(s));
}

class AudioSystemTest : public ::testing::Test {
 protected:
  // Called by each test instead of a SetUp, because the voice count and the recording file must be
  // chosen before the system is created. The engine owns the system; the fixture keeps a plain
  // pointer to it.
  void Start(int voices = 8, std::string outFile = {}) {
    AudioOptions o;
    o.loopback = true;
    o.voices = voices;
    o.outFile = std::move(outFile);
    system = &engine.AddSystem(std::make_unique<AudioSystem>(o));
    // Gathers what the device renders. Samples are interleaved left and right, so a block of
    // frames holds twice as many values.
    system->onRendered = [this](const std::int16_t* s, std::size_t frames) {
      heard.insert(heard.end(), s, s + frames * 2);
    };
    // A failed ASSERT here leaves Start but not the test that called it.
    ASSERT_TRUE(system->HasDevice()) << "OpenAL Soft's loopback device is needed for these tests";
    // Sound is heard only through an enabled listener, so without this object the loudness checks
    // would measure silence.
    listenerObject = &engine.scene().CreateGameObject("Listener");
    listenerObject->AddComponent<AudioListener>();
  }
  // Builds a source that stays silent until Play is called, so each test decides the order in
  // which sounds start. A lower priority number means a more important sound.
  AudioSource& Source(AudioClip& clip, bool loop = false, int priority = 128) {
    GameObject& go = engine.scene().CreateGameObject("Source");
    auto& s = go.AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = &clip;
    s.loop = loop;
    s.priority = priority;
    return s;
  }
  /// Runs frames and returns the RMS of what the last of them rendered (left channel).
  double RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      // Cleared before each step, so only the last frame is measured and earlier sound cannot hide
      // a silence. If nothing was rendered the result is 0.
      heard.clear();
      engine.Step(kFrame);
    }
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < heard.size(); i += 2, ++n) sum += double(heard[i]) * heard[i];
    return n ? std::sqrt(sum / n) : 0.0;
  }

  // Declared before the engine, so it is built first and destroyed last and is there for the
  // engine's whole life.
  testsupport::LogCapture logs;
  Engine engine;
  AudioSystem* system = nullptr;
  GameObject* listenerObject = nullptr;
  std::vector<std::int16_t> heard;
};

}  // namespace

TEST_F(AudioSystemTest, ABurstOfMoreSoundsThanVoicesPlaysEveryNewOneByStealingTheOldest) {
  Start(4);
  auto clip = Tone(2.0f);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 10; ++i) {
    sources.push_back(&Source(*clip));
    sources.back()->Play();
  }
  // Ten sounds on four voices need six steals, which take the voices of sources 0 to 5 in turn.
  // The counts are checked before any engine step, so stealing must happen inside Play.
  EXPECT_EQ(system->StolenCount(), 6u);
  EXPECT_EQ(system->BusyVoices(), 4);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(sources[i]->isPlaying(), i >= 6) << "source " << i;
  EXPECT_GT(RunFrames(2), 1000.0);
}

TEST_F(AudioSystemTest, StealingSparesTheMoreImportantSoundsAndThenTakesTheOldest) {
  Start(3);
  auto clip = Tone(2.0f);
  // The oldest of the three, so stealing by age alone would take it. Priority 0 against the
  // others' 128 is what protects it.
  AudioSource& music = Source(*clip, true, 0);
  AudioSource& first = Source(*clip);
  AudioSource& second = Source(*clip);
  music.Play();
  first.Play();
  second.Play();
  AudioSource& burst = Source(*clip);
  burst.Play();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FALSE(first.isPlaying()) << "the oldest of the least important gave its voice";
  EXPECT_TRUE(second.isPlaying());
  EXPECT_TRUE(burst.isPlaying());
}

TEST_F(AudioSystemTest, FinishedSoundsGiveTheirVoiceBack) {
  Start(2);
  auto clip = Tone(0.05f);
  AudioSource& a = Source(*clip);
  a.Play();
  EXPECT_EQ(system->BusyVoices(), 1);
  // 0.05 seconds is three frames; six leave room for the end to be noticed and the voice returned.
  RunFrames(6);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_EQ(system->BusyVoices(), 0);
  EXPECT_EQ(system->StolenCount(), 0u);
}

TEST_F(AudioSystemTest, AGroupVolumeChangeIsHeardAtOnceOnItsPlayingSources) {
  Start();
  auto clip = Tone(2.0f);
  AudioMixerGroup master, sfx;
  master.exposedVolume = "MasterVolume";
  sfx.parent = &master;
  sfx.exposedVolume = "SFXVolume";
  AudioMixer mixer;
  mixer.groups = {&master, &sfx};
  AudioSource& s = Source(*clip, true);
  s.outputAudioMixerGroup = &sfx;
  s.Play();
  // The later levels are compared with this one, so the test does not depend on the exact loudness
  // of the mix.
  const double full = RunFrames(3);
  EXPECT_GT(full, 5000.0);
  ASSERT_TRUE(mixer.SetFloat("SFXVolume", -6.0f));
  // -6 dB is 10^(-6/20), about 0.501.
  EXPECT_NEAR(RunFrames(3) / full, 0.501, 0.03) << "-6 dB halves the amplitude";
  ASSERT_TRUE(mixer.SetFloat("SFXVolume", 0.0f));
  // -100 dB is a factor of 0.00001, which brings a peak of 16383 down to about 0.16, below one
  // 16-bit step.
  ASSERT_TRUE(mixer.SetFloat("MasterVolume", -100.0f));
  EXPECT_LT(RunFrames(3), 1.0) << "a parent group silences its children";
  EXPECT_TRUE(s.isPlaying()) << "silenced, not stopped";
  EXPECT_FALSE(mixer.SetFloat("NoSuchVolume", 0.0f));
  // The one warning is for the unknown name; the valid changes before it must not have logged any.
  EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 1);
}

TEST_F(AudioSystemTest, PauseHoldsEverySoundAndResumeCarriesOnWhereItWas) {
  Start();
  auto clip = Tone(1.0f);
  AudioSource& s = Source(*clip);
  s.Play();
  RunFrames(6);
  system->SetPaused(true);
  const float heldAt = s.time();
  // Thirty frames are half a second. Had the sound run on unheard, its position would have moved
  // by 0.5, far outside the tolerance below.
  EXPECT_LT(RunFrames(30), 1.0);
  EXPECT_TRUE(s.isPlaying()) << "held, not ended";
  EXPECT_NEAR(s.time(), heldAt, 1e-3);
  AudioSource& during = Source(*clip);
  during.Play();
  EXPECT_LT(RunFrames(1), 1.0) << "a sound started during the hold waits too";
  system->SetPaused(false);
  EXPECT_GT(RunFrames(2), 1000.0);
  EXPECT_GT(s.time(), heldAt);
}

TEST_F(AudioSystemTest, LosingFocusSilencesTheGameUntilItComesBack) {
  Start();
  auto clip = Tone(2.0f);
  // Looped, so the silence while focus is lost cannot be mistaken for the sound reaching its end.
  AudioSource& s = Source(*clip, true);
  s.Play();
  EXPECT_GT(RunFrames(2), 1000.0);
  engine.SetFocus(false);
  EXPECT_LT(RunFrames(2), 1.0);
  engine.SetFocus(true);
  EXPECT_GT(RunFrames(2), 1000.0);
}

TEST_F(AudioSystemTest, WithoutALiveListenerNothingIsHeard) {
  Start();
  auto clip = Tone(2.0f);
  Source(*clip, true).Play();
  EXPECT_GT(RunFrames(2), 1000.0);
  listenerObject->GetComponent<AudioListener>()->SetEnabled(false);
  EXPECT_LT(RunFrames(4), 1.0);
}

TEST_F(AudioSystemTest, StreamedMusicLoopsPastItsEndAndAStreamWithoutLoopEnds) {
  Start();
  AudioClip music;
  music.file = "assets/audio/music_menu.ogg";
  music.stream = true;
  std::string error;
  ASSERT_TRUE(music.Load("", &error)) << error;
  ASSERT_GT(music.length(), 1.0f);
  EXPECT_TRUE(music.data().empty()) << "a streamed clip is not decoded at load";
  AudioSource& looped = Source(music, true);
  looped.Play();
  // The length of the music plus one second, in frames. The looped source must wrap within that
  // time, and the same count is enough for the unlooped one to end.
  const int frames = static_cast<int>((music.length() + 1.0f) * 60);
  RunFrames(frames);
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_GT(RunFrames(10), 100.0) << "still sounding after the wrap";
  // Gives the voice back, so the final count of zero speaks for the source that ended by itself.
  looped.Stop();
  AudioSource& once = Source(music);
  once.Play();
  RunFrames(frames);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(system->BusyVoices(), 0);
}

TEST_F(AudioSystemTest, TheRecordingFollowsTheSimulatedClock) {
  testsupport::TempDir dir;
  Start(8, dir.File("out.wav"));
  auto clip = Tone(1.0f);
  Source(*clip).Play();
  // 60 steps of 735 frames make 44100, however long the test really takes to run.
  RunFrames(60);
  // The recording has to be finished before the file is read back and decoded.
  system->FinishRecording();
  std::string text = dir.Read("out.wav");
  std::vector<unsigned char> bytes(text.begin(), text.end());
  int channels = 0, rate = 0;
  std::vector<std::int16_t> samples;
  std::string error;
  ASSERT_TRUE(DecodeWav(bytes, channels, rate, samples, error)) << error;
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(rate, 44100);
  EXPECT_EQ(samples.size() / 2, 44100u) << "sixty frames of 1/60 s are one second of sound";
  EXPECT_EQ(system->RecordedFrames(), 44100u);
}

TEST(AudioSourceWithoutDevice, PlaysForTheClipsLengthOnTheGameClock) {
  // No audio system is added here, so there is no device to report the end of a sound, and playing
  // has to be timed by the engine's steps.
  Engine engine;
  auto clip = Tone(0.5f);
  auto& s = engine.scene().CreateGameObject("S").AddComponent<AudioSource>();
  s.clip = clip.get();
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  // Twenty frames are 0.33 seconds, inside the 0.5 second clip; forty are 0.67, past its end.
  for (int i = 0; i < 20; ++i) engine.Step(kFrame);
  EXPECT_TRUE(s.isPlaying());
  for (int i = 0; i < 20; ++i) engine.Step(kFrame);
  EXPECT_FALSE(s.isPlaying());
  s.loop = true;
  s.Play();
  // One second, twice the clip's length, so the loop must have carried it past the end.
  for (int i = 0; i < 60; ++i) engine.Step(kFrame);
  EXPECT_TRUE(s.isPlaying()) << "a loop plays until stopped";
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
}
