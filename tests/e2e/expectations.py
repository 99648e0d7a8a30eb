"""What kelvane.exe should show, computed independently from the cards and the clock."""

import datetime
import math
import os

from harness import format_byte_size, seconds_label  # noqa: F401 (the suite reads them from here)

HINT_ROW = "Please connect your camera to the USB port and turn it on"
HEADER = " Version: 1.0.0.1"
ABOUT_NAME_LINE = "Kelvane, Version: 1.0.0.1"
MESSAGE_CAPTION = "kelvane"
# The exit status after Exit, Escape or the close box: the code the dialog ended with (IDCANCEL).
EXIT_STATUS = 2

SUCCESS_MESSAGE = ("If you pressed the camera button when the program showed 0 seconds,\n"
                   "your camera will now be set to the correct date and time.")
TIMEOUT_MESSAGE = ("Unfortunately, you have taken too long to disconnect your camera.\n"
                   "I have reset the program for you to try again")
CREATE_MESSAGE = ("Oops. I can't create the TIMESET.TXT file...\n"
                  "I suggest you format the SD card and try again.")
WRITE_MESSAGE = ("Oops. I can't write the TIMESET.TXT file...\n"
                 "There could be many reasons for this, but is there enough free space on the disk?\n"
                 "I suggest you format the SD card and try again.")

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
    total, free = card_space(path)
    label_part = f"({label})" if label else ""
    return (f"{letter}: {label_part}  Size of disk = {format_byte_size(total)}, "
            f"Free space available = {format_byte_size(free)}")


def clock_target(moment):
    """Target minute and countdown for a local moment (a naive datetime), by the 45-second rule."""
    minute = moment.replace(second=0, microsecond=0)
    step = 1 if moment.second < 45 else 2
    target = minute + datetime.timedelta(minutes=step)
    # The program counts in whole milliseconds, as GetLocalTime reports them.
    moment_ms = moment.replace(microsecond=(moment.microsecond // 1000) * 1000)
    whole_seconds = math.floor((target - moment_ms).total_seconds())
    return target, whole_seconds - 1


def local(unix_time):
    return datetime.datetime.fromtimestamp(unix_time)


def file_line(target):
    return target.strftime("%Y-%m-%d %H:%M:%S")


def box_top_beside(label_rect, box_rect):
    """Top of the countdown box centred beside a label, by the program's rounding rule."""
    height = label_rect[3] - label_rect[1]
    middle = label_rect[1] + height // 2 - (1 if height % 2 else 0)
    return middle - (box_rect[3] - box_rect[1]) // 2
