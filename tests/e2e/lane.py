"""A lane: one environment, one driver and the scenarios run in it, with their checks,
timings, figures and screenshots."""

import calendar
import contextlib
import statistics
import time
import traceback

import expectations as x
import lanes
from e2e_env import SCREEN
from harness import Check, Failed, poll  # noqa: F401 (scenarios take Failed from here)
from kelvane_driver import DriverError


class Report(lanes.Report):
    """Results of all lanes, and the gaps of the measured countdowns."""

    def __init__(self):
        super().__init__()
        self.phase_gaps = []

    def countdown_phase(self, gap):
        with self.lock:
            self.phase_gaps.append(gap)

    def countdown_phase_line(self):
        """How far from the deadline the box showed 0, over every countdown measured."""
        gaps = [abs(gap) * 1000 for gap in self.phase_gaps]
        if not gaps:
            return "countdown phase: n=0"
        return (f"countdown phase: n={len(gaps)} median={statistics.median(gaps):.0f} ms "
                f"max={max(gaps):.0f} ms")


class Lane(lanes.Lane):
    def __init__(self, name, environment, driver, paths, report, shots):
        super().__init__(name, shots)
        self.env = environment
        self.driver = driver
        self.paths = paths
        self.report = report
        self.box_columns = None
        # Local time less UTC on the program's clock: the minute in TIMESET.TXT is local time.
        self.local_offset = driver.now()[1]

    # -- scenarios

    @contextlib.contextmanager
    def scenario(self, name):
        check = Check()
        started = time.monotonic()
        reason = ""
        try:
            yield check
        except Failed as error:
            reason = str(error)
        except DriverError as error:
            check.failures.append(f"driver: {error}")
        except Exception as error:  # the line must say what went wrong, whatever it was
            check.failures.append(f"{type(error).__name__}: {error}")
            traceback.print_exc()
        seconds = time.monotonic() - started
        reason = reason or check.reason(4)
        self.report.result(self.name, name, not reason, seconds, reason)

    def figure(self, text):
        self.report.figure(self.name, text)

    def deadline(self, target):
        """When the box must show 0 for a target minute (a naive local datetime): one second
        before the minute starts, in seconds since 1970."""
        return calendar.timegm(target.timetuple()) - self.local_offset - 1

    def countdown_phase(self, gap):
        """One countdown's 0 against its deadline, in seconds (positive: late)."""
        self.report.countdown_phase(gap)

    # -- screenshots

    def screenshot(self, name, rect=None):
        path = self.shot_path(name)
        if path is None:
            return None
        if rect is None:
            try:
                rect = self.driver.dialog()["rect"]
            except DriverError:
                rect = None
        if rect is not None:
            width, height = (int(v) for v in SCREEN.split("x"))
            rect = [max(0, rect[0]), max(0, rect[1]), min(width, rect[2]), min(height, rect[3])]
        return path if self.env.screenshot(path, rect) else None

    def screenshot_whole(self, name):
        path = self.shot_path(name)
        return path if path and self.env.screenshot(path) else None

    # -- reading the dialog

    def snapshot(self):
        ids = (x.WRITE, x.EXIT, x.RESTART, x.BOX, x.SECONDS, x.HEADER_ID, x.STEP1, x.STEP2, x.STEP3,
               x.STEP4, x.STEP5, x.LIST)
        controls = self.driver.controls(*ids)
        fonts = self.driver.fonts(x.WRITE, *x.STATE_FONT_CONTROLS)
        listing = self.driver.list()
        return {"controls": controls, "fonts": fonts, "list": listing}

    def presentation_problems(self, state, snap=None):
        """Differences between the dialog and the presentation of a workflow state."""
        snap = snap or self.snapshot()
        problems = []
        controls, fonts = snap["controls"], snap["fonts"]
        write, restart, box_visible = x.BUTTONS_AND_BOX[state]
        if controls[x.WRITE]["enabled"] != write:
            problems.append(f"Write {'disabled' if write else 'enabled'}")
        if controls[x.RESTART]["enabled"] != restart:
            problems.append(f"Restart {'disabled' if restart else 'enabled'}")
        if controls[x.BOX]["visible"] != box_visible:
            problems.append(f"countdown box {'hidden' if box_visible else 'shown'}")
        bold_weight = fonts[x.WRITE]["weight"]
        if bold_weight is None or bold_weight < 700:
            problems.append(f"button 1 is not bold (weight {bold_weight})")
        bold = {cid for cid in x.STATE_FONT_CONTROLS if fonts[cid]["weight"] == bold_weight}
        if bold != x.BOLD[state]:
            problems.append(f"bold controls {sorted(bold)}, expected {sorted(x.BOLD[state])}")
        if box_visible:
            label = controls[x.BOX_BESIDE[state]]
            box = controls[x.BOX]["rect"]
            top = x.box_top_beside(label["rect"], box)
            if box[1] != top:
                problems.append(f"countdown box top {box[1]}, expected {top} beside control "
                                f"{x.BOX_BESIDE[state]} {label['rect']}")
            if self.box_columns and (box[0], box[2]) != self.box_columns:
                problems.append(f"countdown box left/right {box[0]}/{box[2]}, "
                                f"expected {self.box_columns[0]}/{self.box_columns[1]}")
        return problems

    def wait_presentation(self, state, seconds=4.0):
        """Polls until the dialog presents the state; returns the remaining differences."""
        return poll(lambda: self.presentation_problems(state), lambda problems: not problems, seconds)

    def wait_rows(self, expected, seconds=4.0):
        return poll(self.driver.rows, lambda rows: rows == expected, seconds)

    def remember_box_columns(self):
        box = self.driver.control(x.BOX)["rect"]
        self.box_columns = (box[0], box[2])

    def no_box_for(self, seconds):
        """True when no message box of the program appears within the time."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.driver.boxes():
                return False
            time.sleep(0.1)
        return True

