// ParticleSystem: emits short-lived particles from its object, continuously and in bursts,
// looping or once, and moves them with their speed and gravity over scaled game time. A
// ParticleSystemRenderer on the same object draws them.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vec3.h"
#include "engine/platform/Random.h"

namespace engine {

/// count particles at time seconds into each cycle of the system.
struct ParticleBurst {
  float time = 0;
  int count = 10;

  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("count", count);
  }
};

/// World: particles stay where they were emitted when the object moves. Local: they move
/// with it.
enum class ParticleSimulationSpace { Local, World };

struct Particle {
  /// In world space or in the object's space, as the system simulates.
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color = Color::White();
};

class ParticleSystem final : public Component {
 public:
  /// Length of one cycle, in seconds.
  float duration = 5;
  bool looping = true;
  /// Starts playing afresh (old particles cleared) whenever the component is enabled on an
  /// active object, so a pooled effect replays each time it is shown.
  bool playOnAwake = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::White();
  /// Multiplies by the fall of 9.81 units per second squared (0: none).
  float gravityModifier = 0;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  /// Particles per second while emitting.
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  /// Emission stops while this many are alive.
  int maxParticles = 1000;
  /// Particles leave within a cone of this half-angle (degrees) around the object's up axis.
  float shapeAngle = 25;
  /// Particles start on a disc of this radius around the object's position.
  float shapeRadius = 0;
  /// Tint over each particle's normalised age (multiplies its start colour).
  Gradient colorOverLifetime;
  /// Seed of the system's own generator; 0 takes a fresh default seed.
  int randomSeed = 0;

  template <class V>
  void Fields(V& v) {
    v("duration", duration);
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("gravityModifier", gravityModifier);
    v("simulationSpace", simulationSpace);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
    v("maxParticles", maxParticles);
    v("shapeAngle", shapeAngle);
    v("shapeRadius", shapeRadius);
    v("colorOverLifetime", colorOverLifetime);
    v("randomSeed", randomSeed);
  }

  /// Starts (or restarts) a cycle from time 0; particles already alive carry on.
  void Play();
  /// Stops emitting; the particles alive keep moving until their lifetime ends.
  void Stop();
  /// Removes every particle at once (emission goes on if playing).
  void Clear();
  /// Emits count particles now, playing or not.
  void Emit(int count);

  /// From Play until Stop, or until a system that does not loop has finished its cycle and
  /// its last particle has died.
  bool isPlaying() const { return playing_; }
  /// Playing and within its cycle (always, when looping).
  bool isEmitting() const { return playing_ && !cycleDone_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Seconds into the current cycle.
  float time() const { return time_; }

  /// Advances the simulation by dt seconds (the engine calls it after all frame updates with
  /// the scaled frame time).
  void Simulate(float dt);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnLateFrame() override;

 private:
  void EmitBursts(float from, float to);
  float RandomValue();

  std::vector<Particle> particles_;
  Random random_;
  bool playing_ = false;
  bool cycleDone_ = false;
  float time_ = 0;
  float emitCarry_ = 0;
};

}  // namespace engine
