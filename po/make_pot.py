#!/usr/bin/env python3
"""Writes kelvane.pot, the template of every English text that either program shows: the texts
of the dialog templates and the string table in src/res/kelvane.rc, the catalogue
src/core/texts/Catalogue.def, and the Linux program's desktop entry and AppStream metainfo (the
texts that msgfmt --desktop and --xml look up there). One entry per distinct text; msgid is the
text itself. A text the catalogue counts (KELVANE_COUNTED_TEXT, the seconds line) is a plural
entry: one English text, a form per plural form of each language.

Usage: make_pot.py OUTPUT [--compare CHECKED_IN]
With --compare, exits with 1 and a diff when CHECKED_IN differs from what was written.
"""
import difflib
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

import polib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "src", "res"))
import rc_file  # noqa: E402

RC = "src/res/kelvane.rc"
CATALOGUE = "src/core/texts/Catalogue.def"
DESKTOP = "src/linux/res/kelvane.desktop.in"
METAINFO = "src/linux/res/kelvane.metainfo.xml.in"
DIALOGS = {"IDD_KELVANE_DIALOG": "The main window", "IDD_ABOUTBOX": "The About box"}
# What a translator needs to know of a template's text beyond where it shows.
RC_NOTES = {
    ("IDD_KELVANE_DIALOG", "IDC_STATIC_STEP3"): '"Power" is the name of the camera\'s button.',
    ("IDD_KELVANE_DIALOG", "IDC_STATIC_STEP2"): 'The button\'s name as the button "Write data to camera" shows it.',
    ("IDD_ABOUTBOX", "IDC_STATIC_VERSION"): '$: the version line, such as "Version: 1.0.0.1".',
    ("IDD_ABOUTBOX", "IDC_MFCLINK"): "The title of a forum thread that the link opens.",
    ("STRINGTABLE", "IDS_ABOUTBOX"): "The window menu's entry that opens the About box; & marks its access key. "
                                     "The Linux program shows it without & and the dots.",
}
KINDS = {"IDOK": "button", "IDCANCEL": "button", "IDC_BUTTON_RESTART": "button", "IDC_MFCLINK": "link"}

C_STRING = r'"((?:[^"\\]|\\.)*)"'


def c_unescape(text):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text)


def rc_texts(path):
    """(text, note, line) of each non-empty text of the dialogs and the string table."""
    entries = []
    for t in rc_file.read(os.path.join(ROOT, path)):
        if not t.text:
            continue
        if t.block == "STRINGTABLE":
            note = RC_NOTES.get((t.block, t.key), "")
        elif t.key == "CAPTION":
            note = f"{DIALOGS[t.block]}: its title."
        else:
            note = f"{DIALOGS[t.block]}: a {KINDS.get(t.key, 'text')}."
            if extra := RC_NOTES.get((t.block, t.key)):
                note += " " + extra
        entries.append((t.text, note, t.line))
    return entries


def catalogue_texts(path):
    """(text, note, line) of each text of the catalogue, and the set of the counted ones."""
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        source = f.read()
    pieces = r'((?:\s*' + C_STRING + r')+)'
    entries, counted = [], set()
    pattern = r"^KELVANE_(COUNTED_)?TEXT\(\s*(\w+)\s*," + pieces + r"\s*," + pieces + r"\s*\)"
    for match in re.finditer(pattern, source, re.M):
        joined = [c_unescape("".join(re.findall(C_STRING, group))) for group in (match.group(3), match.group(5))]
        number = source.count("\n", 0, match.start()) + 1
        entries.append((joined[0], joined[1], number))
        if match.group(1):
            counted.add(joined[0])
    if not entries:
        raise SystemExit(f"make_pot.py: no texts in {path}")
    return entries, counted


# The keys of the desktop entry that msgfmt --desktop translates, and what each is.
DESKTOP_NOTES = {
    "Name": "The desktop entry: the program's name in menus.",
    "GenericName": "The desktop entry: what kind of program it is, shown beside or instead of its name.",
    "Comment": "The desktop entry: a tooltip on the program's icon.",
    "Keywords": "The desktop entry: search words, each ended by ';'. Keep TIMESET.TXT; "
                "keeping the English words as well helps searches.",
}
# The metainfo's elements that msgfmt --xml translates (the ITS rules of AppStream).
METAINFO_NOTES = {
    "name": "The software centre: the program's name.",
    "summary": "The software centre: the program in one line.",
    "p": "The software centre: a paragraph of the program's description.",
    "developer_name": "The software centre: who makes the program.",
}


def desktop_texts(path):
    entries = []
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            key, _, value = line.rstrip("\n").partition("=")
            if key in DESKTOP_NOTES and value:
                entries.append((value, DESKTOP_NOTES[key], number))
    return entries


def metainfo_texts(path):
    """Whitespace runs count as one space, as msgfmt --xml reads them."""
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        source = f.read()
    entries, position = [], 0
    for element in ElementTree.fromstring(source).iter():
        # The elements come in the order of their start tags, so each one's line is found by
        # searching on from the one before.
        position = source.index("<" + element.tag, position)
        if element.tag in METAINFO_NOTES and element.get("translate") != "no":
            text = " ".join("".join(element.itertext()).split())
            if text:
                entries.append((text, METAINFO_NOTES[element.tag], source.count("\n", 0, position) + 1))
        position += 1
    return entries


def pot():
    merged = {}  # text -> (notes, references), in order of first appearance
    catalogue, plurals = catalogue_texts(CATALOGUE)
    sources = ((RC, rc_texts(RC)), (CATALOGUE, catalogue),
               (DESKTOP, desktop_texts(DESKTOP)), (METAINFO, metainfo_texts(METAINFO)))
    for path, entries in sources:
        for text, note, line in entries:
            notes, references = merged.setdefault(text, ([], []))
            if note and note not in notes:
                notes.append(note)
            references.append((path, str(line)))
    template = polib.POFile(wrapwidth=0)
    template.header = ("The English texts of Kelvane, for translators: one <language>.po file each.\n"
                       "Written by po/make_pot.py; do not edit.")
    template.metadata = {"Project-Id-Version": "kelvane", "MIME-Version": "1.0",
                         "Content-Type": "text/plain; charset=UTF-8", "Content-Transfer-Encoding": "8bit"}
    for text, (notes, references) in merged.items():
        entry = polib.POEntry(msgid=text, comment="\n".join(notes), occurrences=references)
        if text in plurals:
            entry.msgid_plural = text
            entry.msgstr_plural = {0: "", 1: ""}
        template.append(entry)
    return str(template)


def main(argv):
    if len(argv) not in (1, 3) or (len(argv) == 3 and argv[1] != "--compare"):
        raise SystemExit(__doc__)
    written = pot()
    with open(argv[0], "w", encoding="utf-8") as f:
        f.write(written)
    if len(argv) == 3:
        with open(argv[2], encoding="utf-8") as f:
            checked_in = f.read()
        if checked_in != written:
            sys.stdout.writelines(difflib.unified_diff(checked_in.splitlines(True), written.splitlines(True),
                                                       argv[2], argv[0]))
            print(f"\n{argv[2]} is out of date: run python3 po/make_pot.py {argv[2]}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
