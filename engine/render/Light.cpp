// The list of enabled lights, in the order they were enabled; the first one lights the
// scene.
#include "engine/render/Light.h"

namespace engine {

void Light::OnEnabled() { listing_.Add(this); }

void Light::OnDisabled() { listing_.Remove(); }

Light* Light::Active() { return EnabledList<Light>::First(); }

}  // namespace engine
