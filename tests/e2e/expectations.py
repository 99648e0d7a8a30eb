"""What kelvane.exe should show, computed independently from the cards and the clock."""

import datetime
import math
import os

# The suite reads the shared texts from here.
from harness import (ABOUT_NAME_LINE, CREATE_MESSAGE, HINT_ROW, SUCCESS_MESSAGE, TIMEOUT_MESSAGE,  # noqa: F401
                     WRITE_MESSAGE, file_line, format_byte_size, local, seconds_label)
import harness

HEADER = " Version: 1.0.0.1"
MESSAGE_CAPTION = "kelvane"
# The exit status after Exit, Escape or the close box: the code the dialog ended with (IDCANCEL).
EXIT_STATUS = 2

ABOUT_TEXTS = (
    "This program will set the Date and Time for the #11 camera by writing the file TIMESET.TXT "
    "to the root of the SD Memory Card",
    "Please see the following link for more details:",
    "The REAL (#11) HD Key Cam Thread (ANSWERS TO MOST QUESTIONS IN POSTS #1-#3) ",
    "OK",
)

# Control ids of the main dialog.
WRITE, EXIT, LIST, STEP1, STEP3, SECONDS, STEP4, BOX, RESTART, STEP5, STEP2, HEADER_ID = (
    1, 2, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009)
VERSION_LINE = 1011

# The six controls whose type follows the workflow state, and which of them are bold.
STATE_FONT_CONTROLS = (LIST, STEP1, STEP2, STEP3, SECONDS, STEP4)
BOLD = {
    "NoCamera": {LIST},
    "SelectDrive": {LIST, STEP1},
    "DriveSelected": {STEP2},
    "Countdown": {STEP3, SECONDS},
    "Disconnected": {STEP4},
}
# (Write enabled, Restart enabled, countdown box visible) per state.
BUTTONS_AND_BOX = {
    "NoCamera": (False, False, False),
    "SelectDrive": (False, False, False),
    "DriveSelected": (True, True, False),
    "Countdown": (False, True, True),
    "Disconnected": (False, True, True),
}
BOX_BESIDE = {"Countdown": STEP3, "Disconnected": STEP4}


def card_space(path):
    """Total and free bytes as Wine reports them for the file system behind the directory."""
    fs = os.statvfs(path)
    return fs.f_blocks * fs.f_frsize, fs.f_bfree * fs.f_frsize


def drive_row(letter, label, path):
    return harness.drive_row(letter + ":", label, *card_space(path))


def clock_target(moment):
    """Target minute and countdown for a local moment (a naive datetime), by the 45-second rule."""
    minute = moment.replace(second=0, microsecond=0)
    step = 1 if moment.second < 45 else 2
    target = minute + datetime.timedelta(minutes=step)
    # The program counts in whole milliseconds, as GetLocalTime reports them.
    moment_ms = moment.replace(microsecond=(moment.microsecond // 1000) * 1000)
    whole_seconds = math.floor((target - moment_ms).total_seconds())
    return target, whole_seconds - 1


def box_top_beside(label_rect, box_rect):
    """Top of the countdown box centred beside a label, by the program's rounding rule."""
    height = label_rect[3] - label_rect[1]
    middle = label_rect[1] + height // 2 - (1 if height % 2 else 0)
    return middle - (box_rect[3] - box_rect[1]) // 2
