// Text entry: editing by characters (UTF-8 aware, so a Cyrillic letter is one step of the
// caret), keyboard selection with shift, the label showing the text or its dots, and the
// caret and selection drawn over the label.
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/TextInput.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so the mask singles them out and any other byte
// starts a character. Of the two bytes D1 8F of a Cyrillic letter, only the second matches.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int CharCount(const std::string& s) {
  int n = 0;
  for (char c : s) n += IsContinuation(c) ? 0 : 1;
  return n;
}

// Byte offset of the index-th character (the end for index past it).
std::size_t ByteOf(const std::string& s, int index) {
  int n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (IsContinuation(s[i])) continue;
    // Compared only at lead bytes, so the offset never lands inside a character: in the bytes 61
    // D1 8F 62, index 2 gives offset 3.
    if (n == index) return i;
    ++n;
  }
  return s.size();
}

const char* kDot = "\xE2\x80\xA2";  // a bullet for every character of a password

}  // namespace

void InputField::SetText(const std::string& value) {
  // An equal value leaves the caret alone and raises nothing, so a listener that sets the same
  // text again does not loop.
  if (value == text_) return;
  text_ = value;
  if (characterLimit > 0 && CharCount(text_) > characterLimit) text_.resize(ByteOf(text_, characterLimit));
  caret_ = anchor_ = CharCount(text_);
  Changed();
}

bool InputField::isFocused() const { return Selectable::current() == this; }

void InputField::DeleteSelection() {
  if (caret_ == anchor_) return;
  const int from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
  // The caret and anchor count characters while erase needs bytes, hence the conversion. Changed
  // is left to the callers, which may still have text to insert.
  const std::size_t a = ByteOf(text_, from), b = ByteOf(text_, to);
  text_.erase(a, b - a);
  caret_ = anchor_ = from;
}

void InputField::InsertText(const std::string& utf8) {
  if (!IsInteractable()) return;
  std::string add;
  // Line breaks are dropped to keep the entry on one line: "a\r\nb" goes in as "ab".
  for (char c : utf8)
    if (c != '\n' && c != '\r') add += c;
  const bool hadSelection = caret_ != anchor_;
  // The selection goes before the room is measured, so a full field can still be typed over: with
  // a limit of 5 and 2 of 5 characters selected, 2 new ones fit.
  DeleteSelection();
  if (characterLimit > 0) {
    const int room = characterLimit - CharCount(text_);
    if (room <= 0)
      add.clear();
    else if (CharCount(add) > room)
      add.resize(ByteOf(add, room));
  }
  // Removing a selection is a change by itself, so it is reported even when nothing is left to
  // insert.
  if (add.empty() && !hadSelection) return;
  text_.insert(ByteOf(text_, caret_), add);
  caret_ += CharCount(add);
  anchor_ = caret_;
  Changed();
}

void InputField::PressKey(Key key, bool shift) {
  const int length = CharCount(text_);
  // Fields exposes text_ without the caret, so both ends are brought back into the present text
  // before any key uses them.
  caret_ = std::clamp(caret_, 0, length);
  anchor_ = std::clamp(anchor_, 0, length);
  // With shift the anchor stays behind and the selection spans from it to the caret; without shift
  // both move together.
  auto move = [&](int to) {
    caret_ = std::clamp(to, 0, length);
    if (!shift) anchor_ = caret_;
  };
  blink_ = 0;
  switch (key) {
    case Key::Left:
      // A plain arrow collapses a selection to the end on its side instead of stepping: with caret
      // 5 and anchor 2, Left gives 2 and Right gives 5.
      if (!shift && caret_ != anchor_)
        move(std::min(caret_, anchor_));
      else
        move(caret_ - 1);
      break;
    case Key::Right:
      if (!shift && caret_ != anchor_)
        move(std::max(caret_, anchor_));
      else
        move(caret_ + 1);
      break;
    case Key::Home:
      move(0);
      break;
    case Key::End:
      move(length);
      break;
    case Key::Backspace:
    case Key::Delete:
      if (caret_ != anchor_) {
        DeleteSelection();
      } else if (key == Key::Backspace && caret_ > 0) {
        const std::size_t a = ByteOf(text_, caret_ - 1), b = ByteOf(text_, caret_);
        text_.erase(a, b - a);
        // The anchor follows the caret, or the step back would leave a selection behind. Forward
        // delete needs no such step, as the caret stays put.
        anchor_ = --caret_;
      } else if (key == Key::Delete && caret_ < length) {
        const std::size_t a = ByteOf(text_, caret_), b = ByteOf(text_, caret_ + 1);
        text_.erase(a, b - a);
      } else {
        // Nothing to delete at this end of the text: this leaves the switch before Changed, so
        // listeners hear nothing.
        break;
      }
      Changed();
      break;
    case Key::Return:
      Select(nullptr);
      break;
  }
}

std::string InputField::DisplayText() const {
  if (!password) return text_;
  std::string dots;
  // One dot per character keeps caret indices valid for both strings, although their byte offsets
  // differ.
  for (int i = CharCount(text_); i > 0; --i) dots += kDot;
  return dots;
}

void InputField::OnPointerClick(const PointerEventData& /*data*/) {
  if (IsInteractable()) Select(this);
}

void InputField::ShowText() {
  if (Text* label = textComponent.Get()) label->SetText(DisplayText());
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::Changed() {
  // The label and placeholder are updated first, so listeners run with the display already
  // matching text_.
  ShowText();
  onValueChanged.Invoke(text_);
}

void InputField::OnFrame() {
  // The label gets the text once at the start (content sets both); afterwards only edits
  // change it, so a steady field costs nothing.
  if (!shown_) {
    shown_ = true;
    ShowText();
  }
  // Unscaled time keeps the caret blinking whatever the time scale is.
  blink_ += Time::UnscaledDeltaTime();
}

void InputField::OnSelected() {
  caret_ = anchor_ = CharCount(text_);
  blink_ = 0;
  TextInput::Start();
}

void InputField::OnDeselected() {
  TextInput::Stop();
  onEndEdit.Invoke(text_);
}

void InputField::Populate(UiDrawList& out, const UiDrawContext& context) {
  Selectable::Populate(out, context);
  Text* label = textComponent.Get();
  if (!isFocused() || !label || !label->rectTransform()) return;
  Font* font = Font::Get(label->font);
  if (!font) return;
  // Caret and selection: the shaped width of the shown text up to each end, from where the
  // label's alignment puts its line.
  const Rect r = label->rectTransform()->GetScreenRect();
  // Layout units become whole pixels, at least 1: size 20 at scale 1.5 is shaped at 30.
  const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(label->fontSize) * context.scale)));
  const std::string shown = DisplayText();
  static std::vector<ShapedGlyph> shaped;
  auto widthTo = [&](int chars) {
    // Shape appends, so the shared buffer must be emptied before each measurement.
    shaped.clear();
    font->Shape(std::string_view(shown).substr(0, ByteOf(shown, chars)), px, shaped);
    float w = 0;
    for (const ShapedGlyph& g : shaped) w += g.advance;
    return w;
  };
  const float full = widthTo(CharCount(shown));
  // Any alignment other than left or right counts as centred: a 80 pixel line in a 200 pixel
  // rectangle starts 60 pixels in.
  const float start = label->alignment == TextAlignment::Left    ? r.x
                      : label->alignment == TextAlignment::Right ? r.xMax() - full
                                                                 : r.x + (r.width - full) * 0.5f;
  const float lineHeight = font->LineHeight(px);
  const float y0 = r.center().y - lineHeight * 0.5f, y1 = y0 + lineHeight;
  const GlyphAtlas& atlas = GlyphAtlas::Shared();
  const float u = atlas.whiteU(), v = atlas.whiteV();
  if (caret_ != anchor_) {
    const float a = start + widthTo(std::min(caret_, anchor_)), b = start + widthTo(std::max(caret_, anchor_));
    out.AddQuad(&atlas.texture(), a, y0, b, y1, u, v, u, v, Pack({0.65f, 0.8f, 1, 0.75f * context.alpha}));
  }
  // Visible for the first half of each second; key presses and selection reset blink_ to 0, so the
  // caret shows at once after them.
  if (std::fmod(blink_, 1.0f) < 0.5f) {
    const float x = std::round(start + widthTo(caret_));
    const float w = std::max(1.0f, std::round(2 * context.scale));
    Color c = label->color;
    c.a *= context.alpha;
    out.AddQuad(&atlas.texture(), x, y0, x + w, y1, u, v, u, v, Pack(c));
  }
}

}  // namespace engine
