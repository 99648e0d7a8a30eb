"""What a suite's runner does with its lanes: starts them, holds them to the suite's deadline,
and prints their results as the test runs read them, one "PASS" or "FAIL" line a scenario and
"N passed, M failed" at the end."""

import os
import signal
import threading
import time

from harness import wait_until


def raise_on_signals():
    """SIGINT, SIGTERM and SIGHUP interrupt the process as Ctrl-C does, so that every way out
    goes through the clean-up of the lanes."""
    def interrupt(number, _frame):
        raise KeyboardInterrupt(f"signal {number}")

    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, interrupt)


def fail_before_lanes(*lines):
    """A suite that cannot start: what went wrong, counted as one failed test. The exit status."""
    for line in lines:
        print(line, flush=True)
    print("0 passed, 1 failed", flush=True)
    return 1


class Lane:
    """What a lane's scenarios have in both suites: the lane's name, the folder its
    screenshots go to (None: none are taken), and the waits."""

    def __init__(self, name, shots):
        self.name = name
        self.shots = shots

    wait_until = staticmethod(wait_until)

    def shot_path(self, file_name):
        """Where a screenshot goes, its folder made; None when the run takes none."""
        if not self.shots:
            return None
        os.makedirs(self.shots, exist_ok=True)
        return os.path.join(self.shots, f"{file_name}.png")


class Report:
    """The results of every lane, each printed as soon as it comes, and the figures."""

    def __init__(self):
        self.lock = threading.Lock()
        self.results = []  # (lane, scenario, passed, seconds, reason)
        self.figures = []
        self.closed = False  # once the suite has stopped, late results are not counted

    def line(self, text):
        with self.lock:
            if not self.closed:
                print(text, flush=True)

    def result(self, lane, name, passed, seconds, reason):
        with self.lock:
            if self.closed:
                return
            self.results.append((lane, name, passed, seconds, reason))
            text = f"{'PASS' if passed else 'FAIL'}  [{lane}] {name}  ({seconds:.1f} s)"
            print(text + ("" if passed else f": {reason}"), flush=True)

    def figure(self, lane, text):
        with self.lock:
            self.figures.append(f"[{lane}] {text}")
            if not self.closed:
                print(f"      figure: {text}", flush=True)

    def counts(self):
        passed = sum(1 for r in self.results if r[2])
        return passed, len(self.results) - passed

    def lane_seconds(self, lane):
        return sum(r[3] for r in self.results if r[0] == lane)

    def close(self, total_seconds, notes=(), after=()):
        """Prints the figures, notes, the suite's time, the lines after and the counts; whether
        any test failed."""
        self.closed = True
        print()
        print("Figures:")
        for line in self.figures + list(notes):
            print(f"  {line}")
        print(f"  total suite time: {total_seconds:.1f} s")
        for line in after:
            print(f"  {line}")
        passed, failed = self.counts()
        print(f"{passed} passed, {failed} failed", flush=True)
        return failed > 0


def run_lanes(lanes, started, deadline, on_deadline, most_at_once=None, step=0.2):
    """Starts the lanes in their order, no more than most_at_once running together, and waits
    until they have all ended. Past deadline seconds from the monotonic moment started, calls
    on_deadline(seconds so far) and returns False at once. A lane has start() and running()."""
    waiting = list(lanes)
    begun = []
    while waiting or any(lane.running() for lane in begun):
        while waiting and (most_at_once is None or sum(lane.running() for lane in begun) < most_at_once):
            lane = waiting.pop(0)
            lane.start()
            begun.append(lane)
        if time.monotonic() - started > deadline:
            on_deadline(time.monotonic() - started)
            return False
        time.sleep(step)
    return True
