#!/usr/bin/env python3
"""Folds assets/glyphs.tsv (name pattern -> glyph recipe) into the manifest's last column.

Usage: scripts/apply_glyphs.py [--check]
Every picture row gets the recipe of the first pattern that matches its name (sounds, particles
and fonts have no such column). Rows may come with or without it: the result always has it. Run after
adding or renaming pictures, or after a merge that brought rows without it. --check changes
nothing and fails when the manifest differs from what the table says.
"""
import fnmatch
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
MANIFEST = ROOT / "assets" / "manifest.tsv"
TABLE = ROOT / "assets" / "glyphs.tsv"
COLUMN_NOTE = "#   glyph    picture: what is drawn over the shape (assets/glyphs.tsv, scripts/apply_glyphs.py)"


def read_table():
    rules = []
    for line in TABLE.read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#") or line.startswith("pattern\t"):
            continue
        pattern, recipe = line.split("\t", 1)
        rules.append((pattern, recipe.strip() or "-"))
    return rules


def recipe_for(name, rules):
    for pattern, recipe in rules:
        if fnmatch.fnmatchcase(name, pattern):
            return recipe
    return "-"


def fold(text, rules):
    out = []
    for line in text.splitlines():
        if line.startswith("#   glyph "):
            continue  # written again just above the header row
        fields = line.split("\t")
        if not line or line.startswith("#") or len(fields) < 2:
            out.append(line)
            continue
        if len(fields) not in (8, 9):
            sys.exit(f"apply_glyphs: a row with {len(fields)} columns: {line}")
        if fields[0] == "name":
            out.insert(len(out), COLUMN_NOTE)
            out.append("\t".join(fields[:8] + ["glyph"]))
        elif fields[1] == "picture":
            # Invisible pictures show nothing, so nothing is drawn on them.
            recipe = "-" if fields[4] == "clear" else recipe_for(fields[0], rules)
            out.append("\t".join(fields[:8] + [recipe]))
        else:
            out.append("\t".join(fields[:8]))  # only pictures carry the column
    return "\n".join(out) + "\n"


def main():
    rules = read_table()
    old = MANIFEST.read_text(encoding="utf-8")
    new = fold(old, rules)
    if "--check" in sys.argv[1:]:
        if new != old:
            sys.exit("apply_glyphs: assets/manifest.tsv is not folded with assets/glyphs.tsv; run scripts/apply_glyphs.py")
        return
    if new != old:
        MANIFEST.write_text(new, encoding="utf-8")
    pics = sum(1 for l in new.splitlines() if "\tpicture\t" in l)
    drawn = sum(1 for l in new.splitlines() if "\tpicture\t" in l and not l.endswith("\t-"))
    print(f"apply_glyphs: {drawn} of {pics} pictures have a glyph")


if __name__ == "__main__":
    main()
