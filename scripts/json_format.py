#!/usr/bin/env python3
"""Keeps the layouts and texts (assets/**/*.json) in one form, so a diff shows what changed.

The form is what Python's json.dumps writes: keys in their written order, UTF-8 as is, one
value a line, indented by two spaces in layouts (assets/ui) and one in texts (assets/text).

    json_format.py            report the files not in that form, exit 1 if any
    json_format.py --fix      rewrite them in that form
"""

import argparse
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]


def no_duplicates(pairs):
    keys = [k for k, _ in pairs]
    seen = set()
    for k in keys:
        if k in seen:
            raise ValueError(f"key {k!r} appears twice")
        seen.add(k)
    return dict(pairs)


# Each folder has one form; the texts are flat key lists and keep a one-space indent.
INDENT = {"ui": 2, "text": 1}


def canonical(path, text):
    data = json.loads(text, object_pairs_hook=no_duplicates)
    return json.dumps(data, indent=INDENT.get(path.parent.name, 2), ensure_ascii=False) + "\n"


def shown(path):
    try:
        return path.resolve().relative_to(ROOT)
    except ValueError:
        return path


def main():
    parser = argparse.ArgumentParser(description="Checks or fixes the form of the JSON assets.")
    parser.add_argument("--fix", action="store_true", help="rewrite files into the form")
    parser.add_argument("files", nargs="*", type=Path, help="files to check (default: assets/**/*.json)")
    args = parser.parse_args()
    files = args.files or sorted((ROOT / "assets").rglob("*.json"))
    bad = 0
    for path in files:
        text = path.read_text(encoding="utf-8")
        try:
            want = canonical(path, text)
        except ValueError as e:  # json.JSONDecodeError is a ValueError
            print(f"{shown(path)}: not valid JSON: {e}", file=sys.stderr)
            bad += 1
            continue
        if want == text:
            continue
        if args.fix:
            path.write_text(want, encoding="utf-8")
        else:
            print(f"{shown(path)}: not in the house JSON form (scripts/json_format.py --fix)", file=sys.stderr)
            bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
