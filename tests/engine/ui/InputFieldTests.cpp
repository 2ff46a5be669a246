// Text fields: typing at the caret (UTF-8 letters as one step), keyboard selection, the
// password dots, the character limit and the events, and focus by a click.
#include <gtest/gtest.h>

#include "engine/platform/TextInput.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/UiFixture.h"

using namespace engine;
using Key = InputField::Key;

namespace {

struct Field {
  uitest::UiFixture ui;
  InputField* field = nullptr;
  Text* label = nullptr;
  std::vector<std::string> changes, ends;
  Field() {
    GameObject& canvas = ui.Canvas("canvas");
    field = &ui.Element<InputField>("name", canvas, {0, 0}, {600, 100});
    label = &ui.Element<Text>("label", field->gameObject(), {0, 0}, {580, 90});
    field->textComponent = label;
    field->onValueChanged.AddListenerUnowned([this](std::string s) { changes.push_back(s); });
    field->onEndEdit.AddListenerUnowned([this](std::string s) { ends.push_back(s); });
  }
};

}  // namespace

TEST(InputField, TypingEditsAtTheCaretAndShiftSelects) {
  Field f;
  InputField& in = *f.field;
  in.InsertText("Жук");
  EXPECT_EQ(in.caretPosition(), 3);
  in.PressKey(Key::Left, false);
  in.InsertText("a");
  EXPECT_EQ(in.text(), "Жуaк");
  in.PressKey(Key::Home, false);
  in.PressKey(Key::Right, true);
  in.PressKey(Key::Right, true);  // "Жу" selected
  EXPECT_EQ(in.selectionAnchor(), 0);
  EXPECT_EQ(in.caretPosition(), 2);
  in.InsertText("B");  // replaces the selection
  EXPECT_EQ(in.text(), "Baк");
  in.PressKey(Key::End, false);
  in.PressKey(Key::Backspace, false);
  EXPECT_EQ(in.text(), "Ba");
  in.PressKey(Key::Home, false);
  in.PressKey(Key::Delete, false);
  EXPECT_EQ(in.text(), "a");
  in.PressKey(Key::End, false);
  in.PressKey(Key::Delete, true);  // nothing after the caret: no change
  in.PressKey(Key::Home, false);
  in.PressKey(Key::Backspace, false);  // nothing before it either
  EXPECT_EQ(f.changes.back(), "a");
  EXPECT_EQ(f.changes.size(), 5u);  // one per edit that changed the text
  EXPECT_EQ(f.label->text(), "a");
}

TEST(InputField, PasswordShowsDotsAndTheLimitHolds) {
  Field f;
  InputField& in = *f.field;
  in.password = true;
  in.characterLimit = 4;
  in.InsertText("sécret");
  EXPECT_EQ(in.text(), "sécr");
  EXPECT_EQ(f.label->text(), "\u2022\u2022\u2022\u2022");
  in.InsertText("x");
  EXPECT_EQ(in.text(), "sécr");
  in.SetText("toolongvalue");
  EXPECT_EQ(in.text(), "tool");
}

TEST(InputField, AClickFocusesItAndStartsTextInputWhichFeedsIt) {
  Field f;
  EXPECT_TRUE(EventSystem::Tap(f.field->gameObject()));
  EXPECT_TRUE(f.field->isFocused());
  EXPECT_TRUE(TextInput::active());
  UiSystem system;
  TextInput::Push({"Hi", TextInputKey::None, false});
  TextInput::Push({"", TextInputKey::Backspace, false});
  system.OnInput();
  EXPECT_EQ(f.field->text(), "H");
  // Return ends the edit: focus goes, the platform input stops, onEndEdit tells the text.
  TextInput::Push({"", TextInputKey::Return, false});
  system.OnInput();
  EXPECT_FALSE(f.field->isFocused());
  EXPECT_FALSE(TextInput::active());
  EXPECT_EQ(f.ends, (std::vector<std::string>{"H"}));
}
