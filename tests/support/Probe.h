// A component that records the lifecycle calls it receives, into a log shared by a test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace testsupport {

using CallLog = std::vector<std::string>;

class Probe : public engine::Component {
 public:
  // Picked up at construction, so a probe added to an active object logs its OnCreated.
  static inline CallLog* nextLog = nullptr;
  static inline std::string nextTag = "probe";
  CallLog* log = nextLog;
  std::string tag = nextTag;
  std::function<void(Probe&)> onCreated, onEnabled, onFirstFrame, onFrame, onPhysicsStep, onDestroyed, onDisabled;

 protected:
  void OnCreated() override { Record("Created", onCreated); }
  void OnEnabled() override { Record("Enabled", onEnabled); }
  void OnDisabled() override { Record("Disabled", onDisabled); }
  void OnFirstFrame() override { Record("FirstFrame", onFirstFrame); }
  void OnFrame() override { Record("Frame", onFrame); }
  void OnLateFrame() override { Record("LateFrame", {}); }
  void OnPhysicsStep() override { Record("PhysicsStep", onPhysicsStep); }
  void OnDestroyed() override { Record("Destroyed", onDestroyed); }

 private:
  void Record(const char* what, const std::function<void(Probe&)>& hook) {
    if (log) log->push_back(tag + "." + what);
    if (hook) hook(*this);
  }
};

/// Adds a probe that records into log under tag, from its very first call.
inline Probe& AddProbe(engine::GameObject& go, CallLog& log, std::string tag) {
  Probe::nextLog = &log;
  Probe::nextTag = std::move(tag);
  Probe& p = go.AddComponent<Probe>();
  Probe::nextLog = nullptr;
  Probe::nextTag = "probe";
  return p;
}

}  // namespace testsupport
