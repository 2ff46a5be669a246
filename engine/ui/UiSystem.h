// UiSystem: the engine system of the interface: feeds the frame's touches (the mouse among
// them) to the event system and the keyboard to the focused text field, and lays out and
// batches every canvas for the render system to draw over the 3D scene.
#pragma once

#include "engine/core/Engine.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Scene;

class UiSystem final : public EngineSystem {
 public:
  void OnInput() override;
  /// Builds the frame's interface into the render system's overlay list; add this system
  /// before the RenderSystem so that the list is ready when it draws.
  void OnRender(Scene& scene) override;

  /// Lays out and batches every enabled root canvas of scene, lowest sort order first, for a
  /// screen of Screen's size. Reuses out's memory.
  static void BuildDrawList(Scene& scene, UiDrawList& out);
  /// The list of the last frame (the render system's overlay, or this system's own when
  /// there is no render system).
  const UiDrawList& drawList() const { return *last_; }

 private:
  UiDrawList own_;
  const UiDrawList* last_ = &own_;
};

}  // namespace engine
