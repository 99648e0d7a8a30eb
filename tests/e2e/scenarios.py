"""The scenarios: what a user does with kelvane.exe and what the user must see."""

import datetime
import math
import os
import time

import expectations as x
from lane import Failed

TIMESET = "TIMESET.TXT"


# ---------------------------------------------------------------- shared steps

def start_program(lane, check):
    answer = lane.driver.start(lane.paths.kelvane)
    lane.remember_box_columns()
    return answer


def check_message(lane, check, box, text, what):
    """A message of the program: its text, caption, icon and one OK button, modal to the dialog."""
    check.equal(f"{what} text", box["text"], text)
    check.true(f"{what} owned by the main dialog", box["owner_is_dialog"])
    check.true(f"main dialog disabled while the {what} is open", not lane.driver.dialog()["enabled"])
    check.equal(f"{what} caption", box["caption"], x.MESSAGE_CAPTION)
    check.true(f"{what} shows an icon", box["has_icon"])
    check.equal(f"{what} icon", box["icon"], "exclamation")
    check.equal(f"{what} buttons", [b["text"] for b in box["buttons"]], ["OK"])


def close_message(lane, check, box, what):
    """Closes a message box with OK; returns when it was closed."""
    closed_at = lane.driver.box_ok(box)["time"]
    check.true(f"{what} closed by OK", lane.wait_until(lambda: not lane.driver.boxes(), 3))
    return closed_at


# How long a user takes to read a failure message before closing it.
READING_SECONDS = 2.5


def no_countdown_after_message(lane, check, state="DriveSelected"):
    """After a failure message of the writer no countdown runs: the dialog is back where the
    list puts it (step 2 while the card stays selected), and the box does not count."""
    check.extend(f"presentation after the message ({state})", lane.wait_presentation(state))
    shown = lane.driver.text(x.BOX)
    time.sleep(1.5)
    check.equal("the box does not count after the message", lane.driver.text(x.BOX), shown)
    check.extend(f"presentation 1.5 s after the message ({state})", lane.presentation_problems(state))
    check.true("no further message box", lane.no_box_for(0.2))


def wait_single_box(lane, check, seconds, what):
    boxes = lane.driver.wait_box(seconds)
    check.require(f"{what} appears", len(boxes) >= 1, f"no message box within {seconds} s")
    check.equal(f"number of message boxes for {what}", len(boxes), 1)
    return boxes[0]


def refused_write(lane, check, info, text, what):
    """The one message box of a write the program refused (info: click_write's answer), with its
    text; the box."""
    check.require("a message box appears", info["box"] is not None,
                  f"the box shows {info['value']} and no message")
    box = wait_single_box(lane, check, 1, f"the {what}")
    check_message(lane, check, box, text, what)
    return box


def select_row(lane, check, index):
    lane.driver.click_row(index)
    check.extend("after selecting the row", lane.wait_presentation("DriveSelected"))
    listing = lane.driver.list()
    check.equal("selected rows", [i for i, r in enumerate(listing["rows"]) if r["selected"]], [index])
    # Two clicks on one spot within half a second would be a double click.
    time.sleep(0.6)


def wait_for_second(first, last):
    """Waits until the local clock's second lies between first and last."""
    while not first <= x.local(time.time()).second <= last:
        time.sleep(0.1)


def click_write(lane):
    """Clicks "Write data to camera" and waits for a countdown number or a message box."""
    # A countdown stopped by a device change leaves its number in the box until a restart.
    frozen = lane.driver.text(x.BOX)
    started, steady = time.time(), time.monotonic()
    lane.driver.click(x.WRITE)
    deadline = time.monotonic() + 6
    while time.monotonic() < deadline:
        controls = lane.driver.controls(x.BOX, x.SECONDS)
        text = controls[x.BOX]["text"]
        if text.isdigit() and text != frozen:
            return {"before": started, "steady": steady, "after": time.time(), "value": int(text),
                    "label": controls[x.SECONDS]["text"], "box": None}
        boxes = lane.driver.boxes()
        if boxes:
            return {"before": started, "steady": steady, "after": time.time(), "value": None, "label": None,
                    "box": boxes[0]}
        time.sleep(0.02)
    raise Failed("after the click on \"Write data to camera\" the countdown box shows no number "
                 f"(it shows {lane.driver.text(x.BOX)!r}) and no message box appeared")


def countdown_range(target, before, after):
    """Countdowns the program may show for a target minute, given when it read the clock."""
    return math.floor(target.timestamp() - after) - 1, math.floor(target.timestamp() - before) - 1


def expected_targets(before, after):
    return {x.clock_target(x.local(t))[0] for t in (before, after)}


def check_file(check, card, before, after):
    """TIMESET.TXT holds the 19 bytes of the right minute; returns that minute."""
    path = card.file(TIMESET)
    check.require("TIMESET.TXT exists", os.path.exists(path))
    with open(path, "rb") as f:
        content = f.read()
    lines = {x.file_line(t).encode(): t for t in expected_targets(before, after)}
    check.equal("TIMESET.TXT length", len(content), 19)
    check.require("TIMESET.TXT holds the expected minute", content in lines,
                  f"holds {content!r}, expected one of {sorted(lines)} for a click between "
                  f"{x.local(before).time()} and {x.local(after).time()}")
    return lines[content]


def check_countdown_start(check, info, target):
    low, high = countdown_range(target, info["before"], info["after"])
    value = info["value"]
    check.true("countdown between 14 and 74", 14 <= value <= 74, f"shows {value}")
    # A tick may already have passed when the box is first read.
    check.true("countdown matches the minute in the file", low - 1 <= value <= high,
               f"shows {value}, expected {low}..{high} for {x.file_line(target)}")
    check.equal("seconds label at the start of the countdown", info["label"], x.seconds_label(value))


def as_now(info, moment):
    """A moment of the wall clock reckoned at the write, as the wall clock has it now. The
    program's countdown runs on the steady clock from the write, so a step of the wall clock
    since then (a time server, a virtual machine that was paused) must move the test's moments
    with it."""
    stepped = (time.time() - info["before"]) - (time.monotonic() - info["steady"])
    return moment + stepped


def check_counting(lane, check, info, target, what, seconds=2.2):
    """The box counts down with the clock's seconds and agrees with the start of the target
    minute written at the write of info (the box shows 0 one second before it)."""
    reference = as_now(info, target.timestamp())
    first = lane.driver.text(x.BOX)
    first_at = time.time()
    time.sleep(seconds)
    second = lane.driver.text(x.BOX)
    second_at = time.time()
    if not (first.isdigit() and second.isdigit()):
        check.true(f"{what}: the box shows numbers", False, f"{first!r} then {second!r}")
        return None
    dropped = int(first) - int(second)
    elapsed = second_at - first_at
    # The ticks fall on the clock's whole seconds, and the number shown at the click stays
    # until the second whole second after it: over 2.2 s the box drops by 1 to 3.
    check.true(f"{what}: the box counts down with the clock's seconds",
               1 <= dropped <= math.ceil(elapsed) + 1, f"{first} then {second} {elapsed:.1f} s later")
    # Shown n at time t: the minute starts n + f to n + 1 + f seconds later, f being the
    # fraction of a second in the clock reading; late ticks make it less.
    lead = reference - second_at - int(second)
    check.true(f"{what}: the box agrees with the minute in the file", -0.5 <= lead <= 2.2,
               f"shows {second} {reference - second_at:.2f} s before the minute's start")
    return int(second)


def countdown_figure(lane, name, info, target, watch, deadline, box_at):
    clicked = x.local(info["before"])
    branch = "next minute" if clicked.second < 45 else "minute after next"
    text = (f"countdown '{name}': clicked at {clicked.strftime('%H:%M:%S.%f')[:-3]} "
            f"(second {clicked.second}: {branch}), box started at {info['value']}, "
            f"target {x.file_line(target)}")
    if watch.get("seen"):
        zero_at = watch["time"]
        text += (f"; box showed 0 at {x.local(zero_at).strftime('%H:%M:%S.%f')[:-3]}, "
                 f"{(zero_at - deadline) * 1000:+.0f} ms from the deadline (target - 1 s)")
        if "read_at" in info:
            text += f", a failure message held open {info['read_at'] - info['before']:.1f} s after the click"
        text += f" (polled every {watch['longest_gap_ms']:.1f} ms at most)"
        if box_at is not None:
            text += f"; closing message {box_at - zero_at:.3f} s after 0"
    lane.figure(text)


def wait_zero_and_message(lane, check, info, target, name, measured=True):
    """Watches the box until it shows 0 and the closing message appears. The moment of the 0
    against the deadline goes into the countdown-phase figure unless measured is False (when
    a message that the user kept open past the deadline decides when the 0 shows)."""
    deadline = as_now(info, lane.deadline(target))
    watch = lane.driver.watch_text(x.BOX, "0", deadline - 2.0, max(deadline, time.time()) + 5.0)
    check.true("the box reaches 0", watch["seen"], f"it shows {watch.get('text')!r}")
    box = wait_single_box(lane, check, 4, "the closing message")
    box_at = time.time()
    if watch["seen"] and measured:
        lane.countdown_phase(watch["time"] - deadline)
    countdown_figure(lane, name, info, target, watch, deadline, box_at)
    return box


def check_restarted_behind(lane, check, rows, state):
    """Behind the closing message the dialog has already restarted."""
    controls = lane.driver.controls(x.BOX, x.SECONDS)
    check.equal("countdown box after the restart", (controls[x.BOX]["visible"], controls[x.BOX]["text"]),
                (False, ""))
    check.equal("seconds label after the restart", controls[x.SECONDS]["text"], x.seconds_label(60))
    check.equal("rows after the restart", lane.driver.rows(), rows)
    check.extend(f"presentation after the restart ({state})", lane.presentation_problems(state))


def drive_tool(lane, *args):
    """The standalone drive tool, as a separate Windows process."""
    result = lane.env.run_windows([lane.paths.drive_tool] + list(args), check=False)
    if result.returncode != 0:
        raise Failed(f"e2e_drive {' '.join(args)} failed: {result.stderr.strip()}")


# ---------------------------------------------------------------- smoke

def smoke(lane):
    with lane.scenario("Smoke: no removable drive, then Exit") as check:
        started = start_program(lane, check)
        lane.figure(f"program start to dialog: {started['seconds_to_dialog']:.2f} s")
        dialog = lane.driver.dialog()
        check.equal("dialog caption", dialog["caption"], "Kelvane")
        check.equal("dialog class", dialog["class"], "#32770")
        lane.wait_until(lambda: lane.driver.dialog()["icons"] == "1 1", 2)
        check.equal("big and small icons, set once the window shows", lane.driver.dialog()["icons"], "1 1")
        check.equal("rows", lane.wait_rows([x.HINT_ROW]), [x.HINT_ROW])
        listing = lane.driver.list()
        check.equal("selected rows", [r["text"] for r in listing["rows"] if r["selected"]], [])
        controls = lane.driver.controls(x.WRITE, x.RESTART, x.BOX, x.SECONDS, x.HEADER_ID)
        check.equal("Write enabled", controls[x.WRITE]["enabled"], False)
        check.equal("Restart enabled", controls[x.RESTART]["enabled"], False)
        check.equal("countdown box visible", controls[x.BOX]["visible"], False)
        check.equal("seconds label", controls[x.SECONDS]["text"], x.seconds_label(60))
        check.equal("header", controls[x.HEADER_ID]["text"], x.HEADER)
        check.extend("presentation (NoCamera)", lane.presentation_problems("NoCamera"))
        lane.screenshot("1-no-camera")
        lane.driver.click(x.EXIT)
        check.true("the process ends after Exit", lane.driver.wait_exit(5))
        check.equal("exit status after Exit", lane.driver.exit_code(), x.EXIT_STATUS)


# ---------------------------------------------------------------- the camera's way

def camera_flow(lane):
    """One run of the program: arrival, selection, write, removal, success; then a second
    countdown that times out with the About box opened during it; then Exit during a third."""
    card = lane.env.mount_card("camera", "64m", label="CAMERA")
    info = target = None
    with lane.scenario("Window centred on the work area") as check:
        start_program(lane, check)
        dialog = lane.driver.dialog()
        left, top, right, bottom = dialog["rect"]
        work = dialog["work_area"]
        check.true("dialog centred horizontally",
                   abs((left + right) - (work[0] + work[2])) <= 2, f"{dialog['rect']} in {work}")
        check.true("dialog centred vertically",
                   abs((top + bottom) - (work[1] + work[3])) <= 2, f"{dialog['rect']} in {work}")

    with lane.scenario("Fonts: Write button bold, header small, countdown box large and bold") as check:
        fonts = lane.driver.fonts(x.WRITE, x.EXIT, x.HEADER_ID, x.BOX, x.STEP5, x.RESTART)
        normal = fonts[x.EXIT]
        check.true("the dialog's font (Exit) has normal weight", normal["weight"] in (0, 400), repr(normal))
        check.true("the dialog's font (Exit) has a character height", (normal["height"] or 0) < 0, repr(normal))
        for cid in (x.RESTART, x.STEP5):
            check.equal(f"font of control {cid}", fonts[cid], dict(normal, id=cid))
        check.equal("Write button font", fonts[x.WRITE], dict(normal, id=x.WRITE, weight=700))
        check.equal("header font", fonts[x.HEADER_ID], dict(normal, id=x.HEADER_ID, height=-11))
        check.equal("countdown box font", fonts[x.BOX],
                    dict(normal, id=x.BOX, weight=700, height=(normal["height"] or 0) - 20))

    with lane.scenario("System menu ends with a separator and \"&About Kelvane...\" (0x0010)") as check:
        items = lane.driver.must("sysmenu")["items"]
        check.require("system menu has items", len(items) >= 2, repr(items))
        check.equal("last entry", (items[-1].get("id"), items[-1].get("text")), (0x0010, "&About Kelvane..."))
        check.true("a separator before it", items[-2]["separator"], repr(items[-2]))
        check.equal("About entries", sum(1 for i in items if i.get("id") == 0x0010), 1)

    with lane.scenario("Drive list: one column as wide as the list less a scroll bar, no header") as check:
        column = lane.driver.must("column")
        check.equal("column width", column["width"], column["client_width"] - column["scroll_bar_width"])
        check.equal("column heading", column["heading"], "Available drives")
        check.equal("column alignment (left)", column["format"], 0)
        check.equal("list style", hex(column["style"] & 0xFFFF), hex(0xC80D))

    with lane.scenario("Camera arrives: its row with label, size and free space") as check:
        lane.driver.plug("E", card.path)
        expected = [x.drive_row("E", "CAMERA", card.path)]
        check.equal("rows", lane.wait_rows(expected), expected)
        check.extend("presentation (SelectDrive)", lane.wait_presentation("SelectDrive"))

    with lane.scenario("Camera row selected: step 2 bold, both buttons enabled") as check:
        select_row(lane, check, 0)
        lane.screenshot("2-drive-selected")

    with lane.scenario("Write data to camera: TIMESET.TXT and countdown beside step 3") as check:
        info = click_write(lane)
        check.require("no message box", info["box"] is None,
                      info["box"] and repr(info["box"]["text"]))
        target = check_file(check, card, info["before"], info["after"])
        check_countdown_start(check, info, target)
        check.extend("presentation (Countdown)", lane.wait_presentation("Countdown"))
        lane.screenshot("3-countdown")
        shown = check_counting(lane, check, info, target, "countdown")
        if shown is not None:
            label = lane.driver.text(x.SECONDS)
            box = lane.driver.text(x.BOX)
            check.equal("seconds label follows the box", label, x.seconds_label(int(box)))

    with lane.scenario("Camera removed: box beside step 4 keeps counting, label frozen") as check:
        check.require("a countdown runs", target is not None, "the write step failed")
        lane.driver.unplug("E")
        check.extend("presentation (Disconnected)", lane.wait_presentation("Disconnected"))
        check.equal("rows after the removal (no hint row during the countdown)", lane.driver.rows(), [])
        frozen = lane.driver.text(x.SECONDS)
        check_counting(lane, check, info, target, "after the removal")
        check.equal("seconds label after the removal", lane.driver.text(x.SECONDS), frozen)
        lane.screenshot("4-disconnected")

    with lane.scenario("Countdown ends after removal: success message, dialog restarted behind") as check:
        check.require("a countdown runs", target is not None, "the write step failed")
        box = wait_zero_and_message(lane, check, info, target, "camera removed")
        check_message(lane, check, box, x.SUCCESS_MESSAGE, "success message")
        check_restarted_behind(lane, check, [x.HINT_ROW], "NoCamera")
        lane.screenshot("5-success-message", rect=[0, 0, 1280, 1024])
        close_message(lane, check, box, "success message")

    with lane.scenario("A click on the hint row changes nothing") as check:
        check.require("hint row shown", lane.driver.rows() == [x.HINT_ROW], repr(lane.driver.rows()))
        lane.driver.click_row(0)
        time.sleep(0.7)
        check.equal("rows", lane.driver.rows(), [x.HINT_ROW])
        check.extend("presentation (NoCamera)", lane.presentation_problems("NoCamera"))

    with lane.scenario("Camera back, written again, left connected") as check:
        info = target = None
        lane.driver.plug("E", card.path)
        expected = [x.drive_row("E", "CAMERA", card.path)]
        check.require("camera listed again", lane.wait_rows(expected) == expected,
                      repr(lane.driver.rows()))
        select_row(lane, check, 0)
        info = click_write(lane)
        check.require("no message box", info["box"] is None)
        target = check_file(check, card, info["before"], info["after"])
        check_countdown_start(check, info, target)

    with lane.scenario("About box: caption, texts, twice the same, countdown goes on") as check:
        check.require("a countdown runs", target is not None, "the write step failed")
        lines = []
        # The second time with low bits set in the command, which the system may add.
        for opening, command in ((1, 0x0010), (2, 0x0013)):
            lane.driver.about_open(command)
            about = lane.driver.about()
            check.require(f"About box open ({opening})", about["open"])
            check.equal("About caption", about["caption"], "About Kelvane")
            texts = {c["id"]: c["text"] for c in about["controls"]}
            lines.append(texts.get(x.VERSION_LINE))
            shown = [c["text"] for c in about["controls"] if c["visible"]]
            for text in x.ABOUT_TEXTS:
                check.true(f"About box shows {text!r}", text in shown, repr(shown))
            check.true("About box owned by the main dialog", about["owner_is_dialog"])
            check.true("main dialog disabled while the About box is open", not about["dialog_enabled"])
            if opening == 1:
                dialog = lane.driver.dialog()["rect"]
                box = about["rect"]
                check.true("About box centred over the main dialog",
                           abs((box[0] + box[2]) - (dialog[0] + dialog[2])) <= 2
                           and abs((box[1] + box[3]) - (dialog[1] + dialog[3])) <= 2,
                           f"About {box}, dialog {dialog}")
                lane.screenshot("6-about", rect=about["rect"])
                check_counting(lane, check, info, target, "with the About box open")
            lane.driver.about_close()
        check.equal("name line of the About box", lines[0], x.ABOUT_NAME_LINE)
        check.equal("name line on the second opening", lines[1], lines[0])
        check.true("main dialog enabled again", lane.wait_until(lambda: lane.driver.dialog()["enabled"], 2))

    with lane.scenario("Camera never removed: timeout message, dialog restarted behind") as check:
        check.require("a countdown runs", target is not None, "the write step failed")
        box = wait_zero_and_message(lane, check, info, target, "camera left connected")
        check_message(lane, check, box, x.TIMEOUT_MESSAGE, "timeout message")
        check_restarted_behind(lane, check, [x.drive_row("E", "CAMERA", card.path)], "SelectDrive")
        lane.screenshot("7-timeout-message", rect=[0, 0, 1280, 1024])
        close_message(lane, check, box, "timeout message")

    with lane.scenario("Exit during a countdown ends the process") as check:
        select_row(lane, check, 0)
        info = click_write(lane)
        check.require("countdown running", info["value"] is not None)
        lane.driver.click(x.EXIT)
        check.true("the process ends", lane.driver.wait_exit(5))
        check.equal("exit status after Exit", lane.driver.exit_code(), x.EXIT_STATUS)

    with lane.scenario("Close from the system menu ends the process") as check:
        start_program(lane, check)
        check.require("camera listed", lane.wait_rows([x.drive_row("E", "CAMERA", card.path)]) ==
                      [x.drive_row("E", "CAMERA", card.path)], repr(lane.driver.rows()))
        select_row(lane, check, 0)
        lane.driver.must("syscommand 0xF060")
        check.true("the process ends", lane.driver.wait_exit(5))
        check.equal("exit status after Close", lane.driver.exit_code(), x.EXIT_STATUS)


# ---------------------------------------------------------------- cards of all kinds

def cards(lane):
    """One run of the program with a card present from the start: Restart during a countdown,
    a write-protected card, a full card, and the cards that must or must not be listed."""
    camera = lane.env.mount_card("card", "64m", label="CARD")
    with lane.scenario("Card present at start: listed, nothing selected") as check:
        drive_tool(lane, "define", "E", camera.path)
        start_program(lane, check)
        expected = [x.drive_row("E", "CARD", camera.path)]
        check.equal("rows", lane.wait_rows(expected), expected)
        check.extend("presentation (SelectDrive)", lane.wait_presentation("SelectDrive"))

    card_row = [x.drive_row("E", "CARD", camera.path)]

    def card_listed(check):
        card_row[0] = x.drive_row("E", "CARD", camera.path)
        check.require("the card is listed", lane.wait_rows(card_row) == card_row, repr(lane.driver.rows()))

    def countdown(check):
        """Selects the card and starts a countdown; returns what the click gave."""
        card_listed(check)
        select_row(lane, check, 0)
        info = click_write(lane)
        check.require("countdown running", info["value"] is not None,
                      info["box"] and repr(info["box"]["text"]))
        return info

    def box_frozen(check, what, seconds=1.5):
        before = lane.driver.text(x.BOX)
        time.sleep(seconds)
        check.equal(f"{what}: countdown box unchanged after {seconds} s (timer stopped)",
                    lane.driver.text(x.BOX), before)
        return before

    with lane.scenario("Device change of another type (0x0007) changes nothing") as check:
        card_listed(check)
        select_row(lane, check, 0)
        answer = lane.driver.must("devicechange 0x0007")
        check.equal("handler result", answer["result"], 0)
        time.sleep(0.5)
        check.equal("selected rows", [r["selected"] for r in lane.driver.list()["rows"]], [True])
        check.extend("presentation (DriveSelected)", lane.presentation_problems("DriveSelected"))

    with lane.scenario("Arrival of any device rescans: the selection is gone") as check:
        lane.driver.arrival("Q")
        check.extend("presentation (SelectDrive)", lane.wait_presentation("SelectDrive"))
        check.equal("rows", lane.driver.rows(), card_row)
        check.equal("selected rows", [r["selected"] for r in lane.driver.list()["rows"]], [False])

    with lane.scenario("Restart during a countdown: no message, box emptied, label 60") as check:
        select_row(lane, check, 0)
        # Before second 45 the target is the next minute: make sure a run sees that case.
        wait_for_second(2, 40)
        info = click_write(lane)
        check.require("countdown running", info["value"] is not None)
        target = check_file(check, camera, info["before"], info["after"])
        check.true("before second 45: the next minute, countdown 14 to 59",
                   target - x.local(info["before"]).replace(second=0, microsecond=0)
                   == datetime.timedelta(minutes=1) and 14 <= info["value"] <= 59,
                   f"clicked at {x.local(info['before']).time()}, file {x.file_line(target)}, "
                   f"box {info['value']}")
        check_countdown_start(check, info, target)
        check.true("the box ticks", lane.wait_until(
            lambda: lane.driver.text(x.BOX) not in ("", str(info["value"])), 2.5))
        lane.driver.click(x.RESTART)
        check.true("no message box after Restart", lane.no_box_for(2.5))
        controls = lane.driver.controls(x.BOX, x.SECONDS)
        check.equal("countdown box", (controls[x.BOX]["visible"], controls[x.BOX]["text"]), (False, ""))
        check.equal("seconds label", controls[x.SECONDS]["text"], x.seconds_label(60))
        check.equal("rows", lane.driver.rows(), [x.drive_row("E", "CARD", camera.path)])
        check.extend("presentation (SelectDrive)", lane.presentation_problems("SelectDrive"))
        time.sleep(1.2)
        check.equal("countdown box stays empty (timer stopped)", lane.driver.text(x.BOX), "")

    other = lane.env.mount_card("other", "16m", label="OTHER")

    with lane.scenario("Countdown, click on the selected row: timer stops; a second click selects") as check:
        countdown(check)
        time.sleep(0.6)
        lane.driver.click_row(0)
        check.extend("after one click (SelectDrive)", lane.wait_presentation("SelectDrive"))
        box_frozen(check, "after the click")
        lane.driver.click_row(0)
        check.extend("after a second click (DriveSelected)", lane.wait_presentation("DriveSelected"))
        check.true("no message box", lane.no_box_for(0.5))

    with lane.scenario("Countdown, another drive arrives: timer stops, nothing selected") as check:
        countdown(check)
        lane.driver.plug("K", other.path)
        rows = [card_row[0], x.drive_row("K", "OTHER", other.path)]
        check.equal("rows", lane.wait_rows(rows), rows)
        check.extend("presentation (SelectDrive)", lane.wait_presentation("SelectDrive"))
        box_frozen(check, "after the arrival")
        check.true("no message box", lane.no_box_for(0.5))
        lane.driver.unplug("K")

    with lane.scenario("Disconnected, a click in the empty list and another drive arriving: the box counts "
                       "on beside step 4 to 0, then the success message before the rescan's list") as check:
        info = countdown(check)
        target = check_file(check, camera, info["before"], info["after"])
        lane.driver.unplug("E")
        check.extend("presentation (Disconnected)", lane.wait_presentation("Disconnected"))
        check.equal("rows after the removal", lane.driver.rows(), [])
        rect = lane.driver.control(x.LIST)["rect"]
        lane.driver.must(f"click_at {(rect[0] + rect[2]) // 2} {(rect[1] + rect[3]) // 2}")
        time.sleep(0.7)
        check.equal("rows after the click (no hint row)", lane.driver.rows(), [])
        check.extend("presentation after the click (Disconnected)", lane.presentation_problems("Disconnected"))
        lane.driver.plug("K", other.path)
        rows = [x.drive_row("K", "OTHER", other.path)]
        check.equal("rows after the arrival", lane.wait_rows(rows), rows)
        check.extend("presentation after the arrival (Disconnected)", lane.presentation_problems("Disconnected"))
        check_counting(lane, check, info, target, "beside step 4")
        lane.screenshot("disconnected-list-changed")
        box = wait_zero_and_message(lane, check, info, target, "disconnected, then list clicked and a drive in")
        check_message(lane, check, box, x.SUCCESS_MESSAGE, "success message")
        check_restarted_behind(lane, check, rows, "SelectDrive")
        close_message(lane, check, box, "success message")
        lane.driver.unplug("K")
        lane.driver.plug("E", camera.path)

    with lane.scenario("Disconnected, another drive arrives, then Restart: the count ends, no message") as check:
        countdown(check)
        lane.driver.unplug("E")
        check.extend("presentation (Disconnected)", lane.wait_presentation("Disconnected"))
        lane.driver.plug("K", other.path)
        rows = [x.drive_row("K", "OTHER", other.path)]
        check.equal("rows after the arrival", lane.wait_rows(rows), rows)
        check.extend("presentation after the arrival (Disconnected)", lane.presentation_problems("Disconnected"))
        number = lane.driver.text(x.BOX)
        check.true("the box goes on counting after the arrival", number.isdigit() and lane.wait_until(
            lambda: lane.driver.text(x.BOX) not in ("", number), 2.5), repr(number))
        lane.driver.click(x.RESTART)
        check.true("no message box after Restart", lane.no_box_for(1.0))
        check.extend("after Restart (SelectDrive)", lane.wait_presentation("SelectDrive"))
        controls = lane.driver.controls(x.BOX, x.SECONDS)
        check.equal("countdown box after Restart", (controls[x.BOX]["visible"], controls[x.BOX]["text"]),
                    (False, ""))
        check.equal("seconds label after Restart", controls[x.SECONDS]["text"], x.seconds_label(60))
        time.sleep(1.2)
        check.equal("countdown box stays empty (timer stopped)", lane.driver.text(x.BOX), "")
        lane.driver.unplug("K")
        lane.driver.plug("E", camera.path)

    with lane.scenario("Drive gone since the scan: create message, then step 2 again, no countdown") as check:
        card_listed(check)
        select_row(lane, check, 0)
        lane.driver.remove("E")
        box = refused_write(lane, check, click_write(lane), x.CREATE_MESSAGE, "create message")
        close_message(lane, check, box, "create message")
        no_countdown_after_message(lane, check)
        lane.driver.click(x.RESTART)
        check.equal("rows after Restart", lane.wait_rows([x.HINT_ROW]), [x.HINT_ROW])
        lane.driver.plug("E", camera.path)

    with lane.scenario("Drive arrives while the create message is open: after it the drive selection, "
                       "no countdown and no closing message") as check:
        card_listed(check)
        lane.env.write_protect(camera)
        try:
            select_row(lane, check, 0)
            box = refused_write(lane, check, click_write(lane), x.CREATE_MESSAGE, "create message")
            lane.driver.plug("K", other.path)
            rows = [card_row[0], x.drive_row("K", "OTHER", other.path)]
            check.equal("rows while the message is open", lane.wait_rows(rows), rows)
            check.extend("presentation while the message is open (SelectDrive)",
                         lane.wait_presentation("SelectDrive"))
            time.sleep(READING_SECONDS)
            close_message(lane, check, box, "create message")
        finally:
            lane.env.write_protect(camera, on=False)
        no_countdown_after_message(lane, check, "SelectDrive")
        check.equal("seconds label at rest", lane.driver.text(x.SECONDS), x.seconds_label(60))
        lane.driver.unplug("K")

    with lane.scenario("Write-protected card: create message, then step 2 again, no countdown, file kept") as check:
        card_listed(check)
        with open(camera.file(TIMESET), "w") as f:
            f.write("OLD CONTENT")
        lane.env.write_protect(camera)
        try:
            select_row(lane, check, 0)
            box = refused_write(lane, check, click_write(lane), x.CREATE_MESSAGE, "create message")
            check.extend("presentation while the message is open (Countdown)",
                         lane.presentation_problems("Countdown"))
            lane.screenshot("8-write-protected-message", rect=[0, 0, 1280, 1024])
            time.sleep(READING_SECONDS)
            close_message(lane, check, box, "create message")
            no_countdown_after_message(lane, check)
            with open(camera.file(TIMESET), "rb") as f:
                check.equal("TIMESET.TXT keeps its old content", f.read(), b"OLD CONTENT")
            lane.driver.click(x.RESTART)
            check.extend("after Restart (SelectDrive)", lane.wait_presentation("SelectDrive"))
        finally:
            lane.env.write_protect(camera, on=False)

    full = lane.env.mount_card("full", "1m", label="FULL")
    huge = lane.env.mount_card("huge", "33554436k", label="HUGE")
    big = lane.env.mount_card("big", "32g", label="BIG32")
    plain = lane.env.mount_card("plain", "64m", label=None)
    umlaut = lane.env.mount_card("umlaut", "8m", label="KÄMERA")
    absent = lane.env.missing_directory("reader")
    # In reverse letter order, each announced as it arrives.
    for letter, directory in (("L", umlaut.path), ("J", plain.path), ("I", big.path), ("H", huge.path),
                              ("F", full.path)):
        lane.driver.plug(letter, directory)
    drive_tool(lane, "define", "G", absent)
    drive_tool(lane, "arrival", "G")
    expected = [x.drive_row("E", "CARD", camera.path), x.drive_row("F", "FULL", full.path),
                x.drive_row("I", "BIG32", big.path), x.drive_row("J", None, plain.path),
                x.drive_row("L", "KÄMERA", umlaut.path)]
    rows = lane.wait_rows(expected)
    letters = [r[:2] for r in rows]

    with lane.scenario("Card reader without a card: not listed") as check:
        check.true("no row for G:", "G:" not in letters, repr(rows))
    with lane.scenario("Card over 32 GiB (33554436k): not listed") as check:
        check.true("no row for H:", "H:" not in letters, repr(rows))
    with lane.scenario("Card of exactly 32 GiB: listed") as check:
        check.equal("row for I:", next((r for r in rows if r.startswith("I:")), None), expected[2])
    with lane.scenario("Card without a label: three blanks after the colon") as check:
        check.equal("row for J:", next((r for r in rows if r.startswith("J:")), None), expected[3])
        check.true("three blanks", (next((r for r in rows if r.startswith("J:")), "") + "x")[2:6] == "   S")
    with lane.scenario("Card with a non-ASCII label (KÄMERA)") as check:
        check.equal("row for L:", next((r for r in rows if r.startswith("L:")), None), expected[4])
    with lane.scenario("Several cards: listed in letter order") as check:
        check.equal("rows", rows, expected)
        check.extend("presentation (SelectDrive)", lane.presentation_problems("SelectDrive"))
        lane.screenshot("9-several-cards")

    with lane.scenario("Full card: write message, TIMESET.TXT left empty, then step 2 again, no countdown") as check:
        lane.env.fill(full)
        check.equal("free space on the full card", os.statvfs(full.path).f_bfree, 0)
        index = next((i for i, r in enumerate(lane.driver.rows()) if r.startswith("F:")), None)
        check.require("full card listed", index is not None)
        select_row(lane, check, index)
        box = refused_write(lane, check, click_write(lane), x.WRITE_MESSAGE, "write message")
        time.sleep(READING_SECONDS)
        close_message(lane, check, box, "write message")
        path = full.file(TIMESET)
        check.true("TIMESET.TXT created", os.path.exists(path))
        if os.path.exists(path):
            check.equal("TIMESET.TXT size", os.path.getsize(path), 0)
        no_countdown_after_message(lane, check)
        lane.driver.click(x.RESTART)
        check.extend("after Restart (SelectDrive)", lane.wait_presentation("SelectDrive"))

    with lane.scenario("Enter on the selected row writes like the Write button and keeps the dialog") as check:
        check.require("the card is the first row", lane.driver.rows()[:1] == [x.drive_row("E", "CARD", camera.path)],
                      repr(lane.driver.rows()))
        with open(camera.file(TIMESET), "w") as f:
            f.write("an older, longer file " * 10)
        select_row(lane, check, 0)
        # From second 45 on the target is the minute after next: make sure a run sees that case.
        wait_for_second(46, 57)
        started = time.time()
        lane.driver.key(0x0D)
        check.true("countdown starts", lane.wait_until(lambda: lane.driver.text(x.BOX).isdigit(), 3),
                   repr(lane.driver.text(x.BOX)))
        target = check_file(check, camera, started, time.time())
        shown = lane.driver.text(x.BOX)
        check.true("from second 45: the minute after next, countdown 59 to 74",
                   target - x.local(started).replace(second=0, microsecond=0) == datetime.timedelta(minutes=2)
                   and shown.isdigit() and 59 <= int(shown) <= 74,
                   f"clicked at {x.local(started).time()}, file {x.file_line(target)}, box {shown}")
        check.extend("presentation (Countdown)", lane.wait_presentation("Countdown"))
        check.true("the dialog stays open", lane.driver.alive() and lane.driver.dialog()["caption"] == "Kelvane")
        check.true("no message box", lane.no_box_for(0.5))

    with lane.scenario("Escape during a countdown ends the process") as check:
        check.require("countdown running", lane.driver.text(x.BOX).isdigit())
        lane.driver.key(0x1B)
        check.true("the process ends", lane.driver.wait_exit(5))
        check.equal("exit status after Escape", lane.driver.exit_code(), x.EXIT_STATUS)


# ---------------------------------------------------------------- countdown phase

PHASE_COUNTDOWNS = 3


def countdown_phase(lane):
    """Countdowns run to 0 one after the other with the card left in: each one's 0 against its
    deadline goes into the countdown-phase figure."""
    card = lane.env.mount_card("phase", "64m", label="PHASE")
    with lane.scenario("Countdown phase: card present at start") as check:
        lane.driver.define("E", card.path)
        start_program(lane, check)
        check.require("the card is listed", lane.wait_rows([x.drive_row("E", "PHASE", card.path)])
                      == [x.drive_row("E", "PHASE", card.path)], repr(lane.driver.rows()))
    for run in range(1, PHASE_COUNTDOWNS + 1):
        with lane.scenario(f"Countdown phase {run} of {PHASE_COUNTDOWNS}: 0 at the deadline, "
                           f"then the timeout message") as check:
            check.require("the card is listed", lane.driver.rows()[:1] == [x.drive_row("E", "PHASE", card.path)],
                          repr(lane.driver.rows()))
            select_row(lane, check, 0)
            info = click_write(lane)
            check.require("no message box", info["box"] is None, info["box"] and repr(info["box"]["text"]))
            target = check_file(check, card, info["before"], info["after"])
            check_countdown_start(check, info, target)
            box = wait_zero_and_message(lane, check, info, target, f"phase {run}")
            check_message(lane, check, box, x.TIMEOUT_MESSAGE, "timeout message")
            close_message(lane, check, box, "timeout message")
