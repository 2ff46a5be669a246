// The animation module's registered types and scene-callable methods.
// Methods take the name as a string because that is what scene listeners can pass.
#include "engine/anim/AnimationTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/TypeRegistry.h"

namespace engine {
namespace {

void AddStringMethod(const char* name, void (*call)(Animator&, const std::string&)) {
  TypeDescriptor& type = TypeOf<Animator>();
  if (type.FindMethod(name)) return;
  type.methods.push_back({name, FixedArgument::String, [call](Object& o, const FixedArgument& a) {
                            call(static_cast<Animator&>(o), std::get<std::string>(a.value));
                          }});
}

}  // namespace

void RegisterAnimationTypes() {
  TypeRegistry::Register<AnimatorController>("AnimatorController");
  TypeRegistry::Register<AnimationClip>("AnimationClip");
  TypeRegistry::Register<Animator>("Animator");
  AddStringMethod("SetTrigger", [](Animator& a, const std::string& n) { a.SetTrigger(std::string_view(n)); });
  AddStringMethod("ResetTrigger", [](Animator& a, const std::string& n) { a.ResetTrigger(std::string_view(n)); });
  AddStringMethod("Play", [](Animator& a, const std::string& n) { a.Play(std::string_view(n)); });
}

}  // namespace engine
