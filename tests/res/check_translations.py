#!/usr/bin/env python3
"""Checks one language's translation, po/<language>.po, against the template po/kelvane.pot.

    check_translations.py --po-dir PO_DIR LANGUAGE [unittest options]

gettext must accept it (msgfmt -c --check-format); it must be complete (every text of the
template translated, nothing fuzzy, nothing obsolete); its plural forms must be its language's;
and each translation must keep the English text's {name} placeholders, its $ and its line breaks.
"""

import argparse
import gettext
import os
import re
import subprocess
import sys
import tempfile
import unittest

import polib

PO_DIR = None
LANGUAGE = None


def one(n):
    return 0 if n == 1 else 1


def zero_or_one(n):
    return 0 if n <= 1 else 1


def arabic(n):
    # 0, 1 and 2 each have their own form; then 3-10, 11-99 and the rest by the last two digits.
    if n <= 2:
        return n
    return 3 if 3 <= n % 100 <= 10 else 4 if n % 100 >= 11 else 5


def slavic(first_form):
    def rule(n):
        if first_form(n):
            return 0
        return 1 if 2 <= n % 10 <= 4 and not 12 <= n % 100 <= 14 else 2
    return rule


# Each language's plural forms: how many, and which form a number takes (CLDR's rules for whole
# numbers). French, Brazilian Portuguese and Persian count 0 as singular; Polish "1 sekunda,
# numbers). French, Brazilian Portuguese and Hindi count 0 as singular; Polish "1 sekunda,
# 22 sekundy, 21 sekund" differs from Russian "21 секунда".
PLURAL_RULES = {
    "de": (2, one), "nl": (2, one), "it": (2, one), "es": (2, one),
    "fr": (2, zero_or_one), "pt_BR": (2, zero_or_one),
    "pl": (3, slavic(lambda n: n == 1)),
    "ru": (3, slavic(lambda n: n % 10 == 1 and n % 100 != 11)),
    "ja": (1, lambda n: 0), "zh_CN": (1, lambda n: 0),
    "ar": (6, arabic), "he": (2, one), "fa": (2, zero_or_one), "tr": (2, one),
    "ko": (1, lambda n: 0), "vi": (1, lambda n: 0), "id": (1, lambda n: 0),
    "th": (1, lambda n: 0), "hi": (2, zero_or_one),
    "uk": (3, slavic(lambda n: n % 10 == 1 and n % 100 != 11)),
    "cs": (3, lambda n: 0 if n == 1 else 1 if 2 <= n <= 4 else 2),
    "hu": (2, one),
    "el": (2, one),
    "ro": (3, lambda n: 0 if n == 1 else 1 if n == 0 or 1 <= n % 100 <= 19 else 2),
    "sv": (2, one),
    "da": (2, one),
    "fi": (2, one),
    "nb": (2, one),
    "pt_PT": (2, one),
    "zh_TW": (1, lambda n: 0),
}

# The numbers a plural rule is tried on: every case of the rules above, up to beyond 100.
NUMBERS = range(0, 260)


def run(*command):
    return subprocess.run(command, capture_output=True, text=True)


def catalogue(mo_path):
    with open(mo_path, "rb") as f:
        return gettext.GNUTranslations(f)


def msgids(translations):
    """The English texts a catalogue translates; a plural entry is one text with a form per key."""
    return {key[0] if isinstance(key, tuple) else key for key in translations._catalog} - {""}


class Translation(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.po = os.path.join(PO_DIR, LANGUAGE + ".po")
        cls.pot = os.path.join(PO_DIR, "kelvane.pot")
        cls.folder = tempfile.TemporaryDirectory()
        # The template with each text as its own translation lists every msgid gettext reads.
        english_po = os.path.join(cls.folder.name, "en.po")
        english_mo = os.path.join(cls.folder.name, "en.mo")
        subprocess.run(["msgen", "-o", english_po, cls.pot], check=True)
        subprocess.run(["msgfmt", "-o", english_mo, english_po], check=True)
        cls.template = msgids(catalogue(english_mo))
        cls.mo = os.path.join(cls.folder.name, LANGUAGE + ".mo")
        cls.compiled = run("msgfmt", "-c", "--check-format", "-o", cls.mo, cls.po)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def translations(self):
        self.assertEqual(self.compiled.returncode, 0, self.compiled.stderr)
        return catalogue(self.mo)

    def test_gettext_accepts_it(self):
        self.assertEqual(self.compiled.returncode, 0, self.compiled.stderr)

    def test_every_text_is_translated(self):
        # msgfmt leaves out untranslated and fuzzy entries, so the compiled catalogue holds
        # exactly the texts that a user of this language sees translated.
        translations = self.translations()
        self.assertEqual(sorted(self.template - msgids(translations)), [], "untranslated or fuzzy")
        empty = sorted(str(key) for key, text in translations._catalog.items() if key != "" and not text)
        self.assertEqual(empty, [])

    def test_nothing_fuzzy_or_obsolete(self):
        catalogue = polib.pofile(self.po)
        self.assertFalse(catalogue.metadata_is_fuzzy, "fuzzy header")
        self.assertEqual([e.msgid for e in catalogue.fuzzy_entries()], [], "fuzzy entries")
        self.assertEqual([e.msgid for e in catalogue.obsolete_entries()], [], "obsolete entries")
        # msgfmt compiles a text that the template lacks as well: the translation must not
        # carry texts that no program shows.
        self.assertEqual(sorted(msgids(self.translations()) - self.template), [])

    def test_plural_forms_are_the_languages(self):
        count, rule = PLURAL_RULES[LANGUAGE]
        translations = self.translations()
        header = translations.info()["plural-forms"]
        self.assertRegex(header, rf"nplurals\s*=\s*{count}\s*;")
        chosen = {n: translations.plural(n) for n in NUMBERS}
        expected = {n: rule(n) for n in NUMBERS}
        wrong = {n: (chosen[n], expected[n]) for n in NUMBERS if chosen[n] != expected[n]}
        self.assertEqual(wrong, {}, "number: (form chosen, form of the language)")
        # Each form of the seconds line is its own text where the language has that many forms.
        seconds = "You have $ seconds to do this."
        forms = [translations._catalog[(seconds, index)] for index in range(count)]
        self.assertEqual(len(set(forms)), count, forms)

    def test_placeholders_and_line_breaks_kept(self):
        faults = []
        for key, text in self.translations()._catalog.items():
            english = key[0] if isinstance(key, tuple) else key
            if not english:
                continue
            for what, pattern in (("placeholders", r"\{\w+\}"), ("$", r"\$"), ("line breaks", r"\n")):
                if sorted(re.findall(pattern, english)) != sorted(re.findall(pattern, text)):
                    faults.append(f"{what}: {english!r} -> {text!r}")
        self.assertEqual(faults, [])

    def test_decimal_separator_is_one_character(self):
        separator = self.translations().gettext(".")
        self.assertEqual(len(separator), 1, separator)
        self.assertIn(separator, ".,")


def main():
    global PO_DIR, LANGUAGE
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--po-dir", required=True)
    parser.add_argument("language", choices=sorted(PLURAL_RULES))
    arguments, rest = parser.parse_known_args()
    PO_DIR, LANGUAGE = arguments.po_dir, arguments.language
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
