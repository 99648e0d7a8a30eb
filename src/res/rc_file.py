"""The texts of the resource script kelvane.rc, as the program shows them: each dialog's
caption and its controls' texts, and the string table's strings, in the script's order.

It reads the statements the script writes its texts with: `NAME DIALOGEX ...` up to its END,
with `CAPTION "..."` and `CONTROL "text", ID, ...` on one line each, and `ID "text"` inside
STRINGTABLE.
"""
import re
from typing import NamedTuple

STRING = r'"((?:[^"]|"")*)"'


class Text(NamedTuple):
    block: str  # the dialog's name, or STRINGTABLE
    key: str  # CAPTION, the control's id (IDC_STATIC for each without one), or the string's id
    text: str  # "" where the control has no text
    line: int


def unquote(text):
    """"" stands for a quote in a resource string; its other escapes are C's."""
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text.replace('""', '"'))


def read(path):
    texts, block = [], None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if match := re.match(r"(\w+)\s+DIALOGEX\b", line):
                block = match.group(1)
            elif line == "STRINGTABLE":
                block = "STRINGTABLE"
            elif line == "END":
                block = None
            elif block == "STRINGTABLE":
                if match := re.match(r"(\w+)\s+" + STRING + r"\s*$", line):
                    texts.append(Text(block, match.group(1), unquote(match.group(2)), number))
            elif block and (match := re.match(r"CAPTION\s+" + STRING + r"\s*$", line)):
                texts.append(Text(block, "CAPTION", unquote(match.group(1)), number))
            elif block and (match := re.match(r"CONTROL\s+" + STRING + r"\s*,\s*(\w+)\s*,", line)):
                texts.append(Text(block, match.group(2), unquote(match.group(1)), number))
    return texts
