// Small scenes and helpers shared by the physics tests and the physics benchmark: a component
// that records begin-touches, stepping by physics steps, and a row of static boxes.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

namespace physicstest {

/// Records "self<other" for every begin-touch its object receives, then runs onEntered.
class TouchRecorder : public engine::Component {
 public:
  std::vector<std::string>* log = nullptr;
  int count = 0;
  std::function<void(TouchRecorder&, engine::Collider&)> onEntered;

 protected:
  void OnTriggerEntered(engine::Collider& other) override {
    ++count;
    if (log) log->push_back(gameObject().Name() + "<" + other.gameObject().Name());
    if (onEntered) onEntered(*this, other);
  }
};

/// Runs frames of 1/60 s until `steps` more physics steps (0.02 s each) have run.
inline void RunPhysicsSteps(engine::Engine& engine, int steps) {
  const double target = engine::Time::Mutable().fixedTime + steps * engine::Time::FixedDeltaTime();
  while (engine::Time::Mutable().fixedTime < target - 1e-6) engine.Step(1.0f / 60.0f);
}

/// An object at position carrying collider T (and a recorder when log is given).
template <class T>
T& AddBody(engine::Scene& scene, const std::string& name, engine::Vec3 position, bool trigger,
           std::vector<std::string>* log = nullptr) {
  engine::GameObject& go = scene.CreateGameObject(name);
  go.transform().SetPosition(position);
  T& collider = go.template AddComponent<T>();
  collider.isTrigger = trigger;
  if (log) go.AddComponent<TouchRecorder>().log = log;
  return collider;
}

/// count unit boxes spaced 2 apart along +x from the origin, which stay where they are: the
/// shape of a level's many static pieces.
inline void BuildStaticBoxRow(engine::Scene& scene, int count) {
  for (int i = 0; i < count; ++i) {
    engine::GameObject& go = scene.CreateGameObject("piece");
    go.transform().SetPosition({2.0f * static_cast<float>(i), 0, 0});
    go.AddComponent<engine::BoxCollider>();
  }
}

}  // namespace physicstest
