"""Scenarios of what nobody scripts: what a whole run leaves behind, storms of device
changes, and cards with strange labels and strange files."""

import hashlib
import os
import stat
import time

import e2e_env as env
import expectations as x
from scenarios import (TIMESET, as_now, check_countdown_start, check_file, check_message, click_write,
                       close_message, no_countdown_after_message, refused_write, select_row, start_program,
                       wait_for_second, wait_zero_and_message)

BARE_DIALOG_CAPTION = "Bare dialog"


# ---------------------------------------------------------------- what a run leaves behind

def card_files(*cards):
    """Every file and folder of the cards: kind, size, content and DOS attributes, by the
    card's label and the path on the card. Links are not followed and only plain files are
    read, so that no pipe is waited on."""
    found = {}
    for card in cards:
        for folder, folders, files in os.walk(card.path):
            for name in folders + files:
                path = os.path.join(folder, name)
                key = f"{card.label}/{os.path.relpath(path, card.path)}"
                info = os.lstat(path)
                if stat.S_ISDIR(info.st_mode):
                    found[key] = ("folder", env.dos_attributes(path))
                elif stat.S_ISLNK(info.st_mode):
                    found[key] = ("link", os.readlink(path))
                elif not stat.S_ISREG(info.st_mode):
                    found[key] = ("other", stat.S_IFMT(info.st_mode), info.st_mtime_ns)
                else:
                    with open(path, "rb") as f:
                        digest = hashlib.sha256(f.read()).hexdigest()
                    found[key] = ("file", info.st_size, digest, env.dos_attributes(path))
    return found


def changed(before, after):
    return sorted(key for key in set(before) | set(after) if before.get(key) != after.get(key))


def registry(lane, name):
    """Keys and values of the registry: ({key path}, {(key path, value name): (type, hash)})."""
    path = os.path.join(lane.env.folder, f"registry-{name}.txt")
    lane.driver.registry(path)
    keys, values = set(), {}
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 1:
                keys.add(fields[0])
            else:
                values[(fields[0], fields[1])] = (fields[2], fields[3])
    os.remove(path)
    return keys, values


def registry_changes(before, after):
    keys = (before[0] ^ after[0])
    values = {v for v in set(before[1]) | set(after[1]) if before[1].get(v) != after[1].get(v)}
    return keys, values


# Camera cards carry videos and the camera's own files; TIMESET.TXT on the other card must stay.
CAMERA_FILES = {
    "DCIM/100MEDIA/VID00001.AVI": os.urandom(96 * 1024),
    "DCIM/100MEDIA/VID00002.AVI": os.urandom(40 * 1024),
    "MISC/VERSION.TXT": b"#11 HD 1.2\r\n",
}
SPARE_FILES = {
    "TIMESET.TXT": b"2020-01-01 00:00:00",
    "PHOTOS/IMG_0001.JPG": os.urandom(24 * 1024),
}


def footprint(lane):
    """A whole run, from start to a successful countdown with two cards in, changes only
    TIMESET.TXT on the chosen card; in the registry, nothing beyond what a bare Win32 dialog's
    run changes. The bare dialog runs first, in the same prefix, with the same card changes."""
    camera = lane.env.mount_card("footprint-camera", "64m", label="CAMERA")
    spare = lane.env.mount_card("footprint-spare", "64m", label="SPARE")
    lane.env.add_files(camera, CAMERA_FILES)
    lane.env.add_files(spare, SPARE_FILES)
    lane.driver.define("E", camera.path)
    lane.driver.define("F", spare.path)
    allowed = None

    with lane.scenario("Footprint: a bare Win32 dialog's run in the same prefix") as check:
        check.require("the bare dialog is built", lane.paths.bare_dialog is not None
                      and os.path.exists(lane.paths.bare_dialog), repr(lane.paths.bare_dialog))
        # Wine keeps the sound devices it finds in the prefix's registry (Software\Wine\Drivers)
        # the first time a program of the prefix opens one, as Windows' audio service keeps its
        # own; the program's countdown opens one. A sound played first makes that the prefix's,
        # so that what is left below is the program's own.
        lane.driver.sound()
        before = registry(lane, "before-bare")
        lane.driver.start(lane.paths.bare_dialog, caption=BARE_DIALOG_CAPTION)
        # The camera's card goes and comes back, as in the run below.
        lane.driver.remove("E")
        lane.driver.define("E", camera.path)
        lane.driver.click(x.EXIT)
        check.require("the bare dialog ends", lane.driver.wait_exit(5))
        after = registry(lane, "after-bare")
        allowed = registry_changes(before, after)
        lane.figure(f"a bare dialog's run changes {len(allowed[1])} registry values and "
                    f"{len(allowed[0])} keys")

    with lane.scenario("Footprint: a whole run changes TIMESET.TXT on the chosen card and nothing else") as check:
        check.require("the bare dialog's run was measured", allowed is not None)
        before = registry(lane, "before-run")
        files_before = card_files(camera, spare)
        start_program(lane, check)
        rows = [x.drive_row("E", "CAMERA", camera.path), x.drive_row("F", "SPARE", spare.path)]
        check.require("both cards listed", lane.wait_rows(rows) == rows, repr(lane.driver.rows()))
        select_row(lane, check, 0)
        # From second 45 on the countdown would run past the next minute.
        wait_for_second(0, 44)
        info = click_write(lane)
        check.require("no message box", info["box"] is None, info["box"] and repr(info["box"]["text"]))
        target = check_file(check, camera, info["before"], info["after"])
        lane.driver.unplug("E")
        check.extend("presentation (Disconnected)", lane.wait_presentation("Disconnected"))
        box = wait_zero_and_message(lane, check, info, target, "footprint run")
        check_message(lane, check, box, x.SUCCESS_MESSAGE, "success message")
        close_message(lane, check, box, "success message")
        lane.driver.click(x.EXIT)
        check.require("the program ends", lane.driver.wait_exit(5))
        lane.driver.define("E", camera.path)
        after = registry(lane, "after-run")
        files = changed(files_before, card_files(camera, spare))
        check.equal("files changed", files, ["CAMERA/TIMESET.TXT"])
        keys, values = registry_changes(before, after)
        keys, values = keys - allowed[0], values - allowed[1]
        check.equal("registry keys added or removed beyond the bare dialog's", sorted(keys)[:10], [])
        check.equal("registry values changed beyond the bare dialog's", sorted(values)[:10], [])
        lane.figure(f"footprint: files changed {len(files)} ({', '.join(f.split('/')[-1] for f in files)}), "
                    f"registry values changed {len(values)}")
    lane.driver.end()
    lane.driver.remove("E")
    lane.driver.remove("F")


# ---------------------------------------------------------------- device-change storms

STORM_MESSAGES = 1000
# The flaky card comes or goes before every 50th message, 20 times: it is gone at the end.
STORM_TOGGLE_EVERY = 50
# Objects may come and go with the system's own caches; a leak grows with the messages.
STORM_OBJECT_SLACK = 2


def storm(lane):
    """1,000 arrivals and removals in each state, while a second card comes and goes: the
    dialog stays alive and answering, ends with the right list and state, and holds no more
    GDI or USER objects than before."""
    camera = lane.env.mount_card("storm-camera", "64m", label="CAMERA")
    flaky = lane.env.mount_card("storm-flaky", "16m", label="FLAKY")

    def camera_rows():
        return [x.drive_row("E", "CAMERA", camera.path)]

    def run_storm(check, what, rows, state):
        gdi_before, user_before, source = lane.driver.gui_objects()
        result = lane.driver.storm(STORM_MESSAGES, STORM_TOGGLE_EVERY, "K", flaky.path)
        check.equal("device changes that did not arrive", result["failed"], 0)
        check.true("the dialog answers within 1 s of the storm's end", result["answered"])
        check.require("the program is running", lane.driver.alive())
        check.equal("rows at the end", lane.driver.rows(), rows)
        check.extend(f"presentation at the end ({state})", lane.presentation_problems(state))
        gdi_after, user_after, _ = lane.driver.gui_objects()
        check.true("GDI objects end where they started", abs(gdi_after - gdi_before) <= STORM_OBJECT_SLACK,
                   f"{gdi_before} -> {gdi_after}")
        check.true("USER objects end where they started", abs(user_after - user_before) <= STORM_OBJECT_SLACK,
                   f"{user_before} -> {user_after}")
        lane.figure(f"storm: {result['messages']} messages, GDI {gdi_before}->{gdi_after}, "
                    f"USER {user_before}->{user_after} ({what}; {result['seconds']:.1f} s, "
                    f"slowest message {result['slowest_ms']:.0f} ms; objects counted from {source})")

    def timer_stopped(check):
        shown = lane.driver.text(x.BOX)
        check.true("no message box afterwards", lane.no_box_for(1.5),
                   repr([b["text"] for b in lane.driver.boxes()]))
        check.equal("countdown box afterwards (timer stopped)", lane.driver.text(x.BOX), shown)

    def empty_box(check):
        """Selects the camera and restarts, which empties the box of a stopped countdown."""
        check.require("camera listed", lane.wait_rows(camera_rows()) == camera_rows(), repr(lane.driver.rows()))
        select_row(lane, check, 0)
        lane.driver.click(x.RESTART)
        check.true("Restart empties the box", lane.wait_until(lambda: lane.driver.text(x.BOX) == "", 2))

    with lane.scenario("Storm with no camera: hint row") as check:
        start_program(lane, check)
        check.require("hint row", lane.wait_rows([x.HINT_ROW]) == [x.HINT_ROW], repr(lane.driver.rows()))
        run_storm(check, "no camera", [x.HINT_ROW], "NoCamera")

    with lane.scenario("Storm with the camera's drive selected: camera listed, selection gone") as check:
        lane.driver.plug("E", camera.path)
        check.require("camera listed", lane.wait_rows(camera_rows()) == camera_rows(), repr(lane.driver.rows()))
        select_row(lane, check, 0)
        run_storm(check, "drive selected", camera_rows(), "SelectDrive")
        check.equal("selected rows", [r["selected"] for r in lane.driver.list()["rows"]], [False])

    with lane.scenario("Storm during a countdown: the countdown stops, camera listed, no message") as check:
        select_row(lane, check, 0)
        info = click_write(lane)
        check.require("countdown running", info["value"] is not None, info["box"] and repr(info["box"]["text"]))
        run_storm(check, "countdown", camera_rows(), "SelectDrive")
        timer_stopped(check)
        empty_box(check)

    with lane.scenario("Storm after the camera was disconnected: the count goes on beside step 4, "
                       "no hint row") as check:
        select_row(lane, check, 0)
        # The count must outlast the storm: about 20 to 35 s, near a minute on a busy machine.
        # Written between second 45 and 50, it runs 69 to 74 s.
        wait_for_second(45, 50)
        info = click_write(lane)
        check.require("countdown running", info["value"] is not None, info["box"] and repr(info["box"]["text"]))
        lane.driver.unplug("E")
        check.require("disconnected", not lane.wait_presentation("Disconnected"))
        run_storm(check, "disconnected", [], "Disconnected")
        shown = lane.driver.text(x.BOX)
        check.true("the box goes on counting after the storm", shown.isdigit() and lane.wait_until(
            lambda: lane.driver.text(x.BOX) not in ("", shown), 2.5), repr(shown))
        check.equal("message boxes", [b["text"] for b in lane.driver.boxes()], [])
        lane.driver.click(x.RESTART)
        check.true("Restart ends the count without a message", lane.no_box_for(1.5),
                   repr([b["text"] for b in lane.driver.boxes()]))
        check.equal("countdown box after Restart", lane.driver.text(x.BOX), "")
        lane.driver.plug("E", camera.path)

    box = info = None
    lane.env.write_protect(camera)
    try:
        with lane.scenario("Storm while a failure message is open: the message stays, camera listed "
                           "behind it") as check:
            check.require("camera listed", lane.wait_rows(camera_rows()) == camera_rows(), repr(lane.driver.rows()))
            select_row(lane, check, 0)
            # The next scenario keeps the message open until the deadline: not a minute more.
            wait_for_second(0, 44)
            info = click_write(lane)
            box = refused_write(lane, check, info, x.CREATE_MESSAGE, "create message")
            run_storm(check, "failure message open", camera_rows(), "SelectDrive")
            check.equal("message boxes after the storm", [b["text"] for b in lane.driver.boxes()],
                        [x.CREATE_MESSAGE])

        with lane.scenario("A failure message kept open past the minute written: after it no countdown "
                           "and no closing message, the drive selection") as check:
            check.require("the failure message is open", box is not None and lane.driver.boxes(), "")
            target = max(x.clock_target(x.local(moment))[0] for moment in (info["before"], info["after"]))
            deadline = as_now(info, lane.deadline(target))
            time.sleep(max(0.0, deadline + 0.3 - time.time()))
            close_message(lane, check, box, "create message")
            no_countdown_after_message(lane, check, "SelectDrive")
            check.true("no closing message", lane.no_box_for(1.5))
            check.equal("rows after the message", lane.driver.rows(), camera_rows())
    finally:
        lane.env.write_protect(camera, on=False)

    lane.driver.end()
    lane.driver.remove("E")


# ---------------------------------------------------------------- hostile cards

# Wine reads up to 255 bytes of a label and drops trailing blanks; the program's buffer
# holds 261 characters, so these all reach the list whole.
HOSTILE_LABELS = (
    ("F", "255 characters, the longest the system reports", "L" * 255),
    ("G", "control characters", "\x01CAM\tER\nA\x1b[0m\x7f"),
    ("H", "right-to-left marks", "\u200f\u05de\u05e6\u05dc\u05de\u05d4\u202eCAM\u202c\u200e"),
    ("I", "characters outside the Basic Multilingual Plane", "\U0001F4F7CAM\U0001D538"),
    ("J", "63 characters outside the Basic Multilingual Plane (252 bytes)", "\U0001F4F7" * 63),
)
# The card written through: its row begins with the letter and a right-to-left mark follows.
WRITTEN_LABEL_CARD = "H"

OLD_TIMESET = b"2019-06-01 12:00:00 and more"


def _folder(card):
    os.mkdir(card.file(TIMESET))
    with open(os.path.join(card.file(TIMESET), "KEEP.TXT"), "wb") as f:
        f.write(b"a folder's file")


def _file(attributes, read_only=False):
    def prepare(card):
        path = card.file(TIMESET)
        with open(path, "wb") as f:
            f.write(OLD_TIMESET)
        if attributes:
            env.set_dos_attributes(path, attributes)
        if read_only:
            os.chmod(path, 0o444)
            env.set_immutable(path)
    return prepare


def _root_not_writable(card):
    env.set_immutable(card.path)


# A file of the user's outside every card, which a link on a card may point at.
USER_FILE = b'export PATH="$HOME/bin:$PATH"\n'


def _user_file(card):
    """Where the user's file lives: beside the cards' folder, on no card."""
    return os.path.join(os.path.dirname(os.path.dirname(card.path)), "home", ".bashrc")


def _make_user_file(card):
    path = _user_file(card)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(USER_FILE)
    os.utime(path, ns=(1_500_000_000_000_000_000, 1_500_000_000_000_000_000))


def _user_files(card):
    """The files of the user's folder: content and time of change, by name."""
    home = os.path.dirname(_user_file(card))
    found = {}
    for name in os.listdir(home):
        with open(os.path.join(home, name), "rb") as f:
            found[name] = (f.read(), os.stat(os.path.join(home, name)).st_mtime_ns)
    return found


def _link_outside(card):
    os.symlink(_user_file(card), card.file(TIMESET))


def _link_to_nowhere(card):
    os.symlink(os.path.join(os.path.dirname(_user_file(card)), "made-through-the-card"), card.file(TIMESET))


def _second_name(card):
    os.link(card.file("DCIM/100MEDIA/VID00001.AVI"), card.file(TIMESET))


def _pipe(card):
    os.mkfifo(card.file(TIMESET))


# (what the card holds, how it is made, the attributes Windows must see on TIMESET.TXT,
#  the message the user must see: None when the file is written)
HOSTILE_FILES = (
    ("TIMESET.TXT is a folder", _folder, env.FILE_ATTRIBUTE_DIRECTORY, x.CREATE_MESSAGE),
    ("TIMESET.TXT is read-only", _file(0, read_only=True), env.FILE_ATTRIBUTE_READONLY, x.CREATE_MESSAGE),
    ("TIMESET.TXT is read-only and hidden", _file(env.FILE_ATTRIBUTE_HIDDEN, read_only=True),
     env.FILE_ATTRIBUTE_READONLY | env.FILE_ATTRIBUTE_HIDDEN, x.CREATE_MESSAGE),
    ("TIMESET.TXT is hidden", _file(env.FILE_ATTRIBUTE_HIDDEN), env.FILE_ATTRIBUTE_HIDDEN, None),
    ("TIMESET.TXT is a system file", _file(env.FILE_ATTRIBUTE_SYSTEM), env.FILE_ATTRIBUTE_SYSTEM, None),
    ("TIMESET.TXT is hidden and a system file", _file(env.FILE_ATTRIBUTE_HIDDEN | env.FILE_ATTRIBUTE_SYSTEM),
     env.FILE_ATTRIBUTE_HIDDEN | env.FILE_ATTRIBUTE_SYSTEM, None),
    ("the card's root cannot be written", _root_not_writable, None, x.CREATE_MESSAGE),
    # Wine follows a Unix link and reports the attributes of what it leads to, or nothing.
    ("TIMESET.TXT is a link to a file outside the card", _link_outside, 0, x.CREATE_MESSAGE),
    ("TIMESET.TXT is a link that leads nowhere", _link_to_nowhere, None, x.CREATE_MESSAGE),
    ("TIMESET.TXT is a second name of a video on the card", _second_name, 0, x.CREATE_MESSAGE),
    ("TIMESET.TXT is a named pipe", _pipe, None, x.CREATE_MESSAGE),
)
ATTRIBUTE_MASK = (env.FILE_ATTRIBUTE_READONLY | env.FILE_ATTRIBUTE_HIDDEN | env.FILE_ATTRIBUTE_SYSTEM
                  | env.FILE_ATTRIBUTE_DIRECTORY)


def _clear(card):
    """Takes away what a case left on the card."""
    path = card.file(TIMESET)
    env.set_immutable(card.path, on=False)
    if os.path.lexists(path):
        kind = os.lstat(path).st_mode
        if stat.S_ISREG(kind) or stat.S_ISDIR(kind):
            env.set_immutable(path, on=False)
        if stat.S_ISDIR(kind):
            for name in os.listdir(path):
                os.remove(os.path.join(path, name))
            os.rmdir(path)
        else:
            os.remove(path)


def hostile_cards(lane):
    """Strange labels show as the system reports them; strange files get the message a user
    should see; no other file is touched, and the program carries on after each."""
    labelled = {letter: (what, label, lane.env.mount_card(f"label-{letter}", "8m", label=label))
                for letter, what, label in HOSTILE_LABELS}
    for letter, (_, _, card) in labelled.items():
        lane.env.add_files(card, {"DCIM/100MEDIA/VID00001.AVI": os.urandom(8 * 1024)})
    with lane.scenario("Hostile cards: the program starts, the labelled cards arrive") as check:
        start_program(lane, check)
        for letter, (_, _, card) in labelled.items():
            lane.driver.define(letter, card.path)
        lane.driver.arrival(HOSTILE_LABELS[-1][0])
        expected = [x.drive_row(letter, label, card.path) for letter, (_, label, card) in labelled.items()]
        rows = lane.wait_rows(expected)
        check.equal("number of rows", len(rows), len(expected))
    for letter, (what, label, card) in labelled.items():
        with lane.scenario(f"Card label with {what}: its row as the system reports it") as check:
            check.equal(f"row for {letter}:", next((r for r in rows if r.startswith(f"{letter}:")), None),
                        x.drive_row(letter, label, card.path))

    with lane.scenario("Card label with right-to-left marks: written like any other card, nothing else "
                       "touched") as check:
        cards = [card for _, _, card in labelled.values()]
        before = card_files(*cards)
        index = next((i for i, r in enumerate(lane.driver.rows()) if r.startswith(f"{WRITTEN_LABEL_CARD}:")), None)
        check.require("the card is listed", index is not None, repr(lane.driver.rows()))
        select_row(lane, check, index)
        info = click_write(lane)
        check.require("no message box", info["box"] is None, info["box"] and repr(info["box"]["text"]))
        card = labelled[WRITTEN_LABEL_CARD][2]
        target = check_file(check, card, info["before"], info["after"])
        check_countdown_start(check, info, target)
        check.equal("files changed", changed(before, card_files(*cards)), [f"{card.label}/{TIMESET}"])
        lane.driver.click(x.RESTART)
        check.extend("after Restart (SelectDrive)", lane.wait_presentation("SelectDrive"))
    for letter in labelled:
        lane.driver.remove(letter)
    lane.driver.removal(HOSTILE_LABELS[-1][0])

    odd = lane.env.mount_card("odd", "64m", label="ODD")
    other = lane.env.mount_card("other", "64m", label="OTHER")
    lane.env.add_files(odd, {"DCIM/100MEDIA/VID00001.AVI": os.urandom(32 * 1024)})
    lane.env.add_files(other, {"TIMESET.TXT": OLD_TIMESET, "DCIM/100MEDIA/VID00001.AVI": os.urandom(16 * 1024)})
    _make_user_file(odd)
    lane.driver.define("E", odd.path)
    lane.driver.plug("F", other.path)
    try:
        for what, prepare, attributes, message in HOSTILE_FILES:
            outcome = "the create message" if message == x.CREATE_MESSAGE else "written, nothing else touched"
            with lane.scenario(f"Card where {what}: {outcome}, the program carries on") as check:
                _clear(odd)
                prepare(odd)
                shown = lane.driver.attributes(r"E:\TIMESET.TXT")
                if attributes is None:
                    check.require("the system reports no attributes", shown is None, f"attributes {shown!r}")
                else:
                    check.require("the system reports the file's attributes",
                                  shown is not None and shown & ATTRIBUTE_MASK == attributes,
                                  f"{shown!r}, expected {attributes:#x}")
                before = card_files(odd, other)
                user_before = _user_files(odd)
                rows = lane.driver.rows()
                index = next((i for i, r in enumerate(rows) if r.startswith("E:")), None)
                check.require("the card is listed", index is not None, repr(rows))
                select_row(lane, check, index)
                info = click_write(lane)
                if message is not None:
                    box = refused_write(lane, check, info, message, "message")
                    close_message(lane, check, box, "message")
                    no_countdown_after_message(lane, check)
                    check.equal("files changed", changed(before, card_files(odd, other)), [])
                    check.equal("files changed outside the cards", changed(user_before, _user_files(odd)), [])
                else:
                    check.require("no message box", info["box"] is None, info["box"] and repr(info["box"]["text"]))
                    target = check_file(check, odd, info["before"], info["after"])
                    check_countdown_start(check, info, target)
                    check.equal("files changed", changed(before, card_files(odd, other)), [f"ODD/{TIMESET}"])
                    kept = lane.driver.attributes(r"E:\TIMESET.TXT")
                    check.equal("attributes kept", kept is not None and kept & ATTRIBUTE_MASK, attributes)
                lane.driver.click(x.RESTART)
                check.true("Restart empties the box", lane.wait_until(lambda: lane.driver.text(x.BOX) == "", 2))
                check.extend("after Restart (SelectDrive)", lane.wait_presentation("SelectDrive"))
    finally:
        _clear(odd)
    with lane.scenario("After the hostile cards the program still lists, selects and exits") as check:
        lane.driver.arrival("F")
        rows = [x.drive_row("E", "ODD", odd.path), x.drive_row("F", "OTHER", other.path)]
        check.equal("rows after a rescan", lane.wait_rows(rows), rows)
        select_row(lane, check, 1)
        lane.driver.click(x.EXIT)
        check.true("the process ends after Exit", lane.driver.wait_exit(5))
    lane.driver.end()
    lane.driver.remove("E")
    lane.driver.remove("F")
