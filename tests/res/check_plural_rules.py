#!/usr/bin/env python3
"""Checks that po/make_catalogues.py turns a language's Plural-Forms expression into C++ only
when it holds nothing but gettext's plural grammar, so that a .po file cannot put code into
the program, and that it refuses, at build time, a divisor that could be 0.

    check_plural_rules.py [unittest options]
"""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "po", "make_catalogues.py")

PO = """msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\\n"
"Plural-Forms: {header}\\n"

msgid "You have $ seconds to do this."
msgid_plural "You have $ seconds to do this."
msgstr[0] "a"
msgstr[1] "b"
msgstr[2] "c"
"""


def compile_catalogue(header):
    """make_catalogues.py's status, its messages and its output over a .po file with the header."""
    with tempfile.TemporaryDirectory() as folder:
        po = os.path.join(folder, "xx.po")
        output = os.path.join(folder, "Catalogues.cpp")
        with open(po, "w", encoding="utf-8") as f:
            f.write(PO.format(header=header.replace('"', '\\"')))
        run = subprocess.run([sys.executable, SCRIPT, output, f"xx={po}"], capture_output=True, text=True)
        if not os.path.exists(output):
            return run.returncode, run.stderr, None
        with open(output, encoding="utf-8") as f:
            return run.returncode, run.stderr, f.read()


class PluralRules(unittest.TestCase):
    def test_the_grammar_of_gettext_is_compiled(self):
        for expression in ["n != 1", "(n > 1)", "0",
                           "n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2",
                           "!(n - 1) + n * 2 / 4", "n==0 ? 0 : n<=1 ? 1 : n>=3 ? 2 : 1"]:
            with self.subTest(expression):
                status, errors, text = compile_catalogue(f"nplurals=3; plural={expression};")
                self.assertEqual(status, 0, errors)
                self.assertIn("unsigned long n) -> unsigned long { return ", text)

    def test_anything_else_is_refused(self):
        for expression in ['n != 1); } int x() { return system("rm -rf /"); ', "n > 1 ? 1 : 0 }",
                           "x", "n = 1", "n, 1", "n++", "-1", "n - -1", "0x10", "n ? 1 : 2 /* */",
                           "n >> 1", "n & 1", "n | 1", "~n", "n$", "'a'", "(n > 1))", "(n > 1",
                           "n ? 1", "n 1", "", "n !", "n ? 1 : 2 : 3", "!", "n != \u0661",
                           "n\u00a0!= 1"]:
            with self.subTest(expression):
                status, errors, text = compile_catalogue(f"nplurals=2; plural={expression};")
                self.assertNotEqual(status, 0)
                self.assertIn("xx.po", errors)
                self.assertIsNone(text)

    def test_a_divisor_that_could_be_zero_is_refused(self):
        for expression in ["n / 0", "n % 0", "n % (n - 1)", "n / n", "2 % n"]:
            with self.subTest(expression):
                status, _, text = compile_catalogue(f"nplurals=2; plural={expression};")
                self.assertNotEqual(status, 0)
                self.assertIsNone(text)

    def test_a_header_gettext_cannot_read_is_refused(self):
        status, _, text = compile_catalogue("plural=n != 1")
        self.assertNotEqual(status, 0)
        self.assertIsNone(text)


if __name__ == "__main__":
    unittest.main()
