"""The lane "access": the window as a screen reader and a keyboard user meet it. A listener on
the accessibility bus hears what a screen reader hears while the workflow is worked with the
keyboard alone (xdotool): each step and each told second must come as a change of the focused
widget's description (what Orca presents without the focus moving), at its moment, and the
focus must stay on a widget that can be pressed. Then the window is started in the desktop's
light, dark and high-contrast styles, and the contrast of its step lines is read from the
screen's pixels."""

import datetime
import json
import os
import re
import statistics
import subprocess
import threading
import time

import contrast
import expect as x
import window
from checks import scenario
from harness import popen_tool
from runs import end_process
from scenarios import MiB, TIMESET, set_wall_offset, start_with_steppable_clock, wait_state

LISTENER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "listen_events.py")
DESCRIPTION = "object:property-change:accessible-description"
FOCUSED = "object:state-changed:focused"
CURRENT_STEP = "Current step"
SWITCH_ON_NOW = "Switch the camera on now."
# The goal for an announcement's delay from its cause; reported, not asserted (speed is a figure).
DELAY_GOAL = 0.300


class Listener:
    """The listener's process and what it has heard so far."""

    def __init__(self):
        self.events = []
        self._lock = threading.Lock()
        self.process = popen_tool(["/usr/bin/python3", LISTENER], stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, start_new_session=True)
        self._ready = threading.Event()
        threading.Thread(target=self._read, daemon=True).start()
        if not self._ready.wait(10):
            self.stop()
            raise window.WindowError("the accessibility listener did not start within 10 s")

    def _read(self):
        for raw in self.process.stdout:
            try:
                event = json.loads(raw)
            except ValueError:
                continue
            if event["type"] == "listening":
                self._ready.set()
                continue
            with self._lock:
                self.events.append(event)

    def of(self, pid, since=0.0):
        with self._lock:
            return [e for e in self.events if e["pid"] == pid and e["t"] >= since]

    def stop(self):
        end_process(self.process, grace_seconds=5)


def announcements(events):
    """The texts told through descriptions, each with the widget that had the focus when it came
    (as the focus events before it tell) and the widget that carried it."""
    focus, told = None, []
    for event in events:
        if event["type"] == FOCUSED and event["detail"] == 1:
            focus = (event["role"], event["name"])
        elif event["type"] == DESCRIPTION and event["value"] and event["role"] != "label":
            told.append({"t": event["t"], "text": event["value"], "carrier": (event["role"], event["name"]),
                         "focus": focus})
    return told


class Session:
    """The program under the listener: waits for what it tells, and keeps each delay."""

    def __init__(self, lane):
        self.lane = lane
        self.listener = lane.memory["listener"]
        self.pid = lane.process.pid
        self.delays = lane.memory.setdefault("delays", [])

    def told(self, since=0.0):
        return [a for a in announcements(self.listener.of(self.pid)) if a["t"] >= since]

    def wait_told(self, check, what, match, since, cause=None, seconds=4.0):
        """The first announcement since `since` whose text matches; its delay from the cause is kept."""
        found = self.lane.wait_until(lambda: [a for a in self.told(since) if match(a["text"])], seconds)
        if not check.true(f"{what} is told", found, f"told since: {[a['text'] for a in self.told(since)]}"):
            return None
        first = found[0]
        if first["focus"] is None:  # no focus event heard yet: the focus the program started with
            now = self.lane.window.focus()
            first["focus"] = (now.role, now.name) if now else None
        check.true(f"{what}: told on the widget that has the focus", first["carrier"] == first["focus"],
                   f"on {first['carrier']}, the focus on {first['focus']}")
        if cause is not None:
            self.delays.append((what, first["t"] - cause))
        return first

    def key(self, name):
        """Presses a key in the main window; the moment it was sent."""
        window.xdotool("windowfocus", "--sync", self.lane.window.xid())
        sent = time.monotonic()
        window.xdotool("key", "--clearmodifiers", name)
        return sent


def check_focus(lane, check, when, role, name, window_title=x.TITLE, seconds=3.0):
    """The keyboard focus comes to the widget given, which can be pressed and shows."""
    focus = lane.wait_until(lambda: (lambda f: f if f and (f.role, f.name, f.window) == (role, name, window_title)
                                     else None)(lane.window.focus()), seconds)
    last = focus or lane.window.focus()
    if check.true(f"{when}: the focus on {role} {name!r}", focus is not None,
                  f"on {last!r} in {last.window!r}" if last else "nowhere (lost)"):
        check.true(f"{when}: the focused widget can be pressed and shows", focus.sensitive and focus.visible,
                   f"sensitive {focus.sensitive}, visible {focus.visible}")
    return focus


def described_lines(lane):
    """The labels of the main window that carry a description: {text: description}."""
    return {n.text: n.description for n in lane.window.nodes() if n.role == "label" and n.description}


# ---------------------------------------------------------------- the tree

@scenario("The accessibility tree: every control named, in its role; the list and its rows; no step line "
          "described while no step applies; the hint told on the focused Exit")
def access_tree(lane, check):
    started = time.monotonic()
    lane.memory["listener"] = Listener()
    start_with_steppable_clock(lane, check)
    session = Session(lane)
    lane.wait_view(lambda v: v.row_texts == [x.HINT_ROW])
    nodes = lane.window.nodes()
    check.equal("accessibles named after their GTK class", [n for n in nodes if n.name.startswith("Gtk")], [])
    check.equal("the list's name", [n.name for n in nodes if n.role == "list"], [x.LIST_NAME])
    check.equal("the rows' names", [n.name for n in nodes if n.role == "list item"], [x.HINT_ROW])
    check.true("the scroll bars named after the list", all(n.name == x.LIST_NAME for n in nodes if n.role == "scroll bar"),
               repr([n for n in nodes if n.role == "scroll bar"]))
    buttons = {n.name for n in nodes if n.role == "push button"}
    check.true("the buttons named", {x.RESTART, x.WRITE, x.EXIT, x.MENU} <= buttons, repr(sorted(buttons)))
    labels = [n for n in nodes if n.role == "label"]
    check.equal("labels whose name is not their text",
                [n for n in labels if n.name != n.text and n.text and n.name != x.COUNTDOWN], [])
    texts = [n.text for n in labels]
    for number, text in x.STEPS.items():
        check.true(f"step line {number} is a label", text in texts, repr(texts))
    check.true("the introduction is a label", x.INTRODUCTION in texts)
    check.true("the header is a label", any(t.strip() == x.HEADER for t in texts), repr(texts))
    check.equal("lines described (no step applies yet)", described_lines(lane), {})
    check_focus(lane, check, "at the start", "push button", x.EXIT)
    session.wait_told(check, "the hint row", lambda t: t == x.HINT_ROW, started, seconds=8)


# ---------------------------------------------------------------- a countdown by the keyboard

def file_minute(card):
    with open(card.file(TIMESET), "rb") as f:
        return datetime.datetime.strptime(f.read().decode().strip(), "%Y-%m-%d %H:%M:%S")


@scenario("Keyboard and listener through a countdown: each step told as it begins, the seconds at 10 and 5 to 1 "
          "and the call to switch on at 0, on the focused widget; the focus kept when the row goes and after "
          "the closing message")
def access_countdown(lane, check):
    session = Session(lane)
    card = lane.desk.make_card("CARD", 64 * MiB)
    lane.memory["card"] = card
    since = time.monotonic()
    lane.desk.insert(card)
    mounted = time.monotonic()
    session.wait_told(check, "step 1 once the card is listed", lambda t: t == x.STEPS[1], since, mounted)
    wait_state(lane, "SelectDrive")
    check.equal("lines described (card listed)", described_lines(lane), {x.STEPS[1]: CURRENT_STEP})
    check_focus(lane, check, "card listed", "push button", x.EXIT)
    row = x.drive_row(card.mount_point, card.label, card.root)

    # Shift+Tab passes the disabled Write and Restart and enters the list, which selects the row.
    sent = session.key("shift+Tab")
    session.wait_told(check, "step 2 once the row is selected", lambda t: t == x.STEPS[2], sent, sent)
    focus = check_focus(lane, check, "after Shift+Tab", "list item", row)
    check.true("the focused row is selected", focus is not None and focus.selected)
    check.equal("lines described (card selected)", described_lines(lane), {x.STEPS[2]: CURRENT_STEP})

    # The program's clock at second 40 when Enter writes: a countdown of some 19 seconds.
    offset = (40 - datetime.datetime.now().second) % 60 - 60
    set_wall_offset(lane, f"{offset:+d}")
    fake_sent = time.time() + offset
    sent = session.key("Return")
    step3 = session.wait_told(check, "step 3 with the seconds once the countdown starts",
                              lambda t: re.fullmatch(re.escape(x.STEPS[3]) + r" You have \d+ seconds to do this\.", t),
                              sent, sent)
    view, problems = wait_state(lane, "Countdown")
    check.extend("look (countdown)", problems)
    check.equal("lines described (countdown)", described_lines(lane), {x.STEPS[3]: CURRENT_STEP})
    box = [n for n in lane.window.nodes() if n.name == x.COUNTDOWN]
    check.true("the countdown box: a label named Countdown, its number as its text",
               len(box) == 1 and box[0].role == "label" and (box[0].text or "").isdigit(), repr(box))
    check_focus(lane, check, "countdown started (Write disabled)", "list item", row)
    minute = file_minute(card).timestamp()
    start = sent + (minute - fake_sent)  # the minute's start on the steady clock
    if step3:
        told = int(re.search(r"You have (\d+) seconds", step3["text"]).group(1))
        most = int(minute - 1 - fake_sent)
        check.true("step 3 tells the seconds of the box's first number", most - 2 <= told <= most,
                   f"told {told}, the box's first number at most {most}")

    # The camera off: its row leaves the list, which had the focus.
    since = time.monotonic()
    lane.desk.eject(card)
    unmounted = time.monotonic()
    session.wait_told(check, "step 4 once the camera is off", lambda t: t == x.STEPS[4], since, unmounted)
    check_focus(lane, check, "the focused row gone", "push button", x.RESTART)
    check.equal("lines described (camera off)", described_lines(lane), {x.STEPS[4]: CURRENT_STEP})

    # Each told second, at the box's change to it: the box shows n from one second before the
    # minute's start less n.
    for n, text in [(10, x.seconds_label(10))] + [(n, str(n)) for n in (5, 4, 3, 2, 1)] + [(0, SWITCH_ON_NOW)]:
        due = start - 1 - n
        if due < time.monotonic() - 0.5:
            check.true(f"the countdown still before {n} when it can be heard", n != 0, f"{due - time.monotonic():+.1f} s")
            continue
        session.wait_told(check, f"{text!r} at {n}", lambda t, text=text: t == text, due - 0.5, due,
                          seconds=max(due - time.monotonic(), 0) + 3)
    lane.memory.setdefault("seconds told", []).append(start)

    dialogs = lane.wait_until(lambda: lane.window.dialogs(), start - time.monotonic() + 4)
    check.require("the closing message", dialogs)
    dialog = dialogs[0]
    check.true("the message is a dialog or an alert", dialog.role in ("dialog", "alert"), dialog.role)
    check.equal("the message's text", "\n".join(dialog.texts), x.SUCCESS_MESSAGE)
    check_focus(lane, check, "the message open", "push button", "OK", x.MESSAGE_TITLE)
    lane.window.key_to(x.MESSAGE_TITLE, "Return")
    check.true("Enter closes the message", lane.wait_until(lambda: not lane.window.dialogs(), 3))
    focus = check_focus(lane, check, "the message closed (no card listed)", "list item", x.HINT_ROW)
    check.true("the row given the focus is not selected", focus is not None and not focus.selected)
    set_wall_offset(lane, "+0")


@scenario("Keyboard: Write pressed with Space, Restart during the countdown and a failed write; the focus on a "
          "widget that can be pressed after each, and Escape ends the program")
def access_restart_and_failure(lane, check):
    session = Session(lane)
    card = lane.recall(check, "card", "the card of the scenario before")
    lane.desk.insert(card)
    wait_state(lane, "SelectDrive")
    row = x.drive_row(card.mount_point, card.label, card.root)
    # The list read anew keeps the focus, on its first row, which is not selected until Space.
    focus = check_focus(lane, check, "the card listed with the focus in the list", "list item", row)
    check.true("the row given the focus is not selected", focus is not None and not focus.selected)
    session.key("space")
    view, problems = wait_state(lane, "DriveSelected")
    check.extend("look after Space on the row", problems)
    # Over Restart to Write, which Space presses: Write, with the focus, is disabled at once.
    session.key("Tab")
    session.key("Tab")
    check_focus(lane, check, "Tab, Tab from the row", "push button", x.WRITE)
    session.key("space")
    view, problems = wait_state(lane, "Countdown")
    check.extend("look (countdown)", problems)
    check_focus(lane, check, "the countdown started from Write (Write disabled)", "push button", x.RESTART)
    sent = session.key("space")
    session.wait_told(check, "step 1 after Restart", lambda t: t == x.STEPS[1], sent, sent)
    view, problems = wait_state(lane, "SelectDrive")
    check.extend("look after Restart (nothing selected)", problems)
    focus = check_focus(lane, check, "after Restart (Restart disabled)", "list item", row)
    check.true("the row given the focus is not selected", focus is not None and not focus.selected)

    locked = lane.desk.make_card("LOCKED", 8 * MiB, read_only=True)
    lane.desk.insert(locked)
    locked_row = x.drive_row(locked.mount_point, locked.label, locked.root)
    lane.wait_view(lambda v: locked_row in v.row_texts)
    # The list read anew keeps the focus on its first row; Home selects it, Down the read-only card.
    check_focus(lane, check, "a card arrived", "list item", row)
    session.key("Home")
    check_focus(lane, check, "Home in the list", "list item", row)
    session.key("Down")
    focus = check_focus(lane, check, "Down in the list", "list item", locked_row)
    check.true("the read-only card's row selected", focus is not None and focus.selected)
    session.key("Return")
    dialogs = lane.wait_until(lambda: lane.window.dialogs(), 4)
    check.require("the create message", dialogs)
    check.equal("the message's text", "\n".join(dialogs[0].texts), x.CREATE_MESSAGE)
    check_focus(lane, check, "the failure message open", "push button", "OK", x.MESSAGE_TITLE)
    lane.window.key_to(x.MESSAGE_TITLE, "Escape")
    check.true("Escape closes the message", lane.wait_until(lambda: not lane.window.dialogs(), 3))
    check_focus(lane, check, "the failure message closed", "list item", locked_row)
    wait_state(lane, "DriveSelected")

    delays = lane.memory.get("delays", [])
    if delays:
        values = [d for _, d in delays]
        slowest = max(delays, key=lambda d: d[1])
        lane.figure(f"announcements' delay from their cause over {len(values)}: median "
                    f"{statistics.median(values) * 1000:.0f} ms, max {slowest[1] * 1000:.0f} ms ({slowest[0]}); "
                    f"goal {DELAY_GOAL * 1000:.0f} ms")
        lane.figure("each: " + "; ".join(f"{what} {d * 1000:.0f} ms" for what, d in delays))

    lane.memory["exit_expected"] = True
    session.key("Escape")
    check.require("Escape ends the program", lane.wait_exit(5))
    lane.memory.pop("listener").stop()
    lane.desk.eject(card)
    lane.desk.eject(locked)


# ---------------------------------------------------------------- the desktop's styles

# (name, the desktop's colour scheme, its high-contrast setting)
STYLES = [
    ("light", "default", False),
    ("dark", "prefer-dark", False),
    ("light-high-contrast", "default", True),
    ("dark-high-contrast", "prefer-dark", True),
]
LEAST_CONTRAST = 4.5


def write_desktop_settings(path, scheme, high_contrast):
    """The desktop's settings as GSettings' key-file store holds them, which the program reads."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".new", "w") as f:
        f.write(f"[org/gnome/desktop/interface]\ncolor-scheme='{scheme}'\n\n"
                f"[org/gnome/desktop/a11y/interface]\nhigh-contrast={'true' if high_contrast else 'false'}\n")
    os.replace(path + ".new", path)


def line_contrasts(lane, shot):
    """{line: (text colour, background, ratio, bold)} of the step lines, the seconds line and the
    countdown box while it shows, read from the screenshot."""
    view = lane.window.view()
    left, top = lane.window._content_origin()
    lines = {f"step {n}": view.step(n) for n in range(1, 6)}
    lines["seconds line"] = view.seconds
    lines["countdown box"] = view.countdown
    found = {}
    for name, line in lines.items():
        if line is None:
            continue
        x0, y0, width, height = line.rect
        found[name] = contrast.text_contrast(shot, (left + x0, top + y0, width, height)) + (line.bold,)
    return found


def shoot(lane, name):
    path = lane.shot_path(f"{lane.name}-{name}") or os.path.join(lane.desk.folder, f"{name}.png")
    lane.desk.screenshot(path)
    return path


@scenario("The desktop's styles (light, dark, light and dark high contrast) followed from its settings, "
          "also when they change while the program runs; every step line at 4.5:1 at least")
def access_styles(lane, check):
    config = os.path.join(lane.desk.folder, "config")
    settings = os.path.join(config, "glib-2.0", "settings", "keyfile")
    card = lane.desk.make_card("STYLE", 16 * MiB)
    lane.desk.insert(card)
    results, shots = {}, {}
    try:
        for name, scheme, high_contrast in STYLES:
            write_desktop_settings(settings, scheme, high_contrast)
            lane.memory["exit_expected"] = False
            lane.start_program({"GSETTINGS_BACKEND": "keyfile", "XDG_CONFIG_HOME": config})
            view, problems = wait_state(lane, "SelectDrive", 8)
            check.extend(f"{name}: look (card listed)", problems)
            time.sleep(0.5)  # the frame after the last change drawn
            shots[name] = shoot(lane, name)
            found = results[name] = line_contrasts(lane, shots[name])
            for line, (text, background, ratio, bold) in found.items():
                check.true(f"{name}: {line}{' (bold)' if bold else ''} at {LEAST_CONTRAST}:1 at least",
                           ratio >= LEAST_CONTRAST, f"{ratio:.2f}:1, text {text} on {background}")
            dark = all(contrast.relative_luminance(b) < 0.2 for _, b, _, _ in found.values())
            light = all(contrast.relative_luminance(b) > 0.6 for _, b, _, _ in found.values())
            check.true(f"{name}: the window {'dark' if scheme == 'prefer-dark' else 'light'}",
                       dark if scheme == "prefer-dark" else light,
                       repr({line: b for line, (_, b, _, _) in found.items()}))
            # A countdown: step 3 and the seconds line bold, the box beside them.
            lane.window.key("shift+Tab")
            wait_state(lane, "DriveSelected")
            lane.window.key("Return")
            view, problems = wait_state(lane, "Countdown")
            check.extend(f"{name}: look (countdown)", problems)
            time.sleep(0.3)
            counting = line_contrasts(lane, shoot(lane, f"{name}-countdown"))
            for line in ("step 3", "seconds line", "countdown box"):
                if not check.true(f"{name}: the {line} during the countdown", line in counting):
                    continue
                text, background, ratio, bold = found[f"{line} (countdown)"] = counting[line]
                check.true(f"{name}: the {line}{' (bold)' if bold else ''} during the countdown at "
                           f"{LEAST_CONTRAST}:1 at least", ratio >= LEAST_CONTRAST,
                           f"{ratio:.2f}:1, text {text} on {background}")
            lane.figure(f"contrast in the {name} style: " + ", ".join(
                f"{line}{' bold' if bold else ''} {ratio:.2f}:1" for line, (_, _, ratio, bold) in found.items()))
            if name != STYLES[-1][0]:
                lane.memory["exit_expected"] = True
                lane.window.key("Escape")
                check.require(f"{name}: Escape ends the program", lane.wait_exit(5))
        # High contrast shows: in the light style its text is black, in the dark one its borders are brighter.
        for plain, high in (("light", "light-high-contrast"), ("dark", "dark-high-contrast")):
            if plain in results and high in results:
                check.true(f"the {high} window unlike the {plain} one",
                           contrast.differing_pixels(shots[plain], shots[high]) > 0)

        # The desktop turns light again while the program runs (dark, high contrast): it follows.
        write_desktop_settings(settings, "default", False)
        turned = lane.wait_until(lambda: all(contrast.relative_luminance(b) > 0.6 for _, b, _, _ in
                                             line_contrasts(lane, shoot(lane, "turned-light")).values()), 5, 0.5)
        check.true("the running window turns light with the desktop", turned)
        lane.memory["exit_expected"] = True
        lane.window.key("Escape")
        check.require("Escape ends the program", lane.wait_exit(5))
    finally:
        lane.desk.eject(card)
