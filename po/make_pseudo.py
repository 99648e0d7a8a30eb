#!/usr/bin/env python3
"""Writes a pseudo-language for tests from the template: every text 40% longer, its letters
accented, between brackets, so that a text shown in plain English was never translated, and a
layout that cannot grow clips.

    make_pseudo.py kelvane.pot OUTPUT.po

Placeholders ({name}, $), line breaks, mnemonic markers (&) and the file name TIMESET.TXT stay
as they are.
"""

import re
import sys

import polib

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


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    catalogue = polib.POFile(wrapwidth=0)
    catalogue.header = "A pseudo-language for tests, written by po/make_pseudo.py from the template."
    catalogue.metadata = {"Content-Type": "text/plain; charset=UTF-8",
                          "Plural-Forms": "nplurals=2; plural=(n != 1);"}
    for entry in polib.pofile(argv[1]):
        if entry.obsolete:
            continue
        translated = polib.POEntry(msgid=entry.msgid, occurrences=entry.occurrences)
        if entry.msgid_plural:
            translated.msgid_plural = entry.msgid_plural
            translated.msgstr_plural = {0: pseudo(entry.msgid), 1: pseudo(entry.msgid_plural)}
        else:
            translated.msgstr = pseudo(entry.msgid)
        catalogue.append(translated)
    catalogue.save(argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
