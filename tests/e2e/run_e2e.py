"""Runs kelvane.exe under Wine through its scenarios and prints one line per scenario,
the figures, and finally "N passed, M failed".

Three lanes run side by side, each with its own X server, Wine prefix and cards, so that
they cannot disturb each other: lane "camera" takes the program through its countdowns,
lane "cards" through the kinds of cards, lane "reliability" through what a run leaves
behind, storms of device changes and hostile cards. --only smoke runs the smoke scenario
alone; --only countdown_phase runs countdowns to 0 one after the other and measures them.
"""

import argparse
import os
import signal
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))

import e2e_env  # noqa: E402
import languages  # noqa: E402
import reliability  # noqa: E402
import scenarios  # noqa: E402
from kelvane_driver import Driver  # noqa: E402
from lane import Lane, Report  # noqa: E402

SKIPPED = 77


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
        self.lane_name = name
        self.order = order
        self.steps = steps
        self.args = args
        self.paths = paths
        self.report = report
        self.environment = None
        self.cannot_run = None
        self.stopping = False

    def run(self):
        started = time.monotonic()
        try:
            self.environment = e2e_env.Environment(self.lane_name, self.args.bits, self.paths.drive_tool,
                                                   self.order)
            with self.environment as environment:
                print(f"  [{self.lane_name}] environment ready in {environment.setup_seconds:.1f} s "
                      f"(display {environment.display}, {os.path.basename(environment.loader)})", flush=True)
                driver = Driver(environment, self.paths.driver, self.paths.probe_dll)
                lane = None
                try:
                    lane = Lane(self.lane_name, environment, driver, self.paths, self.report, self.args.shots)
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
                self.report.result(self.lane_name, "lane set-up and run", False,
                                   time.monotonic() - started, f"{type(error).__name__}: {error}")

    def stop(self):
        """Ends the lane from outside: its environment goes, and its driver with it."""
        self.stopping = True
        if self.environment is not None:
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
    parser.add_argument("--only", choices=("smoke", "countdown_phase", "hostile_cards", "languages"),
                        help="run only the smoke scenario, only the measured countdowns, only the hostile cards "
                             "or only the program in each language")
    parser.add_argument("--deadline", type=float, default=14 * 60,
                        help="seconds after which the run stops and fails (keep it below ctest's timeout)")
    return parser.parse_args()


def on_signal(number, _frame):
    raise KeyboardInterrupt(f"signal {number}")


def main():
    args = parse_args()
    for signal_number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(signal_number, on_signal)
    started = time.monotonic()
    paths = Paths(args)
    for path in (paths.kelvane, paths.driver, paths.drive_tool, paths.probe_dll):
        if not os.path.exists(path):
            print(f"missing {path}: build the Windows targets first")
            print("0 passed, 1 failed")
            return 1

    if args.only != "smoke" and os.geteuid() != 0:
        print("FAIL  the suite mounts tmpfs cards and must run as root")
        print("0 passed, 1 failed")
        return 1
    e2e_env.ensure_packages(args.bits)
    e2e_env.clean_stale_runs()
    report = Report()
    if args.only == "smoke":
        lanes = [LaneRun("smoke", [scenarios.smoke], args, paths, report)]
    elif args.only == "countdown_phase":
        lanes = [LaneRun("phase", [scenarios.countdown_phase], args, paths, report)]
    elif args.only == "languages":
        lanes = [LaneRun("languages", [languages.languages], args, paths, report)]
    elif args.only == "hostile_cards":
        lanes = [LaneRun("reliability", [reliability.hostile_cards], args, paths, report)]
    else:
        # Longest first: the prefixes are made one after the other in this order.
        lanes = [LaneRun("cards", [scenarios.cards], args, paths, report, order=0),
                 LaneRun("reliability", [reliability.footprint, reliability.storm, reliability.hostile_cards],
                         args, paths, report, order=1),
                 LaneRun("camera", [scenarios.smoke, scenarios.camera_flow], args, paths, report, order=2)]
    try:
        for lane in lanes:
            lane.start()
        for lane in lanes:
            while lane.is_alive():
                lane.join(0.5)
                if time.monotonic() - started > args.deadline:
                    print(f"  the suite ran out of its {args.deadline:.0f} s; stopping", flush=True)
                    report.result("suite", "finish within the time budget", False,
                                  time.monotonic() - started, "deadline reached")
                    report.closed = True
                    for other in lanes:
                        other.stop()
                    break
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
            if lane.environment is not None:
                lane.environment.close()

    skipped = [lane.cannot_run for lane in lanes if lane.cannot_run]
    if skipped and not report.results:
        print(f"SKIPPED: {skipped[0]}; this build's code cannot run here, use the 64-bit build")
        return SKIPPED

    total = time.monotonic() - started
    print()
    print("Figures:")
    for figure in report.figures:
        print(f"  {figure}")
    if args.only != "smoke":
        print(f"  {report.countdown_phase_line()}")
    for lane in lanes:
        times = [r[3] for r in report.results if r[0] == lane.lane_name]
        print(f"  lane {lane.lane_name}: {sum(times):.1f} s in scenarios")
    print(f"  total suite time: {total:.1f} s")
    if args.shots:
        print(f"  screenshots: {args.shots}")
    passed, failed = report.counts()
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        # Interrupted before the lanes ran: nothing of the suite's is left to clean up.
        print("interrupted")
        print("0 passed, 1 failed")
        sys.exit(130)
