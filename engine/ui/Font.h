// Font: one font file of the content, shaped with HarfBuzz (kerning, ligatures and scripts
// that need shaping) and rasterised with FreeType into the shared glyph atlas at the exact
// pixel size a label is drawn at, so text stays crisp at any canvas scale.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AtlasGlyph;
class GlyphAtlas;

/// One shaped glyph: the font's glyph index, where its text starts (byte offset into the
/// shaped string) and its advance and offset in pixels.
struct ShapedGlyph {
  std::uint32_t glyph = 0;
  std::uint32_t cluster = 0;
  float advance = 0;
  float offsetX = 0;
  float offsetY = 0;
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The font at a content path ("fonts/DejaVuSans.ttf"), loaded once and kept. Null when the
  /// file is missing or not a font (logged once per path).
  static Font* Get(const std::string& contentPath);
  /// Drops every font Get loaded, and the atlas's glyphs, so that the next Get reads the file
  /// again (a content reload); no label may still hold one of them.
  static void ForgetLoaded();
  /// A font file at a file-system path, owned by the caller.
  static std::unique_ptr<Font> LoadFile(const std::string& path, std::string* error = nullptr);
  /// A font from the bytes of a font file (kept by the font), named name in messages.
  static std::unique_ptr<Font> LoadBytes(std::vector<unsigned char> bytes, std::string name,
                                         std::string* error = nullptr);

  /// Shapes utf8 at pixelSize, appending to out (direction and script guessed from the text).
  void Shape(std::string_view utf8, int pixelSize, std::vector<ShapedGlyph>& out);
  /// Shapes the run [start, start + length) of paragraph in one direction and script (an ISO
  /// 15924 tag as HarfBuzz spells it), the rest of the paragraph as context for joining
  /// scripts; clusters are byte offsets into paragraph and a right-to-left run comes out in
  /// visual order.
  void ShapeRun(std::string_view paragraph, std::size_t start, std::size_t length, int pixelSize, bool rightToLeft,
                std::uint32_t script, std::vector<ShapedGlyph>& out);
  /// Whether the font has a glyph for the code point.
  bool HasGlyph(char32_t codePoint) const;
  /// The language whose letter forms shared scripts take (a BCP 47 tag: "ja", "zh-Hans"),
  /// for every font; empty for the default.
  static void SetLanguage(const std::string& tag);
  /// The glyph's bitmap in atlas (the shared one unless given) at pixelSize, rasterised on
  /// first use.
  const AtlasGlyph& Rasterize(std::uint32_t glyph, int pixelSize);
  const AtlasGlyph& Rasterize(std::uint32_t glyph, int pixelSize, GlyphAtlas& atlas);

  /// Distances at pixelSize: baseline to the top of tall letters, to the bottom of descenders
  /// (positive down), and baseline to baseline.
  float Ascender(int pixelSize) const;
  float Descender(int pixelSize) const;
  float LineHeight(int pixelSize) const;

  const std::string& path() const { return path_; }

 private:
  Font() = default;
  void ShapeBuffer(int pixelSize, std::vector<ShapedGlyph>& out);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
  std::uint32_t id_ = 0;
};

}  // namespace engine
