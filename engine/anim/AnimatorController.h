// AnimatorController: the definition asset of an animation state machine (parameters, layers of
// states joined by transitions), shared by animators that keep their own values and times.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"
#include "engine/events/EditorEvent.h"

namespace engine {

enum class AnimatorParameterKind { Bool, Float, Int, Trigger };

/// "a bool", "an int": the kind as messages name it.
const char* AnimatorParameterKindName(AnimatorParameterKind kind);

/// FNV-1a over the name, as a signed 32-bit value; what Animator::StringToHash returns.
constexpr int AnimatorNameHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

/// {"name": "Freeze", "type": "bool" | "float" | "int" | "trigger", "defaultValue": false}
struct AnimatorParameter {
  std::string name;
  std::string type;
  FixedArgument defaultValue;

  // Settled by AnimatorController::OnAfterLoad.
  AnimatorParameterKind kind = AnimatorParameterKind::Bool;
  int nameHash = 0;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("type", type);
    v("defaultValue", defaultValue);
  }
};

/// {"parameter": "Speed", "mode": "greater", "threshold": 0.5}. Modes: "true" (a bool that
/// is set, or a trigger that was fired: the default for both), "false", and for numbers
/// "greater", "less", "equals", "notEquals".
struct AnimatorCondition {
  enum class Mode { True, False, Greater, Less, Equals, NotEquals };

  std::string parameter;
  std::string mode;
  float threshold = 0;

  int parameterIndex = -1;
  Mode test = Mode::True;

  template <class V>
  void Fields(V& v) {
    v("parameter", parameter);
    v("mode", mode);
    v("threshold", threshold);
  }
};

/// A move to the state `to` once all conditions hold (and, with hasExitTime, once the source
/// state's normalised time reaches exitTime), cross-fading over duration seconds. Firing it
/// consumes the triggers its conditions test.
struct AnimatorTransition {
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  /// In the source state's normalised time (1 = the end of its clip). A looping state offers
  /// an exit time below 1 once in every loop.
  float exitTime = 1;
  float duration = 0;
  /// Any-state transitions only: whether it may restart the state it leads to.
  bool canTransitionToSelf = false;

  int toIndex = -1;

  template <class V>
  void Fields(V& v) {
    v("to", to);
    v("conditions", conditions);
    v("hasExitTime", hasExitTime);
    v("exitTime", exitTime);
    v("duration", duration);
    v("canTransitionToSelf", canTransitionToSelf);
  }
};

/// A state plays its clip (or nothing) at speed, times the float parameter speedParameter when
/// one is named. It loops when its own loop flag or its clip's is set. onEnter and onExit name
/// the events the animator reports when the state starts and ends.
struct AnimatorState {
  std::string name;
  Ref<AnimationClip> clip;
  float speed = 1;
  std::string speedParameter;
  bool loop = false;
  std::string onEnter;
  std::string onExit;
  std::vector<AnimatorTransition> transitions;

  int nameHash = 0;
  int speedParameterIndex = -1;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("clip", clip);
    v("speed", speed);
    v("speedParameter", speedParameter);
    v("loop", loop);
    v("onEnter", onEnter);
    v("onExit", onExit);
    v("transitions", transitions);
  }
};

/// One state machine over the shared parameters. Later layers override the properties they
/// animate, blended by weight.
struct AnimatorLayer {
  std::string name;
  float weight = 1;
  /// Empty for the first state.
  std::string defaultState;
  std::vector<AnimatorState> states;
  /// Checked before the current state's own transitions, and also during a cross-fade.
  std::vector<AnimatorTransition> anyStateTransitions;

  int defaultStateIndex = 0;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("weight", weight);
    v("defaultState", defaultState);
    v("states", states);
    v("anyStateTransitions", anyStateTransitions);
  }
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  template <class V>
  void Fields(V& v) {
    v("parameters", parameters);
    v("layers", layers);
  }

  /// Resolves names (parameter kinds, states, condition parameters) to indices and checks
  /// them. Loading calls it; a controller filled in code must call it before use. Throws
  /// AssetError naming the JSON path of the first problem.
  void OnAfterLoad();

  /// Index of the parameter with that name hash, or -1.
  int FindParameter(int nameHash) const;
  /// Index of the state with that name hash in layers[layer], or -1.
  int FindState(int layer, int nameHash) const;
};

}  // namespace engine
