#!/usr/bin/env python3
"""The lanes' helper tools: what a tool prints in another code page does not end a lane, and the
language a scenario gives the program reaches the program's start, never a helper's command.

The Wine lane's own classes run here with a shell script in Wine's place, which answers as the
real tools do: it reports the locale it was given and prints bytes that are not UTF-8, as Wine's
`reg` does under a Chinese locale."""

import os
import stat
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import harness  # noqa: E402
import e2e_env  # noqa: E402
from kelvane_driver import Driver  # noqa: E402

# In Wine's place: a tool prints its locale and GBK bytes; a program launcher (the driver)
# answers each command with its locale as one line of JSON.
STAND_IN = r"""#!/bin/sh
if [ "$1" = driver ]; then
    while read -r line; do
        printf '{"ok": true, "lc_all": "%s", "language": "%s"}\n' "$LC_ALL" "$LANGUAGE"
        [ "$line" = quit ] && exit 0
    done
    exit 0
fi
printf 'LC_ALL=%s LANG=%s LANGUAGE=%s LC_MESSAGES=%s\n' "$LC_ALL" "$LANG" "$LANGUAGE" "$LC_MESSAGES"
printf '\262\331\327\366\263\311\271\246\n' >&2
"""

SCENARIO_LANGUAGE = {"LC_ALL": "zh_CN.UTF-8", "LANGUAGE": "zh_CN", "LC_MESSAGES": "zh_CN.UTF-8"}


class WineLane(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.loader = os.path.join(folder.name, "wine")
        with open(self.loader, "w") as f:
            f.write(STAND_IN)
        os.chmod(self.loader, stat.S_IRWXU)
        self.environment = e2e_env.Environment("test", 32, probe_exe=None)
        self.environment.loader = self.loader
        self.environment.display = ":99"
        # As open() makes it, in a process whose own locale is a language's.
        saved = dict(os.environ)
        self.addCleanup(lambda: (os.environ.clear(), os.environ.update(saved)))
        os.environ.update(LANG="de_DE.UTF-8", LC_ALL="ja_JP.UTF-8", LANGUAGE="ja")
        self.environment.env = self.environment.helpers_env(os.path.join(folder.name, "prefix"))

    def tool_locale(self):
        result = self.environment.run_windows(["reg", "add", "HKCU\\Control Panel\\Desktop"])
        return result.stdout.strip(), result.stderr

    def test_a_tool_printing_another_code_page_does_not_stop_the_lane(self):
        _, stderr = self.tool_locale()
        self.assertIn("\ufffd", stderr)

    def test_helpers_run_under_the_c_locale(self):
        self.assertEqual(self.tool_locale()[0], "LC_ALL=C.UTF-8 LANG= LANGUAGE= LC_MESSAGES=")

    def test_the_scenarios_language_reaches_the_program_and_no_helper(self):
        driver = Driver(self.environment, "driver", probe_dll=None, language=SCENARIO_LANGUAGE)
        self.addCleanup(driver.close)
        answer = driver.command("now")
        self.assertEqual((answer["lc_all"], answer["language"]), ("zh_CN.UTF-8", "zh_CN"))
        # Set up for the next language, as the languages lane does between its scenarios.
        self.assertEqual(self.tool_locale()[0], "LC_ALL=C.UTF-8 LANG= LANGUAGE= LC_MESSAGES=")

    def test_a_program_without_a_language_starts_under_the_c_locale(self):
        driver = Driver(self.environment, "driver", probe_dll=None)
        self.addCleanup(driver.close)
        self.assertEqual(driver.command("now")["lc_all"], "")
        self.assertEqual(harness.program_env(self.environment.env)["LANG"], "C.UTF-8")


class ToolEnvironment(unittest.TestCase):
    def test_a_program_environment_given_to_a_tool_loses_its_language(self):
        program = harness.program_env({"PATH": "/usr/bin", "LANG": "de_DE.UTF-8"}, SCENARIO_LANGUAGE)
        tool = harness.tool_env(program)
        self.assertEqual({name: tool.get(name) for name in ("PATH", "LC_ALL", "LANG", "LANGUAGE", "LC_MESSAGES")},
                         {"PATH": "/usr/bin", "LC_ALL": "C.UTF-8", "LANG": None, "LANGUAGE": None,
                          "LC_MESSAGES": None})


if __name__ == "__main__":
    unittest.main()
