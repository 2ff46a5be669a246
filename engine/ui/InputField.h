// InputField: a one-line text entry. Selecting it starts the platform's text input (the
// desktop's SDL text input, the phone keyboard); it shows a caret, a keyboard selection and,
// in password mode, a dot for every character.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/events/EditorEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable {
 public:
  /// The label that shows the text (its own text is replaced).
  Ref<Text> textComponent;
  /// Shown, when set, while the text is empty.
  Ref<Graphic> placeholder;
  bool password = false;
  /// 0: no limit, in characters.
  int characterLimit = 0;
  EditorEvent<std::string> onValueChanged;
  /// Raised when editing ends (Return, or focus moving away).
  EditorEvent<std::string> onEndEdit;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("text", text_);
    v("textComponent", textComponent);
    v("placeholder", placeholder);
    v("password", password);
    v("characterLimit", characterLimit);
    v("onValueChanged", onValueChanged);
    v("onEndEdit", onEndEdit);
  }

  const std::string& text() const { return text_; }
  /// Replaces the text (caret to the end), raising onValueChanged when it changes.
  void SetText(const std::string& value);
  bool isFocused() const;
  /// Caret and selection anchor, in characters from the start.
  int caretPosition() const { return caret_; }
  int selectionAnchor() const { return anchor_; }

  /// Editing, as the keyboard drives it (also used by tests).
  void InsertText(const std::string& utf8);
  enum class Key { Left, Right, Home, End, Backspace, Delete, Return };
  void PressKey(Key key, bool shift);
  /// What the label shows: the text or its dots.
  std::string DisplayText() const;

  void OnPointerClick(const PointerEventData& data) override;
  void Populate(UiDrawList& out, const UiDrawContext& context) override;
  void OnFrame() override;

 protected:
  void OnSelected() override;
  void OnDeselected() override;

 private:
  void DeleteSelection();
  void Changed();
  void ShowText();
  std::string text_;
  int caret_ = 0;
  int anchor_ = 0;
  float blink_ = 0;
  bool shown_ = false;
};

}  // namespace engine
