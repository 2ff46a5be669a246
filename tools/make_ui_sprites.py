#!/usr/bin/env python3
"""Draws the interface's sprites (standard library only) into assets/ui/:
a white rounded rectangle for sliced buttons and panels, a white disc for markers, a gear
for the settings button and a soft glowing ring (the halo under the runner while time is held),
white so each image or material tints them with its own colour; and the gem of
the coin counter in the palette's collectible colours (assets/palette.json, the colours the
3D models are made with), so the counter shows the gem the runner picks up."""
import json, math, os, struct, sys, zlib

PALETTE_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "palette.json")

def palette_rgb(palette, role):
    text = palette[role].lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))

def png(path, w, h, pixel):
    rows = b""
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            row += bytes(pixel(x + 0.5, y + 0.5))
        rows += bytes(row)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)

def coverage(distance):
    # Anti-aliased edge: distance inside the shape in pixels.
    return max(0.0, min(1.0, distance + 0.5))

def white(alpha):
    return (255, 255, 255, int(round(255 * alpha)))

def rounded_rect(size=64, radius=24):
    def pixel(x, y):
        dx = max(radius - x, 0, x - (size - radius))
        dy = max(radius - y, 0, y - (size - radius))
        return white(coverage(radius - math.hypot(dx, dy)))
    return pixel

def disc(size=64):
    r = size / 2
    return lambda x, y: white(coverage(r - 1 - math.hypot(x - r, y - r)))

def gear(size=96, teeth=8):
    c = size / 2
    def pixel(x, y):
        d = math.hypot(x - c, y - c)
        a = math.atan2(y - c, x - c)
        tooth = 0.5 + 0.5 * math.cos(a * teeth)
        outer = size * 0.36 + size * 0.09 * (1 if tooth > 0.5 else 0)
        return white(min(coverage(outer - d), coverage(d - size * 0.15)))
    return pixel

def halo(size=128):
    """A bright ring that fades softly inward and outward, and a faint glow inside it: read as
    light on the ground, not as a solid shape."""
    c = size / 2
    def pixel(x, y):
        r = math.hypot(x - c, y - c) / c
        ring = math.exp(-((r - 0.78) / 0.09) ** 2)
        glow = 0.22 * max(0.0, 1 - r / 0.78) ** 1.5
        edge = coverage((1 - r) * c - 1)
        return white(min(1.0, ring + glow) * edge)
    return pixel

def inside(poly, x, y):
    # Even-odd rule: is (x, y) inside the polygon?
    hit = False
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit

def gem_icon(palette, size=64):
    """The round-cut gem seen from the side: a pale table, lit crown facets, a pavilion in a
    light and a shaded half. 4 x 4 samples a pixel smooth its edges."""
    base = palette_rgb(palette, "collectible")
    light = palette_rgb(palette, "collectibleAccent")
    shade = tuple(int(c * 0.72) for c in base)
    s = size / 64.0
    table = [(22 * s, 10 * s), (42 * s, 10 * s), (46 * s, 22 * s), (18 * s, 22 * s)]
    crown = [(14 * s, 10 * s), (50 * s, 10 * s), (60 * s, 24 * s), (4 * s, 24 * s)]
    left = [(4 * s, 24 * s), (32 * s, 24 * s), (32 * s, 58 * s)]
    right = [(32 * s, 24 * s), (60 * s, 24 * s), (32 * s, 58 * s)]
    parts = [(table, light), (crown, base), (left, base), (right, shade)]
    def pixel(x, y):
        acc = [0.0, 0.0, 0.0]
        cover = 0
        for i in range(4):
            for j in range(4):
                sx, sy = x - 0.5 + (i + 0.5) / 4, y - 0.5 + (j + 0.5) / 4
                for poly, colour in parts:
                    if inside(poly, sx, sy):
                        acc = [a + c for a, c in zip(acc, colour)]
                        cover += 1
                        break
        if cover == 0:
            return (0, 0, 0, 0)
        return tuple(int(round(a / cover)) for a in acc) + (int(round(255 * cover / 16)),)
    return pixel

def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "ui")
    os.makedirs(out, exist_ok=True)
    png(os.path.join(out, "RoundedRect.png"), 64, 64, rounded_rect())
    png(os.path.join(out, "Disc.png"), 64, 64, disc())
    png(os.path.join(out, "Gear.png"), 96, 96, gear())
    png(os.path.join(out, "Halo.png"), 128, 128, halo())
    with open(PALETTE_PATH) as f:
        palette = json.load(f)
    png(os.path.join(out, "Gem.png"), 64, 64, gem_icon(palette))

if __name__ == "__main__":
    main()
