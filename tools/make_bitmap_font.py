#!/usr/bin/python3
"""Writes the test font with embedded bitmaps: DejaVu Sans cut down to "A" and "b", with
bitmap strikes (EBLC/EBDT) that FreeType uses instead of the outlines at their sizes: 12 px
in 1 bit a pixel, 13 px in 2 bits, 14 px in 4 bits and 15 px in 8 bits. Each strike's "A" is
a 20 x 12 pattern whose pixel at (x, y) has the level (x + 2 y) mod LEVELS, so a test can
check every pixel the rasteriser gives. Needs python3-fonttools.

Usage: tools/make_bitmap_font.py [OUT] (default tests/engine/ui/fixtures/BitmapStrikes.ttf)
"""
import io
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

WIDTH, HEIGHT = 20, 12
STRIKES = [(12, 1), (13, 2), (14, 4), (15, 8)]  # (pixels per em, bits a pixel)


def pattern_bytes(bits):
    """The "A" pattern, byte-aligned rows, most significant bits first."""
    levels = 1 << bits
    out = bytearray()
    for y in range(HEIGHT):
        row_bits = "".join(format((x + 2 * y) % levels, "0%db" % bits) for x in range(WIDTH))
        row_bits += "0" * (-len(row_bits) % 8)
        out += int(row_bits, 2).to_bytes(len(row_bits) // 8, "big")
    return bytes(out)


def line_metrics(direction):
    fields = dict(ascender=11, descender=-3, widthMax=WIDTH, caretSlopeNumerator=1, caretSlopeDenominator=0,
                  caretOffset=0, minOriginSB=0, minAdvanceSB=0, maxBeforeBL=11, minAfterBL=-3, pad1=0, pad2=0)
    inner = "".join('<%s value="%d"/>' % kv for kv in fields.items())
    return '<sbitLineMetrics direction="%s">%s</sbitLineMetrics>' % (direction, inner)


def bitmap_tables(glyph_id):
    eblc, ebdt = ['<EBLC><header version="2.0"/>'], ['<EBDT><header version="2.0"/>']
    for index, (ppem, bits) in enumerate(STRIKES):
        eblc.append(
            '<strike index="%d"><bitmapSizeTable>%s%s<colorRef value="0"/><startGlyphIndex value="%d"/>'
            '<endGlyphIndex value="%d"/><ppemX value="%d"/><ppemY value="%d"/><bitDepth value="%d"/>'
            '<flags value="1"/></bitmapSizeTable>'
            '<eblc_index_sub_table_1 imageFormat="1" firstGlyphIndex="%d" lastGlyphIndex="%d">'
            '<glyphLoc name="A"/></eblc_index_sub_table_1></strike>'
            % (index, line_metrics("hori"), line_metrics("vert"), glyph_id, glyph_id, ppem, ppem, bits,
               glyph_id, glyph_id))
        ebdt.append(
            '<strikedata index="%d"><ebdt_bitmap_format_1 name="A"><SmallGlyphMetrics>'
            '<height value="%d"/><width value="%d"/><BearingX value="1"/><BearingY value="11"/>'
            '<Advance value="%d"/></SmallGlyphMetrics><rawimagedata>%s</rawimagedata>'
            '</ebdt_bitmap_format_1></strikedata>'
            % (index, HEIGHT, WIDTH, WIDTH + 2, pattern_bytes(bits).hex()))
    eblc.append("</EBLC>")
    ebdt.append("</EBDT>")
    return '<?xml version="1.0" encoding="UTF-8"?><ttFont>%s%s</ttFont>' % ("".join(ebdt), "".join(eblc))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "tests/engine/ui/fixtures/BitmapStrikes.ttf"
    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    options.name_IDs = [0, 1, 2]
    options.notdef_outline = True
    font = TTFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="Ab")
    subsetter.subset(font)
    font.importXML(io.StringIO(bitmap_tables(font.getGlyphID("A"))))
    font.save(out)


if __name__ == "__main__":
    main()
