"""What assistive technology gets from kelvane.exe: the names, roles and values of its controls
read through MSAA from another process, the announcements of a whole workflow done with the
keyboard alone (recorded by a WinEvent hook inside the program's process, each against the
moment it belongs to), the keyboard's focus at every step, and the dialog under a high-contrast
colour scheme."""

import os
import statistics
import subprocess
import time

import expectations as x
from lane import Failed
from scenarios import READING_SECONDS, select_row, start_program, wait_single_box

# Virtual keys.
TAB, ENTER, SHIFT, ESCAPE, SPACE, DOWN = 9, 13, 16, 27, 32, 40

# MSAA roles and states.
ROLE_LIST, ROLE_LISTITEM, ROLE_STATICTEXT, ROLE_TEXT, ROLE_PUSHBUTTON = 33, 34, 41, 42, 43
STATE_UNAVAILABLE, STATE_SELECTED, STATE_INVISIBLE = 0x1, 0x2, 0x8000

# WinEvents.
EVENT_SYSTEM_ALERT, EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_DIALOGSTART = 0x0002, 0x0003, 0x0010
EVENT_OBJECT_FOCUS = 0x8005
EVENT_OBJECT_LIVEREGIONCHANGED = 0x8019
ANNOUNCEMENT_LINE = 1013  # the program's line of announcements, made by its window
INTRODUCTION = -1         # the template's introduction has no id of its own

CURRENT_STEP = "Current step"
SWITCH_ON_NOW = "Switch the camera on now."
STEP_TEXTS = {
    x.STEP1: "1. Select the disk drive of your camera in the window above.",
    x.STEP2: '2. Click the "Write data to camera" button.',
    x.STEP3: '3. Press the camera "Power" button for 2-3 seconds until the yellow LED turns off.',
    x.STEP4: "4. Disconnect the camera from the PC and Turn it on when the counter shows 0 seconds.",
    x.STEP5: "5. Optional. Take a short video to test that the date and time have been correctly set.",
}
INTRODUCTION_TEXT = ("This program will automatically set the Date and Time for the #11 camera.\n"
                     "Please ensure that the camera is connected and is visible in the Drive window below.")
ALL_CONTROLS = (x.WRITE, x.EXIT, x.RESTART, x.LIST, x.BOX, x.SECONDS, x.HEADER_ID, INTRODUCTION) + tuple(STEP_TEXTS)


def accessible(lane, *ids):
    return {c["id"]: c for c in lane.driver.must("acc " + " ".join(str(i) for i in ids))["controls"]}


def focus(lane):
    return lane.driver.must("focus")


def expected_objects(seconds_line, box_text):
    """(name, role, value) of each control as a screen reader should read it."""
    objects = {
        x.WRITE: ("Write data to camera", ROLE_PUSHBUTTON, ""),
        x.EXIT: ("Exit", ROLE_PUSHBUTTON, ""),
        x.RESTART: ("Restart", ROLE_PUSHBUTTON, ""),
        x.LIST: ("Available drives", ROLE_LIST, ""),
        x.BOX: ("Countdown", ROLE_TEXT, box_text),
        x.SECONDS: (seconds_line, ROLE_STATICTEXT, ""),
        x.HEADER_ID: (x.HEADER, ROLE_STATICTEXT, ""),
        INTRODUCTION: (INTRODUCTION_TEXT, ROLE_STATICTEXT, ""),
    }
    objects.update({cid: (text, ROLE_STATICTEXT, "") for cid, text in STEP_TEXTS.items()})
    return objects


def check_objects(lane, check, what, rows, current_step, box_shown, write_enabled, announced):
    """Every control's name, role and value; the rows of the list; which step line is the
    current one (its description), and the states that follow the step; the announcement line's
    name, what was told last."""
    objects = accessible(lane, *ALL_CONTROLS, ANNOUNCEMENT_LINE)
    check.equal(f"{what}: name of the announcement line", objects[ANNOUNCEMENT_LINE].get("name"), announced)
    box_text = lane.driver.text(x.BOX)
    expected = expected_objects(lane.driver.text(x.SECONDS), box_text)
    for cid, (name, role, value) in expected.items():
        got = objects[cid]
        check.true(f"{what}: an accessible object for control {cid}", got["object"], repr(got))
        check.equal(f"{what}: name, role and value of control {cid}",
                    (got.get("name"), got.get("role"), got.get("value")), (name, role, value))
    described = [cid for cid in STEP_TEXTS if objects[cid].get("description") == CURRENT_STEP]
    others = {cid: objects[cid].get("description") for cid in STEP_TEXTS if cid not in described}
    check.equal(f"{what}: the step line described as the current step", described,
                [current_step] if current_step else [])
    check.equal(f"{what}: descriptions of the other step lines", set(others.values()) - {""}, set())
    children = objects[x.LIST].get("children", [])
    check.equal(f"{what}: rows of the list (name, role)", [(c["name"], c["role"]) for c in children],
                [(row, ROLE_LISTITEM) for row in rows])
    check.equal(f"{what}: Write unavailable", bool(objects[x.WRITE].get("state", 0) & STATE_UNAVAILABLE),
                not write_enabled)
    check.equal(f"{what}: countdown box invisible", bool(objects[x.BOX].get("state", 0) & STATE_INVISIBLE),
                not box_shown)
    return objects


class Workflow:
    """The announcements a workflow must make, each with the moment of its cause, and the
    focus after each key."""

    def __init__(self, lane, check):
        self.lane = lane
        self.check = check
        self.expected = []  # (cause time, text)
        self.events = []

    def expect(self, cause, text):
        self.expected.append((cause, text))

    def collect(self):
        self.events = sorted(self.events + self.lane.driver.must("events")["events"], key=lambda e: e["time"])

    def key(self, what, key, modifier=None, announces=None):
        """A key, then the focus must rest on a usable control of the dialog."""
        before = time.time()
        self.lane.driver.must(f"key {key}" + (f" {modifier}" if modifier else ""))
        if announces:
            self.expect(before, announces)
        return self.focus_usable(what)

    def focus_usable(self, what, settle=0.3):
        time.sleep(settle)
        where = focus(self.lane)
        self.check.true(f"focus after {what}: on an enabled, visible control of the dialog",
                        where["exists"] and where["in_dialog"] and where["enabled"] and where["visible"],
                        repr(where))
        return where

    def tab_to(self, target, what, limit=6):
        for _ in range(limit):
            if self.key(f"Tab towards control {target} ({what})", TAB)["id"] == target:
                return
        raise Failed(f"Tab never reached control {target} ({what}): focus on {focus(self.lane)}, "
                     f"message boxes {self.lane.driver.boxes()}")

    def plug(self, letter, card):
        self.lane.driver.define(letter, card.path)
        self.expect(time.time(), STEP_TEXTS[x.STEP1])
        self.lane.driver.arrival(letter)

    def live(self):
        return [e for e in self.events if e["event"] == EVENT_OBJECT_LIVEREGIONCHANGED and e["id"] == ANNOUNCEMENT_LINE]

    def delays(self):
        """Each expected announcement against the live-region events in their order: the texts
        that are missing or too many, and the delays of those found, in milliseconds."""
        live = self.live()
        found, missing, at = [], [], 0
        for cause, text in self.expected:
            index = next((i for i in range(at, len(live)) if live[i]["text"] == text), None)
            if index is None:
                missing.append(text)
                continue
            if cause is not None:
                found.append((live[index]["time"] - cause) * 1000)
            at = index + 1
        return found, missing, [e["text"] for e in live]


def accessibility(lane):
    card = lane.env.mount_card("access", "64m", label="CAMERA")
    row = None
    flow = None
    with lane.scenario("Accessibility: every control's name, role and value through MSAA") as check:
        start_program(lane, check)
        check.true("the probe hooks the program's WinEvents", lane.driver.must("events_start")["ok"])
        flow = Workflow(lane, check)
        check_objects(lane, check, "no camera", [x.HINT_ROW], None, False, False, x.HINT_ROW)
        flow.plug("E", card)
        row = x.drive_row("E", "CAMERA", card.path)
        check.equal("rows", lane.wait_rows([row]), [row])
        check_objects(lane, check, "camera listed", [row], x.STEP1, False, False, STEP_TEXTS[x.STEP1])

    with lane.scenario("Keyboard only: Tab, Shift+Tab, the arrows, Space, Enter and Escape through a "
                       "countdown to 0, and the focus on a usable control throughout") as check:
        check.require("the workflow began", flow is not None and row is not None, "the first scenario failed")
        flow.check = check
        flow.tab_to(x.LIST, "the list")
        flow.key("Down in the list", DOWN, announces=STEP_TEXTS[x.STEP2])
        check.extend("presentation after Down (DriveSelected)", lane.wait_presentation("DriveSelected"))
        objects = check_objects(lane, check, "camera selected", [row], x.STEP2, False, True, STEP_TEXTS[x.STEP2])
        check.true("the row is selected", bool(objects[x.LIST]["children"][0]["state"] & STATE_SELECTED),
                   repr(objects[x.LIST]["children"]))
        check.equal("Shift+Tab from the list", flow.key("Shift+Tab", TAB, SHIFT)["id"], x.EXIT)
        check.equal("Tab back to the list", flow.key("Tab", TAB)["id"], x.LIST)
        flow.tab_to(x.WRITE, "Write")
        before = time.time()
        where = flow.key("Space on Write", SPACE)
        check.equal("focus once Write is disabled by the countdown's start", where["id"], x.LIST)
        check.extend("presentation (Countdown)", lane.wait_presentation("Countdown"))
        start = int(lane.driver.text(x.BOX))
        flow.expect(before, f"{STEP_TEXTS[x.STEP3]} {x.seconds_label(start)}")
        counting = accessible(lane, x.BOX, *STEP_TEXTS)
        check.true("the box's value is its number", counting[x.BOX]["value"].isdigit(), repr(counting[x.BOX]))
        check.equal("step 3 is the current step", counting[x.STEP3]["description"], CURRENT_STEP)
        lane.driver.remove("E")
        flow.expect(time.time(), STEP_TEXTS[x.STEP4])
        lane.driver.removal("E")
        check.extend("presentation (Disconnected)", lane.wait_presentation("Disconnected"))
        check.equal("focus after the removal", focus(lane)["id"], x.LIST)
        shown = int(lane.driver.text(x.BOX))
        told = [n for n in range(shown - 1, 0, -1) if n % 10 == 0 or n <= 5] + [0]
        zero = None
        for number in told:
            watch = lane.driver.watch_text(x.BOX, str(number), time.time(), time.time() + 15)
            check.require(f"the box shows {number}", watch["seen"], repr(watch))
            spoken = SWITCH_ON_NOW if number == 0 else str(number) if number <= 5 else x.seconds_label(number)
            flow.expect(watch["time"], spoken)
            zero = watch["time"]
        # The window behind the closing message has restarted; the driver cannot see the moment
        # (the dialog answers it only once the box is up), so this one is not timed.
        flow.expect(None, x.HINT_ROW)
        box = wait_single_box(lane, check, 4, "the closing message")
        check.equal("closing message", box["text"], x.SUCCESS_MESSAGE)
        time.sleep(0.5)
        flow.collect()
        opening = [e for e in flow.events if e["time"] > zero]
        # What a screen reader has to go on. Wine 8 raises the focus events alone, no dialog
        # start, foreground or alert: the focus on the box's OK button is what a reader reads
        # the box by.
        kinds = sorted({f"{e['event']:#06x} {e['text']!r}" for e in opening
                        if e["event"] in (EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_DIALOGSTART, EVENT_SYSTEM_ALERT,
                                          EVENT_OBJECT_FOCUS)})
        lane.figure("events as the closing message opens: " + "; ".join(kinds))
        check.true("the closing message's OK button takes the focus as it opens (a screen reader reads the box)",
                   any(e["event"] == EVENT_OBJECT_FOCUS and e["text"] == "OK" for e in opening), repr(kinds))
        time.sleep(READING_SECONDS)
        lane.driver.must(f"key {ESCAPE}")
        check.true("Escape closes the closing message", lane.wait_until(lambda: not lane.driver.boxes(), 3))
        check.equal("focus after the closing message", flow.focus_usable("the closing message")["id"], x.LIST)

        flow.plug("E", card)
        row = x.drive_row("E", "CAMERA", card.path)  # with the file written
        check.equal("rows", lane.wait_rows([row]), [row])
        flow.key("Down in the list", DOWN, announces=STEP_TEXTS[x.STEP2])
        flow.tab_to(x.RESTART, "Restart")
        where = flow.key("Space on Restart", SPACE, announces=STEP_TEXTS[x.STEP1])
        check.equal("focus once Restart is disabled by itself", where["id"], x.LIST)
        check.extend("presentation after Restart (SelectDrive)", lane.wait_presentation("SelectDrive"))

        lane.env.write_protect(card)
        try:
            flow.key("Down in the list", DOWN, announces=STEP_TEXTS[x.STEP2])
            before = time.time()
            lane.driver.must(f"key {ENTER}")
            box = wait_single_box(lane, check, 4, "the failure message")
            check.equal("failure message", box["text"], x.CREATE_MESSAGE)
            time.sleep(0.5)
            flow.collect()
            opening = [e for e in flow.events if e["time"] >= before]
            check.true("the failure message's OK button takes the focus as it opens",
                       any(e["event"] == EVENT_OBJECT_FOCUS and e["text"] == "OK" for e in opening),
                       repr(opening[-8:]))
            lane.driver.must(f"key {ENTER}")
            check.true("Enter closes the failure message", lane.wait_until(lambda: not lane.driver.boxes(), 3))
        finally:
            lane.env.write_protect(card, on=False)
        where = flow.focus_usable("the failure message")
        check.true("focus after the failure message: the list or Write", where["id"] in (x.LIST, x.WRITE), repr(where))
        flow.collect()
        found, missing, live = flow.delays()
        check.equal("announcements not made", missing, [])
        check.equal("announcements, all and in order", live, [text for _, text in flow.expected])
        if found:
            lane.figure(f"announcement delay: n={len(found)} median={statistics.median(found):.0f} ms "
                        f"max={max(found):.0f} ms (goal <= 300 ms)")
        lane.driver.unplug("E")
        lane.driver.must(f"key {ESCAPE}")
        check.true("Escape ends the program", lane.driver.wait_exit(5))


# A high-contrast scheme of the system's colours, as Windows' "High Contrast Black" has them.
# Every pixel of the dialog's controls must be one of them, or a blend of one with black.
HIGH_CONTRAST = {
    "ButtonFace": (0, 0, 0), "Window": (0, 0, 0), "Background": (0, 0, 0), "Menu": (0, 0, 0),
    "ButtonText": (255, 255, 255), "WindowText": (255, 255, 255), "MenuText": (255, 255, 255),
    "WindowFrame": (255, 255, 255), "ButtonHilight": (255, 255, 255), "ButtonLight": (255, 255, 255),
    "ButtonShadow": (255, 255, 255), "ButtonDkShadow": (255, 255, 255),
    "GrayText": (63, 242, 0), "Hilight": (26, 235, 255), "HilightText": (0, 0, 0),
    "HotTrackingColor": (255, 255, 0), "InfoWindow": (0, 0, 0), "InfoText": (255, 255, 255),
    "ActiveTitle": (0, 0, 0), "InactiveTitle": (0, 0, 0), "TitleText": (255, 255, 255),
    "ActiveBorder": (0, 0, 0), "InactiveBorder": (0, 0, 0), "AppWorkspace": (0, 0, 0),
}
# The focus rectangle is drawn inverting what lies under it.
SCHEME_COLOURS = sorted({c for c in HIGH_CONTRAST.values() if max(c) > 0} |
                        {tuple(255 - v for v in c) for c in HIGH_CONTRAST.values() if min(c) < 255})


def off_scheme(pixel):
    """Whether a pixel is neither black nor a shade of one scheme colour on black."""
    top = max(pixel)
    if top < 24:
        return False
    for colour in SCHEME_COLOURS:
        scale = top / max(colour)
        if all(abs(p - scale * c) <= 24 for p, c in zip(pixel, colour)):
            return False
    return True


def read_screen(lane, path):
    """The screen as rows of (r, g, b), through ImageMagick's PPM."""
    if not lane.env.screenshot(path):
        raise Failed("no screenshot could be taken")
    data = subprocess.run(["convert", path, "ppm:-"], capture_output=True, check=True).stdout
    parts = data.split(maxsplit=4)
    width, height = int(parts[1]), int(parts[2])
    pixels = parts[4]
    return width, height, pixels


def control_pixels(screen, rect):
    width, height, pixels = screen
    left, top, right, bottom = max(0, rect[0]), max(0, rect[1]), min(width, rect[2]), min(height, rect[3])
    for y in range(top, bottom):
        for at in range(3 * (y * width + left), 3 * (y * width + right), 3):
            yield pixels[at], pixels[at + 1], pixels[at + 2]


def check_colours(lane, check, what, screen, ids):
    controls = lane.driver.controls(*ids)
    for cid in ids:
        control = controls[cid]
        if not control["visible"]:
            continue
        pixels = list(control_pixels(screen, control["rect"]))
        wrong = [p for p in pixels if off_scheme(p)]
        check.equal(f"{what}: pixels of control {cid} in no colour of the scheme", len(wrong), 0)
        # A disabled text may be grey or embossed in the edges' shades (all white here).
        colours = [HIGH_CONTRAST["WindowText"]] + ([] if control["enabled"] else [HIGH_CONTRAST["GrayText"]])
        if control["text"].strip():
            shown = sum(1 for p in pixels if any(all(abs(a - b) <= 40 for a, b in zip(p, c)) for c in colours))
            check.true(f"{what}: control {cid}'s text in the scheme's colours {colours}", shown > 0,
                       f"{len(pixels)} pixels, none of them; first wrong {wrong[:3]}")


def high_contrast(lane):
    with lane.scenario("High contrast: every text and the countdown box in the scheme's colours") as check:
        for name, (r, g, b) in HIGH_CONTRAST.items():
            lane.env.run_windows(["reg", "add", r"HKCU\Control Panel\Colors", "/v", name, "/t", "REG_SZ",
                                  "/d", f"{r} {g} {b}", "/f"])
        # Windows turns the visual styles off under a high-contrast scheme; Wine must be told.
        lane.env.run_windows(["reg", "add", r"HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager",
                              "/v", "ThemeActive", "/t", "REG_SZ", "/d", "0", "/f"])
        start_program(lane, check)
        card = lane.env.mount_card("contrast", "64m", label="CONTRAST")
        lane.driver.plug("F", card.path)
        row = x.drive_row("F", "CONTRAST", card.path)
        check.equal("rows", lane.wait_rows([row]), [row])
        select_row(lane, check, 0)
        texts = (x.WRITE, x.EXIT, x.RESTART, x.LIST, x.SECONDS, x.HEADER_ID) + tuple(STEP_TEXTS)
        folder = lane.shots or lane.env.folder
        os.makedirs(folder, exist_ok=True)
        check_colours(lane, check, "camera selected", read_screen(lane, os.path.join(folder, "high-contrast-1.png")),
                      texts)
        lane.driver.click(x.WRITE)
        check.require("the countdown runs", lane.wait_until(lambda: lane.driver.text(x.BOX).isdigit(), 4),
                      repr(lane.driver.boxes()))
        lane.screenshot("high-contrast-countdown")
        check_colours(lane, check, "counting", read_screen(lane, os.path.join(folder, "high-contrast-2.png")),
                      texts + (x.BOX,))
        lane.driver.click(x.EXIT)
        check.true("the process ends after Exit", lane.driver.wait_exit(5))
