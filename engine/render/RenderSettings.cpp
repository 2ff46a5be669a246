// The list of enabled render settings, in the order they were enabled; the first one
// applies.
#include "engine/render/RenderSettings.h"

namespace engine {

void RenderSettings::OnEnabled() { listing_.Add(this); }

void RenderSettings::OnDisabled() { listing_.Remove(); }

RenderSettings* RenderSettings::Active() { return EnabledList<RenderSettings>::First(); }

}  // namespace engine
