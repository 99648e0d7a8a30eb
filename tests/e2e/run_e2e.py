"""Runs kelvane.exe under Wine through its scenarios and prints one line per scenario,
the figures, and finally "N passed, M failed".

Four lanes run side by side, each with its own X server, Wine prefix and cards, so that
they cannot disturb each other: lane "camera" takes the program through its countdowns,
lane "cards" through the kinds of cards, lane "reliability" through what a run leaves
behind, storms of device changes and hostile cards, lane "sounds" through the countdown's last
seconds as a sound server of its own hears them, lane "access" through what assistive technology
gets, with the keyboard alone, and under a high-contrast scheme. --only smoke runs the smoke scenario
alone; --only countdown_phase runs countdowns to 0 one after the other and measures them.
"""

import argparse
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))

import accessibility  # noqa: E402
import e2e_env  # noqa: E402
import languages  # noqa: E402
import reliability  # noqa: E402
import scenarios  # noqa: E402
import sounds  # noqa: E402
from kelvane_driver import Driver  # noqa: E402
from lane import Lane, Report  # noqa: E402
from lanes import fail_before_lanes, raise_on_signals, run_lanes  # noqa: E402

SKIPPED = 77
# A lane of its own: its prefix takes a high-contrast colour scheme.
ACCESS_STEPS = [accessibility.accessibility, accessibility.high_contrast]


class Paths:
    def __init__(self, args):
        self.kelvane = os.path.abspath(args.kelvane)
        self.driver = os.path.abspath(args.driver)
        self.drive_tool = os.path.abspath(args.drive_tool)
        self.probe_dll = os.path.abspath(args.probe_dll)
        self.bare_dialog = os.path.abspath(args.bare_dialog) if args.bare_dialog else None


class LaneRun(threading.Thread):
    def __init__(self, name, steps, args, paths, report, order=0):
        super().__init__(name=name, daemon=True)
        self.steps = steps
        self.args = args
        self.paths = paths
        self.report = report
        # Made here, opened by the lane's thread: the runner may close it from outside at any time.
        self.environment = e2e_env.Environment(name, args.bits, paths.drive_tool, order)
        self.cannot_run = None
        self.stopping = False

    def run(self):
        started = time.monotonic()
        try:
            with self.environment as environment:
                print(f"  [{self.name}] environment ready in {environment.setup_seconds:.1f} s "
                      f"(display {environment.display}, {os.path.basename(environment.loader)})", flush=True)
                driver = Driver(environment, self.paths.driver, self.paths.probe_dll)
                lane = None
                try:
                    lane = Lane(self.name, environment, driver, self.paths, self.report, self.args.shots)
                    for step in self.steps:
                        if self.stopping:
                            break
                        step(lane)
                finally:
                    # A step may have started the lane's driver anew.
                    (lane.driver if lane else driver).close()
        except e2e_env.CannotRun as error:
            self.cannot_run = str(error)
        except Exception as error:  # reported as a failed scenario of its own
            if not self.stopping:
                self.report.result(self.name, "lane set-up and run", False,
                                   time.monotonic() - started, f"{type(error).__name__}: {error}")

    running = threading.Thread.is_alive

    def stop(self):
        """Ends the lane from outside: its environment goes, and its driver with it."""
        self.stopping = True
        self.environment.close()


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bits", type=int, choices=(32, 64), required=True)
    parser.add_argument("--kelvane", required=True, help="kelvane.exe")
    parser.add_argument("--driver", required=True, help="e2e_driver.exe of the same bitness")
    parser.add_argument("--drive-tool", required=True, help="e2e_drive.exe of the same bitness")
    parser.add_argument("--probe-dll", required=True, help="e2e_probe.dll of the same bitness")
    parser.add_argument("--bare-dialog", help="bare_dialog.exe of the same bitness (the registry baseline)")
    parser.add_argument("--shots", help="folder for the screenshots")
    parser.add_argument("--only", choices=("smoke", "countdown_phase", "hostile_cards", "languages", "sounds",
                                           "accessibility"),
                        help="run only the smoke scenario, only the measured countdowns, only the hostile cards, "
                             "only the program in each language, only the countdown's sounds or only what "
                             "assistive technology gets")
    parser.add_argument("--deadline", type=float, default=14 * 60,
                        help="seconds after which the run stops and fails (keep it below ctest's timeout)")
    return parser.parse_args()


def main():
    args = parse_args()
    raise_on_signals()
    started = time.monotonic()
    paths = Paths(args)
    for path in (paths.kelvane, paths.driver, paths.drive_tool, paths.probe_dll):
        if not os.path.exists(path):
            return fail_before_lanes(f"missing {path}: build the Windows targets first")

    if args.only != "smoke" and os.geteuid() != 0:
        return fail_before_lanes("FAIL  the suite mounts tmpfs cards and must run as root")
    e2e_env.ensure_packages(args.bits)
    e2e_env.clean_stale_runs()
    report = Report()
    if args.only == "smoke":
        lanes = [LaneRun("smoke", [scenarios.smoke], args, paths, report)]
    elif args.only == "countdown_phase":
        lanes = [LaneRun("phase", [scenarios.countdown_phase], args, paths, report)]
    elif args.only == "languages":
        lanes = [LaneRun("languages", [languages.languages], args, paths, report)]
    elif args.only == "accessibility":
        lanes = [LaneRun("access", ACCESS_STEPS, args, paths, report)]
    elif args.only == "hostile_cards":
        lanes = [LaneRun("reliability", [reliability.hostile_cards], args, paths, report)]
    elif args.only == "sounds":
        lanes = [LaneRun("sounds", [sounds.countdown_sounds], args, paths, report)]
    else:
        # Longest first: the prefixes are made one after the other in this order.
        lanes = [LaneRun("cards", [scenarios.cards], args, paths, report, order=0),
                 LaneRun("reliability", [reliability.footprint, reliability.storm, reliability.hostile_cards],
                         args, paths, report, order=1),
                 LaneRun("camera", [scenarios.smoke, scenarios.camera_flow], args, paths, report, order=2),
                 LaneRun("sounds", [sounds.countdown_sounds], args, paths, report, order=3),
                 LaneRun("access", ACCESS_STEPS, args, paths, report, order=4)]

    def out_of_time(seconds):
        print(f"  the suite ran out of its {args.deadline:.0f} s; stopping", flush=True)
        report.result("suite", "finish within the time budget", False, seconds, "deadline reached")
        report.closed = True
        for lane in lanes:
            lane.stop()

    try:
        if not run_lanes(lanes, started, args.deadline, out_of_time, step=0.5):
            for lane in lanes:
                while lane.is_alive():
                    lane.join(0.5)
    except KeyboardInterrupt:
        report.closed = True
        print("  interrupted: cleaning up", flush=True)
        for lane in lanes:
            lane.stop()
        for lane in lanes:
            lane.join(30)
        passed, failed = report.counts()
        print("interrupted")
        print(f"{passed} passed, {failed + 1} failed")
        return 130
    finally:
        for lane in lanes:
            lane.environment.close()

    skipped = [lane.cannot_run for lane in lanes if lane.cannot_run]
    if skipped and not report.results:
        print(f"SKIPPED: {skipped[0]}; this build's code cannot run here, use the 64-bit build")
        return SKIPPED

    notes = [report.countdown_phase_line()] if args.only != "smoke" else []
    notes += [f"lane {lane.name}: {report.lane_seconds(lane.name):.1f} s in scenarios" for lane in lanes]
    failed = report.close(time.monotonic() - started, notes,
                          [f"screenshots: {args.shots}"] if args.shots else [])
    return 1 if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        # Interrupted before the lanes ran: nothing of the suite's is left to clean up.
        fail_before_lanes("interrupted")
        sys.exit(130)
