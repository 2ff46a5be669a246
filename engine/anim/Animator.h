// Animator: the component that runs an AnimatorController on its object: parameter values,
// state times, transitions and cross-fades, writing its clips' properties in the tree below.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/EditorEvent.h"
#include "engine/events/Signal.h"

namespace engine {

/// Which clock the animation system steps an animator with.
enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

/// A snapshot of where a layer's state machine stands.
struct AnimatorStateInfo {
  int nameHash = 0;  // 0 when there is no such state (no controller, no transition)
  /// Grows past 1 while the state keeps playing: 2.25 is a quarter into the third loop.
  float normalizedTime = 0;
  /// Seconds of one play of the state's clip (1 for a state without a clip).
  float length = 0;
  /// The state's speed times its speed parameter and the animator's speed.
  float speed = 0;
  bool loop = false;
  bool IsName(std::string_view name) const { return nameHash != 0 && nameHash == AnimatorNameHash(name); }
};

/// Scene listeners for a state event: {"name": "hideFinished", "response": {"calls": [...]}}.
struct AnimatorEventListener {
  std::string name;
  EditorEvent<> response;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("response", response);
  }
};

class Animator : public Component {
 public:
  Ref<AnimatorController> controller;
  /// Multiplies every state's speed and the progress of cross-fades.
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  std::vector<AnimatorEventListener> stateEvents;

  /// Raised with a state's onEnter name when it is entered and its onExit name when it is
  /// left, after that step's values are written. A cross-fade enters its target at the start
  /// and leaves its source at the end.
  Signal<const std::string&> onStateEvent;

  template <class V>
  void Fields(V& v) {
    v("controller", controller);
    v("speed", speed);
    v("updateMode", updateMode);
    v("stateEvents", stateEvents);
  }

  static constexpr int StringToHash(std::string_view name) { return AnimatorNameHash(name); }

  // Parameters. A name (or hash) the controller does not have, or one of another kind, logs a
  // warning the first time and changes nothing; getters then answer false or 0.
  void SetBool(std::string_view name, bool value);
  void SetBool(int nameHash, bool value);
  void SetFloat(std::string_view name, float value);
  void SetFloat(int nameHash, float value);
  void SetInteger(std::string_view name, int value);
  void SetInteger(int nameHash, int value);
  /// Sets a trigger; it stays set until a transition that tests it fires, or ResetTrigger.
  void SetTrigger(std::string_view name);
  void SetTrigger(int nameHash);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int nameHash);
  /// Also reads triggers (true while set).
  bool GetBool(std::string_view name) const;
  bool GetBool(int nameHash) const;
  float GetFloat(std::string_view name) const;
  float GetFloat(int nameHash) const;
  int GetInteger(std::string_view name) const;
  int GetInteger(int nameHash) const;
  /// The controller's parameters in their order (empty without a controller).
  const std::vector<AnimatorParameter>& parameters() const;

  /// Jumps to a state at once, without a cross-fade, at normalizedTime. layer -1 picks the
  /// first layer that has the state. An unknown state logs a warning and changes nothing.
  void Play(std::string_view stateName, float normalizedTime = 0, int layer = -1);
  void Play(int stateNameHash, float normalizedTime = 0, int layer = -1);

  int layerCount() const;
  /// The state that plays (during a cross-fade: the one being left).
  AnimatorStateInfo GetCurrentState(int layer = 0) const;
  /// The state a cross-fade leads to; nameHash 0 when none is under way.
  AnimatorStateInfo GetNextState(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;

  /// Advances the state machines by deltaTime seconds (times speed), takes transitions, and
  /// writes the animated properties. The animation system calls it every frame for live
  /// animators; a disabled animator can be stepped by hand with it. Negative steps count as 0.
  void Update(float deltaTime);

  /// Resolves the animated objects again (after the tree changed) and returns parameters and
  /// states to the controller's defaults. Changing `controller` does this by itself.
  void Rebind();

  /// Enabled animators on active objects, in the order they were enabled.
  static const std::vector<Animator*>& Live();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct StateRuntime {
    Ref<AnimationClip> clip;
    std::vector<int> curveBindings;  // per clip curve: binding index or -1
    float length = 1;
    bool loop = false;
  };
  struct LayerRuntime {
    int first = 0;  // index of the layer's first state in states_
    int current = 0;
    float time = 0;
    float previousTime = 0;
    int next = -1;
    float nextTime = 0;
    float nextPreviousTime = 0;
    float fadeElapsed = 0;
    float fadeDuration = 0;
    // After an interrupted cross-fade the source is the pose at the interruption, held still.
    bool frozen = false;
    std::vector<float> snapshot;  // property values when the cross-fade began
  };
  struct PendingEvent {
    int layer;
    int state;
    bool enter;
  };

  const AnimatorController* Bound() const;
  AnimatorController* EnsureBound();
  void Bind(AnimatorController& c);
  void Unbind();

  int ParameterFor(int nameHash, std::string_view name, AnimatorParameterKind kind, bool orTrigger) const;
  ParamValue ValueAt(int index) const;
  void Warn(int hash, const std::string& message) const;
  void SetValue(int nameHash, std::string_view name, AnimatorParameterKind kind, ParamValue v);

  float StateSpeed(const AnimatorController& c, int layer, int state) const;
  AnimatorStateInfo StateInfo(int layer, int state, float time) const;
  void AdvanceLayer(const AnimatorController& c, int layer, float step);
  void FinishFade(int layer);
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimeReached(const AnimatorTransition& t, const LayerRuntime& l) const;
  void TakeTransition(const AnimatorController& c, int layer, const AnimatorTransition& t);
  void Snapshot(LayerRuntime& l);
  void SampleLayer(const AnimatorController& c, int layer);
  void NextStamp();
  void Put(int binding, float value, float weight);
  void PlayAt(int layer, int state, float normalizedTime);
  void Queue(int layer, int state, bool enter);
  void FlushEvents();

  ObjectHandle boundHandle_;
  std::vector<ParamValue> params_;
  std::vector<StateRuntime> states_;
  std::vector<LayerRuntime> layers_;
  AnimationBindings bindings_;
  // Cross-fade scratch, one slot per binding; a slot counts only when its stamp is current.
  std::vector<float> fromValue_;
  // Rotation components of a cross-fade, from the slerp of whole rotations.
  std::vector<float> fadedRotation_;
  std::vector<float> toValue_;
  std::vector<std::uint32_t> fromStamp_;
  std::vector<std::uint32_t> toStamp_;
  std::uint32_t stamp_ = 0;
  std::vector<PendingEvent> events_;
  std::size_t eventRead_ = 0;
  bool dispatching_ = false;
  mutable std::vector<int> warned_;
};

}  // namespace engine
