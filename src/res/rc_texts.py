#!/usr/bin/env python3
"""Writes the texts of the Windows program's resource script as a C++ header, so that the Linux
program shows the very same words: the script is their one source.

Usage: rc_texts.py kelvane.rc KelvaneTexts.h
"""
import sys

import rc_file

# Each constant of the header, and where its text stands in the script: a dialog's caption, the
# text of the control with an id, the n-th non-empty text among the controls without one, or a
# string of the string table.
TEXTS = (
    ("kMainTitle", "IDD_KELVANE_DIALOG", "CAPTION"),
    ("kHeaderTemplate", "IDD_KELVANE_DIALOG", "IDC_STATIC_HEADER"),
    ("kIntroduction", "IDD_KELVANE_DIALOG", ("IDC_STATIC", 0)),
    ("kStep1", "IDD_KELVANE_DIALOG", "IDC_STATIC_STEP1"),
    ("kStep2", "IDD_KELVANE_DIALOG", "IDC_STATIC_STEP2"),
    ("kStep3", "IDD_KELVANE_DIALOG", "IDC_STATIC_STEP3"),
    ("kStep4", "IDD_KELVANE_DIALOG", "IDC_STATIC_STEP4"),
    ("kStep5", "IDD_KELVANE_DIALOG", "IDC_STATIC_STEP5"),
    ("kRestartButton", "IDD_KELVANE_DIALOG", "IDC_BUTTON_RESTART"),
    ("kWriteButton", "IDD_KELVANE_DIALOG", "IDOK"),
    ("kExitButton", "IDD_KELVANE_DIALOG", "IDCANCEL"),
    ("kAboutTitle", "IDD_ABOUTBOX", "CAPTION"),
    ("kAboutNameTemplate", "IDD_ABOUTBOX", "IDC_STATIC_VERSION"),
    ("kAboutDescription", "IDD_ABOUTBOX", ("IDC_STATIC", 0)),
    ("kAboutLinkIntroduction", "IDD_ABOUTBOX", ("IDC_STATIC", 1)),
    ("kAboutLink", "IDD_ABOUTBOX", "IDC_MFCLINK"),
    ("kOkButton", "IDD_ABOUTBOX", "IDOK"),
    # The system menu's entry as the script writes it, keyboard mark and dots included: its
    # translation is found by that text, and the Linux menu item drops both (MenuItemText.h).
    ("kAboutMenuEntry", "STRINGTABLE", "IDS_ABOUTBOX"),
)


def text_of(texts, block, where):
    if isinstance(where, tuple):
        key, index = where
        return [t.text for t in texts if (t.block, t.key) == (block, key) and t.text][index]
    return next(t.text for t in texts if (t.block, t.key) == (block, where))


def literal(text):
    """A wide C++ literal of the text."""
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t")
    return 'L"' + escaped + '"'


def main(source, target):
    texts = rc_file.read(source)
    lines = [
        "// Written by src/res/rc_texts.py from the resource script kelvane.rc at build time.",
        "#pragma once",
        "",
        "namespace kelvane {",
        "",
    ]
    for name, block, where in TEXTS:
        try:
            text = text_of(texts, block, where)
        except (StopIteration, IndexError):
            raise SystemExit(f"rc_texts.py: {block} has no text for {name} ({where})")
        lines.append(f"inline constexpr wchar_t {name}[] = {literal(text)};")
    lines += ["", "}  // namespace kelvane", ""]
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
