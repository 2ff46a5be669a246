// Resolution and checking of a controller's names: a misspelt state or parameter in content
// stops the load with the JSON path, instead of an animation that silently never plays.
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include "engine/assets/AssetError.h"

namespace engine {
namespace {

// Turns the names in a loaded controller into indices, kinds and hashes stored beside them, and
// refuses content that does not fit together. OnAfterLoad runs the checker on the controller in
// place: parameters first, then layers, because speed parameters and conditions rely on the kinds
// settled in the first pass. Each step extends the JSON path it was given, and the first problem
// throws an AssetError with that path, leaving what follows unresolved. FindParameter and
// FindState answer from the hashes stored here, so they need that run first.
class Checker {
 public:
  explicit Checker(AnimatorController& c) : c_(c) {}

  void Run() {
    for (std::size_t i = 0; i < c_.parameters.size(); ++i) Parameter(i, "/parameters/" + std::to_string(i));
    for (std::size_t l = 0; l < c_.layers.size(); ++l) Layer(l, "/layers/" + std::to_string(l));
  }

 private:
  // Does not return, so code after a call may rely on the check having held: Condition indexes the
  // parameters right after refusing a negative index.
  [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
    throw AssetError(c_.AssetPath(), path, problem);
  }

  // Compares a parameter only with the earlier ones, which covers each pair once and relies on Run
  // going through them in order, so that their hashes are already set.
  void Parameter(std::size_t index, const std::string& path) {
    AnimatorParameter& p = c_.parameters[index];
    if (p.name.empty()) Fail(path + "/name", "expected a parameter name");
    p.nameHash = AnimatorNameHash(p.name);
    for (std::size_t j = 0; j < index; ++j) {
      if (c_.parameters[j].name == p.name) Fail(path + "/name", "duplicate parameter \"" + p.name + "\"");
      // The names differ here, but FindParameter sees only the hash and would return the first of
      // the two for both.
      if (c_.parameters[j].nameHash == p.nameHash)
        Fail(path + "/name", "parameters \"" + c_.parameters[j].name + "\" and \"" + p.name + "\" have the same hash");
    }
    if (p.type == "bool")
      p.kind = AnimatorParameterKind::Bool;
    else if (p.type == "float")
      p.kind = AnimatorParameterKind::Float;
    else if (p.type == "int")
      p.kind = AnimatorParameterKind::Int;
    else if (p.type == "trigger")
      p.kind = AnimatorParameterKind::Trigger;
    else
      Fail(path + "/type", "expected \"bool\", \"float\", \"int\" or \"trigger\", found \"" + p.type + "\"");

    // Cleared first, so that checking a controller again drops an old default and a parameter
    // without one starts at false or 0.
    p.defaultBool = false;
    p.defaultFloat = 0;
    p.defaultInt = 0;
    const FixedArgument::Kind given = p.defaultValue.kind();
    if (given == FixedArgument::None) return;
    const std::string dpath = path + "/defaultValue";
    switch (p.kind) {
      case AnimatorParameterKind::Bool:
      case AnimatorParameterKind::Trigger:
        // The kind is tested before std::get, which throws std::bad_variant_access when another
        // type is held.
        if (given != FixedArgument::Bool)
          Fail(dpath, std::string("expected true or false for ") + AnimatorParameterKindName(p.kind));
        p.defaultBool = std::get<bool>(p.defaultValue.value);
        break;
      case AnimatorParameterKind::Float:
        // A default held as the int 1 becomes 1.0f. The reverse is refused below: an int parameter
        // takes no float, not even 1.0.
        if (given == FixedArgument::Float)
          p.defaultFloat = std::get<float>(p.defaultValue.value);
        else if (given == FixedArgument::Int)
          p.defaultFloat = static_cast<float>(std::get<int>(p.defaultValue.value));
        else
          Fail(dpath, "expected a number for a float");
        break;
      case AnimatorParameterKind::Int:
        if (given != FixedArgument::Int) Fail(dpath, "expected an integer for an int");
        p.defaultInt = std::get<int>(p.defaultValue.value);
        break;
    }
  }

  // Goes over the states twice. The first pass settles names and hashes, the second resolves
  // transitions, so a transition may lead to a state later in the list and duplicates are refused
  // before any state is looked up.
  void Layer(std::size_t index, const std::string& path) {
    AnimatorLayer& layer = c_.layers[index];
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(layer.weight >= 0 && layer.weight <= 1)) Fail(path + "/weight", "expected a weight from 0 to 1");
    if (layer.states.empty()) Fail(path + "/states", "expected at least one state");
    for (std::size_t s = 0; s < layer.states.size(); ++s) {
      AnimatorState& state = layer.states[s];
      const std::string spath = path + "/states/" + std::to_string(s);
      if (state.name.empty()) Fail(spath + "/name", "expected a state name");
      state.nameHash = AnimatorNameHash(state.name);
      // Compares hashes rather than names, so two different names that share a hash are refused
      // too; FindState could not tell them apart.
      for (std::size_t j = 0; j < s; ++j)
        if (layer.states[j].nameHash == state.nameHash) Fail(spath + "/name", "duplicate state \"" + state.name + "\"");
    }
    // Index 0 exists, because an empty state list was refused above.
    layer.defaultStateIndex = 0;
    if (!layer.defaultState.empty()) {
      layer.defaultStateIndex = StateIndex(layer, layer.defaultState);
      if (layer.defaultStateIndex < 0)
        Fail(path + "/defaultState", "no state named \"" + layer.defaultState + "\" in this layer");
    }
    for (std::size_t s = 0; s < layer.states.size(); ++s) {
      AnimatorState& state = layer.states[s];
      const std::string spath = path + "/states/" + std::to_string(s);
      state.speedParameterIndex = -1;
      if (!state.speedParameter.empty()) {
        state.speedParameterIndex = ParameterIndex(state.speedParameter);
        // The sign is tested first, since -1 cast to std::size_t would index far past the list.
        if (state.speedParameterIndex < 0 ||
            c_.parameters[static_cast<std::size_t>(state.speedParameterIndex)].kind != AnimatorParameterKind::Float)
          Fail(spath + "/speedParameter",
               "expected the name of a float parameter, found \"" + state.speedParameter + "\"");
      }
      for (std::size_t t = 0; t < state.transitions.size(); ++t)
        Transition(layer, state.transitions[t], spath + "/transitions/" + std::to_string(t));
    }
    for (std::size_t t = 0; t < layer.anyStateTransitions.size(); ++t)
      Transition(layer, layer.anyStateTransitions[t], path + "/anyStateTransitions/" + std::to_string(t));
  }

  // Looks the target up in the given layer only, so a transition cannot lead into another layer.
  void Transition(const AnimatorLayer& layer, AnimatorTransition& t, const std::string& path) {
    t.toIndex = StateIndex(layer, t.to);
    if (t.toIndex < 0) Fail(path + "/to", "no state named \"" + t.to + "\" in this layer");
    if (!(t.duration >= 0)) Fail(path + "/duration", "expected a duration of 0 or more seconds");
    // There is no upper limit, because normalised time grows past 1 while a state keeps playing:
    // 2.5 is accepted. The negated test refuses NaN, as for the duration.
    if (!(t.exitTime >= 0)) Fail(path + "/exitTime", "expected an exit time of 0 or more");
    // It would fire in every frame, which is never what content means.
    if (!t.hasExitTime && t.conditions.empty())
      Fail(path, "a transition without exit time needs at least one condition");
    for (std::size_t i = 0; i < t.conditions.size(); ++i)
      Condition(t.conditions[i], path + "/conditions/" + std::to_string(i));
  }

  // Reads the mode first and matches it to the parameter's kind afterwards, so a known mode on the
  // wrong kind, such as "greater" on a bool, gets a message about that kind.
  void Condition(AnimatorCondition& c, const std::string& path) {
    c.parameterIndex = ParameterIndex(c.parameter);
    if (c.parameterIndex < 0) Fail(path + "/parameter", "no parameter named \"" + c.parameter + "\"");
    const AnimatorParameterKind kind = c_.parameters[static_cast<std::size_t>(c.parameterIndex)].kind;
    const bool numeric = kind == AnimatorParameterKind::Float || kind == AnimatorParameterKind::Int;
    using Mode = AnimatorCondition::Mode;
    // An empty mode stands for "true" on bools and triggers only. On a number it matches no branch
    // and ends in the error with an empty text found.
    if (c.mode.empty() && !numeric)
      c.test = Mode::True;
    else if (c.mode == "true")
      c.test = Mode::True;
    else if (c.mode == "false")
      c.test = Mode::False;
    else if (c.mode == "greater")
      c.test = Mode::Greater;
    else if (c.mode == "less")
      c.test = Mode::Less;
    else if (c.mode == "equals")
      c.test = Mode::Equals;
    else if (c.mode == "notEquals")
      c.test = Mode::NotEquals;
    else
      Fail(
          path + "/mode",
          "expected \"true\", \"false\", \"greater\", \"less\", \"equals\" or \"notEquals\", found \"" + c.mode + "\"");

    const bool boolTest = c.test == Mode::True || c.test == Mode::False;
    if (numeric && boolTest)
      Fail(path + "/mode", std::string(AnimatorParameterKindName(kind)) +
                               " parameter is tested with \"greater\", \"less\", \"equals\" or \"notEquals\"");
    if (!numeric && !boolTest)
      Fail(path + "/mode",
           std::string(AnimatorParameterKindName(kind)) + " parameter is tested with \"true\" or \"false\"");
    // Other tests on a trigger were refused just above, so only True passes.
    if (kind == AnimatorParameterKind::Trigger && c.test == Mode::False)
      Fail(path + "/mode", "a trigger is tested only for being set");
    // The threshold is a float even for int parameters: 2.0 passes and 2.5 is refused.
    if (kind == AnimatorParameterKind::Int && std::trunc(c.threshold) != c.threshold)
      Fail(path + "/threshold", "expected a whole number for an int parameter");
  }

  // Searches by full name and gives -1 when there is none. An empty name finds nothing, because
  // Parameter has refused empty names by the time this is used.
  int ParameterIndex(const std::string& name) const {
    for (std::size_t i = 0; i < c_.parameters.size(); ++i)
      if (c_.parameters[i].name == name) return static_cast<int>(i);
    return -1;
  }
  static int StateIndex(const AnimatorLayer& layer, const std::string& name) {
    for (std::size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
  }

  // Edited in place and not owned; it must outlive the checker.
  AnimatorController& c_;
};

}  // namespace

void AnimatorController::OnAfterLoad() { Checker(*this).Run(); }

// Hashes are unique once OnAfterLoad has passed, so the first match is the only one.
int AnimatorController::FindParameter(int nameHash) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].nameHash == nameHash) return static_cast<int>(i);
  return -1;
}

// A layer out of range answers -1 just as an unknown state does, so callers need not test the
// layer first.
int AnimatorController::FindState(int layer, int nameHash) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const AnimatorLayer& l = layers[static_cast<std::size_t>(layer)];
  for (std::size_t i = 0; i < l.states.size(); ++i)
    if (l.states[i].nameHash == nameHash) return static_cast<int>(i);
  return -1;
}

const char* AnimatorParameterKindName(AnimatorParameterKind kind) {
  switch (kind) {
    case AnimatorParameterKind::Bool:
      return "a bool";
    case AnimatorParameterKind::Float:
      return "a float";
    case AnimatorParameterKind::Int:
      return "an int";
    case AnimatorParameterKind::Trigger:
      return "a trigger";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

}  // namespace engine
