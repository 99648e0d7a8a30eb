#!/usr/bin/env python3
"""Checks that the installed program speaks every language of po/LINGUAS: its catalogue
kelvane.mo under the locale folder, and the translated texts of its desktop entry (Name,
GenericName, Comment, Keywords) and metainfo (name, summary, each paragraph of the description,
developer_name), each the translators' text from po/<language>.po.

    check_installed_translations.py --po-dir PO --prefix PREFIX --desktop-file REL --metainfo REL
        --locale-dir REL
"""

import argparse
import configparser
import gettext
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"
DESKTOP_KEYS = ("Name", "GenericName", "Comment", "Keywords")
METAINFO_ELEMENTS = ("name", "summary", "description/p", "developer_name")


def normalized(text):
    """XML's white space as one space; a no-break space is text."""
    return re.sub(r"[ \t\r\n]+", " ", text).strip()


def catalogue(po, folder):
    mo = os.path.join(folder, os.path.basename(po) + ".mo")
    subprocess.run(["msgfmt", "-o", mo, po], check=True)
    with open(mo, "rb") as f:
        return gettext.GNUTranslations(f)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("--po-dir", "--prefix", "--desktop-file", "--metainfo", "--locale-dir"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()
    with open(os.path.join(args.po_dir, "LINGUAS"), encoding="utf-8") as f:
        languages = [line.strip() for line in f if line.strip() and not line.startswith("#")]

    entry = configparser.RawConfigParser(interpolation=None, strict=True)
    entry.optionxform = str
    entry.read(os.path.join(args.prefix, args.desktop_file), encoding="utf-8")
    section = entry["Desktop Entry"]
    component = ElementTree.parse(os.path.join(args.prefix, args.metainfo)).getroot()

    faults = []
    with tempfile.TemporaryDirectory() as folder:
        for language in languages:
            mo = os.path.join(args.prefix, args.locale_dir, language, "LC_MESSAGES", "kelvane.mo")
            if not os.path.isfile(mo):
                faults.append(f"{language}: no {mo}")
            tr = catalogue(os.path.join(args.po_dir, f"{language}.po"), folder)
            for key in DESKTOP_KEYS:
                shown = section.get(f"{key}[{language}]")
                if shown != tr.gettext(section[key]):
                    faults.append(f"{language}: desktop entry {key}[{language}] is {shown!r}, "
                                  f"expected {tr.gettext(section[key])!r}")
            for path in METAINFO_ELEMENTS:
                english = [e for e in component.findall(path) if XML_LANG not in e.attrib]
                localized = [e for e in component.findall(path) if e.get(XML_LANG) == language]
                expected = [tr.gettext(normalized("".join(e.itertext()))) for e in english]
                shown = [normalized("".join(e.itertext())) for e in localized]
                if shown != expected:
                    faults.append(f"{language}: metainfo {path} is {shown!r}, expected {expected!r}")
    for fault in faults:
        print(fault)
    print(f"{len(languages)} languages, {len(faults)} faults")
    return 1 if faults or not languages else 0


if __name__ == "__main__":
    sys.exit(main())
