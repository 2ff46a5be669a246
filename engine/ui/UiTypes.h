// Registration of the user-interface component types under the names content files use,
// done by the program before any content is loaded.
#pragma once

namespace engine {

/// Registers the interface components (RectTransform, Canvas, CanvasScaler, CanvasGroup,
/// Graphic, Image, Text, RichText, Button, Toggle, InputField). Safe to call more than once.
void RegisterUiTypes();

}  // namespace engine
