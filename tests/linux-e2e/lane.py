"""One lane of the suite, run as its own process (a process joins one accessibility bus):
sets up the lane's desk, runs its scenarios against one kelvane and reports each result,
figure and note to the runner as one line of JSON on standard output."""

import argparse
import json
import os
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))

import desk as desks  # noqa: E402
import expect as x  # noqa: E402
import window  # noqa: E402
from checks import Check, Failed  # noqa: E402
import lanes  # noqa: E402
from harness import poll  # noqa: E402
from lanes import raise_on_signals  # noqa: E402


def send(kind, **fields):
    print(json.dumps(dict(fields, kind=kind)), flush=True)


class Lane(lanes.Lane):
    def __init__(self, name, desk, program, shots):
        super().__init__(name, shots)
        self.desk = desk
        self.program_path = program
        self.process = None
        self.window = None
        self.broken = None  # why the remaining scenarios cannot run
        self.memory = {}    # what a scenario leaves for the next ones

    # -- running scenarios

    def run(self, function):
        if self.broken:
            send("result", name=function.title, passed=False, seconds=0.0, reason=f"not run: {self.broken}")
            return
        check = Check()
        started = time.monotonic()
        try:
            function(self, check)
        except Failed as error:
            if str(error):
                check.failures.append(str(error))
        except window.WindowError as error:
            check.failures.append(str(error))
        except desks.SetupError as error:
            check.failures.append(f"set-up: {error}")
        except Exception as error:  # the line must say what went wrong, whatever it was
            check.failures.append(f"{type(error).__name__}: {error}")
            send("note", text=traceback.format_exc())
        seconds = time.monotonic() - started
        reason = check.reason(5)
        send("result", name=function.title, passed=not check.failures, seconds=seconds, reason=reason)
        if self.process is not None and self.process.poll() is not None and not self.memory.get("exit_expected"):
            self.broken = f"the program ended (exit status {self.process.returncode})"
            tail = self.desk.log_tail()
            if tail:
                send("note", text=f"end of the program's output:\n{tail}")
        elif check.failures and self.window is None:
            self.broken = "the program's window was never read"

    def figure(self, text):
        send("figure", text=text)

    def recall(self, check, key, what):
        """What a scenario before left under key; this one cannot go on without it."""
        value = self.memory.get(key)
        check.require(what, value)
        return value

    # -- the program

    def start_program(self, extra_env=None):
        started = time.monotonic()
        self.process = self.desk.start_program(self.program_path, extra_env)
        self.window = window.KelvaneWindow(self.process.pid, x.TITLE)
        try:
            self.window.wait_open(20)
        except Exception:
            if self.process.poll() is not None:
                raise Failed(f"the program ended at once (exit status {self.process.returncode}): "
                             f"{self.desk.log_tail(8).strip()}")
            self.window = None
            raise
        self.figure(f"start to a visible window in the accessibility tree: {time.monotonic() - started:.2f} s")

    def wait_exit(self, seconds):
        try:
            self.process.wait(timeout=seconds)
            return True
        except Exception:
            return False

    # -- waiting and looking

    def wait_view(self, condition, seconds=4.0):
        """Reads the window until the condition holds or the time is up; the last reading."""
        return poll(self.window.view, condition, seconds)

    def screenshot(self, name):
        path = self.shot_path(f"{self.name}-{name}")
        if path:
            self.desk.screenshot(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--lane", required=True)
    parser.add_argument("--run-folder", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--shots")
    parser.add_argument("--cards", choices=("loop", "fuse"), required=True)
    parser.add_argument("--only", help="the lane's scenarios to run, by name, comma-separated")
    args = parser.parse_args()

    raise_on_signals()

    import scenarios  # noqa: E402

    steps = scenarios.lane_steps(args.lane, args.cards, args.only)
    desk_kind = scenarios.DESKS.get(args.lane, desks.Desk)
    try:
        with desk_kind(args.run_folder, args.lane, args.cards) as desk:
            os.environ["DISPLAY"] = desk.display
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = desk.bus_address
            window.connect()
            lane = Lane(args.lane, desk, args.program, args.shots)
            send("note", text=f"desk ready: display {desk.display}, {args.cards} cards")
            left_out = [step.title for step in scenarios.LANES[args.lane] if step not in steps]
            if left_out:
                send("note", text=f"left out on {args.cards} cards: " + "; ".join(left_out))
            for step in steps:
                lane.run(step)
    except desks.SetupError as error:
        for step in steps:
            send("result", name=step.title, passed=False, seconds=0.0, reason=f"not run: {error}")
        return 1
    except KeyboardInterrupt:
        return 130
    return 0


if __name__ == "__main__":
    sys.exit(main())
