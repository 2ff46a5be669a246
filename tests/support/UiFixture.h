// A small interface fixture: an engine, a screen size, canvases and elements placed by
// anchors, and the content folder for the font.
#pragma once

#include <string>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "support/MainDatabase.h"

namespace uitest {

class UiFixture {
 public:
  UiFixture(int width = 1080, int height = 1920) : database_("assets") {
    engine::RegisterEngineTypes();
    engine::Screen::SetSize(width, height);
  }

  /// From here on nothing is read through a content folder: paths are taken as they are.
  void WithoutContentFolder() { engine::AssetDatabase::SetMain(nullptr); }

  engine::GameObject& Canvas(const std::string& name, bool scaler = true, float match = 0) {
    engine::GameObject& go = engine.scene().CreateGameObject(name);
    go.AddComponent<engine::RectTransform>();
    go.AddComponent<engine::Canvas>();
    // Without a scaler, match has no effect.
    if (scaler) go.AddComponent<engine::CanvasScaler>().matchWidthOrHeight = match;
    return go;
  }
  /// An element with a component G, anchored at (anchorMin, anchorMax).
  template <class G>
  G& Element(const std::string& name, engine::GameObject& parent, engine::Vec2 anchoredPosition, engine::Vec2 size,
             engine::Vec2 anchorMin = {0.5f, 0.5f}, engine::Vec2 anchorMax = {0.5f, 0.5f}) {
    engine::GameObject& go = engine.scene().CreateGameObject(name, &parent.transform());
    auto& rect = go.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = anchoredPosition;
    rect.sizeDelta = size;
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    // Added last, so the rectangle already has its final values when G is created.
    return go.AddComponent<G>();
  }

  testsupport::MainDatabase database_;
  engine::Engine engine;
};

}  // namespace uitest
