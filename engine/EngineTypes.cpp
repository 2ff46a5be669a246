// The engine's registered types.
#include "engine/EngineTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/GameObject.h"
#include "engine/events/EditorEvent.h"
#include "engine/model/ModelTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// Fills the type registry at most once: a static flag, raised before any work starts, makes later
// calls return at once, so GameObject's name and SetActive are entered first and each module's own
// registration function then runs one time.
void RegisterEngineTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeDescriptor& go = TypeOf<GameObject>();
  go.name = "GameObject";
  RegisterMethod<GameObject>("SetActive", &GameObject::SetActive);
  RegisterPhysicsTypes();
  RegisterAnimationTypes();
  RegisterRenderTypes();
  RegisterAudioTypes();
  RegisterModelTypes();
  RegisterUiTypes();
}

}  // namespace engine
