// Image: a coloured rectangle, optionally showing a sprite from a PNG: stretched, sliced into
// nine parts whose borders keep their size, or partly filled (gauges, radial timers).
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

/// Slice borders in sprite pixels.
struct SpriteBorder {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
  template <class V>
  void Fields(V& v) {
    v("left", left);
    v("bottom", bottom);
    v("right", right);
    v("top", top);
  }
};

class Image : public Graphic {
 public:
  /// A PNG in the content folder; empty draws a plain colour.
  std::string sprite;
  SpriteBorder border;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Part shown, 0..1.
  float fillAmount = 1;
  /// Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360
  /// 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  /// Radial fill direction.
  bool fillClockwise = true;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("sprite", sprite);
    v("border", border);
    v("type", type);
    v("fillMethod", fillMethod);
    v("fillAmount", fillAmount);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
  }

  void Populate(UiDrawList& out, const UiDrawContext& context) override;
  /// The sprite's texture, loaded on first use; null for none or a file that failed (logged
  /// once).
  const Texture* texture();
  /// Drops the loaded sprites, so that images read their files again (a content reload);
  /// images that still hold one keep it.
  static void ForgetLoadedSprites();

 private:
  std::shared_ptr<Texture> texture_;
  std::string loadedSprite_;
};

}  // namespace engine
