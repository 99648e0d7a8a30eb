"""What the end-to-end suites and the benchmarks share: helper tools run in a fixed locale, a
private X server and its screenshots, a full card, the checks of a scenario and the waits for
the program, and the texts a user should read, worked out independently of the program.
The run folders are in runs.py, the runner's report and lanes in lanes.py."""

import datetime
import os
import select
import subprocess
import time
from decimal import Decimal, ROUND_HALF_UP


# ---------------------------------------------------------------- helper tools and the program

def _is_locale_setting(name):
    return name in ("LANG", "LANGUAGE") or name.startswith("LC_")


def tool_env(base=None, **extra):
    """A copy of base (the process's environment by default) for a helper tool: reg, wineboot,
    udisksctl, msgfmt and the like print their messages in the language and code page of their
    locale, so they run under the C locale whatever language a scenario gives the program."""
    env = {name: value for name, value in (os.environ if base is None else base).items()
           if not _is_locale_setting(name)}
    env.update(LC_ALL="C.UTF-8", **extra)
    return env


def program_env(base, language=None):
    """The environment the program under test starts in: base with its locale settings replaced
    by the scenario's language settings (the C locale where it gives none)."""
    env = {name: value for name, value in base.items() if not _is_locale_setting(name)}
    env["LANG"] = "C.UTF-8"
    env.update(language or {})
    return env


def run_tool(args, env=None, **options):
    """subprocess.run of a helper tool in tool_env(env). What it prints is read as UTF-8 with any
    other byte replaced: a message in another code page never ends a lane."""
    options.setdefault("encoding", "utf-8")
    options.setdefault("errors", "replace")
    return subprocess.run(args, env=tool_env(env), **options)


def popen_tool(args, env=None, **options):
    """subprocess.Popen of a long-running helper, as run_tool runs a short one."""
    options.setdefault("encoding", "utf-8")
    options.setdefault("errors", "replace")
    return subprocess.Popen(args, env=tool_env(env), **options)


# ---------------------------------------------------------------- X server

def start_xvfb(screen, stderr=subprocess.DEVNULL, env=None, error=RuntimeError):
    """Starts Xvfb on a free display (it picks one and tells it through -displayfd).
    Returns the process and the display, such as ":3"."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen + "x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=stderr, env=env, start_new_session=True)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 20
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            break
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        xvfb.kill()
        raise error("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


def stop_xvfb(xvfb):
    """Ends an X server that start_xvfb started, killing it if it does not end within 5 s."""
    xvfb.terminate()
    try:
        xvfb.wait(timeout=5)
    except subprocess.TimeoutExpired:
        xvfb.kill()
        xvfb.wait()


def screenshot(display, path, rect=None):
    """The whole screen, or the rectangle (left, top, right, bottom) of it, as a PNG file;
    whether it was taken."""
    args = ["import", "-display", display, "-window", "root"]
    if rect is not None:
        left, top, right, bottom = rect
        args += ["-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage"]
    result = run_tool(args + [path], capture_output=True, text=True, timeout=30)
    return result.returncode == 0


# ---------------------------------------------------------------- cards

def fill_file(path):
    """Writes to the file until its file system is full to the last byte; the file's path."""
    for size in (1 << 20, 4096, 1):
        block = b"\0" * size
        with open(path, "ab", buffering=0) as f:
            try:
                while True:
                    f.write(block)
            except OSError:
                pass
            # A FUSE file system may refuse only when the data reaches the image.
            try:
                os.fsync(f.fileno())
            except OSError:
                pass
    return path


# ---------------------------------------------------------------- checks

class Failed(Exception):
    """A scenario cannot go on; the message, if any, says why."""


class Check:
    """Collects the differences between what the program shows and what it should show."""

    def __init__(self):
        self.failures = []

    def equal(self, what, actual, expected):
        if actual != expected:
            self.failures.append(f"{what}: got {actual!r}, expected {expected!r}")
        return actual == expected

    def true(self, what, condition, detail=""):
        if not condition:
            self.failures.append(what + (f" ({detail})" if detail not in ("", None) else ""))
        return bool(condition)

    def extend(self, what, problems):
        for problem in problems:
            self.failures.append(f"{what}: {problem}")
        return not problems

    def require(self, what, condition, detail=""):
        """A check that later steps of the scenario depend on."""
        if not self.true(what, condition, detail):
            raise Failed()

    def reason(self, most):
        """The first most failures, for the scenario's line; empty when it passed."""
        reason = "; ".join(self.failures[:most])
        if len(self.failures) > most:
            reason += f"; and {len(self.failures) - most} more"
        return reason


# ---------------------------------------------------------------- waiting for the program

def poll(read, done, seconds=4.0, step=0.1):
    """Reads until done(reading) holds or the time is up; the last reading."""
    deadline = time.monotonic() + seconds
    while True:
        value = read()
        if done(value) or time.monotonic() >= deadline:
            return value
        time.sleep(step)


def wait_until(probe, seconds=4.0, step=0.05):
    """Asks probe() until it answers something true or the time is up; its last answer."""
    return poll(probe, bool, seconds, step)


# ---------------------------------------------------------------- texts

HINT_ROW = "Please connect your camera to the USB port and turn it on"
ABOUT_NAME_LINE = "Kelvane, Version: 1.0.0.1"

SUCCESS_MESSAGE = ("If you pressed the camera button when the program showed 0 seconds,\n"
                   "your camera will now be set to the correct date and time.")
TIMEOUT_MESSAGE = ("Unfortunately, you have taken too long to disconnect your camera.\n"
                   "I have reset the program for you to try again")
CREATE_MESSAGE = ("Oops. I can't create the TIMESET.TXT file...\n"
                  "I suggest you format the SD card and try again.")
WRITE_MESSAGE = ("Oops. I can't write the TIMESET.TXT file...\n"
                 "There could be many reasons for this, but is there enough free space on the disk?\n"
                 "I suggest you format the SD card and try again.")


def seconds_label(number):
    return f"You have {number} seconds to do this."


def format_byte_size(count):
    """Units of 1,024, two decimals, exact halves rounded up."""
    if count < 1024:
        return f"{count} Bytes"
    for shift, unit in ((20, "KB"), (30, "MB"), (40, "GB")):
        if count < (1 << shift):
            return f"{_two_decimals(count, shift - 10)} {unit}"
    return f"{_two_decimals(count, 40)} TB"


def drive_row(key, label, total, free):
    """A drive's row in the list: its key (a drive letter and colon, a mount point), the label
    in brackets where it has one, its size and free space in bytes."""
    label_part = f"({label})" if label else ""
    return (f"{key} {label_part}  Size of disk = {format_byte_size(total)}, "
            f"Free space available = {format_byte_size(free)}")


def local(unix_time):
    return datetime.datetime.fromtimestamp(unix_time)


def file_line(target):
    """The line TIMESET.TXT holds for a target minute (a naive datetime)."""
    return target.strftime("%Y-%m-%d %H:%M:%S")


def _two_decimals(count, shift):
    value = Decimal(count) / Decimal(1 << shift)
    return str(value.quantize(Decimal("0.01"), rounding=ROUND_HALF_UP))
