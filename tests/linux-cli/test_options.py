#!/usr/bin/env python3
"""The Linux program's command line, without a display: --help and --version answer and exit 0
without opening a window; an unknown option or a stray argument is an error with status 1.

Usage: test_options.py PATH/TO/kelvane VERSION
"""
import os
import subprocess
import sys
import unittest

PROGRAM = None
VERSION = None


def run(*args):
    # No display at all: an answer that needed a window would fail here rather than hang.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["LC_ALL"] = "C"
    return subprocess.run([PROGRAM, *args], capture_output=True, text=True, env=env, timeout=30)


class Options(unittest.TestCase):
    def test_answers(self):
        cases = [
            (["--version"], "kelvane %s\n" % VERSION),
            (["-V"], "kelvane %s\n" % VERSION),
        ]
        for args, stdout in cases:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, stdout, ""))

    def test_help_lists_the_options(self):
        for args in (["--help"], ["-h"]):
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn("--version", result.stdout)
                self.assertIn("TIMESET.TXT", result.stdout)
                self.assertEqual(result.stderr, "")

    def test_errors(self):
        cases = [
            (["--frobnicate"], "Unknown option --frobnicate"),
            (["-x"], "Unknown option -x"),
            (["/media/card"], "unexpected argument"),
            (["--", "--version"], "unexpected argument"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    PROGRAM, VERSION = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
