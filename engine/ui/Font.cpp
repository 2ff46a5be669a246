// FreeType faces with a HarfBuzz font over the same file, the glyph rasteriser and the cache
// of fonts by content path.
#include "engine/ui/Font.h"

#include <ft2build.h>

#include "engine/core/EngineContext.h"
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {
namespace {
// Loads font files, turns text into positioned glyphs and draws glyph bitmaps into an atlas.
// LoadBytes opens the same bytes twice, as a FreeType face for bitmaps and vertical metrics and as
// a HarfBuzz font for shaping. Shape and ShapeRun fill the font's single buffer and finish in
// ShapeBuffer; the glyph indices they give are what Rasterize takes. These calls change the
// buffer, the HarfBuzz scale and the FreeType size held by the font, so two threads must not use
// one font at once.
FT_Library Library() {
  static FT_Library library = [] {
    // A failed start leaves null for good, since the static is initialised once; LoadBytes then
    // reports an error for every font.
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) Log::Error("FreeType could not start: no text will be drawn");
    return l;
  }();
  return library;
}
// Ids count up and do not restart in ForgetLoaded, so a font loaded again does not share glyph
// keys with its predecessor.
std::uint32_t NextFontId() {
  static std::uint32_t next = 1;
  return next++;
}
}  // namespace

struct Font::Impl {
  // Must not change while the font lives, as neither library copies it. Members are destroyed
  // after the destructor body, so the bytes outlive both readers.
  std::vector<unsigned char> bytes;  // the file, which the face and the HarfBuzz blob read from
  FT_Face face = nullptr;
  hb_font_t* hbFont = nullptr;
  hb_buffer_t* buffer = nullptr;
  int ftSize = 0;
  ~Impl() {
    if (buffer) hb_buffer_destroy(buffer);
    if (hbFont) hb_font_destroy(hbFont);
    if (face) FT_Done_Face(face);
  }
  // Needed for rasterising alone: shaping sets its own HarfBuzz scale and the metrics work from
  // design units.
  void SetFtSize(int pixelSize) {
    if (ftSize == pixelSize) return;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    ftSize = pixelSize;
  }
  // Design units to pixels: 1536 units in a 2048-unit em at 32 pixels give 1536 * 32 / 2048 = 24.
  float Units(long value, int pixelSize) const {
    return static_cast<float>(value) * static_cast<float>(pixelSize) / static_cast<float>(face->units_per_EM);
  }
};

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read the font file";
    return nullptr;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LoadBytes(std::move(bytes), path, error);
}

std::unique_ptr<Font> Font::LoadBytes(std::vector<unsigned char> bytes, std::string name, std::string* error) {
  FT_Library library = Library();
  if (!library) {
    if (error) *error = "FreeType is not available";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->bytes = std::move(bytes);
  if (impl->bytes.empty() ||
      FT_New_Memory_Face(library, impl->bytes.data(), static_cast<FT_Long>(impl->bytes.size()), 0, &impl->face) != 0 ||
      !impl->face) {
    if (error) *error = "not a readable font file";
    // Keeps ~Impl from closing a face that was not opened.
    impl->face = nullptr;
    return nullptr;
  }
  // Units divides by units_per_EM, which FreeType defines for scalable faces only.
  if (!FT_IS_SCALABLE(impl->face)) {
    if (error) *error = "not a scalable font";
    return nullptr;
  }
  // HarfBuzz reads the layout tables from the same bytes; its own OpenType functions give
  // unhinted advances, so shaping at any size is the design advances scaled.
  hb_blob_t* blob =
      hb_blob_create(reinterpret_cast<const char*>(impl->bytes.data()), static_cast<unsigned>(impl->bytes.size()),
                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* hbFace = hb_face_create(blob, 0);
  // The HarfBuzz face holds its own reference to the blob, and the font one to the face, so hbFont
  // is the one handle left for ~Impl to release.
  hb_blob_destroy(blob);
  impl->hbFont = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  impl->buffer = hb_buffer_create();
  auto font = std::unique_ptr<Font>(new Font());
  font->impl_ = std::move(impl);
  font->path_ = std::move(name);
  font->id_ = NextFontId();
  return font;
}

namespace {
struct LoadedFontCache {
  std::unordered_map<std::string, std::unique_ptr<Font>> fonts;
};
std::unordered_map<std::string, std::unique_ptr<Font>>& LoadedFonts() {
  return EngineContext::Current().Get<LoadedFontCache>().fonts;
}
}  // namespace

void Font::ForgetLoaded() {
  LoadedFonts().clear();
  // The glyphs of the fonts that went are never looked up again.
  GlyphAtlas::Shared() = GlyphAtlas();
}

// Failures are cached as null entries, so a bad path is read and logged once until ForgetLoaded. A
// returned pointer survives later insertions because the map holds unique_ptrs.
Font* Font::Get(const std::string& contentPath) {
  auto& fonts = LoadedFonts();
  auto it = fonts.find(contentPath);
  if (it != fonts.end()) return it->second.get();
  std::string error;
  std::unique_ptr<Font> font = LoadFile(Texture::ResolveAssetPath(contentPath), &error);
  if (!font) Log::Error("Font \"" + contentPath + "\" not loaded, its labels stay empty: " + error);
  return fonts.emplace(contentPath, std::move(font)).first->second.get();
}

namespace {
hb_language_t& TextLanguage() {
  static hb_language_t language = hb_language_get_default();
  return language;
}
}  // namespace

// Takes effect at the next shaping; glyphs already shaped keep their forms.
void Font::SetLanguage(const std::string& tag) {
  TextLanguage() = tag.empty() ? hb_language_get_default() : hb_language_from_string(tag.c_str(), -1);
}

// Index 0 is FreeType's answer for a character the font lacks.
bool Font::HasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(impl_->face, codePoint) != 0; }

void Font::Shape(std::string_view utf8, int pixelSize, std::vector<ShapedGlyph>& out) {
  if (utf8.empty() || pixelSize <= 0) return;
  hb_buffer_t* b = impl_->buffer;
  // Clearing also resets language, direction and script, so they have to be set again for each
  // text.
  hb_buffer_clear_contents(b);
  hb_buffer_add_utf8(b, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
  hb_buffer_set_language(b, TextLanguage());
  // Fills in just what is still unset, so the language given above stays.
  hb_buffer_guess_segment_properties(b);
  ShapeBuffer(pixelSize, out);
}

void Font::ShapeRun(std::string_view paragraph, std::size_t start, std::size_t length, int pixelSize, bool rightToLeft,
                    std::uint32_t script, std::vector<ShapedGlyph>& out) {
  if (length == 0 || pixelSize <= 0) return;
  hb_buffer_t* b = impl_->buffer;
  hb_buffer_clear_contents(b);
  // For "abc def" with start 4 and length 3, the glyphs cover "def" with clusters counted from 4,
  // while "abc " serves as context.
  hb_buffer_add_utf8(b, paragraph.data(), static_cast<int>(paragraph.size()), static_cast<unsigned>(start),
                     static_cast<int>(length));
  hb_buffer_set_direction(b, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(b, static_cast<hb_script_t>(script));
  hb_buffer_set_language(b, TextLanguage());
  ShapeBuffer(pixelSize, out);
}

void Font::ShapeBuffer(int pixelSize, std::vector<ShapedGlyph>& out) {
  hb_buffer_t* b = impl_->buffer;
  // Positions come back in 64ths of a pixel: at 20 pixels the em is 1280, so an advance of half an
  // em is 640, or 10 pixels after the division. Set on each call because one font serves many
  // sizes.
  hb_font_set_scale(impl_->hbFont, pixelSize * 64, pixelSize * 64);
  hb_shape(impl_->hbFont, b, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(b, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(b, &count);
  // After shaping, codepoint holds a glyph index and no longer a character.
  for (unsigned i = 0; i < count; ++i)
    out.push_back({info[i].codepoint, info[i].cluster, static_cast<float>(pos[i].x_advance) / 64.0f,
                   static_cast<float>(pos[i].x_offset) / 64.0f, static_cast<float>(pos[i].y_offset) / 64.0f});
}

const AtlasGlyph& Font::Rasterize(std::uint32_t glyph, int pixelSize) {
  return Rasterize(glyph, pixelSize, GlyphAtlas::Shared());
}

const AtlasGlyph& Font::Rasterize(std::uint32_t glyph, int pixelSize, GlyphAtlas& atlas) {
  // Font, size and glyph are packed into one key: id 2, 32 pixels and glyph 65 give
  // 0x0002002000000041.
  const std::uint64_t key =
      (static_cast<std::uint64_t>(id_) << 48) | (static_cast<std::uint64_t>(pixelSize & 0xffff) << 32) | glyph;
  // Glyphs that failed to load or render are stored as empty entries, so they are found here and
  // not tried again.
  if (const AtlasGlyph* found = atlas.Find(key)) return *found;
  impl_->SetFtSize(pixelSize);
  FT_Face face = impl_->face;
  // Embedded bitmap strikes (small sizes of CJK fonts) come in their own pixel format; outlines
  // render as 8-bit gray. A mode the atlas cannot read is drawn as nothing.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
    return atlas.Add(key, GlyphBitmap{}, 0, 0);
  // The pixels belong to the face and are overwritten by the next FT_Load_Glyph, so the atlas has
  // to copy them within Add.
  const FT_Bitmap& bm = face->glyph->bitmap;
  GlyphBitmap bitmap{bm.buffer, static_cast<int>(bm.width), static_cast<int>(bm.rows), bm.pitch, GlyphPixels::Gray8};
  switch (bm.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
      bitmap.pixels = GlyphPixels::Mono;
      break;
    case FT_PIXEL_MODE_GRAY2:
      bitmap.pixels = GlyphPixels::Gray2;
      break;
    case FT_PIXEL_MODE_GRAY4:
      bitmap.pixels = GlyphPixels::Gray4;
      break;
    case FT_PIXEL_MODE_GRAY:
      bitmap.pixels = GlyphPixels::Gray8;
      break;
    case FT_PIXEL_MODE_BGRA:
      bitmap.pixels = GlyphPixels::Bgra;
      break;
    default:
      bitmap = GlyphBitmap{};
      break;
  }
  return atlas.Add(key, bitmap, face->glyph->bitmap_left, face->glyph->bitmap_top);
}

float Font::Ascender(int pixelSize) const { return impl_->Units(impl_->face->ascender, pixelSize); }
// FreeType gives depths below the baseline as negative: -512 units in a 2048-unit em at 32 pixels
// is -8, returned as 8.
float Font::Descender(int pixelSize) const { return -impl_->Units(impl_->face->descender, pixelSize); }
float Font::LineHeight(int pixelSize) const { return impl_->Units(impl_->face->height, pixelSize); }

}  // namespace engine
