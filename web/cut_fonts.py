#!/usr/bin/env python3
"""Cuts the game's fonts down to what the browser build can show: every character of the texts and
layouts, printable ASCII and Latin-1, and the 2,350 everyday Hangul syllables (KS X 1001), so names
typed in Korean still show.

    cut_fonts.py ASSETS_DIR OUT_DIR FONT...
"""
import pathlib
import sys

from fontTools import subset


def characters(assets):
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(chr(c) for c in range(0xA0, 0x100))
    for pattern in ("text/*.json", "ui/*.json", "maps/*"):
        for f in sorted(assets.glob(pattern)):
            if f.is_file():
                chars |= set(f.read_text(encoding="utf-8", errors="ignore"))
    for lead in range(0xB0, 0xC9):
        for trail in range(0xA1, 0xFF):
            try:
                chars.add(bytes([lead, trail]).decode("euc-kr"))
            except UnicodeDecodeError:
                pass
    return {c for c in chars if c.isprintable() or c == " "}


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    assets, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    text = "".join(sorted(characters(assets)))
    for font in sys.argv[3:]:
        target = out / pathlib.Path(font).name
        options = subset.Options()
        options.hinting = False
        options.layout_features = []
        options.name_IDs = ["*"]
        subsetter = subset.Subsetter(options)
        face = subset.load_font(font, options)
        subsetter.populate(text=text)
        subsetter.subset(face)
        subset.save_font(face, str(target), options)
        print(f"{target.name}: {target.stat().st_size // 1024} KB, {len(text)} characters")


if __name__ == "__main__":
    main()
