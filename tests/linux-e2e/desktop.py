"""The desktop's storage stack for the lane "desktop": udev, udisks2 and gvfs, as on a real
Linux desktop, instead of GIO's plain Unix mount monitor.

Cards are loop devices that a udev rule dresses as the card of a USB card reader, so that
udisks makes a removable drive of each; they are mounted through udisks by the session's
ordinary user, as a desktop's automounter does, at /media/<user>/<label>, and GIO's udisks2
volume monitor (gvfs) then reports a drive, a volume and a mount for each, with the signal
orders of a real desktop.

What runs where:
- udevd serves the whole machine (it hears the kernel's device events, which no mount
  namespace divides): one already running is used as it is; otherwise the lane starts one
  and stops it at its end.
- The system bus, polkitd (which the system bus starts) and udisksd run inside the lane's
  mount namespace, with /run/dbus and /run/udisks2 of their own: a system bus or udisks
  already running on the machine is neither used nor disturbed, and udisks mounts the
  cards where only the lane's program sees them.
- The session (its bus, the accessibility bus, gvfs, the program) runs as an ordinary user;
  gvfs (gvfsd and gvfs-udisks2-volume-monitor) starts on the session bus when the program
  first asks for the volume monitor, and ends with that bus.

Everything started is written down (pids, loop devices, the udev rule) in storage.json in
the lane's folder and undone on every way out, or by the next run after a run was killed.

What the ordinary user runs (the program, the listener) is copied into a folder of the lane's
own first: the checkout and the build tree may sit where only root can enter (under /root, or
in a folder made by mktemp -d).
"""

import fcntl
import grp
import json
import os
import pwd
import re
import shlex
import shutil
import subprocess
import threading
import time

import desk as desks
from harness import popen_tool, run_tool

UDEVD = "/lib/systemd/systemd-udevd"
UDISKSD = "/usr/libexec/udisks2/udisksd"
RULES_FOLDER = "/run/udev/rules.d"
LOOP_CONTROL = "/dev/loop-control"
LOOP_CTL_ADD = 0x4C80
LOOP_CTL_REMOVE = 0x4C81
FIRST_LOOP = 40  # numbers far above those that losetup and mount -o loop hand out
STATE = "storage.json"

# The ordinary user the program runs as. A machine without this user gets it inside the lane's
# namespace only (its own /etc/passwd and /etc/group there), with ids the machine does not use.
USER_NAME = "kelvane-e2e"
FIRST_UID = 4711

# What udisks asks polkit when a user mounts a card, when there are no seats.
MOUNT_ACTION = "org.freedesktop.udisks2.filesystem-mount-other-seat"

# The session bus runs as that user; the suite, as root, reads the window through it.
SESSION_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <policy context="default"><allow user="root"/></policy>
</busconfig>
"""

# What udisks lets the user of an active local session do by default (mount, eject, power
# off). Without a login manager there is no such session here, and polkit refuses a user
# outside one ("NotAuthorizedCanObtain"); this rule, seen only inside the lane's namespace,
# stands in for the session. With no seats either, udisks asks for the "-other-seat" actions.
POLKIT_RULE = """polkit.addRule(function(action, subject) {
    var allowed = ["filesystem-mount", "eject-media", "power-off-drive"];
    for (var i = 0; i < allowed.length; i++) {
        var id = "org.freedesktop.udisks2." + allowed[i];
        if (subject.user == "%s" && (action.id == id || action.id == id + "-other-seat"))
            return polkit.Result.YES;
    }
});
"""
LISTENER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "record_signals.py")

# What a card reader's card looks like to udisks: a removable drive, mountable by the user,
# which a desktop would mount by itself.
CARD_READER = ('ENV{ID_VENDOR}="Fake", ENV{ID_MODEL}="CardReader", ENV{ID_SERIAL}="Fake_CardReader_$kernel", '
               'ENV{ID_DRIVE_FLASH_SD}="1", ENV{UDISKS_SYSTEM}="0", ENV{UDISKS_AUTO}="1"')
# A DVD drive with a disc in it, to see what the monitor makes of optical drives.
DVD_DRIVE = ('ENV{ID_VENDOR}="Fake", ENV{ID_MODEL}="DVDDrive", ENV{ID_SERIAL}="Fake_DVDDrive_$kernel", '
             'ENV{ID_CDROM}="1", ENV{ID_CDROM_DVD}="1", ENV{ID_CDROM_MEDIA}="1", ENV{ID_CDROM_MEDIA_DVD}="1", '
             'ENV{UDISKS_SYSTEM}="0", ENV{UDISKS_AUTO}="1"')


# ---------------------------------------------------------------- processes

def _state_of(pid):
    """The process's state letter, or None when it is gone (a zombie counts as gone)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return None
    return None if state in ("Z", "X") else state


def stop_pids(pids):
    """Ends the processes: SIGTERM, then SIGKILL for those still there after 3 s."""
    pids = [pid for pid in pids if pid]
    desks.stop_processes(lambda: [pid for pid in pids if _state_of(pid)], alive=_state_of)


def namespace_of(pid):
    try:
        return os.readlink(f"/proc/{pid}/ns/mnt")
    except OSError:
        return None


def pids_in_namespace(namespace):
    """Every process in the mount namespace (polkitd is started by the system bus with a clean
    environment, so only its namespace tells it is the lane's)."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit() and int(entry) != os.getpid() and namespace_of(entry) == namespace:
            found.append(int(entry))
    return found


def udevd_answers():
    return run_tool(["udevadm", "control", "--ping", "--timeout=2"],
                    capture_output=True).returncode == 0


# ---------------------------------------------------------------- loop devices

def loop_control(request, number):
    fd = os.open(LOOP_CONTROL, os.O_RDWR)
    try:
        return fcntl.ioctl(fd, request, number)
    finally:
        os.close(fd)


def remove_loop(number):
    """Detaches /dev/loopN and removes the device; a device still in use is retried a while."""
    run_tool(["losetup", "-d", f"/dev/loop{number}"], capture_output=True)
    deadline = time.monotonic() + 5
    while os.path.exists(f"/sys/block/loop{number}"):
        try:
            loop_control(LOOP_CTL_REMOVE, number)
        except OSError:
            if time.monotonic() > deadline:
                return False
            time.sleep(0.1)
    return True


# ---------------------------------------------------------------- clean-up

def _load(folder):
    try:
        with open(os.path.join(folder, STATE)) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def undo(state, log=desks.log):
    """Stops what the state lists and removes its loop devices and udev rule; returns what
    could not be undone."""
    problems = []
    namespace = state.get("namespace")
    pids = list(state.get("pids", {}).values())
    if namespace:
        pids += pids_in_namespace(namespace)
    stop_pids(pids)
    if state.get("rule"):
        try:
            os.unlink(state["rule"])
        except FileNotFoundError:
            pass
    for number in state.get("loops", []):
        if not remove_loop(number):
            problems.append(f"/dev/loop{number} is still in use")
    if state.get("rule") and udevd_answers():
        run_tool(["udevadm", "control", "--reload"], capture_output=True)
    stop_pids([state.get("udevd")])
    for problem in problems:
        log(problem)
    return problems


def clean_after(run_folder):
    """Undoes what the lanes of a killed run left of the storage stack."""
    for name in sorted(os.listdir(run_folder)) if os.path.isdir(run_folder) else []:
        state = _load(os.path.join(run_folder, name))
        if state:
            undo(state)


# ---------------------------------------------------------------- cards

class UdisksCard(desks.Card):
    """A card in a fake USB card reader: an ext2 image on /dev/loopN, mounted through udisks
    at /media/<user>/<label> (or /media/<user>/<UUID> without a label)."""

    def __init__(self, desk, label, size, image, read_only):
        super().__init__(desk, label, size, image, read_only)
        self.loop = None
        self.mount_point = None

    @property
    def device(self):
        return f"/dev/loop{self.loop}"

    @property
    def root(self):
        where = self.mount_point or self.find_mount()
        return self.desk.seen(where) if where else None

    def find_mount(self):
        """Where the card is mounted in the lane's namespace, whoever mounted it; None if not."""
        if self.loop is None:
            return None
        try:
            wanted = os.stat(self.device).st_rdev
        except FileNotFoundError:
            return None
        try:
            with open(f"/proc/{self.desk.holder.pid}/mountinfo") as f:
                lines = f.read().splitlines()
        except OSError:
            return None
        for line in lines:
            fields = line.split()
            major, minor = fields[2].split(":")
            if os.makedev(int(major), int(minor)) == wanted:
                return fields[4].replace("\\040", " ")
        return None


# ---------------------------------------------------------------- the desk

def desk_user():
    """(uid, gid, made up): the machine's USER_NAME, or ids for one made up in the namespace."""
    try:
        entry = pwd.getpwnam(USER_NAME)
        return entry.pw_uid, entry.pw_gid, False
    except KeyError:
        pass
    uid = FIRST_UID
    while True:
        try:
            pwd.getpwuid(uid)
        except KeyError:
            try:
                grp.getgrgid(uid)
            except KeyError:
                return uid, uid, True
        uid += 1


class DesktopDesk(desks.Desk):
    """A desk whose cards come through udev, udisks2 and gvfs, with the session (buses, gvfs,
    the program) run by an ordinary user, as on a desktop."""

    # Named rather than left to GIO's choice, so that a gvfs that failed to start shows as a
    # failure rather than as the plain monitor.
    VOLUME_MONITOR = "GProxyVolumeMonitorUDisks2"

    def __init__(self, run_folder, name, card_kind):
        super().__init__(run_folder, name, "loop")
        self.state = {"pids": {}, "loops": [], "rule": None, "udevd": None, "namespace": None}
        self.rules = {}  # loop number -> its rule line
        self.monitor = None  # what GIO reports in the lane's session, as the program hears it
        self.uid, self.gid, self.user_made_up = desk_user()

    # -- starting and stopping

    def open(self):
        if not os.path.exists(LOOP_CONTROL):
            raise desks.SetupError("this machine has no loop devices: udisks has no cards to show")
        for program in (UDEVD, UDISKSD):
            if not os.access(program, os.X_OK):
                raise desks.SetupError(f"{program} is missing (Debian packages udev, udisks2, gvfs, gvfs-daemons)")
        super().open()
        self.state["namespace"] = namespace_of(self.holder.pid)
        self._save()
        self._start_udevd()
        self._start_system_bus()
        self._start_udisksd()
        self.monitor = MonitorLog(self)

    def close(self):
        if self.folder is None:
            return
        # The cards' mounts first, while udisks still runs: a mounted loop device cannot go.
        try:
            if self.monitor is not None:
                self.monitor.stop()
            for card in self.cards:
                if card.loop is not None and self.holder is not None and self.holder.poll() is None:
                    where = card.find_mount()
                    if where:
                        self.in_namespace("umount", "-l", where, check=False)
        finally:
            try:
                super().close()
            finally:
                undo(self.state, log=desks.log)
                shutil.rmtree(self.staged_folder(), ignore_errors=True)
        self.state = {"pids": {}, "loops": [], "rule": None, "udevd": None, "namespace": None}
        self._save()

    # -- the session's user

    def session_folder(self):
        return os.path.join(self.folder, "session")

    def session_env(self):
        home = os.path.join(self.session_folder(), "home")
        return {"HOME": home, "USER": USER_NAME, "LOGNAME": USER_NAME,
                "XDG_RUNTIME_DIR": os.path.join(self.session_folder(), "run")}

    def session_bus_options(self):
        return ["--config-file=" + os.path.join(self.folder, "session.conf")]

    def as_user(self):
        return ["setpriv", f"--reuid={self.uid}", f"--regid={self.gid}", "--clear-groups"]

    def staged_folder(self):
        return os.path.join(self.folder, "staged")

    def stage(self, path):
        """A copy of the file in the lane's staged folder, which the user may read and run."""
        copy = os.path.join(self.staged_folder(), os.path.basename(path))
        shutil.copyfile(path, copy)
        os.chmod(copy, 0o755)
        return copy

    def namespace_setup(self):
        """Besides a /media of its own: /run/dbus and /run/udisks2 of its own for the lane's
        system bus and udisks, the user (if made up), and the polkit rule for the user."""
        # The user passes through the run's folders to its own (the others stay unreadable).
        for folder in (os.path.dirname(self.folder), self.folder):
            os.chmod(folder, 0o711)
        os.makedirs(self.staged_folder(), exist_ok=True)
        os.chmod(self.staged_folder(), 0o755)
        for name in ("", "home", "run"):
            folder = os.path.join(self.session_folder(), name)
            os.makedirs(folder, exist_ok=True)
            os.chown(folder, self.uid, self.gid)
            os.chmod(folder, 0o700)
        with open(os.path.join(self.folder, "session.conf"), "w") as f:
            f.write(SESSION_CONFIG)
        rules = os.path.join(self.folder, "polkit-rules")
        if os.path.isdir("/etc/polkit-1/rules.d"):
            shutil.copytree("/etc/polkit-1/rules.d", rules)
        else:
            os.makedirs(rules)
        os.chmod(rules, 0o755)
        with open(os.path.join(rules, "50-kelvane-e2e.rules"), "w") as f:
            f.write(POLKIT_RULE % USER_NAME)
        commands = [super().namespace_setup()]
        for folder in ("/run/dbus", "/run/udisks2"):
            commands.append(f"mkdir -p {folder} && mount -t tmpfs -o size=1m,mode=0755 kelvane-run {folder}")
        commands.append(f"mkdir -p /etc/polkit-1/rules.d && mount --bind {shlex.quote(rules)} /etc/polkit-1/rules.d")
        if self.user_made_up:
            for name, line in (("passwd", f"{USER_NAME}:x:{self.uid}:{self.gid}::{self.session_env()['HOME']}:/bin/sh"),
                               ("group", f"{USER_NAME}:x:{self.gid}:")):
                copy = os.path.join(self.folder, name)
                with open(f"/etc/{name}") as machine, open(copy, "w") as f:
                    f.write(machine.read().rstrip("\n") + "\n" + line + "\n")
                os.chmod(copy, 0o644)
                commands.append(f"mount --bind {shlex.quote(copy)} /etc/{name}")
        return " && ".join(commands)

    def _save(self):
        if self.folder and os.path.isdir(self.folder):
            with open(os.path.join(self.folder, STATE + ".new"), "w") as f:
                json.dump(self.state, f)
            os.replace(os.path.join(self.folder, STATE + ".new"), os.path.join(self.folder, STATE))

    def _start_udevd(self):
        if udevd_answers():
            desks.log("using the udevd already running on this machine")
        else:
            # Without the lane's mark: udevd stays until the loop devices are gone, so that their
            # removal is handled; it is stopped by its pid after them.
            env = {k: v for k, v in self.env.items() if k != desks.MARK}
            udevd = subprocess.Popen([UDEVD], stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log,
                                     env=env, start_new_session=True)
            self.state["udevd"] = udevd.pid
            self._save()
            deadline = time.monotonic() + 10
            while not udevd_answers():
                if udevd.poll() is not None or time.monotonic() > deadline:
                    raise desks.SetupError(f"udevd did not start: {self.log_tail(5).strip()}")
                time.sleep(0.1)
            for command in (["udevadm", "trigger", "--action=add", "--subsystem-match=block"],
                            ["udevadm", "settle", "--timeout=20"]):
                run_tool(command, capture_output=True, timeout=30)
        os.makedirs(RULES_FOLDER, exist_ok=True)
        self.state["rule"] = os.path.join(RULES_FOLDER, f"99-kelvane-e2e-{os.path.basename(os.path.dirname(self.folder))}.rules")
        self._save()

    def _start_system_bus(self):
        """The lane's own system bus, in its namespace; the bus starts polkitd by itself."""
        result = self.in_namespace("dbus-daemon", "--system", "--fork", "--print-pid", timeout=20)
        self.state["pids"]["system bus"] = int(result.stdout.split()[0])
        self._save()

    def _start_udisksd(self):
        udisksd = subprocess.Popen(["nsenter", "--target", str(self.holder.pid), "--mount", "--", UDISKSD],
                                   stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log, env=self.env,
                                   start_new_session=True)
        self.state["pids"]["udisksd"] = udisksd.pid
        self._save()
        deadline = time.monotonic() + 20
        while self.system_bus_owner("org.freedesktop.UDisks2") is None:
            if udisksd.poll() is not None or time.monotonic() > deadline:
                raise desks.SetupError(f"udisksd did not start: {self.log_tail(5).strip()}")
            time.sleep(0.1)
        # polkitd may answer before it has read the rules: the user's first mount would then be
        # refused. Ready is when polkit lets the user mount.
        check = f"exec pkcheck --action-id {MOUNT_ACTION} --process $$"
        while self.in_namespace(*self.as_user(), "sh", "-c", check, check=False, timeout=10).returncode != 0:
            if time.monotonic() > deadline:
                raise desks.SetupError(f"polkit does not let {USER_NAME} mount ({MOUNT_ACTION})")
            time.sleep(0.2)
        polkitd = self.system_bus_owner("org.freedesktop.PolicyKit1")
        if polkitd:
            self.state["pids"]["polkitd"] = polkitd
            self._save()

    def system_bus_owner(self, name):
        """The pid of the process owning the name on the lane's system bus, or None."""
        result = self.in_namespace("gdbus", "call", "--system", "--dest", "org.freedesktop.DBus",
                                   "--object-path", "/org/freedesktop/DBus", "--method",
                                   "org.freedesktop.DBus.GetConnectionUnixProcessID", name,
                                   check=False, timeout=10)
        found = re.search(r"uint32 (\d+)", result.stdout)
        return int(found.group(1)) if result.returncode == 0 and found else None

    # -- the program

    def start_program(self, path, extra_env=None):
        return super().start_program(self.stage(path), extra_env)

    # -- cards

    def make_card(self, label, size, read_only=False):
        """A card image with an ext2 file system, labelled unless label is empty."""
        name = label or f"unlabelled-{len(self.cards)}"
        image = os.path.join(self.folder, "images", name + ".img")
        with open(image, "wb") as f:
            f.truncate(size)
        # The user owns the card's root, as a FAT card mounted by udisks for the user would give.
        command = (["mkfs.ext2", "-q", "-F", "-m", "0", "-E", f"root_owner={self.uid}:{self.gid}"] +
                   (["-L", label] if label else []) + [image])
        result = run_tool(command, capture_output=True, text=True)
        if result.returncode != 0:
            raise desks.SetupError(f"{' '.join(command)} failed: {result.stderr.strip()}")
        card = UdisksCard(self, label, size, image, read_only)
        self.cards.append(card)
        return card

    def attach(self, card, dress=CARD_READER):
        """The card goes into the reader: a new /dev/loopN that udev dresses (by default as a
        reader's card) before it first appears: udisks makes a drive only on the device's "add"."""
        number = FIRST_LOOP
        while True:
            if not os.path.exists(f"/sys/block/loop{number}"):
                self.rules[number] = (f'SUBSYSTEM=="block", KERNEL=="loop{number}", ENV{{DEVTYPE}}=="disk", '
                                      f'{dress}\n')
                self._write_rules()
                try:
                    loop_control(LOOP_CTL_ADD, number)
                    break
                except FileExistsError:
                    pass
                del self.rules[number]
            number += 1
        self.state["loops"].append(number)
        self._save()
        card.loop = number
        deadline = time.monotonic() + 10
        while not os.path.exists(card.device):
            if time.monotonic() > deadline:
                raise desks.SetupError(f"{card.device} did not appear")
            time.sleep(0.02)
        options = ["-r"] if card.read_only else []
        result = run_tool(["losetup"] + options + [card.device, card.image], capture_output=True, text=True)
        if result.returncode != 0:
            raise desks.SetupError(f"losetup {card.device} failed: {result.stderr.strip()}")
        run_tool(["udevadm", "settle", "--timeout=10"], capture_output=True)
        card.inserted = True

    def _write_rules(self):
        with open(self.state["rule"] + ".new", "w") as f:
            f.writelines(self.rules[n] for n in sorted(self.rules))
        os.replace(self.state["rule"] + ".new", self.state["rule"])
        run_tool(["udevadm", "control", "--reload"], capture_output=True)

    def udisks_mount(self, card):
        """Mounts the card through udisks as the user, as a desktop does when a card arrives;
        returns where (/media/<user>/<label>)."""
        result = self.in_namespace(*self.as_user(), "udisksctl", "mount", "--no-user-interaction", "-b", card.device, timeout=30)
        found = re.search(r" at (/.*?)\.?$", result.stdout.strip())
        card.mount_point = found.group(1) if found else card.find_mount()
        if not card.mount_point:
            raise desks.SetupError(f"udisksctl mount said {result.stdout.strip()!r}")
        return card.mount_point

    def udisks_unmount(self, card):
        self.in_namespace(*self.as_user(), "udisksctl", "unmount", "--no-user-interaction", "-b", card.device, timeout=30)
        card.mount_point = None

    def insert(self, card):
        self.attach(card)
        self.udisks_mount(card)

    def vanish(self, card):
        """The device goes away while mounted, as a camera switched off: the kernel's "remove"
        for it. Its mount stays until unmounted."""
        with open(f"/sys/block/loop{card.loop}/uevent", "w") as f:
            f.write("remove")
        card.inserted = False

    def lazy_unmount(self, card):
        """What udisks does to the mount of a device that went away."""
        self.in_namespace("umount", "-l", card.mount_point)

    def detach(self, card):
        where = card.find_mount()
        if where:
            self.in_namespace("umount", "-l", where)
        if remove_loop(card.loop):
            self.state["loops"].remove(card.loop)
            self._save()
        self.rules.pop(card.loop, None)
        self._write_rules()
        card.loop = None
        card.inserted = False
        card.mount_point = None

    def eject(self, card):
        self.udisks_unmount(card)
        self.detach(card)


# ---------------------------------------------------------------- what GIO reports

class MonitorLog:
    """GIO's volume-monitor signals as the lane's session sees them, each with the facts of
    its object: record_signals.py --listen, run in the lane's namespace and session."""

    def __init__(self, desk):
        env = dict(desk.env, GIO_USE_VOLUME_MONITOR=desk.VOLUME_MONITOR)
        self.process = popen_tool(
            ["nsenter", "--target", str(desk.holder.pid), "--mount", "--"] + desk.as_user() +
            ["/usr/bin/python3", desk.stage(LISTENER), "--listen"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=desk._log, env=env,
            start_new_session=True)
        self.entries = []
        self.changed = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()
        with self.changed:
            if not self.changed.wait_for(lambda: self.entries, timeout=30):
                raise desks.SetupError("the volume-monitor listener did not start")

    def _read(self):
        for raw in self.process.stdout:
            entry = json.loads(raw)
            entry["received"] = time.monotonic()
            with self.changed:
                self.entries.append(entry)
                self.changed.notify_all()

    def mark(self):
        with self.changed:
            return len(self.entries)

    def signals(self, since=0, until=None):
        """The signals between two marks."""
        with self.changed:
            return [entry for entry in self.entries[since:until] if "signal" in entry]

    def wait_quiet(self, since, quiet=1.5, longest=8.0):
        """The signals after the mark since, once quiet seconds passed without one (or longest)."""
        started = time.monotonic()
        while True:
            found = self.signals(since)
            now = time.monotonic()
            if now - (found[-1]["received"] if found else started) >= quiet or now - started >= longest:
                return found
            time.sleep(0.05)

    def snapshot(self):
        """Every drive, volume and mount the monitor knows now."""
        since = self.mark()
        self.process.stdin.write("snapshot\n")
        self.process.stdin.flush()
        with self.changed:
            self.changed.wait_for(lambda: any("snapshot" in e for e in self.entries[since:]), timeout=10)
            found = [e["snapshot"] for e in self.entries[since:] if "snapshot" in e]
        if not found:
            raise desks.SetupError("the volume-monitor listener did not answer")
        return found[0]

    def stop(self):
        try:
            self.process.stdin.close()
            self.process.wait(timeout=5)
        except Exception:
            self.process.kill()
