// Sound effects played from their description: the default instance, templates with and
// without their own clip, the instance's lifetime and its pitch shifts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "toolkit/audio/SFX.h"

using namespace engine;
using TAMRIK::PellorToolkit::SFX;
using TAMRIK::PellorToolkit::SFXInstance;

namespace {

// Plays SFX descriptions in a scene and examines the SFXInstance that comes back. Play builds a
// default source or clones a template and puts the result under the given parent; the instance
// then follows its sound and may remove its own object. SfxScene keeps templates in a scene of
// their own, apart from the one that is stepped. Lifetime tests hold the instance in a Ref, which
// turns false once the object is destroyed, where a plain pointer would dangle.
constexpr float kFrame = 1.0f / 60.0f;

// The length is set by the sample count: 0.5 seconds at 8000 Hz is 4000 samples, or 30 frames of
// kFrame.
std::unique_ptr<AudioClip> Clip(const char* name, float seconds) {
  auto c =
      AudioClip::FromSamples(name, 1, 8000, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 8000), 50));
  return c;
}

struct SfxScene {
  Engine engine;
  Scene templates{false, "templates"};
  std::unique_ptr<AudioClip> beep = Clip("beep", 0.5f);
  std::unique_ptr<AudioClip> own = Clip("own", 0.5f);
  GameObject& parent = engine.scene().CreateGameObject("Parent");

  /// A template with a 3D source and a kept (not self-destroying) instance.
  SFXInstance& Template(AudioClip* clip) {
    GameObject& t = templates.CreateGameObject("Tpl");
    auto& source = t.AddComponent<AudioSource>();
    source.clip = clip;
    source.spatialBlend = 1.0f;
    auto& instance = t.AddComponent<SFXInstance>();
    instance.audioSource = &source;
    return instance;
  }
};

}  // namespace

TEST(SFX, WithNeitherTemplateNorClipNothingIsMade) {
  SfxScene s;
  SFX sfx;
  EXPECT_FALSE(sfx.IsSet());
  EXPECT_EQ(sfx.Play(&s.parent.transform()), nullptr);
  EXPECT_TRUE(s.parent.transform().children().empty());
}

TEST(SFX, TheDefaultInstanceIsATwoDimensionalSourceUnderTheParentNamedAfterItsClip) {
  SfxScene s;
  // Away from the origin, a local position of zero shows that the sound sits on its parent and was
  // not left at the world's origin.
  s.parent.transform().SetPosition({3, 0, 0});
  AudioMixerGroup group;
  SFX sfx;
  sfx.clip = s.beep.get();
  sfx.group = &group;
  SFXInstance* instance = sfx.Play(&s.parent.transform());
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->gameObject().Name(), "SFX_beep");
  EXPECT_EQ(instance->transform().parent(), &s.parent.transform());
  EXPECT_EQ(instance->transform().localPosition(), Vec3::Zero());
  EXPECT_TRUE(instance->autoDestroyOnEnd);
  AudioSource* source = instance->audioSource.Get();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->spatialBlend, 0.0f);
  EXPECT_TRUE(source->playOnAwake);
  EXPECT_EQ(source->clip.Get(), s.beep.get());
  EXPECT_EQ(source->outputAudioMixerGroup.Get(), &group);
  // No frame has been stepped, so the sound starts within Play.
  EXPECT_TRUE(source->isPlaying());
}

TEST(SFX, ATemplateWithoutAClipPlaysItsOwnAndIsNamedNoclipOnlyWhenItHasNone) {
  struct Case {
    bool templateHasClip;
    bool sfxHasClip;
    const char* name;
  };
  // A clip on the SFX beats the template's own, as the third case shows. With no clip at all an
  // instance is still made, because a template alone is enough for Play.
  for (const Case& c : {Case{true, false, "SFX_own"}, Case{false, false, "SFX_noclip"}, Case{true, true, "SFX_beep"}}) {
    SfxScene s;
    SFX sfx;
    sfx.customTemplate = &s.Template(c.templateHasClip ? s.own.get() : nullptr);
    if (c.sfxHasClip) sfx.clip = s.beep.get();
    SFXInstance* instance = sfx.Play(&s.parent.transform());
    ASSERT_NE(instance, nullptr) << c.name;
    EXPECT_EQ(instance->gameObject().Name(), c.name);
    EXPECT_NE(&instance->gameObject(), &sfx.customTemplate->gameObject()) << "a clone plays";
    // A default source would have 0 here, so 1 can only come from the template.
    EXPECT_EQ(instance->audioSource->spatialBlend, 1.0f) << "the template's source settings are kept";
  }
}

TEST(SFXInstance, RemovesItsObjectOnceTheSoundEnds) {
  SfxScene s;
  SFX sfx;
  sfx.clip = s.beep.get();
  Ref<SFXInstance> instance = sfx.Play(&s.parent.transform());
  // 20 frames are 0.33 seconds, inside the 0.5 second clip; the next 20 reach 0.67 seconds, past
  // its end.
  for (int i = 0; i < 20; ++i) s.engine.Step(kFrame);
  EXPECT_TRUE(instance) << "still playing";
  for (int i = 0; i < 20; ++i) s.engine.Step(kFrame);
  EXPECT_FALSE(instance);

  SFXInstance& kept = s.Template(s.own.get());
  // Set on the template before Play, because the clone takes the flag over from it.
  kept.autoDestroyOnEnd = false;
  sfx.customTemplate = &kept;
  Ref<SFXInstance> stays = sfx.Play(&s.parent.transform());
  for (int i = 0; i < 40; ++i) s.engine.Step(kFrame);
  EXPECT_TRUE(stays) << "without autoDestroyOnEnd the object stays";
}

TEST(SFXInstance, ADisabledParentSilencesItAtOnceAndRemovesIt) {
  SfxScene s;
  SFX sfx;
  sfx.clip = s.beep.get();
  Ref<SFXInstance> instance = sfx.Play(&s.parent.transform());
  // A raw pointer is enough while the object lives, but it must not be used after the second step,
  // which removes the instance.
  AudioSource* source = instance->audioSource.Get();
  s.engine.Step(kFrame);
  ASSERT_TRUE(source->isPlaying());
  s.parent.SetActive(false);
  EXPECT_FALSE(source->isPlaying()) << "silent in the same call";
  // Silence comes with SetActive, but removal takes a further step.
  s.engine.Step(kFrame);
  EXPECT_FALSE(instance);
}

TEST(SFXInstance, PitchRisesBySemitonesAlongAScale) {
  SfxScene s;
  SFX sfx;
  sfx.clip = s.beep.get();
  SFXInstance* instance = sfx.Play(&s.parent.transform());
  AudioSource& source = *instance->audioSource;
  struct Case {
    const std::vector<std::int32_t>* scale;
    std::int32_t count;
    int semitones;
  };
  const std::vector<Case> cases = {
      {&SFXInstance::majorScale, 8, 14},          // 2 2 1 2 2 2 1, then 2 again
      {&SFXInstance::majorScale, 0, 0},           // pitch 1
      {&SFXInstance::majorScaleLoop, 7, -2},      // up 11, then down 13
      {&SFXInstance::majorScaleMirrored, 14, 0},  // up 12 and back down
      {&SFXInstance::test, 4, 0},                 // 2 2 1 -5
  };
  for (const Case& c : cases) {
    // All cases share one instance, so the pitch must be set afresh and not multiplied onto the
    // last one: the case with count 0 follows one of 14 semitones and still expects 1.
    instance->RisingPitchShiftingScale(*c.scale, c.count);
    // A semitone is a factor of 1.06, so an octave of 12 comes to about 2.012 and not exactly 2.
    EXPECT_FLOAT_EQ(source.pitch, std::pow(1.06f, static_cast<float>(c.semitones))) << c.count;
  }
  // A negative count lowers the pitch: 1.06 to the power of -3 is about 0.84.
  instance->RisingPitchShiftingSemiTone(-3);
  EXPECT_FLOAT_EQ(source.pitch, std::pow(1.06f, -3.0f));
}
