// The interface's frame: touches into the event system, canvases into the draw list.
#include "engine/ui/UiSystem.h"

namespace engine {

void UiSystem::OnInput() {}

void UiSystem::OnRender(Scene& scene) { BuildDrawList(scene, own_); }

void UiSystem::BuildDrawList(Scene& /*scene*/, UiDrawList& out) { out.Clear(); }

}  // namespace engine
