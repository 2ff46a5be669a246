// Material: how a surface is drawn (colour, optional texture, lit or unlit, vertex colours,
// transparency, draw order). Loaded as a definition asset or made in code.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"

namespace engine {

/// Ownership: a material loaded from content belongs to the asset database; one made in code
/// belongs to whoever holds the unique_ptr from Create or Clone (or to the renderer, through
/// Renderer::InstanceMaterial). Renderers only refer to materials, so a renderer whose
/// material was freed draws nothing rather than reading freed memory.
class Material final : public Asset {
 public:
  static constexpr int kOpaqueQueue = 2000;
  static constexpr int kTransparentQueue = 3000;

  /// Main colour; multiplies the texture and the vertex colours. Its alpha is the opacity of
  /// transparent materials.
  Color color = Color::White();
  /// Content path of a PNG or JPEG image, relative to the assets folder; empty for none.
  std::string texture;
  /// Lit by the directional light and the ambient colour; unlit shows the colour as it is.
  bool lit = true;
  /// Multiplies by the mesh's vertex colours.
  bool vertexColors = false;
  /// Alpha-blended, drawn after opaque objects from back to front, without writing depth.
  bool transparent = false;
  /// Draw order among materials; -1 takes 2000 for opaque and 3000 for transparent. An opaque
  /// material above 3000 draws after every transparent one.
  int renderQueue = -1;
  /// Draws back faces too (flat cards, ribbons).
  bool doubleSided = false;

  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("texture", texture);
    v("lit", lit);
    v("vertexColors", vertexColors);
    v("transparent", transparent);
    v("renderQueue", renderQueue);
    v("doubleSided", doubleSided);
  }

  int RenderQueue() const { return renderQueue >= 0 ? renderQueue : (transparent ? kTransparentQueue : kOpaqueQueue); }

  /// A new material made in code, owned by the caller.
  static std::unique_ptr<Material> Create(Color color = Color::White(), std::string name = "Material");
  /// A copy with every field of this one, named "<name> (Instance)", owned by the caller.
  std::unique_ptr<Material> Clone() const;
};

}  // namespace engine
