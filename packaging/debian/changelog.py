#!/usr/bin/env python3
"""Writes the Debian changelog of the package from NEWS, whose entries are its one source.

Usage: changelog.py NEWS MAINTAINER OUTPUT

Each NEWS entry is a heading "Kelvane VERSION (YYYY-MM-DD)" underlined with '=', then its text:
paragraphs and "- " items. Every entry becomes one changelog entry, newest first as in NEWS.
"""
import datetime
import re
import sys
import textwrap

HEADING = re.compile(r"^Kelvane (\S+) \((\d{4}-\d{2}-\d{2})\)$")


def entries(text):
    """(version, date, [item, ...]) for each entry of NEWS, in its order."""
    found = []
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        match = HEADING.match(lines[i])
        if match and i + 1 < len(lines) and set(lines[i + 1]) == {"="}:
            found.append((match.group(1), match.group(2), []))
            i += 2
            continue
        if found:
            line = lines[i]
            items = found[-1][2]
            if not line.strip():
                items.append(None)
            elif line.startswith("- ") or not items or items[-1] is None:
                items.append(line[2:].strip() if line.startswith("- ") else line.strip())
            else:
                items[-1] += " " + line.strip()
        i += 1
    return [(v, d, [item for item in items if item]) for v, d, items in found]


def changelog(text, maintainer):
    out = []
    for version, date, items in entries(text):
        day = datetime.datetime.strptime(date, "%Y-%m-%d").replace(tzinfo=datetime.timezone.utc)
        out.append("kelvane (%s) unstable; urgency=medium\n\n" % version)
        for item in items:
            out.append(textwrap.fill(item, width=78, initial_indent="  * ", subsequent_indent="    ") + "\n")
        out.append("\n -- %s  %s\n\n" % (maintainer, day.strftime("%a, %d %b %Y %H:%M:%S +0000")))
    return "".join(out).rstrip("\n") + "\n"


def main():
    news, maintainer, output = sys.argv[1:]
    with open(news, encoding="utf-8") as f:
        text = f.read()
    if not entries(text):
        sys.exit("%s: no entry" % news)
    with open(output, "w", encoding="utf-8") as f:
        f.write(changelog(text, maintainer))


if __name__ == "__main__":
    main()
