#!/usr/bin/env python3
"""Writes, for each language of po/LINGUAS, the plural form that gettext picks for every number
from 0 to 1000: the table that the program's compiled plural rules are checked against.

    write_plural_table.py --msgfmt MSGFMT --po-dir PO_DIR OUTPUT.inc

gettext's choice is read back as gettext makes it: a catalogue with the language's Plural-Forms
header and one plural text whose form i reads "i", compiled by msgfmt and read by Python's
gettext. Each line of the output is a C++ initializer, {"code", "forms"}, form n being the nth
digit.
"""

import argparse
import gettext
import os
import subprocess
import sys
import tempfile

import polib

LAST = 1000


def linguas(po_dir):
    with open(os.path.join(po_dir, "LINGUAS"), encoding="utf-8") as f:
        return [code for line in f if not line.startswith("#") for code in line.split()]


def gettext_forms(msgfmt, plural_forms, folder):
    """The form gettext picks for 0 to LAST under the Plural-Forms header."""
    nplurals = int(plural_forms.split("nplurals=")[1].split(";")[0])
    po = polib.POFile()
    po.metadata = {"Content-Type": "text/plain; charset=UTF-8", "Plural-Forms": plural_forms}
    po.append(polib.POEntry(msgid="form", msgid_plural="forms",
                            msgstr_plural={i: str(i) for i in range(nplurals)}))
    po_path = os.path.join(folder, "forms.po")
    mo_path = os.path.join(folder, "forms.mo")
    po.save(po_path)
    subprocess.run([msgfmt, "-o", mo_path, po_path], check=True)
    with open(mo_path, "rb") as f:
        translation = gettext.GNUTranslations(f)
    forms = [translation.ngettext("form", "forms", n) for n in range(LAST + 1)]
    # A rule beyond its own count gives gettext's English text here: no digit to write.
    if any(not form.isdigit() or len(form) != 1 for form in forms):
        raise ValueError(f"a form beyond the count of {plural_forms!r}")
    return "".join(forms)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--msgfmt", default="msgfmt")
    parser.add_argument("--po-dir", required=True)
    parser.add_argument("output")
    args = parser.parse_args()
    lines = ["// Written by write_plural_table.py from po/LINGUAS and gettext; do not edit."]
    with tempfile.TemporaryDirectory() as folder:
        for code in linguas(args.po_dir):
            header = polib.pofile(os.path.join(args.po_dir, code + ".po")).metadata.get("Plural-Forms", "")
            if not header:
                header = "nplurals=2; plural=n != 1;"  # gettext's default
            lines.append(f'{{"{code}", "{gettext_forms(args.msgfmt, header, folder)}"}},')
    text = "\n".join(lines) + "\n"
    try:
        with open(args.output, encoding="utf-8") as existing:
            if existing.read() == text:
                return 0
    except FileNotFoundError:
        pass
    with open(args.output, "w", encoding="utf-8") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
