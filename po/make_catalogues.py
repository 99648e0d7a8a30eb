#!/usr/bin/env python3
"""Writes the compiled catalogues that the Windows program carries: every language's texts from
its .po file, in one C++ source (UTF-8 strings, looked up by their English text).

    make_catalogues.py [--from SOURCE ...] OUTPUT.cpp LANG=FILE.po [LANG=FILE.po ...]

With --from, only the entries whose "#:" references name one of those sources are kept (the
Windows program shows none of the desktop entry's texts, say); entries without references stay.

A fuzzy or empty entry is left out, so that the program shows its English text. The texts of a
plural entry are its forms, joined by NUL characters; the language's Plural-Forms expression
picks one at run time.
"""

import re
import sys

ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r", "a": "\a", "b": "\b",
           "f": "\f", "v": "\v"}


def unquote(text):
    text = text.strip()
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise ValueError(f"not a quoted string: {text}")
    out = []
    i = 1
    while i < len(text) - 1:
        c = text[i]
        if c == "\\":
            i += 1
            e = text[i]
            if e in ESCAPES:
                out.append(ESCAPES[e])
            elif e in "01234567":
                digits = re.match(r"[0-7]{1,3}", text[i:]).group(0)
                out.append(chr(int(digits, 8)))
                i += len(digits) - 1
            else:
                raise ValueError(f"unknown escape \\{e} in {text}")
        else:
            out.append(c)
        i += 1
    return "".join(out)


def read_po(path):
    """The entries of a .po file: dicts with msgid, msgid_plural (or None), msgstr (a list of
    forms) and fuzzy. Obsolete (#~) entries are skipped."""
    entries = []
    entry = None
    field = None

    def finish():
        nonlocal entry
        if entry is not None and "msgid" in entry:
            entries.append(entry)
        entry = None

    with open(path, encoding="utf-8") as po:
        for number, raw in enumerate(po, 1):
            line = raw.strip()
            if not line:
                finish()
                field = None
                continue
            if line.startswith("#"):
                if entry is not None and "msgid" in entry and field and field != "comment":
                    finish()
                if entry is None:
                    entry = {"fuzzy": False, "msgid_plural": None, "msgstr": {}}
                if line.startswith("#:"):
                    entry.setdefault("references", []).extend(r.rsplit(":", 1)[0] for r in line[2:].split())
                if line.startswith("#,") and "fuzzy" in [f.strip() for f in line[2:].split(",")]:
                    entry["fuzzy"] = True
                field = "comment"
                continue
            match = re.match(r"(msgctxt|msgid_plural|msgid|msgstr)(?:\[(\d+)\])?\s+(.*)$", line)
            if match:
                keyword, index, rest = match.groups()
                if keyword in ("msgid", "msgctxt") and entry is not None and "msgid" in entry:
                    finish()
                if entry is None:
                    entry = {"fuzzy": False, "msgid_plural": None, "msgstr": {}}
                if keyword == "msgstr":
                    field = ("msgstr", int(index or 0))
                    entry["msgstr"][field[1]] = unquote(rest)
                else:
                    field = keyword
                    entry[keyword] = unquote(rest)
                continue
            if line.startswith('"'):
                if isinstance(field, tuple):
                    entry["msgstr"][field[1]] += unquote(line)
                elif field in ("msgid", "msgid_plural", "msgctxt"):
                    entry[field] += unquote(line)
                else:
                    raise ValueError(f"{path}:{number}: a string outside an entry")
                continue
            raise ValueError(f"{path}:{number}: cannot read: {line}")
    finish()
    for e in entries:
        e["msgstr"] = [e["msgstr"][i] for i in sorted(e["msgstr"])]
    return entries


def plural_expression(header):
    match = re.search(r"Plural-Forms:\s*nplurals\s*=\s*(\d+)\s*;\s*plural\s*=\s*([^;\n]+);?", header)
    if not match:
        return 2, "n != 1"  # gettext's own default, English's rule
    return int(match.group(1)), match.group(2).strip()


def texts_of(entries, sources):
    """msgid -> (plural, text) of the usable entries, and the header's Plural-Forms."""
    header = next((e for e in entries if e["msgid"] == "" and "msgctxt" not in e), None)
    nplurals, plural = plural_expression(header["msgstr"][0] if header else "")
    texts = {}
    for e in entries:
        if e["msgid"] == "" or "msgctxt" in e:
            continue
        if sources and e.get("references") and not set(e["references"]) & sources:
            continue
        is_plural = e["msgid_plural"] is not None
        forms = e["msgstr"]
        if e["fuzzy"] or not forms or any(not f for f in forms):
            texts[e["msgid"]] = (is_plural, None)
            continue
        texts[e["msgid"]] = (is_plural, "\0".join(forms) if is_plural else forms[0])
    return nplurals, plural, texts


def literal(text):
    """A C string literal of `text`'s UTF-8 bytes, with every non-ASCII byte escaped, so the
    source reads the same under any source character set."""
    out = ['"']
    for byte in text.encode("utf-8"):
        c = chr(byte)
        if c == "\\":
            out.append("\\\\")
        elif c == '"':
            out.append('\\"')
        elif c == "\n":
            out.append("\\n")
        elif 32 <= byte < 127 and c != "?":  # '?' would start a trigraph in old compilers
            out.append(c)
        else:
            out.append(f"\\{byte:03o}")
    out.append('"sv')
    return "".join(out)


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    args = argv[1:]
    sources = set()
    while len(args) >= 2 and args[0] == "--from":
        sources.add(args[1])
        args = args[2:]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    output = args[0]
    languages = []
    for arg in args[1:]:
        code, _, path = arg.partition("=")
        languages.append((code, texts_of(read_po(path), sources)))

    msgids = {}
    for _, (_, _, texts) in languages:
        for msgid, (is_plural, _) in texts.items():
            msgids[msgid] = msgids.get(msgid, False) or is_plural
    ordered = sorted(msgids, key=lambda m: m.encode("utf-8"))

    lines = [
        "// Written by po/make_catalogues.py from the translators' .po files; do not edit.",
        '#include "core/texts/CompiledCatalogue.h"',
        "",
        "namespace kelvane {",
        "",
        "namespace {",
        "using namespace std::string_view_literals;",
        "",
    ]
    if ordered:
        lines.append("constexpr CompiledMsgid kMsgids[] = {")
        for m in ordered:
            lines.append(f"    {{{literal(m)}, {'true' if msgids[m] else 'false'}}},")
        lines.append("};")
    else:
        lines.append("constexpr std::span<const CompiledMsgid> kMsgids;")
    for index, (code, (_, _, texts)) in enumerate(languages):
        lines.append("")
        lines.append(f"// {code}")
        lines.append(f"constexpr std::string_view kTexts{index}[] = {{")
        for m in ordered:
            text = texts.get(m, (False, None))[1]
            lines.append(f"    {literal(text) if text else '{}'},")
        lines.append("};")
    lines.append("")
    if languages:
        lines.append("constexpr CompiledLanguage kLanguages[] = {")
        for index, (code, (nplurals, plural, _)) in enumerate(languages):
            lines.append(f"    {{{literal(code)}, {nplurals}, {literal(plural)}, kTexts{index}}},")
        lines.append("};")
    else:
        lines.append("constexpr std::span<const CompiledLanguage> kLanguages;")
    lines += [
        "}  // namespace",
        "",
        "CompiledCatalogue CompiledCatalogues() { return {kMsgids, kLanguages}; }",
        "",
        "}  // namespace kelvane",
        "",
    ]
    text = "\n".join(lines)
    try:
        with open(output, encoding="utf-8") as existing:
            if existing.read() == text:
                return 0  # unchanged: nothing to rebuild
    except FileNotFoundError:
        pass
    with open(output, "w", encoding="utf-8") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
