"""The world the end-to-end suite runs kelvane.exe in.

A private Xvfb, a fresh Wine prefix with a virtual desktop, and memory cards made of small
tmpfs mounts. Everything that is started or mounted is recorded in the run's temporary
folder and undone by Environment.close(), which also runs for runs that a signal or a crash
cut short; a later run cleans up after an earlier one that was killed outright.
"""

import fcntl
import os
import shutil
import struct
import subprocess
import threading
import time

from harness import fill_file, run_tool, screenshot, start_xvfb, stop_xvfb, tool_env
from runs import Opened, new_run_folder, read_int, stale_run_folders, stop_started
from sound import no_server_env, stop_left_behind

RUN_PREFIX = "kelvane-e2e-"
SCREEN = "1280x1024"
QUIET = {"WINEDEBUG": "-all"}
# The folder of a lane's sound server, in the lane's own.
SOUND_FOLDER = "sound"


class SetupError(Exception):
    """The environment could not be set up; the message says what failed."""


class CannotRun(Exception):
    """This host cannot run the build's code (32-bit code on a 64-bit-only Wine)."""


class _PrefixTurns:
    """Prefixes made at the same moment sometimes come out broken ("could not load
    kernel32.dll"), so they are made one at a time, in the lanes' order: the longest lane
    first, since the others wait for it."""

    def __init__(self):
        self._condition = threading.Condition()
        self._finished = set()

    def wait(self, number, stopped):
        with self._condition:
            while not set(range(number)) <= self._finished:
                if stopped():
                    raise SetupError("the environment is closed")
                self._condition.wait(0.5)

    def finish(self, number):
        """Also for a lane that ends before its turn, so that the next ones are not held up."""
        with self._condition:
            self._finished.add(number)
            self._condition.notify_all()


_PREFIX_TURNS = _PrefixTurns()


def log(message):
    print(f"  [env] {message}", flush=True)


# ---------------------------------------------------------------- packages

def _installed(package):
    result = run_tool(["dpkg-query", "-W", "-f=${Status}", package],
                      capture_output=True, text=True)
    return result.returncode == 0 and "install ok installed" in result.stdout


def _foreign_architectures():
    result = run_tool(["dpkg", "--print-foreign-architectures"], capture_output=True, text=True)
    return result.stdout.split()


def ensure_packages(bits):
    """Installs what the suite needs and the host lacks (Debian packages, as root)."""
    if shutil.which("dpkg-query") is None:
        log("no dpkg on this host: assuming the packages are there")
        return
    needed = ["wine", "wine64", "xvfb", "imagemagick", "python3"]
    # The sound server that the sounds lane records the program from, and its recorder.
    needed += ["pulseaudio", "pulseaudio-utils"]
    # The faces the language lane gives the program's scripts (languages.py's FONT_SETTINGS).
    needed += ["fonts-wqy-microhei", "fonts-dejavu-core", "fonts-tlwg-loma-ttf", "fonts-lohit-deva"]
    add_i386 = False
    if "i386" in _foreign_architectures():
        needed.append("wine32:i386")
    elif bits == 32:
        add_i386 = True
        needed.append("wine32:i386")
    missing = [p for p in needed if not _installed(p)]
    if not missing and not add_i386:
        return
    if os.geteuid() != 0:
        raise SetupError(f"missing packages {missing} and not root to install them")
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    if add_i386:
        log("adding the i386 architecture")
        run_tool(["dpkg", "--add-architecture", "i386"], check=True)
    log(f"installing {' '.join(missing)}")
    run_tool(["apt-get", "update", "-q"], check=True, env=env, stdout=subprocess.DEVNULL)
    run_tool(["apt-get", "install", "-y", "-q"] + missing,
             check=True, env=env, stdout=subprocess.DEVNULL)


# ---------------------------------------------------------------- leftovers of killed runs

def _mounts_under(folder):
    folder = os.path.realpath(folder)
    found = []
    with open("/proc/mounts") as f:
        for line in f:
            target = line.split()[1].replace("\\040", " ")
            if target == folder or target.startswith(folder + "/"):
                found.append(target)
    return sorted(found, key=len, reverse=True)


def _unmount(path):
    if run_tool(["umount", path], capture_output=True).returncode != 0:
        run_tool(["umount", "-l", path], capture_output=True)


def clean_stale_runs():
    """Undoes what earlier runs left behind when they were killed before their own clean-up."""
    for folder in stale_run_folders(RUN_PREFIX, 120):
        log(f"cleaning up after an earlier run: {folder}")
        xvfb = read_int(os.path.join(folder, "xvfb.pid"))
        if xvfb:
            stop_started(xvfb, "Xvfb")
        stop_left_behind(os.path.join(folder, SOUND_FOLDER))
        prefix = os.path.join(folder, "prefix")
        if os.path.isdir(prefix):
            try:
                run_tool([wineserver_binary(), "-k"], env=dict(os.environ, WINEPREFIX=prefix),
                         timeout=20, capture_output=True)
            except (subprocess.TimeoutExpired, SetupError, OSError):
                pass
        for mount in _mounts_under(folder):
            _unmount(mount)
        if not _mounts_under(folder):
            shutil.rmtree(folder, ignore_errors=True)


# ---------------------------------------------------------------- the environment

def wine_loader(bits):
    if bits == 64:
        for candidate in ("/usr/lib/wine/wine64", shutil.which("wine64")):
            if candidate and os.access(candidate, os.X_OK):
                return candidate
    return shutil.which("wine") or "wine"


def wineserver_binary():
    for candidate in (shutil.which("wineserver"), "/usr/lib/wine/wineserver"):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    raise SetupError("no wineserver found")


def unix_to_windows(path):
    """Wine maps the Unix root to drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Card:
    """A memory card: a tmpfs mount, optionally with a volume label."""

    def __init__(self, path, size, label):
        self.path = path
        self.size = size
        self.label = label

    def file(self, name):
        return os.path.join(self.path, name)


class Environment(Opened):
    """Xvfb + Wine prefix + cards for one lane of the suite. Use as a context manager."""

    def __init__(self, name, bits, probe_exe, order=0):
        self.name = name
        self.order = order
        self.bits = bits
        self.probe_exe = probe_exe
        self.folder = None
        self.xvfb = None
        self.display = None
        self.cards = []
        self.env = None
        self.loader = wine_loader(bits)
        self.setup_seconds = 0.0
        self._closing = threading.Lock()
        self.stopped = False

    # -- life cycle

    def open(self):
        started = time.monotonic()
        self.folder = new_run_folder(RUN_PREFIX + self.name + "-")
        self._start_xvfb()
        prefix = os.path.join(self.folder, "prefix")
        self.env = self.helpers_env(prefix)
        self._make_prefix()
        self.setup_seconds = time.monotonic() - started

    def helpers_env(self, prefix):
        """The environment of the lane's Wine tools. A scenario gives the program its language
        at its start alone (Driver)."""
        env = tool_env(WINEPREFIX=prefix, DISPLAY=self.display, **QUIET)
        env.pop("WINEARCH", None)
        # No sound server, unless a scenario gives the program its own: the countdown must go
        # on as before without one, and Wine must not reach a server of the machine's.
        env = no_server_env(env, os.path.join(os.path.dirname(prefix), "no-sound"))
        if self.bits == 64:
            env["WINELOADER"] = self.loader
        return env

    def close(self):
        self.stopped = True
        _PREFIX_TURNS.finish(self.order)
        with self._closing:
            self._close()

    def _close(self):
        if self.folder is None:
            return
        if self.env is not None:
            try:
                run_tool([wineserver_binary(), "-k"], env=self.env, timeout=20,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                run_tool([wineserver_binary(), "-w"], env=self.env, timeout=20,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            except (subprocess.TimeoutExpired, SetupError, OSError):
                pass
        for mount in _mounts_under(self.folder):
            _unmount(mount)
        if self.xvfb is not None:
            stop_xvfb(self.xvfb)
            self.xvfb = None
        if not _mounts_under(self.folder):
            shutil.rmtree(self.folder, ignore_errors=True)
        self.folder = None

    # -- X server

    def _start_xvfb(self):
        self.xvfb, self.display = start_xvfb(SCREEN, error=SetupError)
        with open(os.path.join(self.folder, "xvfb.pid"), "w") as f:
            f.write(str(self.xvfb.pid))

    # -- Wine

    def _probe_32bit(self):
        """Runs a tiny 32-bit program of this build; the first run also creates the prefix."""
        try:
            probe = self.run_windows([self.probe_exe, "probe"], timeout=120, check=False)
        except OSError as error:
            raise CannotRun(f"the 32-bit Wine loader does not start: {error}")
        if probe.returncode != 0:
            raise CannotRun("32-bit code does not run here (" +
                            (probe.stderr.strip().splitlines() or ["no message"])[-1] + ")")

    def run_windows(self, args, timeout=60, check=True):
        if self.stopped:
            raise SetupError("the environment is closed")
        result = run_tool([self.loader] + args, env=self.env, timeout=timeout,
                          capture_output=True, text=True)
        if check and result.returncode != 0:
            raise SetupError(f"{' '.join(args)} failed ({result.returncode}): "
                                    f"{result.stderr.strip()[-300:]}")
        return result

    def _make_prefix(self):
        # One at a time (_PrefixTurns), and a second try for a failed one.
        _PREFIX_TURNS.wait(self.order, lambda: self.stopped)
        try:
            if self.bits == 32:
                self._probe_32bit()
            try:
                self.run_windows(["wineboot", "-i"], timeout=180)
            except SetupError as error:
                if self.stopped:
                    raise
                log(f"{self.name}: making the Wine prefix failed, trying again ({error})")
                run_tool([wineserver_binary(), "-k"], env=self.env, timeout=30, capture_output=True)
                shutil.rmtree(self.env["WINEPREFIX"], ignore_errors=True)
                self.run_windows(["wineboot", "-i"], timeout=180)
        finally:
            _PREFIX_TURNS.finish(self.order)
        # On a busy machine the prefix's first reg can fail while wineboot's services settle.
        for attempt in (1, 2):
            try:
                self.run_windows(["reg", "add", r"HKCU\Software\Wine\Explorer", "/v", "Desktop",
                                  "/d", "Default", "/f"])
                self.run_windows(["reg", "add", r"HKCU\Software\Wine\Explorer\Desktops", "/v", "Default",
                                  "/d", SCREEN, "/f"])
                break
            except SetupError as error:
                if self.stopped or attempt == 2:
                    raise
                log(f"{self.name}: setting the prefix's desktop failed, trying again ({error})")
                run_tool([wineserver_binary(), "-w"], env=self.env, timeout=60)
        # The prefix restarts with the virtual desktop on its next program.
        run_tool([wineserver_binary(), "-k"], env=self.env, timeout=30)
        run_tool([wineserver_binary(), "-w"], env=self.env, timeout=30)

    # -- cards

    def mount_card(self, name, size, label=None):
        path = os.path.join(self.folder, "cards", name)
        os.makedirs(path)
        run_tool(["mount", "-t", "tmpfs", "-o", f"size={size},mode=0777", "tmpfs", path],
                 check=True, capture_output=True)
        if label is not None:
            with open(os.path.join(path, ".windows-label"), "w", encoding="utf-8") as f:
                f.write(label + "\n")
        card = Card(path, size, label)
        self.cards.append(card)
        return card

    def missing_directory(self, name):
        """A directory that does not exist: a card reader without a card."""
        return os.path.join(self.folder, "cards", "absent-" + name)

    @staticmethod
    def add_files(card, files):
        """Files of a card, by path relative to its root; folders are made as needed."""
        for relative, content in files.items():
            path = card.file(relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(content)

    @staticmethod
    def write_protect(card, on=True):
        run_tool(["mount", "-o", "remount," + ("ro" if on else "rw"), card.path],
                 check=True, capture_output=True)

    @staticmethod
    def fill(card):
        """Fills the card to its last byte."""
        return fill_file(os.path.join(card.path, "filler.bin"))

    def screenshot(self, path, rect=None):
        """The whole screen, or the rectangle (left, top, right, bottom) of it."""
        return screenshot(self.display, path, rect)


# ---------------------------------------------------------------- what Windows sees of a file

FILE_ATTRIBUTE_READONLY = 0x1
FILE_ATTRIBUTE_HIDDEN = 0x2
FILE_ATTRIBUTE_SYSTEM = 0x4
FILE_ATTRIBUTE_DIRECTORY = 0x10
# Wine keeps the hidden and system attributes in this extended attribute (as Samba does);
# tmpfs keeps user extended attributes.
DOS_ATTRIBUTES_XATTR = "user.DOSATTRIB"

_FS_IOC_GETFLAGS = 0x80086601
_FS_IOC_SETFLAGS = 0x40086602
_FS_IMMUTABLE_FL = 0x10


def set_dos_attributes(path, attributes):
    """Hidden and system, as Wine reads them."""
    os.setxattr(path, DOS_ATTRIBUTES_XATTR, b"0x%x" % attributes, follow_symlinks=False)


def dos_attributes(path):
    try:
        return int(os.getxattr(path, DOS_ATTRIBUTES_XATTR, follow_symlinks=False), 16)
    except OSError:
        return 0


def set_immutable(path, on=True):
    """The file system refuses every change to the file or folder, to root as well: root
    ignores permission bits, which is all Wine's read-only attribute is."""
    fd = os.open(path, os.O_RDONLY | os.O_NOFOLLOW)
    try:
        flags = struct.unpack("i", fcntl.ioctl(fd, _FS_IOC_GETFLAGS, struct.pack("i", 0)))[0]
        flags = flags | _FS_IMMUTABLE_FL if on else flags & ~_FS_IMMUTABLE_FL
        fcntl.ioctl(fd, _FS_IOC_SETFLAGS, struct.pack("i", flags))
    finally:
        os.close(fd)


def is_immutable(path):
    fd = os.open(path, os.O_RDONLY | os.O_NOFOLLOW)
    try:
        flags = struct.unpack("i", fcntl.ioctl(fd, _FS_IOC_GETFLAGS, struct.pack("i", 0)))[0]
    finally:
        os.close(fd)
    return bool(flags & _FS_IMMUTABLE_FL)
