"""The desk a lane of the suite runs kelvane on: its own X server, session bus and
accessibility bus, and its own view of /media where its cards come and go.

Each lane lives in a private mount namespace with an empty /media of its own, so that its
program sees its own cards only (not another lane's, nor those of anything else running on
the machine) and no card mount outlives the lane: when the namespace's last process ends,
its mounts and their loop devices go with it. Every process the suite starts carries
MARK=<lane folder> in its environment; stop_marked() ends them by that mark, which is how a
run cleans up after itself on every way out, and after an earlier run that was killed.
"""

import os
import shutil
import subprocess
import time

import runs
from harness import fill_file, program_env, run_tool, screenshot, start_xvfb, tool_env
from sound import no_server_env
# desktop.py takes stop_processes from here.
from runs import Opened, file_tail, stale_run_folders, stop_processes  # noqa: F401

RUN_PREFIX = "kelvane-linux-e2e-"
MARK = "KELVANE_LINUX_E2E"
SCREEN = "1024x768"
AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class SetupError(Exception):
    """The desk could not be set up; the message says what failed."""


def log(message):
    print(f"  [desk] {message}", flush=True)


# ---------------------------------------------------------------- processes by their mark

def _marks():
    """(pid, mark) of every process that carries the suite's mark."""
    key = MARK.encode() + b"="
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                environ = f.read()
        except OSError:
            continue
        for item in environ.split(b"\0"):
            if item.startswith(key):
                found.append((int(entry), item[len(key):].decode(errors="replace")))
                break
    return found


def stop_marked(folder, spare=()):
    """Ends every process marked with this folder or a folder inside it, except those in spare."""
    stop_processes(lambda: [pid for pid, mark in _marks()
                            if (mark == folder or mark.startswith(folder + "/")) and pid not in spare])


def clean_stale_runs():
    """Undoes what earlier runs left when they were killed before their own clean-up."""
    for folder in stale_run_folders(RUN_PREFIX, 60):
        log(f"cleaning up after an earlier run: {folder}")
        stop_marked(folder)
        import desktop  # the desktop storage stack's loop devices, udev rule and daemons
        desktop.clean_after(folder)
        shutil.rmtree(folder, ignore_errors=True)


def new_run_folder():
    return runs.new_run_folder(RUN_PREFIX)


def loop_devices_work():
    if not os.path.exists("/dev/loop-control"):
        return False
    result = run_tool(["losetup", "--find"], capture_output=True, text=True)
    return result.returncode == 0 and result.stdout.startswith("/dev/loop")


# ---------------------------------------------------------------- cards

class Card:
    """A memory card: a file-system image that is mounted at /media/root/<label>."""

    def __init__(self, desk, label, size, image, read_only):
        self.desk = desk
        self.label = label
        self.size = size
        self.image = image
        self.read_only = read_only
        self.mount_point = f"/media/root/{label}"
        self.inserted = False

    @property
    def root(self):
        """The card's root as this process sees it, through the lane's mount namespace."""
        return self.desk.seen(self.mount_point)

    def file(self, name):
        return os.path.join(self.root, name)


# ---------------------------------------------------------------- the desk

class Desk(Opened):
    """X server, buses and cards of one lane. Use as a context manager."""

    # GIO's plain Unix mount monitor, even where gvfs is installed and a system bus with
    # udisks runs: the lane "desktop" (desktop.py) is the one on the udisks2 monitor.
    VOLUME_MONITOR = "unix"

    def __init__(self, run_folder, name, card_kind):
        self.name = name
        self.folder = os.path.join(run_folder, name)
        self.card_kind = card_kind  # "loop": ext2 images on loop devices; "fuse": FAT images via fusefat
        self.display = None
        self.bus_address = None
        self.holder = None  # dbus-run-session, the first process in the lane's mount namespace
        self.xvfb = None
        self.program = None
        self.cards = []
        self.env = None
        self.no_sound = None  # the program's environment without a sound server
        self.log_path = os.path.join(self.folder, "programs.log")
        self._log = None

    def open(self):
        os.makedirs(os.path.join(self.folder, "images"))
        self._log = open(self.log_path, "ab", buffering=0)
        # The helpers' environment, under the C locale: the program gets its language at its start.
        self.env = tool_env(**{MARK: self.folder})
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "NO_AT_BRIDGE",
                     "GTK_A11Y", "GDK_BACKEND"):
            self.env.pop(name, None)
        self.env.update(self.session_env())
        # No sound server unless a scenario gives the program one: a server of the machine's is
        # not the lane's to play to, and none is started on the program's behalf.
        self.no_sound = no_server_env({}, os.path.join(self.folder, "no-sound"))
        self._start_xvfb()
        self.env["DISPLAY"] = self.display
        self._start_buses()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address

    def close(self):
        """Ends the program, the buses (and with them the mount namespace) and the X server."""
        if self.folder is None:
            return
        stop_marked(self.folder, spare=(os.getpid(),))
        for child in (self.program, self.holder, self.xvfb):
            if child is not None:
                try:
                    child.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    pass
        if self._log is not None:
            self._log.close()
            self._log = None

    def log_tail(self, lines=30):
        return file_tail(self.log_path, lines)

    # -- X server

    def _start_xvfb(self):
        self.xvfb, self.display = start_xvfb(SCREEN, stderr=self._log, env=self.env, error=SetupError)

    # -- session bus, accessibility bus, mount namespace

    def namespace_setup(self):
        """Shell commands run as root in the lane's new mount namespace before its session starts.
        There /media is a fresh tmpfs: GIO never lists tmpfs itself, and whatever is mounted
        under the machine's own /media stays out of the lane's sight."""
        return "mkdir -p /media && mount -t tmpfs -o size=1m,mode=0755 kelvane-media /media"

    def as_user(self):
        """The command prefix that runs a program of the session as the desk's user."""
        return []

    def session_folder(self):
        """A folder the session's user may write to."""
        return self.folder

    def session_bus_options(self):
        return []

    def session_env(self):
        """What the session's programs need in their environment besides the display and buses."""
        return {}

    def _start_buses(self):
        address_file = os.path.join(self.session_folder(), "bus-address")
        script = ('printf "%s\\n" "$DBUS_SESSION_BUS_ADDRESS" > "$0.new" && mv "$0.new" "$0" && '
                  f'exec {AT_SPI_BUS_LAUNCHER} --launch-immediately')
        self.holder = subprocess.Popen(
            ["unshare", "--mount", "--propagation", "private", "--",
             "/bin/sh", "-c", self.namespace_setup() + ' && exec "$@"', "sh"] + self.as_user() +
            ["dbus-run-session"] + self.session_bus_options() + ["--", "/bin/sh", "-c", script, address_file],
            stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log, env=self.env, start_new_session=True)
        deadline = time.monotonic() + 20
        while not os.path.exists(address_file):
            if self.holder.poll() is not None:
                raise SetupError(f"the session bus did not start (exit {self.holder.returncode}): "
                                 f"{self.log_tail(5).strip()}")
            if time.monotonic() > deadline:
                raise SetupError("the session bus did not start within 20 s")
            time.sleep(0.05)
        with open(address_file) as f:
            self.bus_address = f.read().strip()
        # The program asks the session bus for the accessibility bus when it starts: it must be there.
        env = dict(self.env, DBUS_SESSION_BUS_ADDRESS=self.bus_address)
        while True:
            probe = run_tool(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                              "--object-path", "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"],
                              env=env, capture_output=True, text=True, timeout=10)
            if probe.returncode == 0:
                return
            if time.monotonic() > deadline:
                raise SetupError(f"the accessibility bus did not start: {probe.stderr.strip()}")
            time.sleep(0.1)

    def in_namespace(self, *args, check=True, **kwargs):
        """Runs a command inside the lane's mount namespace."""
        result = run_tool(["nsenter", "--target", str(self.holder.pid), "--mount", "--"] + list(args),
                          env=self.env, capture_output=True, text=True, **kwargs)
        if check and result.returncode != 0:
            raise SetupError(f"{' '.join(args)} failed ({result.returncode}): {result.stderr.strip()}")
        return result

    def seen(self, path):
        """A path inside the lane's mount namespace, as this process can open it."""
        return f"/proc/{self.holder.pid}/root{path}"

    # -- the program

    def start_program(self, path, extra_env=None):
        """Starts kelvane inside the lane's namespace, as a desktop session would."""
        env = program_env(dict(self.env, GDK_BACKEND="x11", GSETTINGS_BACKEND="memory",
                               GIO_USE_VOLUME_MONITOR=self.VOLUME_MONITOR, **self.no_sound), extra_env)
        self.program = subprocess.Popen(
            ["nsenter", "--target", str(self.holder.pid), "--mount", "--"] + self.as_user() + [path],
            stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log, env=env, start_new_session=True)
        return self.program

    def screenshot(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        return screenshot(self.display, path)

    # -- cards

    def make_card(self, label, size, read_only=False):
        """A card image of size bytes with a file system labelled label, not yet inserted."""
        image = os.path.join(self.folder, "images", label + ".img")
        with open(image, "wb") as f:
            f.truncate(size)  # sparse: a 33 GiB card costs a few megabytes
        if self.card_kind == "loop":
            # No reserved blocks, as on a camera's card; few inodes keep a large image small.
            inodes = ["-N", "256"] if size > 1 << 30 else []
            command = ["mkfs.ext2", "-q", "-F", "-m", "0", "-L", label] + inodes + [image]
        else:
            command = ["mkfs.vfat", "-n", label[:11], image]
        result = run_tool(command, capture_output=True, text=True)
        if result.returncode != 0:
            raise SetupError(f"{' '.join(command)} failed: {result.stderr.strip()}")
        card = Card(self, label, size, image, read_only)
        self.cards.append(card)
        return card

    def insert(self, card):
        """Mounts the card at /media/root/<label>, as a desktop does when a card arrives."""
        self.in_namespace("mkdir", "-p", card.mount_point)
        if self.card_kind == "loop":
            options = "loop,ro" if card.read_only else "loop"
            self.in_namespace("mount", "-o", options, card.image, card.mount_point)
        else:
            self.in_namespace("fusefat", "-o", "ro" if card.read_only else "rw+", card.image, card.mount_point)
        card.inserted = True

    def eject(self, card):
        """Unmounts the card, as when the camera is switched off."""
        self.in_namespace("umount", card.mount_point)
        self.in_namespace("rmdir", card.mount_point)
        card.inserted = False

    @staticmethod
    def fill(card):
        """Fills an inserted card to its last byte."""
        fill_file(card.file("filler.bin"))
