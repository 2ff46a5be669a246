// The user-interface component types, registered under the names content files give them in
// "$type".
#include "engine/ui/UiTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RegisterUiTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry::Register<RectTransform>("RectTransform");
  TypeRegistry::Register<Canvas>("Canvas");
  TypeRegistry::Register<Graphic>("Graphic");
  TypeRegistry::Register<Button>("Button");
}

}  // namespace engine
