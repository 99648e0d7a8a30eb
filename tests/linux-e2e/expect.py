"""What kelvane should show, worked out independently from the cards and the clock."""

import datetime
import math
import os
import sys

# The suite reads the shared texts from here.
from harness import (ABOUT_NAME_LINE, CREATE_MESSAGE, HINT_ROW, SUCCESS_MESSAGE, TIMEOUT_MESSAGE,  # noqa: F401
                     WRITE_MESSAGE, file_line, format_byte_size, local, seconds_label)
import harness

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ICON_SVG = os.path.join(SOURCE_DIR, "src", "res", "icon", "kelvane.svg")
ICON_READER_DIR = os.path.join(SOURCE_DIR, "tests", "res")

TITLE = "Kelvane"
VERSION = "1.0.0.1"
HEADER = f"Version: {VERSION}"
ABOUT_TITLE = "About Kelvane"
ABOUT_ICON_SIZE = 48
LIST_NAME = "Available drives"
INTRODUCTION = ("This program will automatically set the Date and Time for the #11 camera.\n"
                "Please ensure that the camera is connected and is visible in the Drive window below.")
STEPS = {
    1: "1. Select the disk drive of your camera in the window above.",
    2: "2. Click the \"Write data to camera\" button.",
    3: "3. Press the camera \"Power\" button for 2-3 seconds until the yellow LED turns off.",
    4: "4. Disconnect the camera from the PC and Turn it on when the counter shows 0 seconds.",
    5: "5. Optional. Take a short video to test that the date and time have been correctly set.",
}
RESTART, WRITE, EXIT = "Restart", "Write data to camera", "Exit"
MENU, ABOUT_ITEM = "Menu", "About Kelvane"
COUNTDOWN = "Countdown"
RESTING_SECONDS = 60
MESSAGE_TITLE = "kelvane"

# Per state: which lines are bold ("rows" stands for the drive list), whether Write and
# Restart can be pressed, and which step line the countdown box stands beside (None: hidden).
STATES = {
    "NoCamera": {"bold": {"rows"}, "write": False, "restart": False, "box": None},
    "SelectDrive": {"bold": {"rows", 1}, "write": False, "restart": False, "box": None},
    "DriveSelected": {"bold": {2}, "write": True, "restart": True, "box": None},
    "Countdown": {"bold": {3, "seconds"}, "write": False, "restart": True, "box": 3},
    "Disconnected": {"bold": {4}, "write": False, "restart": True, "box": 4},
}


def drive_row(mount_point, label, seen_at):
    """The row of a mounted card; seen_at is a path to the card's root as this process sees it.
    Free space is what an ordinary user may still write, as a file manager shows it. A card
    without a label has no "(label)" part, as on Windows."""
    fs = os.statvfs(seen_at)
    return harness.drive_row(mount_point, label, fs.f_blocks * fs.f_frsize, fs.f_bavail * fs.f_frsize)


def clock_target(moment):
    """The minute to write for a local moment (a naive datetime): the next minute, or from
    second 45 on the one after."""
    minute = moment.replace(second=0, microsecond=0)
    return minute + datetime.timedelta(minutes=1 if moment.second < 45 else 2)


def targets_between(before, after):
    """The minutes a click between two clock readings may have aimed at."""
    return sorted({clock_target(local(t)) for t in (before, after)})


def countdown_range(target, before, after):
    """The numbers the box may show first: whole seconds from the clock reading to one
    second before the minute."""
    return math.floor(target.timestamp() - 1 - after), math.floor(target.timestamp() - 1 - before)


def window_icon(size):
    """The program's icon at a size as a window carries it, its SVG rendered afresh by librsvg:
    (r, g, b, a) per pixel, top row first, the colours multiplied by the alpha as GTK hands
    them to the X server."""
    if ICON_READER_DIR not in sys.path:
        sys.path.insert(0, ICON_READER_DIR)
    import icon_images  # noqa: E402
    rgba = icon_images.png_rgba(icon_images.render(ICON_SVG, size))[2]
    return [((r * a + 127) // 255, (g * a + 127) // 255, (b * a + 127) // 255, a) for r, g, b, a in rgba]


def picture_differences(actual, expected):
    """How many pixels differ by more than a rounding step in a channel."""
    return sum(1 for p, q in zip(actual, expected) if max(abs(u - v) for u, v in zip(p, q)) > 1) \
        + abs(len(actual) - len(expected))
