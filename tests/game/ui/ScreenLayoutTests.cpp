// The interface templates as laid out on screens of every shape: tap targets big enough for a
// thumb and looking pressable, switches whose two states read apart, texts that stay readable in
// every shipped language, and screens whose controls and texts neither overlap nor leave the
// screen or its safe area from 9:21 to 21:9.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextStyle.h"
#include "engine/ui/Toggle.h"
#include "game/GameTypes.h"
#include "support/LogCapture.h"
#include "support/MainDatabase.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/ui/LocalizedText.h"
#include "toolkit/ui/TextWrapper.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Rect;

namespace {

constexpr float kMinTapHeight = 130;  // canvas units of the 1080 x 1920 layout
constexpr float kMinTextUnits = 44;   // 22 px in the 540 x 960 window
/// The smallest a label may shrink to: its own size when that is smaller than the floor, else
/// the floor or three fifths of its size, whichever is larger (a heading stays a heading).
float SmallestSize(int fontSize) {
  return std::min(static_cast<float>(fontSize), std::max(kMinTextUnits, 0.6f * static_cast<float>(fontSize)));
}
constexpr float kButtonPadding = 20;  // canvas units between a button's edge and its label

/// The templates of the interface, loaded from the shipped content on a screen of a given size.
struct Templates {
  testsupport::LogCapture logs;
  testsupport::MainDatabase db{RUNNER_ASSETS};

  explicit Templates(int width = 1080, int height = 1920) {
    engine::RegisterEngineTypes();
    TAMRIK::PellorToolkit::RegisterToolkitTypes();
    game::RegisterGameTypes();
    engine::Screen::SetSize(width, height);
  }
  GameObject* Load(const std::string& path) {
    std::string error;
    GameObject* root = db.Load<GameObject>(path, &error);
    EXPECT_NE(root, nullptr) << path << ": " << error;
    return root;
  }
  /// Every template file of the interface, by content path.
  static std::vector<std::string> All() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(RUNNER_ASSETS) / "templates" / "ui"))
      if (e.path().extension() == ".json") out.push_back("templates/ui/" + e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

void Walk(const GameObject& go, const std::function<void(const GameObject&)>& visit) {
  visit(go);
  for (const engine::Transform* c : go.transform().children()) Walk(c->gameObject(), visit);
}

std::string PathOf(const GameObject& go) {
  std::string path = go.Name();
  for (const engine::Transform* p = go.transform().parent(); p; p = p->parent())
    path = p->gameObject().Name() + "/" + path;
  return path;
}

/// Layout units of an element's rectangle.
Rect UnitsOf(const GameObject& go) {
  const Rect r = go.GetComponent<engine::RectTransform>()->GetScreenRect();
  const float s = engine::RectTransform::ScaleOf(go.transform());
  return {r.x / s, r.y / s, r.width / s, r.height / s};
}

/// Whether a canvas group above (or on) the object hides it on purpose (the debug toggle).
bool HiddenByGroup(const GameObject& go) {
  for (const engine::Transform* t = &go.transform(); t; t = t->parent())
    if (const auto* g = t->gameObject().GetComponent<engine::CanvasGroup>(); g && g->alpha <= 0) return true;
  return false;
}

bool IsAncestor(const GameObject& a, const GameObject& b) {
  for (const engine::Transform* t = b.transform().parent(); t; t = t->parent())
    if (&t->gameObject() == &a) return true;
  return false;
}

}  // namespace

TEST(ScreenLayout, EveryButtonAndSwitchOfEveryTemplateIsThumbHighAndLooksPressable) {
  Templates t;
  int checked = 0;
  for (const std::string& path : Templates::All()) {
    GameObject* root = t.Load(path);
    if (!root) continue;
    Walk(*root, [&](const GameObject& go) {
      const auto* selectable = go.GetComponent<engine::Selectable>();
      if (!selectable || !go.GetComponent<engine::RectTransform>()) return;
      ++checked;
      EXPECT_GE(UnitsOf(go).height, kMinTapHeight) << path << ": " << PathOf(go);
      if (HiddenByGroup(go)) return;
      // A visible plate behind the label: not a bare text.
      const auto* plate = dynamic_cast<const engine::Image*>(selectable->targetGraphic.Get());
      if (!plate) plate = go.GetComponent<engine::Image>();
      ASSERT_NE(plate, nullptr) << path << ": " << PathOf(go) << " has no plate";
      EXPECT_GE(plate->color.a, 0.5f) << path << ": " << PathOf(go) << " looks like plain text";
    });
  }
  EXPECT_GT(checked, 15) << "the walk reached the buttons";
}

namespace {

double Luminance(engine::Color c) {
  const auto lin = [](float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double Contrast(engine::Color a, engine::Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

TEST(ScreenLayout, ASwitchShowsOnAndOffByKnobColourAndWordEachAtLeastThreeToOneAgainstItsRow) {
  Templates t;
  GameObject* row = t.Load("templates/ui/SwitchRow.json");
  ASSERT_NE(row, nullptr);
  const auto* toggle = row->GetComponent<engine::Toggle>();
  ASSERT_NE(toggle, nullptr);
  ASSERT_TRUE(toggle->onLook && toggle->offLook) << "both states have their own look";
  const engine::Color rowColour = row->GetComponent<engine::Image>()->color;
  struct Look {
    const char* name;
    const GameObject* root;
  };
  float knobX[2] = {0, 0};
  int i = 0;
  for (const Look& look : {Look{"on", toggle->onLook.Get()}, Look{"off", toggle->offLook.Get()}}) {
    const GameObject* track =
        look.root->transform().Find("Track") ? &look.root->transform().Find("Track")->gameObject() : nullptr;
    const engine::Transform* knobT = track ? track->transform().Find("Knob") : nullptr;
    const engine::Transform* wordT = look.root->transform().Find("Word");
    ASSERT_TRUE(track && knobT && wordT) << look.name << ": a track, a knob and a word";
    const engine::Color trackColour = track->GetComponent<engine::Image>()->color;
    const engine::Color knobColour = knobT->gameObject().GetComponent<engine::Image>()->color;
    const engine::Color wordColour = wordT->gameObject().GetComponent<engine::Text>()->color;
    EXPECT_GE(Contrast(trackColour, rowColour), 3.0) << look.name << ": the track against the row";
    EXPECT_GE(Contrast(knobColour, trackColour), 3.0) << look.name << ": the knob against the track";
    EXPECT_GE(Contrast(wordColour, rowColour), 4.5) << look.name << ": the word against the row";
    EXPECT_FALSE(wordT->gameObject().GetComponent<TAMRIK::PellorToolkit::Localization::LocalizedText>()->key.empty());
    const Rect knob = UnitsOf(knobT->gameObject()), trackRect = UnitsOf(*track);
    knobX[i++] = (knob.x + knob.width / 2 - trackRect.x) / trackRect.width;
  }
  EXPECT_GT(knobX[0], 0.6f) << "on: the knob at the right";
  EXPECT_LT(knobX[1], 0.4f) << "off: the knob at the left";
  // The two states differ in colour too, not only in place.
  EXPECT_GE(Contrast(toggle->onLook->transform().Find("Track")->gameObject().GetComponent<engine::Image>()->color,
                     toggle->offLook->transform().Find("Track")->gameObject().GetComponent<engine::Image>()->color),
            1.3);
}

namespace {

using Locale = std::map<std::string, std::string>;

std::map<std::string, Locale> ShippedLocales() {
  std::map<std::string, Locale> out;
  for (const auto& e : fs::directory_iterator(fs::path(RUNNER_ASSETS) / "locales")) {
    if (e.path().filename() == "LocalesList.json") continue;
    const auto j = nlohmann::json::parse(std::ifstream(e.path()));
    Locale& l = out[j["languageCode"].get<std::string>()];
    const auto& keys = j["keys"]["keys"];
    const auto& values = j["keys"]["values"];
    for (std::size_t i = 0; i < keys.size(); ++i) l[keys[i].get<std::string>()] = values[i].get<std::string>();
  }
  return out;
}

/// The locale key a label shows: its own, or its counter's format; empty for none.
std::string KeyOf(const GameObject& label, const GameObject& root) {
  if (const auto* l = label.GetComponent<TAMRIK::PellorToolkit::Localization::LocalizedText>()) return l->key;
  std::string key;
  Walk(root, [&](const GameObject& go) {
    const auto* c = go.GetComponent<TAMRIK::PellorToolkit::UI::UIIncrementableCounter>();
    if (c && c->localized && c->text && &c->text->gameObject() == &label) key = c->strFormat;
  });
  return key;
}

/// Whether the label sits inside a button (between its edges, with the button's plate).
const GameObject* ButtonAbove(const GameObject& label) {
  for (const engine::Transform* t = label.transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<engine::Selectable>()) return &t->gameObject();
  return nullptr;
}

}  // namespace

TEST(ScreenLayout, EveryTranslatedLabelFitsItsBoxInAtMostTwoLinesAtAReadableSize) {
  Templates t(540, 960);
  const auto locales = ShippedLocales();
  ASSERT_GE(locales.size(), 13u);
  int checked = 0;
  // The root of the interface, with its canvas and scaler, holds every screen and popup.
  const std::string path = "templates/ui/GameUI.json";
  GameObject* root = t.Load(path);
  ASSERT_NE(root, nullptr);
  {
    Walk(*root, [&](const GameObject& go) {
      auto* label = const_cast<engine::Text*>(go.GetComponent<engine::Text>());
      if (!label) return;
      const std::string key = KeyOf(go, *root);
      if (key.empty()) return;
      const Rect box = go.GetComponent<engine::RectTransform>()->GetScreenRect();
      const float scale = engine::RectTransform::ScaleOf(go.transform());
      if (const GameObject* button = ButtonAbove(go)) {
        const Rect plate = button->GetComponent<engine::RectTransform>()->GetScreenRect();
        EXPECT_GE((box.x - plate.x) / scale, kButtonPadding - 0.5f)
            << path << ": " << PathOf(go) << " touches the left";
        EXPECT_GE((plate.x + plate.width - box.x - box.width) / scale, kButtonPadding - 0.5f)
            << path << ": " << PathOf(go) << " touches the right";
      }
      for (const auto& [code, texts] : locales) {
        auto it = texts.find(key);
        ASSERT_NE(it, texts.end()) << code << " lacks " << key;
        std::string text = it->second;
        for (std::size_t at; (at = text.find("{0}")) != std::string::npos;) text.replace(at, 3, "188");
        engine::Font::SetLanguage(code);
        label->SetText(text);
        label->Layout(box, scale);
        ++checked;
        const std::string where = path + ": " + PathOf(go) + " in " + code + " (\"" + text + "\")";
        EXPECT_GE(label->usedPixelSize() / scale, std::floor(SmallestSize(label->fontSize))) << where;
        EXPECT_LE(label->layoutWidth(), box.width + 1) << where << " is wider than its box";
        EXPECT_LE(label->lineCount(), 2) << where;
        EXPECT_LE(label->layoutHeight(), box.height + 1) << where << " is taller than its box";
      }
    });
  }
  engine::Font::SetLanguage("en");
  EXPECT_GT(checked, 200);
}

namespace {

/// What a player reads or touches on a screen: controls, and texts outside them (a button's
/// own label is part of the button).
struct Widget {
  const GameObject* go;
  Rect rect;
  bool control;
};

/// Shown, as the template sets its objects, below root (root's own flag left aside: screens
/// are shown by the game).
bool ShownBelow(const GameObject& go, const GameObject& root) {
  for (const engine::Transform* t = &go.transform(); t && &t->gameObject() != &root; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

std::vector<Widget> WidgetsOf(const GameObject& screen) {
  std::vector<Widget> out;
  Walk(screen, [&](const GameObject& go) {
    // An invisible control still takes taps: it counts.
    if (!ShownBelow(go, screen) || !go.GetComponent<engine::RectTransform>()) return;
    const bool control = go.GetComponent<engine::Selectable>() != nullptr;
    if (!control && (!go.GetComponent<engine::Text>() || ButtonAbove(go))) return;
    out.push_back({&go, go.GetComponent<engine::RectTransform>()->GetScreenRect(), control});
  });
  return out;
}

bool Overlap(const Rect& a, const Rect& b) {
  const float slack = 0.5f;  // pixels: neighbours that only touch do not overlap
  return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
         b.y + slack < a.y + a.height;
}

bool Inside(const Rect& inner, const Rect& outer) {
  const float slack = 0.5f;
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.width <= outer.x + outer.width + slack &&
         inner.y + inner.height <= outer.y + outer.height + slack;
}

}  // namespace

TEST(ScreenLayout, NoScreenOverlapsOrLeavesTheScreenOrItsSafeAreaFromNineByTwentyOneToTwentyOneByNine) {
  struct Shape {
    int width, height;
    engine::Screen::Insets insets;
  };
  // Tall and wide phones, a tablet and a square window; with a notch and rounded corners on
  // the edge they sit at when held.
  const Shape shapes[] = {
      {1080, 2520, {}}, {1080, 2520, {0, 120, 0, 60}},
      {1080, 1920, {}}, {1080, 1920, {30, 90, 30, 48}},
      {1080, 1440, {}}, {1080, 1080, {}},
      {1440, 1080, {}}, {1920, 1080, {}},
      {2520, 1080, {}}, {2520, 1080, {120, 0, 60, 40}},
      {960, 540, {}},   {540, 960, {}},
  };
  // What shows at one time: the coins display and the hidden debug toggle stay over the menu
  // and the run's screens; a screen's alternatives (the revive offer or the retry, the ad's
  // skip or close) each with the rest of it.
  const std::vector<std::vector<std::string>> groups = {{"MainMenu", "Hud", "Debug/DebugToggle"},
                                                        {"CoreGame", "Hud", "Debug/DebugToggle"},
                                                        {"GameOver", "GameOver/Respawn", "Hud", "Debug/DebugToggle"},
                                                        {"GameOver", "GameOver/RetryCont", "Hud", "Debug/DebugToggle"},
                                                        {"Victory", "Hud", "Debug/DebugToggle"},
                                                        {"Settings"},
                                                        {"Pause/Popup"},
                                                        {"Pause/Countdown"},
                                                        {"AdImitation/Video", "AdImitation/Video/SkipButton"},
                                                        {"AdImitation/Video", "AdImitation/Video/CloseButton"},
                                                        {"DataFolderNotice/Banner"}};
  for (const Shape& shape : shapes) {
    Templates t(shape.width, shape.height);
    engine::Screen::SetSafeAreaInsets(shape.insets);
    GameObject* root = t.Load("templates/ui/GameUI.json");
    ASSERT_NE(root, nullptr);
    const Rect screen = engine::RectTransform::FullScreen();
    const Rect safe = engine::RectTransform::RootArea(*root);
    const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height) + " insets " +
                             std::to_string(shape.insets.left) + "," + std::to_string(shape.insets.top) + "," +
                             std::to_string(shape.insets.right) + "," + std::to_string(shape.insets.bottom);
    for (const auto& group : groups) {
      std::vector<Widget> widgets;
      for (const std::string& name : group) {
        const engine::Transform* s = root->transform().Find(name);
        ASSERT_NE(s, nullptr) << name;
        const auto w = WidgetsOf(s->gameObject());
        widgets.insert(widgets.end(), w.begin(), w.end());
      }
      ASSERT_FALSE(widgets.empty()) << group[0];
      for (std::size_t i = 0; i < widgets.size(); ++i) {
        const Widget& a = widgets[i];
        EXPECT_TRUE(Inside(a.rect, screen)) << size << ": " << PathOf(*a.go) << " leaves the screen";
        if (a.control)
          EXPECT_TRUE(Inside(a.rect, safe)) << size << ": " << PathOf(*a.go) << " reaches under a notch or corner";
        for (std::size_t j = i + 1; j < widgets.size(); ++j) {
          const Widget& b = widgets[j];
          if (IsAncestor(*a.go, *b.go) || IsAncestor(*b.go, *a.go)) continue;
          EXPECT_FALSE(Overlap(a.rect, b.rect)) << size << ": " << PathOf(*a.go) << " overlaps " << PathOf(*b.go);
        }
      }
    }
  }
}
