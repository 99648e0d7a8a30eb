"""The scenarios: what a user does with kelvane and what the user must see.

Six lanes, each with its own program, desk and cards. "camera" takes the program through a
countdown that ends in the success message, "cards" through the kinds of cards (hostile ones
too) and a countdown that ends in the timeout message; between them they see both sides of
the 45-second rule. "clock" steps the program's wall clock during its countdowns. "desktop"
runs on a desktop's storage stack (udev, udisks2, gvfs) and switches the camera off as a
camera does: its device vanishes before its mount goes. "languages" starts the program in
every language of po/LINGUAS (German from LANG, the others from LANGUAGE; right-to-left ones
mirrored), and under the C locale. "access" (access.py) works the window with the keyboard
alone while a listener hears what a screen reader would, and reads its colours in the desktop's
light, dark and high-contrast styles.
mirrored), and under the C locale. "sounds" records the countdown's last seconds from a sound
server of its own, and counts down without one.
"""

import datetime
import os
import shutil
import stat
import time

import desktop
import expect as x
import sound
import translated
import window
from checks import Failed, scenario
from desk import MARK

MiB = 1 << 20
GiB = 1 << 30
TIMESET = "TIMESET.TXT"


# ---------------------------------------------------------------- what a state looks like

def presentation_problems(view, state):
    """Differences between the window and the look of a workflow state."""
    want = x.STATES[state]
    problems = []
    for button, enabled in ((x.WRITE, want["write"]), (x.RESTART, want["restart"])):
        if view.buttons.get(button) != enabled:
            shown = {True: "enabled", False: "disabled", None: "missing"}[view.buttons.get(button)]
            problems.append(f"{button!r} {shown}")
    bold = set()
    for number in range(1, 6):
        line = view.step(number)
        if line is None:
            problems.append(f"no single step line {number}")
        elif line.bold:
            bold.add(number)
    if view.seconds is None:
        problems.append("no single seconds line")
    elif view.seconds.bold:
        bold.add("seconds")
    if view.rows and all(row.bold for row in view.rows):
        bold.add("rows")
    if bold != want["bold"]:
        problems.append(f"bold: {_names(bold)}, expected {_names(want['bold'])}")
    box = view.countdown
    if want["box"] is None and box is not None:
        problems.append(f"the countdown box shows {box.text!r}")
    if want["box"] is not None:
        if box is None:
            problems.append("the countdown box is not showing" +
                            ("" if view.countdown_found else " (no accessible named 'Countdown')"))
        else:
            beside = beside_step(view, box)
            if beside != want["box"]:
                problems.append(f"the countdown box stands beside step {beside}, expected step {want['box']}")
    return problems


def beside_step(view, box):
    """The step line whose middle is nearest the box's middle."""
    lines = {n: view.step(n) for n in range(1, 6) if view.step(n) is not None}
    if view.seconds is not None:
        lines["seconds line"] = view.seconds
    return min(lines, key=lambda n: abs(lines[n].middle - box.middle)) if lines else None


def _names(bold):
    return sorted(str(b) if isinstance(b, int) else b for b in bold) or "nothing"


def wait_state(lane, state, seconds=4.0):
    view = lane.wait_view(lambda v: not presentation_problems(v, state), seconds)
    return view, presentation_problems(view, state)


# ---------------------------------------------------------------- shared steps

def wait_for_second(first, last):
    """Waits until the local clock's second lies between first and last."""
    while not first <= x.local(time.time()).second <= last:
        time.sleep(0.1)


def readable(card):
    """Whether GIO can tell the card's size and free space: on a full FAT card through fusefat
    it cannot, once a write has failed there."""
    from gi.repository import Gio, GLib
    try:
        info = Gio.File.new_for_path(card.root).query_filesystem_info("filesystem::size,filesystem::free", None)
    except GLib.Error:
        return False
    return info.has_attribute("filesystem::size") and info.has_attribute("filesystem::free")


def row_index(view, card):
    found = [i for i, text in enumerate(view.row_texts) if text.startswith(card.mount_point + " ")]
    return found[0] if len(found) == 1 else None


def insert_and_wait(lane, check, *cards):
    """Inserts the cards one after the other; returns the rows once the last one is listed."""
    for card in cards:
        lane.desk.insert(card)
    last = cards[-1]
    view = lane.wait_view(lambda v: row_index(v, last) is not None)
    check.require(f"{last.mount_point} listed", row_index(view, last) is not None, repr(view.row_texts))
    return view


def select(lane, check, card):
    view = lane.window.view()
    index = row_index(view, card)
    check.require(f"{card.mount_point} listed", index is not None, repr(view.row_texts))
    lane.window.click_row(index)
    view, problems = wait_state(lane, "DriveSelected")
    check.equal("selected rows after the click", view.selected_rows, [index])
    check.extend("after selecting the card", problems)
    return view


def write(lane, check, act):
    """Writes through act (a click or a key) and waits for the countdown or a message."""
    before, steady = time.time(), time.monotonic()
    act()
    deadline = time.monotonic() + 6
    while time.monotonic() < deadline:
        dialogs = lane.window.dialogs()
        view = lane.window.view()
        if dialogs:
            return {"before": before, "steady": steady, "after": time.time(), "dialog": dialogs[0], "view": view}
        if view.countdown is not None and view.countdown.text.isdigit():
            return {"before": before, "steady": steady, "after": time.time(), "dialog": None, "view": view,
                    "value": int(view.countdown.text)}
        time.sleep(0.05)
    check.require("a countdown or a message after writing", False, "neither within 6 s")


def check_file(check, card, info):
    """TIMESET.TXT holds the 19 bytes of the minute computed at the write; returns that minute."""
    path = card.file(TIMESET)
    check.require("TIMESET.TXT exists", os.path.exists(path))
    with open(path, "rb") as f:
        content = f.read()
    lines = {x.file_line(t).encode(): t for t in x.targets_between(info["before"], info["after"])}
    check.require("TIMESET.TXT holds the minute computed from the clock at the write", content in lines,
                  f"holds {content!r}; expected {' or '.join(repr(k) for k in lines)} for a write between "
                  f"{x.local(info['before']).time()} and {x.local(info['after']).time()}")
    return lines[content]


def check_countdown_start(check, info, target):
    value = info["value"]
    low, high = x.countdown_range(target, info["before"], info["after"])
    check.true("the box's first number is the seconds to the minute's start less one",
               low - 1 <= value <= high, f"shows {value}, expected {low}..{high} for {x.file_line(target)}")
    seconds = info["view"].seconds
    check.true("the seconds line follows the box", seconds is not None and
               seconds.text in (x.seconds_label(value), x.seconds_label(value + 1)),
               f"{seconds.text if seconds else None!r} beside {value}")


class Countdown:
    """The minute written, and its start on the steady clock, fixed at the write as the program
    fixes its own deadline: a step of the wall clock afterwards (a time server, a virtual
    machine that was paused) moves neither, so the waits and readings go by the steady clock."""

    def __init__(self, minute, info):
        self.minute = minute
        self.start = info["steady"] + (minute.timestamp() - info["before"])


def read_box(lane):
    """The countdown box's text, with the steady clock's times just before and just after the
    reading."""
    before = time.monotonic()
    view = lane.window.view()
    return before, time.monotonic(), (view.countdown.text if view.countdown else None)


def check_counting(lane, check, countdown, what):
    """The box counts down and follows the clock: it shows the seconds left until one second
    before the minute's start, rounded down in its first second and up once it ticks on the
    clock's whole seconds."""
    readings = []
    for _ in range(3):
        readings.append(read_box(lane))
        time.sleep(1.1)
    shown = [text for _, _, text in readings]
    if not check.true(f"{what}: the box shows numbers", all(t is not None and t.isdigit() for t in shown),
                      repr(shown)):
        return
    numbers = [int(t) for t in shown]
    check.true(f"{what}: the box counts down", numbers[0] > numbers[-1], repr(numbers))
    for (start, end, _), number in zip(readings, numbers):
        # Seconds left until one second before the minute's start; a tick may come a little late.
        left_at_start, left_at_end = countdown.start - 1 - start, countdown.start - 1 - end
        check.true(f"{what}: the box follows the clock", left_at_end - 1.2 <= number <= left_at_start + 1.3,
                   f"shows {number} {countdown.start - end:.2f} s before {x.file_line(countdown.minute)}")


def wait_zero_and_message(lane, check, countdown, name):
    """Waits for 0 and the closing message; checks that 0 shows in the last second before the
    minute's start, when the user switches the camera on, and that the message comes at that
    start. Returns the message."""
    minute = countdown.start
    last_other = None  # when the last reading that did not show 0 began
    zero_seen = None   # when the first reading that showed 0 ended
    last_text = None
    while zero_seen is None and time.monotonic() < minute + 1:
        start, end, text = read_box(lane)
        if text == "0":
            zero_seen = end
        else:
            last_other, last_text = start, text
        time.sleep(0.02 if minute - time.monotonic() < 2.5 else 0.5)
    # Only the top-level windows from here on: a short reading, so the message is seen soon.
    # They are looked at for a while even when the reading above ended late (on a machine that
    # stalled), so that a late message is told from none.
    last_without, dialogs = time.monotonic(), []
    until = max(minute + 5, last_without + 3)
    while True:
        checked = time.monotonic()
        dialogs = lane.window.dialogs()
        if dialogs or checked >= until:
            break
        last_without = checked
        time.sleep(0.02)
    message_seen = time.monotonic()
    if not check.true("the box showed 0", zero_seen is not None,
                      f"it last showed {last_text!r} at {last_other - minute:+.2f} s" if last_other else ""):
        lane.screenshot(f"no-zero-{name.replace(' ', '-')}")
    if zero_seen is not None and last_other is not None:
        check.true("0 shows in the last second before the minute's start",
                   zero_seen >= minute - 1.3 and last_other <= minute - 0.5,
                   f"0 came between {last_other - minute:+.2f} s and {zero_seen - minute:+.2f} s from the start")
    if not dialogs:
        tail = "".join(line for line in lane.desk.log_tail(40).splitlines(keepends=True)
                       if not line.startswith(("dbus-daemon[", "SpiRegistry "))).strip()
        check.require("a message at the end of the countdown", False,
                      f"none by {x.file_line(countdown.minute)} + 5 s; the program "
                      + (f"runs, its X windows: {lane.window.x_window_names()}" if lane.process.poll() is None
                         else f"ended ({lane.process.returncode})")
                      + (f", its last output: {tail}" if tail else ", no output"))
    check.equal("number of messages", len(dialogs), 1)
    check.true("the message comes at the minute's start", last_without <= minute + 1.5 and message_seen >= minute - 0.5,
               f"between {last_without - minute:+.2f} s and {message_seen - minute:+.2f} s from it")
    text = f"countdown '{name}' to {x.file_line(countdown.minute)}:"
    if zero_seen is not None and last_other is not None:
        text += f" 0 came between {last_other - minute:+.3f} s and {zero_seen - minute:+.3f} s from the minute's start,"
    text += f" the message between {last_without - minute:+.3f} s and {message_seen - minute:+.3f} s"
    lane.figure(text)
    return dialogs[0]


def check_message(check, dialog, text, what):
    check.equal(f"{what} title", dialog.title, x.MESSAGE_TITLE)
    check.equal(f"{what} text", "\n".join(dialog.texts), text)
    check.equal(f"{what} buttons", sorted(dialog.buttons), ["OK"])


def close_message(lane, check, dialog, what):
    dialog.press("OK")
    check.true(f"{what} closes with OK", lane.wait_until(lambda: not lane.window.dialogs(), 3))
    check_answers_past_the_last_window(lane, check, f"after the {what}")


def check_after_failed_write(lane, check, card):
    """No countdown follows a failed write: the window is back at step 2 with the card still
    selected, and stays there."""
    view, problems = wait_state(lane, "DriveSelected")
    check.extend("look after the message (step 2)", problems)
    time.sleep(1.5)
    view, problems = wait_state(lane, "DriveSelected", 0.5)
    check.extend("look 1.5 s later (no countdown)", problems)
    check.equal("box after the message", view.countdown and view.countdown.text, None)
    check.equal("selected row still the card's", view.selected_rows, [row_index(view, card)])
    return view


def check_answers_past_the_last_window(lane, check, when):
    """A screen reader that counted the windows just before one closed asks for one past the
    last: the program answers and goes on (GTK 4.8 crashes if it still lists a closed window)."""
    try:
        answer = lane.window.ask_past_the_last_window()
    except Exception as error:  # noqa: BLE001 (whatever the bus says is the finding)
        answer = f"no answer: {error}"
    time.sleep(0.3)  # a crash takes a moment to reach the process table
    alive = lane.process.poll() is None
    check.true(f"{when}: the program answers a question past its last window and goes on", alive,
               f"{answer!r}; the program ended (exit status {lane.process.returncode})" if not alive else "")


def check_restarted(lane, check, state):
    """After a countdown the window is back at its start, the list read anew; returns the view."""
    view, problems = wait_state(lane, state)
    check.extend(f"after the countdown ({state})", problems)
    check.equal("seconds line after the countdown", view.seconds and view.seconds.text,
                x.seconds_label(x.RESTING_SECONDS))
    return view


# ---------------------------------------------------------------- lane "camera"

@scenario("No card: the hint row, the window's texts, only Exit to press")
def no_card(lane, check):
    lane.start_program()
    view = lane.wait_view(lambda v: v.row_texts == [x.HINT_ROW])
    check.equal("window title", view.title, x.TITLE)
    check.equal("rows", view.row_texts, [x.HINT_ROW])
    check.equal("list", view.lists, [x.LIST_NAME])
    check.equal("selected rows", view.selected_rows, [])
    texts = [line.text for line in view.lines]
    check.true("the header line with the version", any(t.strip() == x.HEADER for t in texts), repr(texts))
    check.true("the introduction", x.INTRODUCTION in texts, repr(texts))
    for number, text in x.STEPS.items():
        line = view.step(number)
        check.equal(f"step line {number}", line and line.text, text)
    check.equal("seconds line", view.seconds and view.seconds.text, x.seconds_label(x.RESTING_SECONDS))
    check.equal("buttons", {name: view.buttons.get(name) for name in (x.RESTART, x.WRITE, x.EXIT)},
                {x.RESTART: False, x.WRITE: False, x.EXIT: True})
    check.extend("look (no card)", presentation_problems(view, "NoCamera"))
    check_window_icon(lane, check)
    lane.screenshot("1-no-card")


def check_window_icon(lane, check):
    """The window carries Kelvane's own icon, found by its application id in the icon theme,
    at the sizes a desktop shows it."""
    icons = lane.window.icon_images()
    check.true("the window's icon at 16, 32 and 48 px", all((size, size) in icons for size in (16, 32, 48)),
               f"sizes {sorted(icons)}")
    for size in (16, 48):
        if (size, size) in icons:
            wrong = x.picture_differences(icons[(size, size)], x.window_icon(size))
            check.equal(f"pixels of the {size} px window icon unlike the SVG's", wrong, 0)


@scenario("About from the menu: \"Kelvane, Version: 1.0.0.1\"")
def about(lane, check):
    lane.window.open_menu_item(x.MENU, x.ABOUT_ITEM)
    found = lane.wait_until(lambda: lane.window.dialogs(x.ABOUT_TITLE), 4)
    check.require("the About window opens", found, repr(lane.window.toplevel_names()))
    check.true("the About window names the program and its version", x.ABOUT_NAME_LINE in found[0].texts,
               repr(found[0].texts))
    check.equal("the About window's icon (sizes of its images)", found[0].image_sizes,
                [(x.ABOUT_ICON_SIZE, x.ABOUT_ICON_SIZE)])
    lane.screenshot("2-about")
    closer = next((name for name in ("OK", "Close") if name in found[0].buttons), None)
    check.require("the About window has an OK or Close button", closer, repr(sorted(found[0].buttons)))
    found[0].press(closer)
    check.true("the About window closes", lane.wait_until(lambda: not lane.window.dialogs(x.ABOUT_TITLE), 3))
    check_answers_past_the_last_window(lane, check, "after About")


@scenario("Card arrives: its row with mount point, label, size and free space")
def card_arrives(lane, check):
    card = lane.desk.make_card("CARD", 64 * MiB)
    lane.desk.insert(card)
    expected = [x.drive_row(card.mount_point, card.label, card.root)]
    view = lane.wait_view(lambda v: v.row_texts == expected)
    check.equal("rows", view.row_texts, expected)
    check.equal("selected rows", view.selected_rows, [])
    view, problems = wait_state(lane, "SelectDrive")
    check.extend("look (card listed)", problems)
    lane.memory["card"] = card
    lane.screenshot("3-card-listed")


@scenario("Card selected: step 2 bold, Write and Restart enabled")
def card_selected(lane, check):
    card = lane.recall(check, "card", "a card from the scenario before")
    select(lane, check, card)
    lane.screenshot("4-card-selected")


@scenario("Write before second 45: TIMESET.TXT holds the next minute; step 3 bold, the box beside it "
          "counts down")
def write_next_minute(lane, check):
    card = lane.recall(check, "card", "a card from the scenario before")
    view = lane.window.view()
    check.require("the card is selected", view.buttons.get(x.WRITE), "Write is disabled")
    # The countdown must outlast the scenarios after it that change the list: at least 34 s.
    wait_for_second(1, 25)
    info = write(lane, check, lambda: lane.window.click(x.WRITE))
    check.require("no message", info["dialog"] is None, info["dialog"] and info["dialog"].texts)
    target = check_file(check, card, info)
    clicked = x.local(info["before"])
    check.equal("the minute written", target, clicked.replace(second=0, microsecond=0) + datetime.timedelta(minutes=1))
    check_countdown_start(check, info, target)
    view, problems = wait_state(lane, "Countdown")
    check.extend("look (countdown)", problems)
    lane.screenshot("5-countdown")
    countdown = Countdown(target, info)
    check_counting(lane, check, countdown, "countdown")
    lane.memory["countdown"] = countdown


@scenario("Card unmounted during the countdown: step 4 bold, the box beside it")
def card_unmounted(lane, check):
    card = lane.memory.get("card")
    countdown = lane.recall(check, "countdown", "a countdown from the scenario before")
    lane.desk.eject(card)
    # The accessibility tree may report the rows a moment after the look: wait for both.
    view = lane.wait_view(lambda v: v.row_texts == [] and not presentation_problems(v, "Disconnected"))
    check.extend("look (disconnected)", presentation_problems(view, "Disconnected"))
    check.equal("rows", view.row_texts, [])
    lane.screenshot("6-disconnected")
    check_counting(lane, check, countdown, "after the card left")


@scenario("The camera off, a click in the empty list and another card mounted: no hint row, the box goes "
          "on beside step 4")
def list_changes_while_off(lane, check):
    countdown = lane.recall(check, "countdown", "a countdown from the scenarios before")
    view = lane.window.view()
    check.require("the list is empty", view.row_texts == [], repr(view.row_texts))
    lane.window.click_list_space()
    time.sleep(0.7)
    view, problems = wait_state(lane, "Disconnected", 0.5)
    check.extend("look after the click (disconnected)", problems)
    check.equal("rows after the click (no hint row)", view.row_texts, [])
    other = lane.desk.make_card("OTHER", 32 * MiB)
    lane.desk.insert(other)
    lane.memory["other"] = other
    expected = [x.drive_row(other.mount_point, other.label, other.root)]
    view = lane.wait_view(lambda v: v.row_texts == expected)
    check.equal("rows once the other card came", view.row_texts, expected)
    view, problems = wait_state(lane, "Disconnected", 0.5)
    check.extend("look with the other card listed (disconnected)", problems)
    lane.screenshot("6-list-changed-while-off")
    check_counting(lane, check, countdown, "with the other card listed")


@scenario("Countdown reaches 0 with the card gone: the success message, before the list as the rescan "
          "finds it")
def success_message(lane, check):
    countdown = lane.recall(check, "countdown", "a countdown from the scenarios before")
    dialog = wait_zero_and_message(lane, check, countdown, "card gone")
    check_message(check, dialog, x.SUCCESS_MESSAGE, "success message")
    lane.screenshot("7-success-message")
    other = lane.memory.pop("other", None)
    if other is None:
        view = check_restarted(lane, check, "NoCamera")
        check.equal("rows after the countdown", view.row_texts, [x.HINT_ROW])
    else:
        view = check_restarted(lane, check, "SelectDrive")
        check.equal("rows after the countdown", view.row_texts,
                    [x.drive_row(other.mount_point, other.label, other.root)])
    close_message(lane, check, dialog, "success message")
    if other is not None:
        lane.desk.eject(other)
        view = lane.wait_view(lambda v: v.row_texts == [x.HINT_ROW])
        check.equal("rows once the other card left", view.row_texts, [x.HINT_ROW])


@scenario("Escape closes the window")
def escape_closes(lane, check):
    lane.memory["exit_expected"] = True
    lane.window.key("Escape")
    check.require("the program ends", lane.wait_exit(5))
    check.equal("exit status", lane.process.returncode, 0)


# ---------------------------------------------------------------- lane "cards"

@scenario("Card over 32 GiB (33 GiB): not listed")
def card_too_large(lane, check):
    lane.start_program()
    lane.wait_view(lambda v: v.row_texts == [x.HINT_ROW])
    huge = lane.desk.make_card("HUGE", 33 * GiB)
    small = lane.desk.make_card("SD_B", 48 * MiB)
    # Arrivals are handled in order: once the second card is listed, the first was looked at.
    view = insert_and_wait(lane, check, huge, small)
    fs = os.statvfs(huge.root)
    check.require("the large card holds over 32 GiB", fs.f_blocks * fs.f_frsize > 32 * GiB)
    check.equal("rows", view.row_texts, [x.drive_row(small.mount_point, small.label, small.root)])
    lane.memory["cards"] = [small]


@scenario("Two cards: listed in mount-point order")
def two_cards(lane, check):
    lane.recall(check, "cards", "a card from the scenario before")
    first = lane.desk.make_card("SD_A", 16 * MiB)
    view = insert_and_wait(lane, check, first)
    cards = [first] + lane.memory["cards"]
    check.equal("rows", view.row_texts, [x.drive_row(c.mount_point, c.label, c.root) for c in cards])
    check.extend("look (cards listed)", presentation_problems(view, "SelectDrive"))
    lane.memory["cards"] = cards
    lane.screenshot("1-two-cards")


@scenario("Card arrives while another is selected: the list is read anew, nothing selected")
def arrival_while_selected(lane, check):
    cards = lane.recall(check, "cards", "cards from the scenarios before")
    select(lane, check, cards[-1])
    # It sorts first, so that a row kept selected by its place would now be another card.
    locked = lane.desk.make_card("LOCKED", 8 * MiB, read_only=True)
    view = insert_and_wait(lane, check, locked)
    view, problems = wait_state(lane, "SelectDrive")
    check.equal("selected rows", [view.row_texts[i].split(" ")[0] for i in view.selected_rows], [])
    check.extend("look (a card arrived)", problems)
    lane.memory["locked"] = locked


@scenario("Read-only card: the create message, no file; after OK step 2 again, no countdown")
def read_only_card(lane, check):
    locked = lane.recall(check, "locked", "the read-only card from the scenario before")
    select(lane, check, locked)
    info = write(lane, check, lambda: lane.window.click(x.WRITE))
    check.require("a message", info["dialog"] is not None, f"the box shows {info.get('value')}")
    check_message(check, info["dialog"], x.CREATE_MESSAGE, "create message")
    check.true("no TIMESET.TXT on the card", not os.path.exists(locked.file(TIMESET)))
    lane.screenshot("2-read-only-message")
    close_message(lane, check, info["dialog"], "create message")
    check_after_failed_write(lane, check, locked)
    lane.window.click(x.RESTART)
    view, problems = wait_state(lane, "SelectDrive")
    check.extend("look after Restart", problems)


@scenario("Full card: the write message; after OK step 2 again, no countdown")
def full_card(lane, check):
    full = lane.desk.make_card("FULL", 8 * MiB)
    insert_and_wait(lane, check, full)
    lane.desk.fill(full)
    check.require("the card is full", os.statvfs(full.root).f_bavail == 0)
    select(lane, check, full)
    info = write(lane, check, lambda: lane.window.click(x.WRITE))
    check.require("a message", info["dialog"] is not None, f"the box shows {info.get('value')}")
    check_message(check, info["dialog"], x.WRITE_MESSAGE, "write message")
    path = full.file(TIMESET)
    check.true("TIMESET.TXT does not hold a whole line", not os.path.exists(path) or os.path.getsize(path) < 19)
    lane.screenshot("3-full-message")
    close_message(lane, check, info["dialog"], "write message")
    check_after_failed_write(lane, check, full)
    lane.window.click(x.RESTART)
    view, problems = wait_state(lane, "SelectDrive")
    check.extend("look after Restart", problems)


# ---------------------------------------------------------------- hostile cards

# What a user keeps outside the card, which a link on the card may point at.
USER_FILE = b'export PATH="$HOME/bin:$PATH"\n'


def card_entries(card):
    """Every entry under the card's root, links not followed and nothing but plain files read:
    kind, bytes (a file's content, a link's target), time of change."""
    found = {}
    for folder, folders, files in os.walk(card.root):
        for name in folders + files:
            path = os.path.join(folder, name)
            info = os.lstat(path)
            content = None
            if stat.S_ISREG(info.st_mode):
                with open(path, "rb") as f:
                    content = f.read()
            elif stat.S_ISLNK(info.st_mode):
                content = os.readlink(path)
            found[os.path.relpath(path, card.root)] = (stat.S_IFMT(info.st_mode), content, info.st_mtime_ns)
    return found


def clear_entry(card):
    path = card.file(TIMESET)
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path)
    elif os.path.lexists(path):
        os.remove(path)


def user_file(lane):
    """A file of the user's outside the card, changed long ago."""
    home = os.path.join(lane.desk.folder, "home")
    os.makedirs(home, exist_ok=True)
    path = os.path.join(home, ".bashrc")
    with open(path, "wb") as f:
        f.write(USER_FILE)
    os.utime(path, ns=(1_500_000_000_000_000_000, 1_500_000_000_000_000_000))
    return path


def _link_outside(lane, card):
    # The link's target as the program sees it: the lane's folder is the same inside its namespace.
    os.symlink(lane.memory["user file"], card.file(TIMESET))


def _pipe(lane, card):
    os.mkfifo(card.file(TIMESET))


def _folder(lane, card):
    os.mkdir(card.file(TIMESET))
    with open(os.path.join(card.file(TIMESET), "KEEP.TXT"), "wb") as f:
        f.write(b"a folder's file")


def hostile_card(what, make, unix_only=False):
    @scenario(f"Card where TIMESET.TXT is {what}: the create message, nothing changed, the window answers")
    def run(lane, check):
        card = lane.memory.get("hostile card")
        if card is None:
            card = lane.desk.make_card("ODD", 16 * MiB)
            insert_and_wait(lane, check, card)
            os.makedirs(card.file("DCIM/100MEDIA"))
            with open(card.file("DCIM/100MEDIA/VID00001.AVI"), "wb") as f:
                f.write(os.urandom(32 * 1024))
            lane.memory["hostile card"] = card
        outside = lane.memory["user file"] = user_file(lane)
        clear_entry(card)
        make(lane, card)
        try:
            before = card_entries(card)
            outside_before = os.stat(outside).st_mtime_ns
            select(lane, check, card)
            info = write(lane, check, lambda: lane.window.click(x.WRITE))
            check.require("a message", info["dialog"] is not None, f"the box shows {info.get('value')}")
            check_message(check, info["dialog"], x.CREATE_MESSAGE, "create message")
            after = card_entries(card)
            check.equal("entries changed on the card",
                        sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k)), [])
            with open(outside, "rb") as f:
                check.equal("the user's file outside the card", f.read(), USER_FILE)
            check.equal("the user's file's time of change", os.stat(outside).st_mtime_ns, outside_before)
            lane.screenshot(f"hostile-{make.__name__.strip('_')}")
            close_message(lane, check, info["dialog"], "create message")
            check_after_failed_write(lane, check, card)
            lane.window.click(x.RESTART)
            view, problems = wait_state(lane, "SelectDrive")
            check.extend("look after Restart", problems)
        finally:
            path = card.file(TIMESET)
            if os.path.lexists(path) and stat.S_ISFIFO(os.lstat(path).st_mode):
                release_writer(path)
            clear_entry(card)

    run.unix_only = unix_only
    return run


def release_writer(path):
    """Opens a pipe for reading a moment, so that a program waiting to write into it goes on."""
    reader = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    time.sleep(0.5)
    os.close(reader)


hostile_link = hostile_card("a link to a file outside the card", _link_outside, unix_only=True)
hostile_pipe = hostile_card("a named pipe", _pipe, unix_only=True)
hostile_folder = hostile_card("a folder", _folder)


@scenario("Enter with no card selected: nothing happens")
def enter_disabled(lane, check):
    cards = lane.recall(check, "cards", "cards from the scenarios before")
    view, problems = wait_state(lane, "SelectDrive")
    check.require("no card selected, Write disabled", not problems, "; ".join(problems))
    lane.window.key("Return")
    time.sleep(1.5)
    check.true("the program still runs", lane.process.poll() is None)
    if lane.process.poll() is not None:
        raise Failed()
    view = lane.window.view()
    check.true("no countdown", view.countdown is None, view.countdown and view.countdown.text)
    check.equal("messages", [d.texts for d in lane.window.dialogs()], [])
    for card in cards:
        check.true(f"no TIMESET.TXT on {card.label}", not os.path.exists(card.file(TIMESET)))
    check.extend("look", presentation_problems(view, "SelectDrive"))


@scenario("Enter from second 45 on: TIMESET.TXT holds the minute after next; the box starts at 59 to 74")
def enter_writes(lane, check):
    cards = lane.recall(check, "cards", "cards from the scenarios before")
    card = cards[0]
    select(lane, check, card)
    wait_for_second(46, 57)
    info = write(lane, check, lambda: lane.window.key("Return"))
    check.require("no message", info["dialog"] is None, info["dialog"] and info["dialog"].texts)
    target = check_file(check, card, info)
    pressed = x.local(info["before"])
    check.equal("the minute written", target, pressed.replace(second=0, microsecond=0) + datetime.timedelta(minutes=2))
    check.true("the box starts between 59 and 74", 59 <= info["value"] <= 74, info["value"])
    check_countdown_start(check, info, target)
    view, problems = wait_state(lane, "Countdown")
    check.extend("look (countdown)", problems)
    lane.screenshot("4-countdown")
    lane.memory["countdown"] = Countdown(target, info)
    lane.memory["written"] = (card, os.stat(card.file(TIMESET)).st_mtime_ns)


@scenario("Enter during the countdown: nothing happens")
def enter_during_countdown(lane, check):
    written = lane.recall(check, "written", "a countdown from the scenario before")
    card, modified = written
    lane.window.key("Return")
    # The same countdown goes on: it still follows the minute written before.
    check_counting(lane, check, lane.memory["countdown"], "after Enter")
    view = lane.window.view()
    check.equal("TIMESET.TXT's time of change", os.stat(card.file(TIMESET)).st_mtime_ns, modified)
    check.equal("messages", [d.texts for d in lane.window.dialogs()], [])
    check.extend("look (countdown)", presentation_problems(view, "Countdown"))


@scenario("Countdown reaches 0 with the card still in: the timeout message")
def timeout_message(lane, check):
    countdown = lane.recall(check, "countdown", "a countdown from the scenario before")
    dialog = wait_zero_and_message(lane, check, countdown, "card left in")
    check_message(check, dialog, x.TIMEOUT_MESSAGE, "timeout message")
    lane.screenshot("5-timeout-message")
    view = check_restarted(lane, check, "SelectDrive")
    listed = sorted(c.mount_point for c in lane.desk.cards if c.inserted and c.size <= 32 * GiB and readable(c))
    check.equal("rows after the countdown", [r.split(" ")[0] for r in view.row_texts], listed)
    close_message(lane, check, dialog, "timeout message")


# ---------------------------------------------------------------- lane "clock"

# Moves the program's wall clock while it runs and leaves its steady clock alone, as a
# daylight-saving change or a time server does: the offset in the file takes effect at once.
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def set_wall_offset(lane, offset):
    with open(lane.memory["offset_file"], "w") as f:
        f.write(offset)


def start_with_steppable_clock(lane, check):
    """Starts the program with its wall clock at the true time; set_wall_offset steps it, its
    steady clock stays."""
    offset_file = os.path.join(lane.desk.folder, "wall-offset.rc")
    lane.memory["offset_file"] = offset_file
    set_wall_offset(lane, "+0")
    check.require("libfaketime is installed", os.path.exists(FAKETIME), FAKETIME)
    lane.start_program({"LD_PRELOAD": FAKETIME, "DONT_FAKE_MONOTONIC": "1", "FAKETIME_NO_CACHE": "1",
                        "FAKETIME_TIMESTAMP_FILE": offset_file})


@scenario("Program with a wall clock that can be stepped: a card listed and selected")
def clock_start(lane, check):
    start_with_steppable_clock(lane, check)
    card = lane.desk.make_card("CLOCK", 64 * MiB)
    insert_and_wait(lane, check, card)
    lane.memory["card"] = card


def count_through_a_wall_step(lane, check, offset, name):
    """Writes, steps the program's wall clock during the countdown, takes the card out: the box
    goes on counting the time that passes and shows 0 in the last second before the minute
    written, and the success message follows."""
    card = lane.memory["card"]
    set_wall_offset(lane, "+0")
    select(lane, check, card)
    wait_for_second(2, 30)
    info = write(lane, check, lambda: lane.window.click(x.WRITE))
    check.require("no message", info["dialog"] is None, "a message after writing")
    countdown = Countdown(check_file(check, card, info), info)
    time.sleep(2)
    set_wall_offset(lane, offset)
    check_counting(lane, check, countdown, f"after the wall clock moved {offset}")
    lane.desk.eject(card)
    view, problems = wait_state(lane, "Disconnected")
    check.extend("look (disconnected)", problems)
    dialog = wait_zero_and_message(lane, check, countdown, name)
    check_message(check, dialog, x.SUCCESS_MESSAGE, "success message")
    close_message(lane, check, dialog, "success message")
    set_wall_offset(lane, "+0")
    lane.desk.insert(card)
    lane.wait_view(lambda v: row_index(v, card) is not None)


@scenario("Wall clock an hour back during the countdown (autumn): it counts on, 0 before the minute written")
def clock_back_an_hour(lane, check):
    count_through_a_wall_step(lane, check, "-1h", "wall clock an hour back")


@scenario("Wall clock an hour ahead during the countdown (spring): it counts on, 0 before the minute written")
def clock_ahead_an_hour(lane, check):
    count_through_a_wall_step(lane, check, "+1h", "wall clock an hour ahead")


# ---------------------------------------------------------------- lane "desktop"

# A camera switched off: its device goes at once, and udisks unmounts the mount it leaves
# behind (lazily) a little later.
UNMOUNT_AFTER_VANISH = 1.5
# How soon the program must take a card whose device went for gone.
NOTICE_VANISH = 1.0


def state_of(view):
    """The workflow state whose look the window shows, or None."""
    return next((state for state in x.STATES if not presentation_problems(view, state)), None)


def timeline(seen):
    """'Countdown until +0.9 s, then Disconnected': the states seen, each with its last time."""
    spans = []
    for moment, state, _ in seen:
        if spans and spans[-1][0] == state:
            spans[-1][1] = moment
        else:
            spans.append([state, moment])
    return ", then ".join(f"{state or 'no known state'} until {moment:+.1f} s" for state, moment in spans)


def signal_order(signals, card):
    """The names of the signals about the card (its device, volume, drive or mount): udisks
    reports every block device of the machine, and other programs may be making some."""
    def about_card(facts):
        facts = facts or {}
        drive = facts.get("drive") or {}
        return (facts.get("root") == card.mount_point or
                card.device in (facts.get("unix_device"), facts.get("unix_mount_device"), drive.get("unix_device")))

    names = [entry["signal"] for entry in signals if about_card(entry["object"])]
    others = len(signals) - len(names)
    return (", ".join(names) or "none") + (f" (and {others} about other devices)" if others else "")


@scenario("Card mounted through udisks: GIO reports a removable drive, a volume and a mount; "
          "the row shows its label, size and free space")
def desktop_card_arrives(lane, check):
    lane.start_program()
    lane.wait_view(lambda v: v.row_texts == [x.HINT_ROW])
    card = lane.desk.make_card("CARD", 64 * MiB)
    since = lane.desk.monitor.mark()
    lane.desk.insert(card)
    expected = [x.drive_row(card.mount_point, card.label, card.root)]
    view = lane.wait_view(lambda v: v.row_texts == expected)
    check.equal("rows", view.row_texts, expected)
    added = [s["object"] for s in lane.desk.monitor.signals(since)
             if s["signal"] == "mount-added" and s["object"]["root"] == card.mount_point]
    facts = added[-1] if added else {}
    check.true("GIO's udisks2 monitor reports the card's mount with its volume and a removable drive",
               facts.get("type") == "GProxyMount" and facts.get("has_volume") and facts.get("drive_removable"),
               f"mount-added: {facts or 'none'}")
    check.equal("selected rows", view.selected_rows, [])
    view, problems = wait_state(lane, "SelectDrive")
    check.extend("look (card listed)", problems)
    lane.memory["card"] = card
    lane.screenshot("1-card-listed")


@scenario(f"Camera switched off (its device gone, the lazy unmount {UNMOUNT_AFTER_VANISH} s later): step 4 "
          "bold, the box beside it, never back to the drive selection")
def desktop_switched_off(lane, check):
    card = lane.memory.get("card")
    countdown = lane.recall(check, "countdown", "a countdown from the scenario before")
    monitor = lane.desk.monitor
    seen = []  # (seconds after the device went, the state shown, the rows)
    since = monitor.mark()
    vanished = time.monotonic()
    lane.desk.vanish(card)

    def watch(until):
        while time.monotonic() < until:
            view = lane.window.view()
            seen.append((time.monotonic() - vanished, state_of(view), view.row_texts))
            time.sleep(0.1)

    watch(vanished + UNMOUNT_AFTER_VANISH)
    at_unmount = monitor.mark()
    lane.desk.lazy_unmount(card)
    watch(time.monotonic() + 1.5)
    lane.figure(f"signals when the device went: {signal_order(monitor.signals(since, at_unmount), card)}; "
                f"at the lazy unmount: {signal_order(monitor.signals(at_unmount), card)}")
    lane.screenshot("6-switched-off")
    check.true("the window shows step 4 (Disconnected) within 1 s of the device going, until the end",
               all(state == "Disconnected" for moment, state, _ in seen if moment >= NOTICE_VANISH),
               timeline(seen))
    check.true("never the drive selection or the start",
               not any(state in ("SelectDrive", "DriveSelected", "NoCamera") for _, state, _ in seen), timeline(seen))
    still_listed = [moment for moment, _, rows in seen if any(r.startswith(card.mount_point + " ") for r in rows)]
    check.true("the card is not listed once its device went",
               not [moment for moment in still_listed if moment >= NOTICE_VANISH],
               f"listed until {max(still_listed or [0]):+.1f} s (the unmount came at {UNMOUNT_AFTER_VANISH:+.1f} s)")
    view, problems = wait_state(lane, "Disconnected", 0.5)
    check.extend("look (disconnected)", problems)
    check.equal("rows", view.row_texts, [])
    check_counting(lane, check, countdown, "after the camera was switched off")


@scenario("Card without a label: its row has no label part, as on Windows (GIO's made-up name, "
          "such as \"67 MB Volume\", is no label)")
def desktop_unlabelled(lane, check):
    card = lane.desk.make_card("", 64 * MiB)
    lane.desk.insert(card)
    try:
        expected = [x.drive_row(card.mount_point, "", card.root)]
        view = lane.wait_view(lambda v: v.row_texts == expected)
        check.equal("rows", view.row_texts, expected)
        lane.screenshot("8-unlabelled")
    finally:
        lane.desk.eject(card)
    view = lane.wait_view(lambda v: v.row_texts == [x.HINT_ROW])
    check.equal("rows once the card left", view.row_texts, [x.HINT_ROW])


@scenario("Card the desktop leaves unmounted: the program mounts it within 5 s and lists it")
def desktop_unmounted(lane, check):
    card = lane.desk.make_card("SD_C", 32 * MiB)
    lane.desk.attach(card)
    try:
        where = lane.wait_until(card.find_mount, 5)
        check.require("the card is mounted within 5 s of its arrival", where,
                      "nobody mounted it; rows " + repr(lane.window.view().row_texts))
        check.true("it is mounted under /media/", where.startswith("/media/"), where)
        expected = [x.drive_row(where, card.label, card.root)]
        view = lane.wait_view(lambda v: v.row_texts == expected, 3)
        check.equal("rows", view.row_texts, expected)
        lane.screenshot("9-mounted-by-the-program")
    finally:
        lane.desk.detach(card)


@scenario("Disc in a DVD drive: mounted for the user, never listed")
def desktop_optical(lane, check):
    # This kernel reads no iso9660 or udf: the disc is an ext2 image in a drive that udev
    # describes as a DVD drive with a disc, which is what GIO judges by.
    disc = lane.desk.make_card("HOLIDAY", 64 * MiB)
    lane.desk.attach(disc, dress=desktop.DVD_DRIVE)
    try:
        where = lane.desk.udisks_mount(disc)
        check.require("the disc is mounted", where, "udisks did not mount it")
        time.sleep(1.5)
        view = lane.window.view()
        check.equal("rows with the disc mounted", view.row_texts, [x.HINT_ROW])
    finally:
        lane.desk.eject(disc)


# ---------------------------------------------------------------- lane "languages"

def start_in(lane, language_env):
    """Starts the program anew with the language environment given (over the desk's C.UTF-8)."""
    if lane.process is not None and lane.process.poll() is None:
        lane.memory["exit_expected"] = True
        lane.window.key("Escape")
        if not lane.wait_exit(5):
            raise Failed("the program before did not end on Escape")
    lane.memory["exit_expected"] = False
    # Only what the scenario names: no language of the machine running the suite.
    lane.start_program(dict({"LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": ""}, **language_env))


def check_window_in(lane, check, tr):
    """Every text of the main window in the language, read through the accessibility tree."""
    view = lane.wait_view(lambda v: v.row_texts == [tr(x.HINT_ROW)])
    check.equal("window title", view.title, tr(x.TITLE))
    check.equal("rows", view.row_texts, [tr(x.HINT_ROW)])
    check.equal("list", view.lists, [tr(x.LIST_NAME)])
    texts = [line.text for line in view.lines]
    check.true("the header line with the version", any(t.strip() == tr.header for t in texts), repr(texts))
    check.true("the introduction", tr(x.INTRODUCTION) in texts, repr(texts))
    for number, text in tr.steps().items():
        check.true(f"step line {number}", text in texts, repr(texts))
    check.true("seconds line", tr.seconds_label(x.RESTING_SECONDS) in texts, repr(texts))
    check.equal("buttons", {name: view.buttons.get(name) for name in map(tr, (x.RESTART, x.WRITE, x.EXIT))},
                {tr(x.RESTART): False, tr(x.WRITE): False, tr(x.EXIT): True})
    check.true("the menu button", tr(x.MENU) in view.buttons, repr(sorted(view.buttons)))


def check_about_in(lane, check, tr):
    lane.window.open_menu_item(tr(x.MENU), tr.about_item)
    found = lane.wait_until(lambda: lane.window.dialogs(tr(x.ABOUT_TITLE)), 4)
    check.require("the About window opens", found, repr(lane.window.toplevel_names()))
    texts = [text.strip() for text in found[0].texts]
    for english in ("This program will set the Date and Time for the #11 camera by writing the file TIMESET.TXT "
                    "to the root of the SD Memory Card", "Please see the following link for more details:",
                    "The REAL (#11) HD Key Cam Thread (ANSWERS TO MOST QUESTIONS IN POSTS #1-#3) "):
        check.true(f"About: {english[:30]}...", tr(english).strip() in texts, repr(texts))
    check.true("About: the program and its version", tr.about_name_line in texts, repr(texts))
    lane.screenshot(f"{tr.code}-about")
    check.require("the About window's OK button", tr("OK") in found[0].buttons, repr(sorted(found[0].buttons)))
    found[0].press(tr("OK"))
    check.true("the About window closes", lane.wait_until(lambda: not lane.window.dialogs(tr(x.ABOUT_TITLE)), 3))


def check_message_in(check, dialog, tr, english, what):
    check.equal(f"{what} title", dialog.title, tr(x.MESSAGE_TITLE))
    check.equal(f"{what} text", "\n".join(dialog.texts), tr(english))
    check.equal(f"{what} buttons", sorted(dialog.buttons), [tr("OK")])


def select_in(lane, check, tr, card):
    """Clicks the card's row; Write can be pressed then."""
    expected = tr.drive_row(card.mount_point, card.label, card.root)
    view = lane.wait_view(lambda v: expected in v.row_texts)
    check.require("the card's row, its sizes in the language", expected in view.row_texts,
                  f"rows {view.row_texts!r}, expected {expected!r}")
    lane.window.click_row(view.row_texts.index(expected))
    view = lane.wait_view(lambda v: v.buttons.get(tr(x.WRITE)))
    check.require("Write can be pressed once the card is selected", view.buttons.get(tr(x.WRITE)))


def read_only_message_in(lane, check, tr):
    """A read-only card: the create message in the language."""
    card = lane.desk.make_card("LOCKED", 8 * MiB, read_only=True)
    lane.desk.insert(card)
    select_in(lane, check, tr, card)
    info = write(lane, check, lambda: lane.window.click(tr(x.WRITE)))
    check.require("a message", info["dialog"] is not None, "no message after writing to a read-only card")
    check_message_in(check, info["dialog"], tr, x.CREATE_MESSAGE, "create message")
    lane.screenshot(f"{tr.code}-message")
    info["dialog"].press(tr("OK"))
    check.true("the message closes", lane.wait_until(lambda: not lane.window.dialogs(), 3))
    lane.desk.eject(card)


def check_buttons_in(check, view, tr):
    """Restart, Write and Exit from left to right; from right to left in a mirrored window."""
    names = [tr(x.RESTART), tr(x.WRITE), tr(x.EXIT)]
    placed = sorted((view.button_rects[n][0], n) for n in names if n in view.button_rects)
    expected = list(reversed(names)) if tr.right_to_left else names
    check.equal("the buttons from left to right", [n for _, n in placed], expected)


def check_box_side_in(check, view, tr):
    """The countdown box stands on the far side of its step line: to its right, to its left when mirrored."""
    box = view.countdown
    steps = {number: line for line in view.lines for number, text in tr.steps().items() if line.text == text}
    check.require("the step lines beside the box", steps, repr([line.text for line in view.lines]))
    number = min(steps, key=lambda n: abs(steps[n].middle - box.middle))
    check.equal("the step line the box stands beside", number, 3)
    line_left, line_right = steps[number].rect[0], steps[number].rect[0] + steps[number].rect[2]
    box_left, box_right = box.rect[0], box.rect[0] + box.rect[2]
    if tr.right_to_left:
        check.true("the box left of its step line", box_right <= line_left,
                   f"box {box_left}..{box_right}, step line {line_left}..{line_right}")
    else:
        check.true("the box right of its step line", box_left >= line_right,
                   f"box {box_left}..{box_right}, step line {line_left}..{line_right}")


def countdown_in(lane, check, tr):
    """A write to a card: the countdown box's place and the buttons' order in the language."""
    card = lane.memory.get("language card")
    if card is None:
        card = lane.memory["language card"] = lane.desk.make_card("CAMERA", 64 * MiB)
    lane.desk.insert(card)
    try:
        select_in(lane, check, tr, card)
        info = write(lane, check, lambda: lane.window.click(tr(x.WRITE)))
        check.require("a countdown after writing", info["dialog"] is None,
                      info["dialog"] and "\n".join(info["dialog"].texts))
        lane.screenshot(f"{tr.code}-countdown")
        # The box and the seconds line change at one tick, which a reading may straddle.
        value, texts = info["value"], [line.text for line in info["view"].lines]
        check.true(f"the seconds line beside the box's {value}",
                   any(tr.seconds_label(n) in texts for n in (value - 1, value, value + 1)), repr(texts))
        check_box_side_in(check, info["view"], tr)
        check_buttons_in(check, info["view"], tr)
        # To a screen reader, in the language: the current step line and the rows by their text.
        nodes = lane.window.nodes()
        check.equal("the lines described", {n.text: n.description for n in nodes if n.role == "label" and n.description},
                    {tr.steps()[3]: tr("Current step")})
        check.equal("the rows' names", [n.name for n in nodes if n.role == "list item"], info["view"].row_texts)
    finally:
        lane.desk.eject(card)


def window_about_and_message_in(lane, check, code, environment):
    """The program started in a language: its window, its About box, a message and a countdown in it."""
    tr = translated.Language(code)
    start_in(lane, environment)
    lane.window.countdown_name = tr(x.COUNTDOWN)
    check_window_in(lane, check, tr)
    lane.screenshot(f"{code}-window")
    check_about_in(lane, check, tr)
    read_only_message_in(lane, check, tr)
    countdown_in(lane, check, tr)


@scenario("German from LANG=de_DE.UTF-8: the window, About, a message and a countdown")
def german(lane, check):
    window_about_and_message_in(lane, check, "de", {"LANG": "de_DE.UTF-8"})


@scenario("Polish from LANGUAGE=pl: the window, About, the seconds line's three forms at 5, 2 and 1, "
          "the timeout message")
def polish(lane, check):
    tr = translated.Language("pl")
    offset_file = os.path.join(lane.desk.folder, "wall-offset.rc")
    lane.memory["offset_file"] = offset_file
    set_wall_offset(lane, "+0")
    check.require("libfaketime is installed", os.path.exists(FAKETIME), FAKETIME)
    start_in(lane, {"LANGUAGE": "pl", "LD_PRELOAD": FAKETIME, "DONT_FAKE_MONOTONIC": "1", "FAKETIME_NO_CACHE": "1",
                    "FAKETIME_TIMESTAMP_FILE": offset_file})
    check_window_in(lane, check, tr)
    check_about_in(lane, check, tr)
    card = lane.desk.make_card("KAMERA", 64 * MiB)
    lane.desk.insert(card)
    select_in(lane, check, tr, card)
    # The program's clock at second 40 when it writes: a countdown of some 20 seconds.
    set_wall_offset(lane, f"{(40 - datetime.datetime.now().second) % 60 - 60:+d}")
    lane.window.click(tr(x.WRITE))
    labels = {tr.seconds_label(n): n for n in range(0, 61)}
    seen, dialogs = {}, []
    deadline = time.monotonic() + 40
    while not dialogs and time.monotonic() < deadline:
        for line in lane.window.view().lines:
            if line.text in labels:
                seen.setdefault(labels[line.text], line.text)
        dialogs = lane.window.dialogs()
        time.sleep(0.05)
    set_wall_offset(lane, "+0")
    for n in (5, 2, 1):
        check.equal(f"the seconds line at {n}", seen.get(n), tr.seconds_label(n))
    check.true("three different forms at 5, 2 and 1", len({seen.get(n) for n in (5, 2, 1)}) == 3, repr(seen))
    check.require("a message at the end of the countdown", dialogs, f"none; seconds seen {sorted(seen)}")
    check_message_in(check, dialogs[0], tr, x.TIMEOUT_MESSAGE, "timeout message")
    dialogs[0].press(tr("OK"))
    lane.wait_until(lambda: not lane.window.dialogs(), 3)
    lane.desk.eject(card)


def language_scenario(code):
    """The scenario of one language named by LANGUAGE alone, over the desk's C.UTF-8."""
    def run(lane, check):
        window_about_and_message_in(lane, check, code, {"LANGUAGE": code})
    run.__name__ = f"language_{code}"
    mirrored = ", mirrored" if translated.right_to_left(code) else ""
    return scenario(f"LANGUAGE={code}: the window{mirrored}, About, a message and a countdown")(run)


# Every language the program ships; German and Polish have their scenarios above.
EVERY_LANGUAGE = [language_scenario(code) for code in translated.shipped() if code not in ("de", "pl")]


@scenario("LANGUAGE=de under the C locale: English, as gettext has it")
def c_locale_english(lane, check):
    start_in(lane, {"LANG": "C", "LANGUAGE": "de"})
    view = lane.wait_view(lambda v: v.row_texts == [x.HINT_ROW])
    check.equal("rows", view.row_texts, [x.HINT_ROW])
    check.equal("step line 1", view.step(1) and view.step(1).text, x.STEPS[1])
    check.equal("seconds line", view.seconds and view.seconds.text, x.seconds_label(x.RESTING_SECONDS))
    lane.memory["exit_expected"] = True
    lane.window.key("Escape")
    check.require("the program ends", lane.wait_exit(5))


import access  # noqa: E402 (its scenarios build on the steps above)
# ---------------------------------------------------------------- lane "sounds"

# The program plays to a PulseAudio server of the scenario's own, whose null sink is recorded.
SOUNDED = ["5", "4", "3", "2", "1", "0"]
EXPECTED_SOUNDS = ["tick"] * 5 + ["tone"]
DESKTOP_SOUND_SCHEMA = "/usr/share/glib-2.0/schemas/org.gnome.desktop.sound.gschema.xml"
# Said about sound on standard error by a program that found no sound output.
SOUND_WORDS = ("pulse", "alsa", "canberra", "gsound", "sound")


def sound_server(lane, name):
    folder = os.path.join(lane.desk.folder, name)
    os.makedirs(folder, exist_ok=True)
    # Marked as the lane's own processes are, so that the clean-up after a killed run ends it.
    return sound.SoundServer(folder, mark={MARK: lane.desk.folder})


def countdown_label(lane):
    """The label inside the countdown box, through which the box's number is read quickly."""
    for acc in window.descendants(lane.window.frame()):
        if acc is not None and acc.name == lane.window.countdown_name:
            if window.role(acc) == "label":
                return acc
            return next((c for c in window.descendants(acc) if window.role(c) == "label"), None)
    return None


def watch_box(label, texts, until):
    """When the box first showed each text in turn (seconds since 1970, None if it did not by
    `until` on the steady clock), read every millisecond or so."""
    seen = []
    for text in texts:
        at = None
        while at is None and time.monotonic() < until:
            if window.text_of(label) == text:
                at = time.time()
            else:
                time.sleep(0.001)
        seen.append(at)
    return seen


def heard_detail(heard, reference):
    return "heard " + (", ".join(f"{s.kind} of {s.seconds * 1000:.0f} ms at {s.at - reference:+.3f} s"
                                 for s in heard) or "nothing")


def sound_card(lane):
    card = lane.memory.get("sound_card")
    if card is None:
        card = lane.desk.make_card("SOUNDS", 64 * MiB)
        lane.desk.insert(card)
        lane.memory["sound_card"] = card
    return card


def counted_down(lane, check, env, texts, after=None):
    """Starts the program in env, writes to the card shortly before a minute's second 45 and
    watches the box show each of texts; then runs after(countdown) if given. The box's times."""
    start_in(lane, env)
    card = sound_card(lane)
    expected = x.drive_row(card.mount_point, card.label, card.root)
    lane.wait_view(lambda v: expected in v.row_texts)
    select(lane, check, card)
    # A short countdown: some 15 to 21 seconds.
    wait_for_second(38, 44)
    info = write(lane, check, lambda: lane.window.click(x.WRITE))
    check.require("no message", info["dialog"] is None, info["dialog"] and info["dialog"].texts)
    countdown = Countdown(check_file(check, card, info), info)
    label = countdown_label(lane)
    check.require("the countdown box is in the accessibility tree", label is not None)
    shown = watch_box(label, texts, countdown.start + 2)
    check.equal(f"the box showed {', '.join(texts)}", [at is not None for at in shown], [True] * len(texts))
    return countdown, shown


def timeout_closed(lane, check, countdown):
    """The timeout message at the countdown's end, closed with OK."""
    dialogs = lane.wait_until(lambda: lane.window.dialogs(), max(1.0, countdown.start + 4 - time.monotonic()))
    check.require("a message at the end of the countdown", dialogs)
    check_message(check, dialogs[0], x.TIMEOUT_MESSAGE, "timeout message")
    close_message(lane, check, dialogs[0], "timeout message")


def program_said(lane, since):
    """What the program and the desk's processes wrote to their log since the offset `since`."""
    with open(lane.desk.log_path, errors="replace") as f:
        f.seek(since)
        return f.read()


def said_about_sound(text):
    return [line for line in text.splitlines() if any(word in line.lower() for word in SOUND_WORDS)]


@scenario("Sounds: five ticks, then the tone at 0, each as the box shows it")
def sounds_in_step(lane, check):
    with sound_server(lane, "sound") as server:
        recording = server.record()
        try:
            countdown, shown = counted_down(lane, check, server.client_env({}), SOUNDED)
            time.sleep(0.5)
        finally:
            heard = recording.stop()
        check.true("sounds heard, in order: five ticks, then the tone", [s.kind for s in heard] == EXPECTED_SOUNDS,
                   heard_detail(heard, shown[0] or time.time()))
        if len(heard) == len(EXPECTED_SOUNDS) and None not in shown:
            offsets = sound.offsets(heard, shown)
            lane.figure(sound.figure("tick offset (Linux)", offsets) + " (each sound against the box's change: " +
                        ", ".join(f"{text}: {value:+.1f}" for text, value in zip(SOUNDED, offsets)) + ")")
        timeout_closed(lane, check, countdown)


@scenario("Sounds: none after Restart ends a countdown at 3")
def sounds_restart(lane, check):
    with sound_server(lane, "sound") as server:
        recording = server.record()
        try:
            countdown, shown = counted_down(lane, check, server.client_env({}), ["3"])
            lane.window.click(x.RESTART)
            restarted = time.time()
            # Past where 2, 1 and 0 would have sounded.
            time.sleep(max(0.0, countdown.start - time.monotonic()) + 1.0)
        finally:
            heard = recording.stop()
        check.true("sounds heard, in order: three ticks", [s.kind for s in heard] == ["tick"] * 3,
                   heard_detail(heard, restarted))
        check.equal("sounds begun after the click on Restart", [s for s in heard if s.at > restarted], [])
        check.equal("messages after Restart", [d.texts for d in lane.window.dialogs()], [])
        view = lane.window.view()
        check.true("the box is hidden after Restart", view.countdown is None)


@scenario("Sounds: the desktop's event sounds switched off, the countdown is silent")
def sounds_switched_off(lane, check):
    check.require("the desktop's sound settings are installed", os.path.exists(DESKTOP_SOUND_SCHEMA),
                  DESKTOP_SOUND_SCHEMA)
    settings = os.path.join(lane.desk.folder, "settings")
    os.makedirs(os.path.join(settings, "glib-2.0", "settings"), exist_ok=True)
    with open(os.path.join(settings, "glib-2.0", "settings", "keyfile"), "w") as f:
        f.write("[org/gnome/desktop/sound]\nevent-sounds=false\n")
    with sound_server(lane, "sound") as server:
        env = dict(server.client_env({}), GSETTINGS_BACKEND="keyfile", XDG_CONFIG_HOME=settings)
        recording = server.record()
        try:
            countdown, shown = counted_down(lane, check, env, SOUNDED)
            time.sleep(0.5)
        finally:
            heard = recording.stop()
        check.equal("sounds heard", heard, [])
        timeout_closed(lane, check, countdown)


@scenario("Sounds: no sound server, the countdown runs to 0 as before and nothing is said")
def sounds_without_server(lane, check):
    since = os.path.getsize(lane.desk.log_path)
    countdown, shown = counted_down(lane, check, {}, SOUNDED)
    timeout_closed(lane, check, countdown)
    check.equal("the program's words about sound", said_about_sound(program_said(lane, since)), [])
    check.true("the program runs on", lane.process.poll() is None)


DESKS = {"desktop": desktop.DesktopDesk}

LANES = {
    "camera": [no_card, about, card_arrives, card_selected, write_next_minute, card_unmounted,
               list_changes_while_off, success_message, escape_closes],
    "cards": [card_too_large, two_cards, arrival_while_selected, read_only_card, full_card, hostile_link,
              hostile_pipe, hostile_folder, enter_disabled, enter_writes, enter_during_countdown, timeout_message],
    "clock": [clock_start, clock_back_an_hour, clock_ahead_an_hour],
    "desktop": [desktop_card_arrives, card_selected, write_next_minute, desktop_switched_off,
                list_changes_while_off, success_message, desktop_unlabelled, desktop_unmounted, desktop_optical, escape_closes],
    "languages": [german, polish] + EVERY_LANGUAGE + [c_locale_english],
    "access": [access.access_tree, access.access_countdown, access.access_restart_and_failure, access.access_styles],
    "sounds": [sounds_in_step, sounds_restart, sounds_switched_off, sounds_without_server],
}


def lane_steps(lane, card_kind, only=None):
    """A lane's scenarios in order, or those of them named in only (comma-separated); FAT cards
    hold no links and no pipes."""
    names = set(only.split(",")) if only else None
    return [step for step in LANES[lane] if (names is None or step.__name__ in names)
            and (card_kind != "fuse" or not getattr(step, "unix_only", False))]
