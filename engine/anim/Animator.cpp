// The animator's state machine step: parameter access, state times, transition checks,
// cross-fade sampling and state events. Update allocates nothing once the animator is bound.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Plays an AnimatorController on a game object. Binding copies the controller's parameter defaults
// and flattens the states of its layers into one array, and happens lazily on the first Update,
// setter or Play. Update then moves each layer's clocks and takes transitions, samples the layers
// in order into the shared bindings, completes finished fades, applies the result and finally
// dispatches the queued enter and exit events. Listeners run user code that can call back into the
// animator, so events are queued during a step and sent once its loops are done.
std::vector<Animator*>& LiveList() {
  static std::vector<Animator*> live;
  return live;
}

// A state with no clip, or a clip of length 0, counts as one second long. AdvanceLayer divides by
// this value, so it must stay above zero.
float StateLengthOf(const AnimatorState& s) {
  const AnimationClip* clip = s.clip.Get();
  return clip && clip->length > 0 ? clip->length : 1.0f;
}

bool StateLoopsOf(const AnimatorState& s) {
  const AnimationClip* clip = s.clip.Get();
  return s.loop || (clip && clip->loop);
}

// Time inside the clip for a normalised state time.
float ClipTimeOf(float normalized, float length, bool loop) {
  // With length 2, a normalised 1.25 gives 0.5 s when looping and 2 s, the clip's end, when not.
  return (loop ? Mathf::Repeat(normalized, 1.0f) : Mathf::Clamp01(normalized)) * length;
}

// Gives parameters() something to return by reference when there is no controller.
const std::vector<AnimatorParameter> kNoParameters;

}  // namespace

// This is the live list itself, which changes as animators are enabled or disabled; a caller that
// runs listeners while walking it should copy it first, as AnimationSystem does with handles.
const std::vector<Animator*>& Animator::Live() { return LiveList(); }

void Animator::OnEnabled() { LiveList().push_back(this); }

void Animator::OnDisabled() { std::erase(LiveList(), this); }

// ---------------------------------------------------------------------------------------------
// Binding

const AnimatorController* Animator::Bound() const {
  // Generation 0 marks an unbound animator. A mismatch means the controller was swapped since the
  // last Bind, so the runtime arrays belong to another asset and must not be indexed with this
  // one's indexes.
  if (boundHandle_.generation == 0 || controller.Handle() != boundHandle_) return nullptr;
  return controller.Get();
}

// Brings the runtime state in line with the assigned controller: nothing to do when the handles
// match, a fresh Bind when they differ, and Unbind when the controller is gone. The enter events
// of the default states go out from here, so listeners may run before it returns.
AnimatorController* Animator::EnsureBound() {
  AnimatorController* c = controller.Get();
  if (!c) {
    if (boundHandle_.generation != 0) Unbind();
    return nullptr;
  }
  if (c->Handle() != boundHandle_) {
    Bind(*c);
    FlushEvents();
  }
  return c;
}

// Clears the queue and its read index together, so a FlushEvents loop that is running ends cleanly
// when a listener causes this. The warned_ list is kept, so a rebind does not repeat old warnings.
void Animator::Unbind() {
  boundHandle_ = {};
  params_.clear();
  states_.clear();
  layers_.clear();
  bindings_.Clear();
  events_.clear();
  eventRead_ = 0;
}

// Unlike EnsureBound this starts over even when the controller is unchanged: parameters return to
// their defaults and layers to their default states.
void Animator::Rebind() {
  Unbind();
  if (AnimatorController* c = controller.Get()) {
    Bind(*c);
    FlushEvents();
  }
}

// Leaves the default states' enter events in the queue; the caller must call FlushEvents
// afterwards.
void Animator::Bind(AnimatorController& c) {
  Unbind();
  boundHandle_ = c.Handle();
  params_.resize(c.parameters.size());
  for (std::size_t i = 0; i < c.parameters.size(); ++i) {
    const AnimatorParameter& p = c.parameters[i];
    params_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
  }

  for (std::size_t l = 0; l < c.layers.size(); ++l) {
    const AnimatorLayer& layer = c.layers[l];
    LayerRuntime runtime;
    // States of all layers share one array, and first is the layer's offset in it. With layers of
    // 3 and 2 states the offsets are 0 and 3, so state 1 of the second layer is states_[4].
    runtime.first = static_cast<int>(states_.size());
    runtime.current = layer.defaultStateIndex;
    layers_.push_back(std::move(runtime));
    for (const AnimatorState& s : layer.states) {
      StateRuntime sr;
      sr.clip = s.clip;
      // Length and looping are copied here for stepping, so later edits to them in the asset reach
      // the state clocks after a Rebind.
      sr.length = StateLengthOf(s);
      sr.loop = StateLoopsOf(s);
      if (const AnimationClip* clip = s.clip.Get()) {
        for (const AnimationClipCurve& curve : clip->curves) {
          const int b = bindings_.Bind(gameObject(), curve.path, curve.target);
          if (b < 0)
            Log::Warning("Animator on \"" + gameObject().Name() + "\": clip \"" + clip->Name() + "\" animates " +
                             curve.property + " on \"" + curve.path + "\", but no such object or component is there",
                         this);
          // A failed binding is stored as a negative number rather than left out, because sampling
          // pairs curveBindings[i] with the clip's curves[i].
          sr.curveBindings.push_back(b);
        }
      }
      states_.push_back(std::move(sr));
    }
  }

  // The per-binding buffers are sized once all states are bound, when the count is final. Sampling
  // then indexes them by binding number without growing them.
  const std::size_t n = static_cast<std::size_t>(bindings_.Count());
  for (LayerRuntime& l : layers_) l.snapshot.assign(n, 0.0f);
  fromValue_.assign(n, 0.0f);
  fadedRotation_.assign(n, 0.0f);
  toValue_.assign(n, 0.0f);
  fromStamp_.assign(n, 0u);
  toStamp_.assign(n, 0u);
  // Stamp 0 means "not written"; NextStamp moves to 1 before the first fade is sampled.
  stamp_ = 0;
  // At most an exit, an interrupted target's exit and an enter per layer in one step.
  events_.reserve(layers_.size() * 3 + 4);
  for (std::size_t l = 0; l < layers_.size(); ++l) Queue(static_cast<int>(l), layers_[l].current, true);
}

// ---------------------------------------------------------------------------------------------
// Parameters

const std::vector<AnimatorParameter>& Animator::parameters() const {
  const AnimatorController* c = controller.Get();
  return c ? c->parameters : kNoParameters;
}

// Warns once per hash. Parameters and states share the list, so a missing state stays silent if a
// parameter of the same name was already reported.
void Animator::Warn(int hash, const std::string& message) const {
  if (std::find(warned_.begin(), warned_.end(), hash) != warned_.end()) return;
  warned_.push_back(hash);
  Log::Warning("Animator on \"" + gameObject().Name() + "\": " + message, this);
}

// Finds a parameter and checks its kind, returning -1 after a warning when either fails. orTrigger
// lets GetBool read a trigger; the setters pass false, so SetBool on a trigger is refused.
int Animator::ParameterFor(int nameHash, std::string_view name, AnimatorParameterKind kind, bool orTrigger) const {
  const AnimatorController* c = controller.Get();
  const int index = c ? c->FindParameter(nameHash) : -1;
  if (index < 0) {
    // Tested here as well as in Warn so that a call repeated each frame does not build the message
    // text again.
    if (std::find(warned_.begin(), warned_.end(), nameHash) == warned_.end())
      Warn(nameHash, name.empty() ? "no parameter with hash " + std::to_string(nameHash)
                                  : "no parameter named \"" + std::string(name) + "\"");
    return -1;
  }
  const AnimatorParameter& p = c->parameters[static_cast<std::size_t>(index)];
  const bool fits = p.kind == kind || (orTrigger && p.kind == AnimatorParameterKind::Trigger);
  if (!fits) {
    if (std::find(warned_.begin(), warned_.end(), nameHash) == warned_.end())
      Warn(nameHash, "parameter \"" + p.name + "\" is " + AnimatorParameterKindName(p.kind) + ", not " +
                         AnimatorParameterKindName(kind));
    return -1;
  }
  return index;
}

// The index must come from a successful ParameterFor, which also guarantees that there is a
// controller to read defaults from.
Animator::ParamValue Animator::ValueAt(int index) const {
  if (Bound()) return params_[static_cast<std::size_t>(index)];
  // Not stepped yet: the values it will start from.
  const AnimatorParameter& p = controller.Get()->parameters[static_cast<std::size_t>(index)];
  return {p.defaultFloat, p.defaultInt, p.defaultBool};
}

void Animator::SetValue(int nameHash, std::string_view name, AnimatorParameterKind kind, ParamValue v) {
  // Binding comes first: a value written before it would be lost when Bind fills in the defaults.
  EnsureBound();
  const int index = ParameterFor(nameHash, name, kind, false);
  // A listener run by EnsureBound may have swapped the controller; params_ then no longer matches
  // the index just found.
  if (index < 0 || !Bound()) return;
  ParamValue& slot = params_[static_cast<std::size_t>(index)];
  switch (kind) {
    case AnimatorParameterKind::Float:
      slot.f = v.f;
      break;
    case AnimatorParameterKind::Int:
      slot.i = v.i;
      break;
    // Bool and Trigger share the b slot.
    default:
      slot.b = v.b;
      break;
  }
}

// The braces fill ParamValue in the order float, int, bool, and SetValue copies just the member
// that fits the kind. The overloads taking a hash pass an empty name, so their warnings show the
// number instead.
void Animator::SetBool(std::string_view name, bool value) {
  SetValue(StringToHash(name), name, AnimatorParameterKind::Bool, {0, 0, value});
}
void Animator::SetBool(int nameHash, bool value) { SetValue(nameHash, {}, AnimatorParameterKind::Bool, {0, 0, value}); }
void Animator::SetFloat(std::string_view name, float value) {
  SetValue(StringToHash(name), name, AnimatorParameterKind::Float, {value, 0, false});
}
void Animator::SetFloat(int nameHash, float value) {
  SetValue(nameHash, {}, AnimatorParameterKind::Float, {value, 0, false});
}
void Animator::SetInteger(std::string_view name, int value) {
  SetValue(StringToHash(name), name, AnimatorParameterKind::Int, {0, value, false});
}
void Animator::SetInteger(int nameHash, int value) {
  SetValue(nameHash, {}, AnimatorParameterKind::Int, {0, value, false});
}
// A trigger stays set across steps until a transition that tests it is taken, ResetTrigger clears
// it or a rebind restores its default.
void Animator::SetTrigger(std::string_view name) {
  SetValue(StringToHash(name), name, AnimatorParameterKind::Trigger, {0, 0, true});
}
void Animator::SetTrigger(int nameHash) { SetValue(nameHash, {}, AnimatorParameterKind::Trigger, {0, 0, true}); }
void Animator::ResetTrigger(std::string_view name) {
  SetValue(StringToHash(name), name, AnimatorParameterKind::Trigger, {0, 0, false});
}
void Animator::ResetTrigger(int nameHash) { SetValue(nameHash, {}, AnimatorParameterKind::Trigger, {0, 0, false}); }

// For a trigger this tells whether it is still waiting to be consumed. An unknown name or wrong
// kind reads as false, as the numeric getters return 0.
bool Animator::GetBool(std::string_view name) const {
  const int i = ParameterFor(StringToHash(name), name, AnimatorParameterKind::Bool, true);
  return i >= 0 && ValueAt(i).b;
}
bool Animator::GetBool(int nameHash) const {
  const int i = ParameterFor(nameHash, {}, AnimatorParameterKind::Bool, true);
  return i >= 0 && ValueAt(i).b;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = ParameterFor(StringToHash(name), name, AnimatorParameterKind::Float, false);
  return i >= 0 ? ValueAt(i).f : 0.0f;
}
float Animator::GetFloat(int nameHash) const {
  const int i = ParameterFor(nameHash, {}, AnimatorParameterKind::Float, false);
  return i >= 0 ? ValueAt(i).f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  const int i = ParameterFor(StringToHash(name), name, AnimatorParameterKind::Int, false);
  return i >= 0 ? ValueAt(i).i : 0;
}
int Animator::GetInteger(int nameHash) const {
  const int i = ParameterFor(nameHash, {}, AnimatorParameterKind::Int, false);
  return i >= 0 ? ValueAt(i).i : 0;
}

// ---------------------------------------------------------------------------------------------
// States

int Animator::layerCount() const {
  const AnimatorController* c = controller.Get();
  return c ? static_cast<int>(c->layers.size()) : 0;
}

// Leaves out the animator's own speed, which Update has already put into the step. A state speed
// of 2 with a speed parameter of 0.5 gives 1.
float Animator::StateSpeed(const AnimatorController& c, int layer, int state) const {
  const AnimatorState& s = c.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
  float v = s.speed;
  if (s.speedParameterIndex >= 0) v *= ValueAt(s.speedParameterIndex).f;
  return v;
}

// Needs a controller and valid indexes, which the callers check. The time is passed on unwrapped,
// so 2.25 on a looping state means a quarter into its third pass.
AnimatorStateInfo Animator::StateInfo(int layer, int state, float time) const {
  const AnimatorController* c = controller.Get();
  const AnimatorState& s = c->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
  AnimatorStateInfo info;
  info.nameHash = s.nameHash;
  info.normalizedTime = time;
  info.length = StateLengthOf(s);
  info.loop = StateLoopsOf(s);
  info.speed = StateSpeed(*c, layer, state) * speed;
  return info;
}

// Before binding it reports the default state at time 0. During a cross-fade it reports the
// source, since FinishFade makes the target current only at the end.
AnimatorStateInfo Animator::GetCurrentState(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  if (!Bound()) return StateInfo(layer, controller->layers[static_cast<std::size_t>(layer)].defaultStateIndex, 0);
  const LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
  return StateInfo(layer, l.current, l.time);
}

AnimatorStateInfo Animator::GetNextState(int layer) const {
  if (!IsInTransition(layer)) return {};
  const LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
  return StateInfo(layer, l.next, l.nextTime);
}

bool Animator::IsInTransition(int layer) const {
  if (!Bound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
  return layers_[static_cast<std::size_t>(layer)].next >= 0;
}

// A negative layer searches from layer 0 up and plays the first match. A layer past the end makes
// first greater than last, so the loop is skipped and the call ends in the warning, as it does
// without a controller.
void Animator::Play(std::string_view stateName, float normalizedTime, int layer) {
  const int hash = StringToHash(stateName);
  const AnimatorController* c = EnsureBound();
  const int first = layer < 0 ? 0 : layer;
  const int last = layer < 0 ? layerCount() - 1 : std::min(layer, layerCount() - 1);
  for (int l = first; c && l <= last; ++l) {
    if (const int s = c->FindState(l, hash); s >= 0) {
      PlayAt(l, s, normalizedTime);
      return;
    }
  }
  Warn(hash, "no state named \"" + std::string(stateName) + "\"");
}

void Animator::Play(int stateNameHash, float normalizedTime, int layer) {
  const AnimatorController* c = EnsureBound();
  const int first = layer < 0 ? 0 : layer;
  const int last = layer < 0 ? layerCount() - 1 : std::min(layer, layerCount() - 1);
  for (int l = first; c && l <= last; ++l) {
    if (const int s = c->FindState(l, stateNameHash); s >= 0) {
      PlayAt(l, s, normalizedTime);
      return;
    }
  }
  Warn(stateNameHash, "no state with hash " + std::to_string(stateNameHash));
}

// Jumps without a blend. A running fade is dropped, and both its states get an exit event because
// both were entered. Playing the current state again also sends an exit and an enter. The new pose
// is written by the next Update.
void Animator::PlayAt(int layer, int state, float normalizedTime) {
  LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
  Queue(layer, l.current, false);
  if (l.next >= 0) Queue(layer, l.next, false);
  l.current = state;
  l.time = l.previousTime = normalizedTime;
  l.next = -1;
  l.frozen = false;
  Queue(layer, state, true);
  FlushEvents();
}

// ---------------------------------------------------------------------------------------------
// Stepping

void Animator::Update(float deltaTime) {
  // Written as a negated test so that NaN becomes 0 along with negative values. A zero step still
  // checks transitions and samples the pose.
  if (!(deltaTime > 0)) deltaTime = 0;
  const AnimatorController* c = EnsureBound();
  if (!c) return;
  const float step = deltaTime * speed;
  // Layers advance in order and share the parameters, so a trigger consumed by one layer is
  // already cleared when the next one tests it.
  for (std::size_t l = 0; l < layers_.size(); ++l) AdvanceLayer(*c, static_cast<int>(l), step);
  bindings_.BeginFrame();
  for (std::size_t l = 0; l < layers_.size(); ++l) SampleLayer(*c, static_cast<int>(l));
  // A fade ends after its last step was sampled at full weight, so what only the source
  // animated has settled on the value it had when the fade began.
  for (std::size_t l = 0; l < layers_.size(); ++l) FinishFade(static_cast<int>(l));
  bindings_.Apply();
  // Sent last because a listener may call Rebind, which replaces the arrays that the loops above
  // walk.
  FlushEvents();
}

// With a duration of 0.25 and steps of 0.1, the step that starts the fade samples weight 0 and the
// next three sample 0.4, 0.8 and 1; the target then becomes current. Its enter event went out when
// the fade began, so just the source's exit is queued.
void Animator::FinishFade(int layer) {
  LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
  if (l.next < 0 || l.fadeElapsed < l.fadeDuration) return;
  Queue(layer, l.current, false);
  l.current = l.next;
  l.time = l.nextTime;
  l.previousTime = l.nextPreviousTime;
  l.next = -1;
  l.frozen = false;
}

// Moves the clocks and takes at most one transition per layer and step, the first in list order
// that holds. Times are normalised: a step of 0.1 s at state speed 2 on a 4 s state adds 0.05.
void Animator::AdvanceLayer(const AnimatorController& c, int layer, float step) {
  LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
  const AnimatorLayer& def = c.layers[static_cast<std::size_t>(layer)];
  l.previousTime = l.time;
  if (!l.frozen)
    l.time += step * StateSpeed(c, layer, l.current) / states_[static_cast<std::size_t>(l.first + l.current)].length;
  if (l.next >= 0) {
    l.nextPreviousTime = l.nextTime;
    l.nextTime += step * StateSpeed(c, layer, l.next) / states_[static_cast<std::size_t>(l.first + l.next)].length;
    // The absolute value lets a fade finish when the animator runs backwards. State speeds do not
    // affect it, but an animator speed of 0 holds it still.
    l.fadeElapsed += std::fabs(step);
  }

  const int playing = l.next >= 0 ? l.next : l.current;
  for (const AnimatorTransition& t : def.anyStateTransitions) {
    // Without this test a condition that stays true would restart its own target on each step.
    if (t.toIndex == playing && !t.canTransitionToSelf) continue;
    if (ConditionsHold(t) && ExitTimeReached(t, l)) {
      TakeTransition(c, layer, t);
      return;
    }
  }
  // A cross-fade under way is only cut short by an any-state transition.
  if (l.next >= 0) return;
  for (const AnimatorTransition& t : def.states[static_cast<std::size_t>(l.current)].transitions) {
    if (ConditionsHold(t) && ExitTimeReached(t, l)) {
      TakeTransition(c, layer, t);
      return;
    }
  }
}

// An empty condition list holds, which leaves the exit time alone to decide.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  using Mode = AnimatorCondition::Mode;
  const AnimatorController* c = controller.Get();
  for (const AnimatorCondition& cond : t.conditions) {
    const ParamValue& v = params_[static_cast<std::size_t>(cond.parameterIndex)];
    const bool isFloat =
        c->parameters[static_cast<std::size_t>(cond.parameterIndex)].kind == AnimatorParameterKind::Float;
    const float value = isFloat ? v.f : static_cast<float>(v.i);
    bool holds = false;
    switch (cond.test) {
      case Mode::True:
        holds = v.b;
        break;
      case Mode::False:
        holds = !v.b;
        break;
      case Mode::Greater:
        holds = value > cond.threshold;
        break;
      case Mode::Less:
        holds = value < cond.threshold;
        break;
      case Mode::Equals:
        // For an int parameter the threshold is cut to a whole number, so 2.7 compares as 2;
        // floats are compared exactly.
        holds = isFloat ? v.f == cond.threshold : v.i == static_cast<int>(cond.threshold);
        break;
      case Mode::NotEquals:
        holds = isFloat ? v.f != cond.threshold : v.i != static_cast<int>(cond.threshold);
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// While fading, the clock that counts is the target's, since that is the state an any-state
// transition would interrupt.
bool Animator::ExitTimeReached(const AnimatorTransition& t, const LayerRuntime& l) const {
  if (!t.hasExitTime) return true;
  const bool fading = l.next >= 0;
  const int state = fading ? l.next : l.current;
  const float from = fading ? l.nextPreviousTime : l.previousTime;
  const float to = fading ? l.nextTime : l.time;
  // Here the test stays true once the time is reached, so conditions met later can still fire the
  // transition.
  if (!states_[static_cast<std::size_t>(l.first + state)].loop || t.exitTime >= 1) return to >= t.exitTime;
  // A looping state passes an exit time below 1 once per loop: fire when this step crossed
  // one of those points (exitTime, 1 + exitTime, ...).
  if (to < from) return false;
  // Finds the latest exit point at or before to. With exitTime 0.75, a step from 1.7 to 1.8 gives
  // floor(1.05) + 0.75 = 1.75, which was crossed; from 1.8 to 1.9 gives 1.75 again, which was not.
  // The strict comparison stops a step that starts exactly on a point from firing it a second
  // time.
  const float lastPoint = std::floor(to - t.exitTime) + t.exitTime;
  return lastPoint >= t.exitTime && from < lastPoint;
}

void Animator::Snapshot(LayerRuntime& l) {
  for (int b = 0; b < bindings_.Count(); ++b) l.snapshot[static_cast<std::size_t>(b)] = bindings_.Read(b);
}

// Starts a fade or cuts straight to the target. Triggers are cleared here rather than in
// ConditionsHold, so a transition that is tested but not taken leaves them set.
void Animator::TakeTransition(const AnimatorController& c, int layer, const AnimatorTransition& t) {
  for (const AnimatorCondition& cond : t.conditions)
    if (c.parameters[static_cast<std::size_t>(cond.parameterIndex)].kind == AnimatorParameterKind::Trigger)
      params_[static_cast<std::size_t>(cond.parameterIndex)].b = false;

  LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
  if (l.next >= 0) {
    // Interrupted: the pose reached so far becomes the still source of the new cross-fade.
    Snapshot(l);
    // The original source exits now and the old target takes its place. The target was already
    // entered, so it gets no second enter event.
    Queue(layer, l.current, false);
    l.current = l.next;
    l.time = l.previousTime = l.nextTime;
    l.next = -1;
    l.frozen = true;
  }
  // A cut sends exit before enter. In a fade the order is reversed: the enter is queued at the
  // start and the source's exit in FinishFade.
  if (t.duration <= 0) {
    Queue(layer, l.current, false);
    l.current = t.toIndex;
    l.time = l.previousTime = 0;
    l.frozen = false;
    Queue(layer, l.current, true);
    return;
  }
  // An interrupted fade has taken its snapshot above. A plain source needs one too, for properties
  // that just one of the two clips animates.
  if (!l.frozen) Snapshot(l);
  l.next = t.toIndex;
  l.nextTime = l.nextPreviousTime = 0;
  l.fadeElapsed = 0;
  // Above zero at this point, which SampleLayer relies on when it divides by it.
  l.fadeDuration = t.duration;
  Queue(layer, l.next, true);
}

// A new number makes the marks of earlier fades stale at once, so the value buffers need no
// clearing per layer.
void Animator::NextStamp() {
  if (++stamp_ == 0) {
    // After wrapping, old stamps could match the new number again.
    std::fill(fromStamp_.begin(), fromStamp_.end(), 0u);
    std::fill(toStamp_.begin(), toStamp_.end(), 0u);
    stamp_ = 1;
  }
}

// Partial weights blend over what lower layers have set this frame, or over the value read from
// the binding if none has. Base 2, value 10 and weight 0.25 give 4.
void Animator::Put(int binding, float value, float weight) {
  if (weight < 1) {
    const float base = bindings_.IsSet(binding) ? bindings_.Value(binding) : bindings_.Read(binding);
    value = base + (value - base) * weight;
  }
  bindings_.Set(binding, value);
}

void Animator::SampleLayer(const AnimatorController& c, int layer) {
  const float weight = c.layers[static_cast<std::size_t>(layer)].weight;
  // The layer writes nothing, yet AdvanceLayer has already moved it, so its transitions and events
  // go on.
  if (weight <= 0) return;
  LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
  const StateRuntime& cur = states_[static_cast<std::size_t>(l.first + l.current)];
  // A frozen source has no clip to sample: the fade then starts from the snapshot alone.
  const AnimationClip* curClip = l.frozen ? nullptr : cur.clip.Get();

  if (l.next < 0) {
    if (!curClip) return;
    const float t = ClipTimeOf(l.time, curClip->length, cur.loop);
    for (std::size_t i = 0; i < cur.curveBindings.size(); ++i)
      if (const int b = cur.curveBindings[i]; b >= 0) Put(b, curClip->curves[i].curve.Evaluate(t), weight);
    return;
  }

  // Cross-fade: each property blends from the source's value to the target's; a side that
  // does not animate it stands at the value it had when the fade began.
  const float w = Mathf::Clamp01(l.fadeElapsed / l.fadeDuration);
  const StateRuntime& nxt = states_[static_cast<std::size_t>(l.first + l.next)];
  const AnimationClip* nextClip = nxt.clip.Get();
  NextStamp();
  if (curClip) {
    const float t = ClipTimeOf(l.time, curClip->length, cur.loop);
    for (std::size_t i = 0; i < cur.curveBindings.size(); ++i)
      if (const int b = cur.curveBindings[i]; b >= 0) {
        fromValue_[static_cast<std::size_t>(b)] = curClip->curves[i].curve.Evaluate(t);
        fromStamp_[static_cast<std::size_t>(b)] = stamp_;
      }
  }
  if (nextClip) {
    const float t = ClipTimeOf(l.nextTime, nextClip->length, nxt.loop);
    for (std::size_t i = 0; i < nxt.curveBindings.size(); ++i)
      if (const int b = nxt.curveBindings[i]; b >= 0) {
        toValue_[static_cast<std::size_t>(b)] = nextClip->curves[i].curve.Evaluate(t);
        toStamp_[static_cast<std::size_t>(b)] = stamp_;
      }
  }
  // A rotation given as quaternion components turns along the shortest arc between the two
  // poses (a slerp of the whole rotation), so a bone does not shrink or flip mid-fade.
  auto slerpRotations = [&](const std::vector<int>& bindings) {
    for (const int b : bindings) {
      int ch[4];
      if (b < 0 || !bindings_.RotationChannels(b, ch)) continue;
      int lead = 0;
      while (ch[lead] < 0) ++lead;
      // Lets the group be computed once, when its first bound component comes up, rather than up
      // to four times.
      if (ch[lead] != b) continue;
      float from[4], to[4];
      for (int a = 0; a < 4; ++a) {
        const std::size_t i = static_cast<std::size_t>(ch[a]);
        if (ch[a] < 0) {
          // A component without a binding takes its identity value: 0 for x, y and z, and 1 for w.
          from[a] = to[a] = a == 3 ? 1.0f : 0.0f;
          continue;
        }
        from[a] = fromStamp_[i] == stamp_ ? fromValue_[i] : l.snapshot[i];
        to[a] = toStamp_[i] == stamp_ ? toValue_[i] : l.snapshot[i];
      }
      const Quat q = Quat::SlerpUnclamped(Quat{from[0], from[1], from[2], from[3]}.Normalized(),
                                          Quat{to[0], to[1], to[2], to[3]}.Normalized(), w);
      const float out[4] = {q.x, q.y, q.z, q.w};
      for (int a = 0; a < 4; ++a)
        if (ch[a] >= 0) fadedRotation_[static_cast<std::size_t>(ch[a])] = out[a];
    }
  };
  // Curves may list a rotation's components in any order: each group is computed once, at its
  // first bound component.
  auto isRotation = [&](int b) {
    int ch[4];
    return bindings_.RotationChannels(b, ch);
  };
  // Both lists are processed before anything is written, since a group's first component may be
  // animated by the other clip alone.
  if (curClip) slerpRotations(cur.curveBindings);
  if (nextClip) slerpRotations(nxt.curveBindings);
  if (curClip) {
    for (const int b : cur.curveBindings) {
      const std::size_t i = static_cast<std::size_t>(b);
      // The sign is tested before the stamp because i is no usable index for a failed binding.
      if (b < 0 || fromStamp_[i] != stamp_) continue;
      const float to = toStamp_[i] == stamp_ ? toValue_[i] : l.snapshot[i];
      Put(b, isRotation(b) ? fadedRotation_[i] : Mathf::LerpUnclamped(fromValue_[i], to, w), weight);
      // Clearing the stamps marks the property as done, so neither a duplicate curve nor the loop
      // below puts it again; with a weight below 1 a second Put would blend it twice.
      fromStamp_[i] = toStamp_[i] = 0;
    }
  }
  if (nextClip) {
    // What is left are properties that the target alone animates, or all of the target's bound
    // ones when the source is frozen. They start from the snapshot.
    for (const int b : nxt.curveBindings) {
      const std::size_t i = static_cast<std::size_t>(b);
      if (b < 0 || toStamp_[i] != stamp_) continue;
      Put(b, isRotation(b) ? fadedRotation_[i] : Mathf::LerpUnclamped(l.snapshot[i], toValue_[i], w), weight);
      toStamp_[i] = 0;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Events

void Animator::Queue(int layer, int state, bool enter) { events_.push_back({layer, state, enter}); }

// A nested call returns at once and leaves its events to the outer loop, so listeners see events
// in queue order and do not recurse.
void Animator::FlushEvents() {
  if (dispatching_) return;
  dispatching_ = true;
  // Listeners may call Play or Rebind, which queue more events (or clear the queue); the read
  // index picks those up in order.
  while (eventRead_ < events_.size()) {
    // Copied, because a listener that queues more events can make the vector reallocate.
    const PendingEvent e = events_[eventRead_++];
    const AnimatorController* c = Bound();
    // The controller was removed or swapped by a listener, so the remaining layer and state
    // indexes mean nothing and are dropped.
    if (!c) break;
    const AnimatorState& s = c->layers[static_cast<std::size_t>(e.layer)].states[static_cast<std::size_t>(e.state)];
    const std::string& name = e.enter ? s.onEnter : s.onExit;
    if (name.empty()) continue;
    onStateEvent.Invoke(name);
    for (AnimatorEventListener& listener : stateEvents)
      if (listener.name == name) listener.response.Invoke();
  }
  // clear keeps the capacity reserved in Bind, so later steps can queue without allocating.
  events_.clear();
  eventRead_ = 0;
  dispatching_ = false;
}

}  // namespace engine
