#!/usr/bin/env python3
"""The lanes' helper tools: what a tool prints in another code page does not end a lane, and the
language a scenario gives the program reaches the program's start, never a helper's command.

The Wine lane's own classes run here with a shell script in Wine's place, which answers as the
real tools do: it reports the locale it was given and prints bytes that are not UTF-8, as Wine's
`reg` does under a Chinese locale."""

import contextlib
import glob
import io
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import harness  # noqa: E402
import lanes  # noqa: E402
import runs  # noqa: E402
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


def printed(action):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        value = action()
    return out.getvalue().splitlines(), value


class SuiteReport(unittest.TestCase):
    """The lines the test runs read: one a scenario, and the counts at the end."""

    def test_a_result_line_a_scenario_and_the_counts_at_the_end(self):
        report = lanes.Report()
        lines, _ = printed(lambda: (report.result("cards", "Empty card", True, 1.25, ""),
                                    report.result("cards", "Full card", False, 0.5, "no message")))
        self.assertEqual(lines, ["PASS  [cards] Empty card  (1.2 s)", "FAIL  [cards] Full card  (0.5 s): no message"])
        lines, failed = printed(lambda: report.close(3.0, ["a note"], ["screenshots: /tmp/shots"]))
        self.assertEqual(lines, ["", "Figures:", "  a note", "  total suite time: 3.0 s", "  screenshots: /tmp/shots",
                                 "1 passed, 1 failed"])
        self.assertTrue(failed)

    def test_nothing_counts_once_the_suite_has_stopped(self):
        report = lanes.Report()
        report.closed = True
        lines, _ = printed(lambda: (report.result("camera", "Countdown", False, 1.0, "late"),
                                    report.line("  a note")))
        self.assertEqual((lines, report.counts()), ([], (0, 0)))

    def test_a_scenarios_reason_names_its_first_failures_and_counts_the_rest(self):
        check = harness.Check()
        self.assertEqual(check.reason(2), "")
        for number in range(4):
            check.true(f"check {number}", False)
        self.assertEqual(check.reason(2), "check 0; check 1; and 2 more")
        self.assertEqual(check.reason(4), "check 0; check 1; check 2; check 3")


class StandInLane:
    """A lane that has ended when it is asked for the second time whether it runs."""

    def __init__(self, name, log):
        self.name, self.log, self.asked = name, log, None

    def start(self):
        self.log.append(("start", self.name))
        self.asked = 0

    def running(self):
        if self.asked is None:
            return False
        self.asked += 1
        if self.asked == 2:
            self.log.append(("end", self.name))
        return self.asked < 2


class LaneRuns(unittest.TestCase):
    def test_lanes_start_in_their_order_when_a_place_is_free(self):
        cases = [
            (1, [("start", "a"), ("end", "a"), ("start", "b"), ("end", "b")]),
            (None, [("start", "a"), ("start", "b"), ("end", "a"), ("end", "b")]),
        ]
        for most_at_once, expected in cases:
            log = []
            ended = lanes.run_lanes([StandInLane("a", log), StandInLane("b", log)], time.monotonic(), 60,
                                    self.fail, most_at_once, step=0)
            self.assertEqual((ended, log), (True, expected), most_at_once)

    def test_past_the_deadline_the_runner_says_so_once_and_starts_no_more(self):
        log, told = [], []
        lane_list = [StandInLane("a", log), StandInLane("b", log)]
        self.assertFalse(lanes.run_lanes(lane_list, time.monotonic() - 10, 5, told.append, 1, step=0))
        self.assertEqual(log, [("start", "a")])
        self.assertEqual(len(told), 1)
        self.assertGreater(told[0], 5)


class RunFolders(unittest.TestCase):
    def setUp(self):
        self.prefix = f"kelvane-harness-test-{os.getpid()}-"
        self.addCleanup(self.remove_folders)

    def remove_folders(self):
        for folder in glob.glob(os.path.join(tempfile.gettempdir(), self.prefix + "*")):
            shutil.rmtree(folder)

    def test_a_folder_is_stale_once_its_owner_has_ended_and_not_before(self):
        runs.new_run_folder(self.prefix)
        dead = runs.new_run_folder(self.prefix)
        ended = subprocess.Popen(["true"])
        ended.wait()
        with open(os.path.join(dead, "owner.pid"), "w") as f:
            f.write(str(ended.pid))
        self.assertEqual(list(runs.stale_run_folders(self.prefix, 120)), [dead])

    def test_a_folder_without_an_owner_is_a_starting_runs_while_young(self):
        young = tempfile.mkdtemp(prefix=self.prefix)
        self.assertEqual(list(runs.stale_run_folders(self.prefix, 120)), [])
        self.assertEqual(list(runs.stale_run_folders(self.prefix, 0)), [young])


class Texts(unittest.TestCase):
    def test_a_drive_row_has_its_label_in_brackets_only_where_it_has_one(self):
        self.assertEqual([harness.drive_row("E:", label, 1536, 512) for label in ("CAMERA", "")],
                         ["E: (CAMERA)  Size of disk = 1.50 KB, Free space available = 512 Bytes",
                          "E:   Size of disk = 1.50 KB, Free space available = 512 Bytes"])


if __name__ == "__main__":
    unittest.main()
