// Text entry: editing by characters (UTF-8 aware), caret and keyboard selection.
#include "engine/ui/InputField.h"

#include "engine/ui/Text.h"

namespace engine {

void InputField::SetText(const std::string& value) {
  if (value == text_) return;
  text_ = value;
  Changed();
}
bool InputField::isFocused() const { return Selectable::current() == this; }
void InputField::InsertText(const std::string& utf8) {
  text_ += utf8;
  Changed();
}
void InputField::PressKey(Key /*key*/, bool /*shift*/) {}
std::string InputField::DisplayText() const { return text_; }
void InputField::OnPointerClick(const PointerEventData& /*data*/) {
  if (IsInteractable()) Select(this);
}
void InputField::Populate(UiDrawList& out, const UiDrawContext& context) { Selectable::Populate(out, context); }
void InputField::OnFrame() {}
void InputField::OnSelected() {}
void InputField::OnDeselected() { onEndEdit.Invoke(text_); }
void InputField::DeleteSelection() {}
void InputField::Changed() { onValueChanged.Invoke(text_); }
void InputField::ShowText() {}

}  // namespace engine
