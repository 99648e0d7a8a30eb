#!/usr/bin/env python3
"""Writes a pseudo-language for tests from the template: every text 40% longer, its letters
accented, between brackets, so that a text shown in plain English was never translated, and a
layout that cannot grow clips.

    make_pseudo.py kelvane.pot OUTPUT.po

Placeholders ({name}, $), line breaks, mnemonic markers (&) and the file name TIMESET.TXT stay
as they are.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_catalogues import read_po  # noqa: E402

ACCENTS = dict(zip("AaCcEeIiNnOoSsUuYyZz", "ÀàÇçÉéÎîÑñÖöŠšÜüÝýŽž"))
KEEP = re.compile(r"(\{[a-z]+\}|\$|&&?|\n|TIMESET\.TXT|%[a-z])")
PADDING = "·ΩЖ"


def pseudo(text):
    if text == ".":
        return ","  # the decimal separator: a comma, as many languages write it
    out = []
    for piece in KEEP.split(text):
        if KEEP.fullmatch(piece or "x"):
            out.append(piece)
        else:
            out.append("".join(ACCENTS.get(c, c) for c in piece))
    body = "".join(out)
    letters = sum(1 for c in text if c.isalnum())
    extra = (letters * 4 + 9) // 10
    padding = (PADDING * (extra // len(PADDING) + 1))[:extra]
    # The padding goes before the last line break's end, so each line of a message grows.
    return "[" + body + padding + "]"


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    lines = [
        'msgid ""',
        'msgstr ""',
        '"Content-Type: text/plain; charset=UTF-8\\n"',
        '"Plural-Forms: nplurals=2; plural=(n != 1);\\n"',
        "",
    ]
    for entry in read_po(argv[1]):
        if entry["msgid"] == "":
            continue
        if entry.get("references"):
            lines.append("#: " + " ".join(f"{r}:1" for r in entry["references"]))
        lines.append("msgid " + quote(entry["msgid"]))
        if entry["msgid_plural"] is not None:
            lines.append("msgid_plural " + quote(entry["msgid_plural"]))
            lines.append("msgstr[0] " + quote(pseudo(entry["msgid"])))
            lines.append("msgstr[1] " + quote(pseudo(entry["msgid_plural"])))
        else:
            lines.append("msgstr " + quote(pseudo(entry["msgid"])))
        lines.append("")
    with open(argv[2], "w", encoding="utf-8") as out:
        out.write("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
