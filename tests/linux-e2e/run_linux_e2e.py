"""Runs the native kelvane through its scenarios, as a user would, and prints one line per
scenario (PASS or FAIL, with its time), the figures, and finally "N passed, M failed".

Each lane (see scenarios.py) runs in a process of its own with its own X server, session
and accessibility buses and mount namespace; this runner starts them one after the other
(MOST_LANES_AT_ONCE), shows what they report, and on every way out (the end, a deadline, Ctrl-C, SIGTERM) stops what
they started. A run killed outright is cleaned up by the next one.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "harness"))

import desk as desks  # noqa: E402
import desktop  # noqa: E402
import scenarios  # noqa: E402
from lanes import Report, fail_before_lanes, raise_on_signals, run_lanes  # noqa: E402
from runs import end_process, file_tail  # noqa: E402


class LaneProcess:
    """A lane's process and the thread that reads its reports."""

    def __init__(self, name, run_folder, args, report):
        self.name = name
        self.report = report
        self.expected = [step.title for step in scenarios.lane_steps(name, args.cards, args.only)]
        self.reported = set()
        self.command = ([sys.executable, os.path.join(HERE, "lane.py"), "--lane", name, "--run-folder", run_folder,
                         "--program", args.program, "--cards", args.cards]
                        + (["--shots", args.shots] if args.shots else []) + (["--only", args.only] if args.only else []))
        self.env = dict(os.environ, **{desks.MARK: os.path.join(run_folder, name)})
        # The lane's own diagnostics (the accessibility library's warnings, a crash) go to a
        # file, shown when the lane ends badly.
        self.errors_path = os.path.join(run_folder, f"{name}-errors.log")
        self.process = None
        self.reader = threading.Thread(target=self._read, daemon=True)

    def start(self):
        with open(self.errors_path, "wb") as errors:
            self.process = subprocess.Popen(self.command, stdout=subprocess.PIPE, stderr=errors,
                                            stdin=subprocess.DEVNULL, text=True, start_new_session=True, env=self.env)
        self.reader.start()

    def _read(self):
        for raw in self.process.stdout:
            try:
                message = json.loads(raw)
            except ValueError:
                self.report.line(f"  [{self.name}] {raw.rstrip()}")
                continue
            if message["kind"] == "result":
                self.reported.add(message["name"])
                self.report.result(self.name, message["name"], message["passed"], message["seconds"],
                                   message["reason"])
            elif message["kind"] == "figure":
                self.report.figure(self.name, message["text"])
            else:
                for text in message["text"].rstrip().splitlines():
                    self.report.line(f"  [{self.name}] {text}")

    def running(self):
        return self.process.poll() is None or self.reader.is_alive()

    def stop(self):
        if self.process is None:
            return
        end_process(self.process, grace_seconds=15)
        if self.reader.ident is not None:
            self.reader.join(5)

    def errors_tail(self, lines=20):
        return file_tail(self.errors_path, lines)

    def unreported(self):
        return [name for name in self.expected if name not in self.reported]


def find_program(build_dir):
    for candidate in ("kelvane", "bin/kelvane", "src/app/kelvane", "src/platform/gtk/kelvane"):
        path = os.path.join(build_dir, candidate)
        if os.path.isfile(path) and os.access(path, os.X_OK):
            return path
    for folder, _, files in os.walk(build_dir):
        if "kelvane" in files and os.access(os.path.join(folder, "kelvane"), os.X_OK):
            return os.path.join(folder, "kelvane")
    return None


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build_dir", help="the Linux build tree")
    parser.add_argument("--program", help="the kelvane program (found in the build tree if not given)")
    parser.add_argument("--shots", help="folder for the screenshots (BUILD_DIR/e2e-shots if not given)")
    parser.add_argument("--lanes", default=",".join(scenarios.LANES), help="lanes to run, comma-separated")
    parser.add_argument("--cards", choices=("auto", "loop", "fuse"), default="auto",
                        help="ext2 images on loop devices, or FAT images through fusefat")
    parser.add_argument("--deadline", type=float, default=420,
                        help="seconds after which the run stops and fails (keep it below ctest's timeout)")
    parser.add_argument("--only", metavar="SCENARIO[,SCENARIO...]",
                        help="run only these scenarios, by function name (e.g. no_card), in the lanes that "
                             "hold them; a scenario goes on from the ones before it in its lane, so only a "
                             "lane's first one stands alone")
    args = parser.parse_args()
    known = {step.__name__ for steps in scenarios.LANES.values() for step in steps}
    if args.only:
        unknown = sorted(set(args.only.split(",")) - known)
        if unknown:
            parser.error(f"no scenario {', '.join(unknown)} (scenarios: {', '.join(sorted(known))})")
        args.lanes = ",".join(lane for lane in args.lanes.split(",")
                              if scenarios.lane_steps(lane, args.cards, args.only))
        if not args.lanes:
            parser.error("none of these scenarios is in the lanes chosen")
    args.build_dir = os.path.abspath(args.build_dir)
    args.program = os.path.abspath(args.program) if args.program else find_program(args.build_dir)
    args.shots = os.path.abspath(args.shots or os.path.join(args.build_dir, "e2e-shots"))
    return args


# One lane at a time: GTK 4.8's accessibility code has races of its own (a program that is
# asked about itself before the accessibility registry has answered it, say), and a busy
# machine widens them; the lanes' countdowns also follow the clock more closely on a quiet one.
MOST_LANES_AT_ONCE = 1


def main():
    args = parse_args()
    raise_on_signals()
    started = time.monotonic()
    report = Report()
    if args.program is None:
        return fail_before_lanes(f"FAIL  no kelvane program in {args.build_dir}: build the target kelvane first")
    if os.geteuid() != 0:
        print("SKIPPED: the suite mounts card images and must run as root")
        return 77
    if args.cards == "auto":
        args.cards = "loop" if desks.loop_devices_work() else "fuse"
    desks.clean_stale_runs()
    run_folder = desks.new_run_folder()
    print(f"kelvane: {args.program}; cards: {args.cards}; screenshots: {args.shots}", flush=True)
    interrupted = False
    names = args.lanes.split(",")
    if "desktop" in names and not desks.loop_devices_work():
        # udisks sees block devices only; the other lanes fall back to FUSE cards.
        print("SKIP  [desktop]: this machine has no loop devices, which the desktop's storage stack needs",
              flush=True)
        names.remove("desktop")
    lanes = [LaneProcess(name, run_folder, args, report) for name in names]

    def out_of_time(seconds):
        report.result("suite", f"finish within {args.deadline:.0f} s", False, seconds, "deadline reached; stopping")

    try:
        run_lanes(lanes, started, args.deadline, out_of_time, MOST_LANES_AT_ONCE)
    except KeyboardInterrupt:
        interrupted = True
        report.line("  interrupted: cleaning up")
    finally:
        lanes = [lane for lane in lanes if lane.process is not None]
        for lane in lanes:
            lane.stop()
            if lane.unreported() and not interrupted:
                report.line(f"  [{lane.name}] the lane ended with exit status {lane.process.returncode}; "
                            f"its last diagnostics:\n{lane.errors_tail()}")
        desks.stop_marked(run_folder, spare=(os.getpid(),))
        # What a lane killed outright left of the desktop's storage stack (loop devices, the
        # udev rule, daemons), written down in its folder.
        desktop.clean_after(run_folder)
        shutil.rmtree(run_folder, ignore_errors=True)

    for lane in lanes:
        for name in lane.unreported():
            report.result(lane.name, name, False, 0.0,
                          "interrupted" if interrupted else f"not reported (the lane ended with exit status "
                                                            f"{lane.process.returncode})")
    failed = report.close(time.monotonic() - started)
    if interrupted:
        return 130
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
