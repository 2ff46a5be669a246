#!/usr/bin/env python3
"""Draws the interface's sprites (standard library only) into assets/ui/:
a white rounded rectangle for sliced buttons and panels, a white disc for coins and markers,
and a gear for the settings button. White so each image tints them with its own colour."""
import math, os, struct, sys, zlib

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

def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "ui")
    os.makedirs(out, exist_ok=True)
    png(os.path.join(out, "RoundedRect.png"), 64, 64, rounded_rect())
    png(os.path.join(out, "Disc.png"), 64, 64, disc())
    png(os.path.join(out, "Gear.png"), 96, 96, gear())

if __name__ == "__main__":
    main()
