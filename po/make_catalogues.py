#!/usr/bin/env python3
"""Writes the compiled catalogues that the Windows program carries: every language's texts from
its .po file, in one C++ source (UTF-8 strings, looked up by their English text).

    make_catalogues.py [--packed] [--from SOURCE ...] OUTPUT.cpp LANG=FILE.po [LANG=FILE.po ...]

With --from, only the entries whose "#:" references name one of those sources are kept (the
Windows program shows none of the desktop entry's texts, say); entries without references stay.
With --packed, each language's texts are one LZNT1-compressed block (po/lznt1.py), each text
ended by an RS character (0x1E), which the program unpacks for the one language it shows.

A fuzzy or empty entry is left out, so that the program shows its English text. The texts of a
plural entry are its forms, joined by NUL characters; the language's Plural-Forms expression,
which is C already, becomes a C++ function that picks one at run time. An expression with
anything but what gettext's grammar has is refused, so that no .po file puts code into the
program.
"""

import re
import sys

import polib

import lznt1


# Ends each text of a packed language; no translation has it.
TEXT_END = "\x1e"

# gettext's plural grammar: n, whole numbers in decimal, ?:, ||, &&, the comparisons,
# + - * / %, ! and parentheses, with C's precedence; the binary operators loosest first.
PLURAL_TOKEN = re.compile(r"[ \t]*(n|[0-9]+|\|\||&&|==|!=|<=|>=|[?:<>+\-*/%!()])")
BINARY = [("||",), ("&&",), ("==", "!="), ("<", ">", "<=", ">="), ("+", "-"), ("*", "/", "%")]


class PluralError(ValueError):
    pass


def is_number(token):
    return bool(token) and all("0" <= c <= "9" for c in token)


def plural_tokens(expression):
    tokens = []
    at = 0
    while expression[at:].strip(" \t"):
        match = PLURAL_TOKEN.match(expression, at)
        if not match:
            raise PluralError(f"not in a plural expression: {expression[at:]!r}")
        tokens.append(match.group(1))
        at = match.end()
    return tokens


def plural_cpp(tokens):
    """The C++ text of the tokens, which must be one expression of gettext's grammar whose
    divisors are whole numbers other than 0 (gettext stops the program on a division by zero,
    C++ leaves it undefined); PluralError where they are not. gettext computes every value in
    unsigned long: its numbers are decimal and unsigned long ("010" is ten), and so is every
    operand of an operator here (UL(...) round a truth value, whose type is C++'s bool), so that
    "(n == 2) - 1" wraps round as it does in gettext."""
    at = 0

    def peek():
        return tokens[at] if at < len(tokens) else None

    def take(expected=None):
        nonlocal at
        token = peek()
        if token is None or (expected and token != expected):
            raise PluralError(f"{expected or 'more'} expected at {' '.join(tokens[at:]) or 'the end'}")
        at += 1
        return token

    def conditional():
        text = binary(0)
        if peek() == "?":
            take()
            yes = conditional()
            take(":")
            text = f"{text} ? {yes} : {conditional()}"
        return text

    def binary(level):
        if level == len(BINARY):
            return operand()
        text = binary(level + 1)
        while peek() in BINARY[level]:
            operator = take()
            if operator in ("/", "%") and (not is_number(peek()) or int(peek()) == 0):
                raise PluralError("a divisor must be a whole number other than 0")
            text = f"{text} {operator} {binary(level + 1)}"
        return text

    def operand():
        if peek() == "!":
            take()
            return f"UL(!{operand()})"
        token = take()
        if token == "(":
            text = conditional()
            take(")")
            return f"UL({text})"
        if token == "n":
            return token
        if is_number(token):
            return f"{int(token)}UL"
        raise PluralError(f"{token!r} where n, a number or ( belongs")

    text = conditional()
    if peek() is not None:
        raise PluralError(f"{' '.join(tokens[at:])} after the expression")
    return text


def plural_function(expression):
    """The C++ text of a function of unsigned long n that evaluates gettext's Plural-Forms
    `expression` as gettext does; PluralError where the expression has anything else in it."""
    try:
        text = plural_cpp(plural_tokens(expression))
    except PluralError as error:
        raise PluralError(f"{error}: {expression!r}") from None
    return f"[]([[maybe_unused]] unsigned long n) -> unsigned long {{ return {text}; }}"


def plural_expression(plural_forms):
    match = re.search(r"nplurals\s*=\s*(\d+)\s*;\s*plural\s*=\s*([^;\n]+);?", plural_forms)
    if not match:
        if plural_forms.strip():
            raise PluralError(f"a Plural-Forms header gettext cannot read: {plural_forms!r}")
        return 2, "n != 1"  # gettext's own default, English's rule
    return int(match.group(1)), match.group(2).strip()


def forms_of(entry):
    """The translations of an entry: its one text, or a plural entry's forms in order."""
    if entry.msgid_plural:
        return [entry.msgstr_plural[i] for i in sorted(entry.msgstr_plural)]
    return [entry.msgstr]


def texts_of(catalogue, sources):
    """msgid -> (plural, text) of the usable entries, and the header's Plural-Forms."""
    nplurals, plural = plural_expression(catalogue.metadata.get("Plural-Forms", ""))
    texts = {}
    for e in catalogue:
        if e.obsolete or e.msgctxt is not None or not e.msgid:
            continue
        if sources and e.occurrences and not {path for path, _ in e.occurrences} & sources:
            continue
        is_plural = bool(e.msgid_plural)
        forms = forms_of(e)
        if e.fuzzy or not forms or any(not f for f in forms):
            texts[e.msgid] = (is_plural, None)
            continue
        texts[e.msgid] = (is_plural, "\0".join(forms) if is_plural else forms[0])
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


def bytes_literal(data, indent="    "):
    """C string literals of raw bytes, in lines of 24, each byte outside printable ASCII escaped
    in three octal digits (so that no digit after an escape joins it)."""
    parts = []
    for at in range(0, len(data), 24):
        out = ['"']
        for byte in data[at:at + 24]:
            c = chr(byte)
            if 32 <= byte < 127 and c not in '\\"?':
                out.append(c)
            else:
                out.append(f"\\{byte:03o}")
        out.append('"')
        parts.append(indent + "".join(out))
    return "\n".join(parts) if parts else indent + '""'


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    args = argv[1:]
    sources = set()
    packed = False
    while args and args[0] in ("--from", "--packed"):
        if args[0] == "--packed":
            packed = True
            args = args[1:]
            continue
        if len(args) < 2:
            break
        sources.add(args[1])
        args = args[2:]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    output = args[0]
    languages = []
    for arg in args[1:]:
        code, _, path = arg.partition("=")
        try:
            nplurals, expression, texts = texts_of(polib.pofile(path), sources)
            languages.append((code, (nplurals, plural_function(expression), texts)))
        except PluralError as error:
            print(f"{path}: {error}", file=sys.stderr)
            return 1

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
        "// The type of every value in a plural rule, as in gettext.",
        "using UL = unsigned long;",
        "",
    ]
    if ordered:
        lines.append("constexpr CompiledMsgid kMsgids[] = {")
        for m in ordered:
            lines.append(f"    {{{literal(m)}, {'true' if msgids[m] else 'false'}}},")
        lines.append("};")
    else:
        lines.append("constexpr std::span<const CompiledMsgid> kMsgids;")
    sizes = {}
    for index, (code, (_, _, texts)) in enumerate(languages):
        lines.append("")
        lines.append(f"// {code}")
        if packed:
            joined = "".join((texts.get(m, (False, None))[1] or "") + TEXT_END for m in ordered)
            if joined.count(TEXT_END) != len(ordered):
                raise SystemExit(f"{code}: a text holds the end-of-text character")
            data = joined.encode("utf-8")
            block = lznt1.compress(data)
            if lznt1.decompress(block) != data:
                raise SystemExit(f"{code}: the packed texts do not unpack to themselves")
            sizes[index] = len(data)
            lines.append(f"constexpr char kPacked{index}[] =")
            lines.append(bytes_literal(block) + ";")
            continue
        lines.append(f"constexpr std::string_view kTexts{index}[] = {{")
        for m in ordered:
            text = texts.get(m, (False, None))[1]
            lines.append(f"    {literal(text) if text else '{}'},")
        lines.append("};")
    lines.append("")
    if languages:
        lines.append("constexpr CompiledLanguage kLanguages[] = {")
        for index, (code, (nplurals, plural, _)) in enumerate(languages):
            if packed:
                lines.append(f"    {{{literal(code)}, {nplurals}, {plural}, {{}}, "
                             f"{{kPacked{index}, sizeof kPacked{index} - 1}}, {sizes[index]}}},")
            else:
                lines.append(f"    {{{literal(code)}, {nplurals}, {plural}, kTexts{index}}},")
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
