#!/usr/bin/env python3
"""Writes the texts of the Windows program's resource script as a C++ header, so that the Linux
program shows the very same words: the script is their one source.

Usage: rc_texts.py kelvane.rc KelvaneTexts.h
"""
import re
import sys

# Each constant of the header, and where its text stands in the script: a dialog's caption, the
# text of the control with an id, or the n-th non-empty text among the controls without one.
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
)
# The system menu's entry as the script writes it, keyboard mark and dots included: its
# translation is found by that text, and the Linux menu item drops both (MenuItemText.h).
MENU_ITEM = ("kAboutMenuEntry", "IDS_ABOUTBOX")

STRING = r'"((?:[^"]|"")*)"'


def unquote(text):
    """A resource string: "" stands for a quote; \\n stays the escape it is in C++ too."""
    return text.replace('""', '"')


def read_dialogs(script):
    dialogs = {}
    current = None
    for line in script.splitlines():
        line = line.strip()
        if match := re.match(r"(\w+)\s+DIALOGEX\b", line):
            current = dialogs.setdefault(match.group(1), {"statics": []})
        elif current is None:
            continue
        elif line == "END":
            current = None
        elif match := re.match(r"CAPTION\s+" + STRING + r"\s*$", line):
            current["CAPTION"] = unquote(match.group(1))
        elif match := re.match(r"CONTROL\s+" + STRING + r"\s*,\s*(\w+)\s*,", line):
            text, control = unquote(match.group(1)), match.group(2)
            if control == "IDC_STATIC":
                if text:
                    current["statics"].append(text)
            else:
                current[control] = text
    return dialogs


def read_string(script, name):
    match = re.search(r"^\s*" + name + r"\s+" + STRING + r"\s*$", script, re.MULTILINE)
    if not match:
        raise SystemExit(f"rc_texts.py: no string {name} in the resource script")
    return unquote(match.group(1))


def literal(text):
    """A wide C++ literal: the script's escapes (\\n, \\\\) are C++'s too; only quotes change."""
    return 'L"' + text.replace('"', '\\"') + '"'


def main(source, target):
    with open(source, encoding="utf-8") as f:
        script = f.read()
    dialogs = read_dialogs(script)
    lines = [
        "// Written by src/res/rc_texts.py from the resource script kelvane.rc at build time.",
        "#pragma once",
        "",
        "namespace kelvane {",
        "",
    ]
    for name, dialog, where in TEXTS:
        try:
            controls = dialogs[dialog]
            text = controls["statics"][where[1]] if isinstance(where, tuple) else controls[where]
        except (KeyError, IndexError):
            raise SystemExit(f"rc_texts.py: {dialog} has no text for {name} ({where})")
        lines.append(f"inline constexpr wchar_t {name}[] = {literal(text)};")
    name, string = MENU_ITEM
    lines.append(f"inline constexpr wchar_t {name}[] = {literal(read_string(script, string))};")
    lines += ["", "}  // namespace kelvane", ""]
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
