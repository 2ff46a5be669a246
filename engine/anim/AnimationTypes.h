// Registration of the animation module's types: the controller and clip definition assets,
// the Animator component, and the animator methods that scene listeners may call.
#pragma once

namespace engine {

/// Registers "AnimatorController", "AnimationClip" and "Animator", and the scene-callable
/// Animator methods SetTrigger, ResetTrigger and Play (each with a string argument).
/// Safe to call more than once.
void RegisterAnimationTypes();

}  // namespace engine
