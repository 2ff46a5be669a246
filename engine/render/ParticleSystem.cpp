// Particle emission (rate and bursts over looping or single cycles) and motion under speed
// and gravity.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {
// Each step ages, removes and moves the living particles, then advances the cycle clock and spawns
// new ones through Emit. Bursts emit as soon as the clock passes their time, while the continuous
// rate builds up a fractional carry that is spent in whole particles at the end of the step. Play
// and Stop leave the particle list untouched, so OnEnabled clears it before playing.
constexpr float kGravity = 9.81f;
}

void ParticleSystem::OnCreated() {
  if (randomSeed != 0) random_ = Random(randomSeed);
}

void ParticleSystem::OnEnabled() {
  if (!playOnAwake) return;
  Clear();
  Play();
}

void ParticleSystem::OnLateFrame() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Play() {
  playing_ = true;
  cycleDone_ = false;
  time_ = 0;
  emitCarry_ = 0;
}

void ParticleSystem::Stop() {
  playing_ = false;
  emitCarry_ = 0;
}

void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::RandomValue() { return static_cast<float>(random_.NextDouble()); }

void ParticleSystem::Emit(int count) {
  const bool world = simulationSpace == ParticleSimulationSpace::World;
  const Transform& t = transform();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // Uniform over the cone's cap: cos(theta) is uniform between cos(angle) and 1.
    const float cosMax = std::cos(Mathf::Clamp(shapeAngle, 0.0f, 180.0f) * Mathf::kDeg2Rad);
    // Angle 0 gives cosMax 1, so every particle goes straight up; 180 gives -1, the whole sphere.
    const float cosTheta = 1.0f - RandomValue() * (1.0f - cosMax);
    // Rounding could push the difference just below zero, and the root would then be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = 2.0f * Mathf::kPi * RandomValue();
    const Vec3 direction{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
    // The root spreads starts evenly over the disc: a quarter of them fall within half the radius,
    // which is a quarter of the area. Without it they would crowd the centre.
    const float r = shapeRadius * std::sqrt(RandomValue());
    const float discAngle = 2.0f * Mathf::kPi * RandomValue();
    const Vec3 offset{r * std::cos(discAngle), 0, r * std::sin(discAngle)};

    Particle p;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    if (world) {
      p.position = t.TransformPoint(offset);
      p.velocity = t.TransformDirection(direction) * startSpeed;
    } else {
      p.position = offset;
      p.velocity = direction * startSpeed;
    }
    particles_.push_back(p);
  }
}

void ParticleSystem::EmitBursts(float from, float to) {
  // The window is half open, so a burst on the border of two steps fires once, in the later one.
  for (const ParticleBurst& b : bursts)
    if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Existing particles first, so those emitted in this step start at age 0 at the emitter.
  Vec3 gravity{0, -kGravity * gravityModifier, 0};
  if (simulationSpace == ParticleSimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
  std::size_t kept = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    // Compacts in place: kept never passes the particle being read, so survivors keep their order
    // and nothing unread is overwritten.
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  if (playing_ && !cycleDone_) {
    float remaining = dt;
    // One pass per cycle boundary crossed, so a long frame still fires each cycle's bursts.
    while (true) {
      // With duration 5, time_ 4.5, dt 1 and rate 10, the first pass adds 5 to the carry and
      // wraps, the second adds 5 more and leaves time_ at 0.5.
      const float end = time_ + remaining;
      if (end < duration || duration <= 0) {
        EmitBursts(time_, end);
        emitCarry_ += rateOverTime * remaining;
        time_ = end;
        break;
      }
      const float step = duration - time_;
      EmitBursts(time_, duration);
      emitCarry_ += rateOverTime * step;
      remaining -= step;
      if (!looping) {
        time_ = duration;
        cycleDone_ = true;
        break;
      }
      time_ = 0;
      if (remaining <= 0) break;
    }
    const int whole = static_cast<int>(emitCarry_);
    if (whole > 0) {
      Emit(whole);
      // Takes off the whole count even if maxParticles cut the emission short, so no backlog
      // bursts out later.
      emitCarry_ -= static_cast<float>(whole);
    }
  }
  if (playing_ && cycleDone_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
