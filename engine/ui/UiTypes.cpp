// The user-interface component types, registered under the names content files give them in
// "$type".
#include "engine/ui/UiTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextStyle.h"
#include "engine/ui/Toggle.h"

namespace engine {

// Ties interface classes to the strings that select them in content, once per process: the first
// call registers, later ones return at the flag.
void RegisterUiTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // The string stands apart from the C++ name: renaming the class is harmless to content, while
  // changing the string breaks files that use it.
  TypeRegistry::Register<RectTransform>("RectTransform");
  TypeRegistry::Register<Canvas>("Canvas");
  TypeRegistry::Register<Graphic>("Graphic");
  TypeRegistry::Register<Button>("Button");
  TypeRegistry::Register<CanvasScaler>("CanvasScaler");
  TypeRegistry::Register<CanvasGroup>("CanvasGroup");
  TypeRegistry::Register<Image>("Image");
  TypeRegistry::Register<Text>("Text");
  // An Asset, not a component; Text labels refer to it through their style field.
  TypeRegistry::Register<TextStyle>("TextStyle");
  TypeRegistry::Register<RichText>("RichText");
  TypeRegistry::Register<Toggle>("Toggle");
  TypeRegistry::Register<InputField>("InputField");
}

}  // namespace engine
