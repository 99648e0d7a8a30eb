#!/usr/bin/env python3
"""Writes the bare dialog's resource script: the main dialog's template as kelvane.rc has it
(size, font, styles, controls and texts), once in English and once in each language of
po/LINGUAS with that language's texts, mirrored in a language written from right to left. The
system's resource loader takes the template of the user's language by itself, so the bare
dialog shows each language with no logic of its own.

Usage: make_bare_rc.py kelvane.rc PO_FOLDER OUTPUT
"""
import os
import re
import sys

import polib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "res"))
import rc_file  # noqa: E402

# Each language's resource language. The loader tries the user's language, then the same with a
# neutral sublanguage, and English where neither is there.
RESOURCE_LANGUAGES = {
    "ar": "LANG_ARABIC, SUBLANG_NEUTRAL", "cs": "LANG_CZECH, SUBLANG_NEUTRAL",
    "da": "LANG_DANISH, SUBLANG_NEUTRAL", "de": "LANG_GERMAN, SUBLANG_NEUTRAL",
    "el": "LANG_GREEK, SUBLANG_NEUTRAL", "es": "LANG_SPANISH, SUBLANG_NEUTRAL",
    "fa": "LANG_FARSI, SUBLANG_NEUTRAL", "fi": "LANG_FINNISH, SUBLANG_NEUTRAL",
    "fr": "LANG_FRENCH, SUBLANG_NEUTRAL", "he": "LANG_HEBREW, SUBLANG_NEUTRAL",
    "hi": "LANG_HINDI, SUBLANG_NEUTRAL", "hu": "LANG_HUNGARIAN, SUBLANG_NEUTRAL",
    "id": "LANG_INDONESIAN, SUBLANG_NEUTRAL", "it": "LANG_ITALIAN, SUBLANG_NEUTRAL",
    "ja": "LANG_JAPANESE, SUBLANG_NEUTRAL", "ko": "LANG_KOREAN, SUBLANG_NEUTRAL",
    "nb": "LANG_NORWEGIAN, SUBLANG_NORWEGIAN_BOKMAL", "nl": "LANG_DUTCH, SUBLANG_NEUTRAL",
    "pl": "LANG_POLISH, SUBLANG_NEUTRAL", "pt_BR": "LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN",
    "pt_PT": "LANG_PORTUGUESE, SUBLANG_PORTUGUESE", "ro": "LANG_ROMANIAN, SUBLANG_NEUTRAL",
    "ru": "LANG_RUSSIAN, SUBLANG_NEUTRAL", "sv": "LANG_SWEDISH, SUBLANG_NEUTRAL",
    "th": "LANG_THAI, SUBLANG_NEUTRAL", "tr": "LANG_TURKISH, SUBLANG_NEUTRAL",
    "uk": "LANG_UKRAINIAN, SUBLANG_NEUTRAL", "vi": "LANG_VIETNAMESE, SUBLANG_NEUTRAL",
    "zh_CN": "LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED", "zh_TW": "LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL",
}
RIGHT_TO_LEFT = {"ar", "fa", "he"}
TEMPLATE = "IDD_KELVANE_DIALOG"


def main_dialog(script):
    """The main dialog's statements, from its DIALOGEX line to its END."""
    with open(script, encoding="utf-8") as f:
        lines = f.read().splitlines()
    start = next(i for i, line in enumerate(lines) if re.match(TEMPLATE + r"\s+DIALOGEX\b", line))
    end = next(i for i in range(start, len(lines)) if lines[i].strip() == "END")
    return lines[start:end + 1]


def quoted(text):
    return '"' + text.replace('"', '""').replace("\n", "\\n").replace("\t", "\\t") + '"'


def translated(dialog, translate, right_to_left):
    out = []
    for line in dialog:
        # Named apart from the program's window in every language: tools find each by its caption.
        if line.startswith("CAPTION"):
            out.append('CAPTION "Bare dialog"')
            continue
        line = re.sub(rc_file.STRING, lambda m: quoted(translate(rc_file.unquote(m.group(1)))), line)
        if right_to_left and line.startswith("EXSTYLE"):
            line += " | WS_EX_LAYOUTRTL"
        out.append(line)
    out[0] = re.sub(r"^" + TEMPLATE, "1", out[0])
    return out


def main(script, po_folder, output):
    dialog = main_dialog(script)
    lines = ["// Written by bench/bare/make_bare_rc.py from kelvane.rc and the translations.",
             "#pragma code_page(65001)", "#include <winresrc.h>", '#include "res/resource.h"', "",
             "#ifndef IDC_STATIC", "#define IDC_STATIC (-1)", "#endif", "",
             "LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US", *translated(dialog, lambda text: text, False)]
    with open(os.path.join(po_folder, "LINGUAS"), encoding="utf-8") as f:
        codes = [code for line in f for code in line.split() if not code.startswith("#")]
    for code in codes:
        catalogue = polib.pofile(os.path.join(po_folder, code + ".po"))
        texts = {entry.msgid: entry.msgstr for entry in catalogue if entry.msgstr and not entry.obsolete}
        lines += ["", f"LANGUAGE {RESOURCE_LANGUAGES[code]}",
                  *translated(dialog, lambda text: texts.get(text, text), code in RIGHT_TO_LEFT)]
    lines += ["", "// The program's own manifests: common controls 6 for the build's processor.", "#ifdef _WIN64",
              'CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST "kelvane-amd64.manifest"', "#else",
              'CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST "kelvane.manifest"', "#endif", ""]
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
