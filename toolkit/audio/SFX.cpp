// SFX: making and starting one effect instance.
#include "toolkit/audio/SFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"

namespace TAMRIK::PellorToolkit {

// Play gives up when neither template nor clip is set, and otherwise asks Instanciate for an
// instance. That clones the template or falls back to createDefaultInstance, which wires a new
// source to its SFXInstance. Play then applies clip and group and starts the source.
SFXInstance& SFX::createDefaultInstance(engine::Transform* parent) const {
  engine::Scene& scene = parent ? parent->gameObject().scene() : *engine::Scene::Active();
  engine::GameObject& go = scene.CreateGameObject("SFX", parent);
  auto& source = go.AddComponent<engine::AudioSource>();
  source.spatialBlend = 0.0f;
  source.playOnAwake = true;
  auto& instance = go.AddComponent<SFXInstance>();
  instance.autoDestroyOnEnd = true;
  instance.audioSource = &source;
  return instance;
}

SFXInstance& SFX::Instanciate(engine::Transform* parent) const {
  SFXInstance* instance = nullptr;
  if (SFXInstance* tpl = customTemplate.Get())
    instance = &engine::Instantiate(*tpl, parent);
  else
    instance = &createDefaultInstance(parent);
  if (parent) instance->transform().SetParent(parent, false);
  // Drops any offset the template carried; without a parent this is the world origin.
  instance->transform().SetLocalPosition({0, 0, 0});
  return *instance;
}

SFXInstance* SFX::Play(engine::Transform* parent) const {
  if (!customTemplate && !clip) return nullptr;
  SFXInstance& instance = Instanciate(parent);
  engine::AudioSource* source = instance.audioSource.Get();
  if (!source) source = instance.GetComponent<engine::AudioSource>();
  if (source) {
    // Both overrides come before Play() below; an unset field leaves the source's own value.
    if (clip) source->SetClip(clip.Get());
    if (group) source->SetOutput(group.Get());
  }
  engine::AudioClip* played = source ? source->clip.Get() : nullptr;
  // Named from the source after the override, so a template's own clip counts too.
  instance.gameObject().SetName(played ? "SFX_" + played->Name() : std::string("SFX_noclip"));
  if (source) source->Play();
  return &instance;
}

}  // namespace TAMRIK::PellorToolkit
