#!/usr/bin/env python3
# Subsets the fallback faces (CJK, Arabic, Devanagari) to the characters the shipped locales
# use, so the content carries a few hundred glyphs of each instead of whole fonts.
import argparse
import json
import pathlib
import sys

from fontTools import subset

# Each output face: its source file, the face inside a collection, and the Debian package.
FACES = [
    ("NotoSansCJK-Regular.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0, "fonts-noto-cjk"),
    ("NotoSansCJK-Bold.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 0, "fonts-noto-cjk"),
    ("NotoSansArabic-Regular.ttf", "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf", 0, "fonts-noto-core"),
    ("NotoSansArabic-Bold.ttf", "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf", 0, "fonts-noto-core"),
    ("NotoSansDevanagari-Regular.ttf", "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf", 0,
     "fonts-noto-core"),
    ("NotoSansDevanagari-Bold.ttf", "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf", 0, "fonts-noto-core"),
]


def locale_text(folder):
    """Every character of every locale's texts, plus printable ASCII for names and numbers and
    the CJK punctuation and full-width forms any text in those scripts may use."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update(chr(c) for c in range(0x3000, 0x3020))
    chars.update(chr(c) for c in range(0xFF01, 0xFF5F))
    for path in sorted(pathlib.Path(folder).glob("*.json")):
        data = json.loads(path.read_text(encoding="utf-8"))
        if data.get("$type") != "LocaleDef":
            continue
        for value in data["keys"]["values"]:
            chars.update(value)
    return "".join(sorted(chars))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--locales", required=True, help="folder of the locale assets")
    parser.add_argument("--out", required=True, help="folder the subset faces are written to")
    parser.add_argument("--source-dir", action="append", default=[],
                        help="FILE=PATH: take a face's source from PATH instead of the system's packages")
    args = parser.parse_args()
    sources = dict(entry.split("=", 1) for entry in args.source_dir)
    text = locale_text(args.locales)
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    for name, source, number, package in FACES:
        source = sources.get(name, source)
        if not pathlib.Path(source).exists():
            sys.exit(f"{source} is missing: install {package}")
        options = subset.Options()
        options.font_number = number
        options.layout_features = ["*"]  # joining, conjuncts and regional forms all stay
        options.name_IDs = ["*"]
        options.notdef_outline = True
        font = subset.load_font(source, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        subset.save_font(font, str(out / name), options)
        font.close()


if __name__ == "__main__":
    main()
