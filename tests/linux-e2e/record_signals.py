#!/usr/bin/python3
"""Records, on the desktop's storage stack (udev, udisks2, gvfs; see desktop.py), the order
of GIO's volume-monitor signals and the facts of the object at each signal, for what a card
goes through: attached and left unmounted, mounted and unmounted through udisks, its device
vanishing while mounted and the lazy unmount after it, a card without a label; and, to
compare, mounts with no drive behind them and a loop device dressed as an optical drive.

    /usr/bin/python3 record_signals.py [--out FILE]   (as root; by default recorded-signal-orders.json here)

It sets up a desk of its own (as the lane "desktop" does), listens inside the desk's mount
namespace and session with a second copy of itself (--listen), and writes one JSON file:
per case, the action, the signals with their time after the action and the object's facts,
and the monitor's drives, volumes and mounts once the signals have settled.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MiB = 1 << 20


# ---------------------------------------------------------------- the listener (in the desk)

def icon_names(icon):
    if icon is None:
        return None
    names = getattr(icon, "get_names", None)
    return list(names()) if names else [icon.to_string()]


def drive_facts(drive):
    if drive is None:
        return None
    return {
        "name": drive.get_name(),
        "icon_names": icon_names(drive.get_icon()),
        "is_removable": drive.is_removable(),
        "is_media_removable": drive.is_media_removable(),
        "has_media": drive.has_media(),
        "unix_device": drive.get_identifier("unix-device"),
        "can_eject": drive.can_eject(),
        "volumes": len(drive.get_volumes()),
        "type": type(drive).__gtype__.name,
    }


def volume_facts(volume):
    if volume is None:
        return None
    mount = volume.get_mount()
    return {
        "name": volume.get_name(),
        "label_identifier": volume.get_identifier("label"),
        "uuid_identifier": volume.get_identifier("uuid"),
        "unix_device": volume.get_identifier("unix-device"),
        "identifiers": sorted(volume.enumerate_identifiers()),
        "can_mount": volume.can_mount(),
        "should_automount": volume.should_automount(),
        "mount_is_null": mount is None,
        "mount_root": mount.get_root().get_path() if mount else None,
        "drive": drive_facts(volume.get_drive()),
        "type": type(volume).__gtype__.name,
    }


def mount_facts(mount):
    from gi.repository import Gio, GLib
    root = mount.get_root().get_path()
    volume, drive = mount.get_volume(), mount.get_drive()
    facts = {
        "root": root,
        "name": mount.get_name(),
        "has_volume": volume is not None,
        "has_drive": drive is not None,
        "drive_removable": drive.is_removable() if drive else None,
        "media_removable": drive.is_media_removable() if drive else None,
        "drive_name": drive.get_name() if drive else None,
        "drive_icon_names": icon_names(drive.get_icon()) if drive else None,
        "unix_device": volume.get_identifier("unix-device") if volume else None,
        "label_identifier": volume.get_identifier("label") if volume else None,
        "volume_name": volume.get_name() if volume else None,
        "should_automount": volume.should_automount() if volume else None,
        "can_mount": volume.can_mount() if volume else None,
        "mount_icon_names": icon_names(mount.get_icon()),
        "mount_uuid": mount.get_uuid(),
        "can_unmount": mount.can_unmount(),
        "can_eject": mount.can_eject(),
        "is_shadowed": mount.is_shadowed(),
        "type": type(mount).__gtype__.name,
    }
    if root:
        entry = Gio.unix_mount_at(root)[0]
        facts["unix_mount_device"] = Gio.unix_mount_get_device_path(entry) if entry else None
        facts["unix_mount_fs_type"] = Gio.unix_mount_get_fs_type(entry) if entry else None
        device = facts["unix_mount_device"]
        facts["device_in_sysfs"] = bool(device and device.startswith("/dev/") and
                                        os.path.exists("/sys/class/block/" + os.path.basename(device)))
        try:
            info = mount.get_root().query_filesystem_info("filesystem::type", None)
            facts["filesystem_type"] = info.get_attribute_string("filesystem::type")
        except GLib.Error as error:
            facts["filesystem_type"] = f"error: {error.message}"
    return facts


def listen():
    """Prints one JSON line per volume-monitor signal; on "snapshot" from standard input, one
    line with every drive, volume and mount."""
    from gi.repository import Gio, GLib
    monitor = Gio.VolumeMonitor.get()
    started = time.monotonic()

    def emit(entry):
        entry["t"] = time.monotonic() - started
        print(json.dumps(entry), flush=True)

    def handler(name, facts):
        return lambda _monitor, obj: emit({"signal": name, "object": facts(obj)})

    for name, facts in (("drive-connected", drive_facts), ("drive-disconnected", drive_facts),
                        ("drive-changed", drive_facts), ("volume-added", volume_facts),
                        ("volume-removed", volume_facts), ("volume-changed", volume_facts),
                        ("mount-added", mount_facts), ("mount-removed", mount_facts),
                        ("mount-changed", mount_facts), ("mount-pre-unmount", mount_facts)):
        monitor.connect(name, handler(name, facts))

    def on_input(channel, _condition):
        line = channel.readline()
        if not line:
            loop.quit()
            return False
        if line.strip() == "snapshot":
            emit({"snapshot": {"drives": [drive_facts(d) for d in monitor.get_connected_drives()],
                               "volumes": [volume_facts(v) for v in monitor.get_volumes()],
                               "mounts": [mount_facts(m) for m in monitor.get_mounts()],
                               "monitor": type(monitor).__gtype__.name}})
        return True

    loop = GLib.MainLoop()
    channel = GLib.IOChannel.unix_new(sys.stdin.fileno())
    GLib.io_add_watch(channel, GLib.PRIORITY_DEFAULT, GLib.IOCondition.IN | GLib.IOCondition.HUP, on_input)
    emit({"ready": True})
    loop.run()


# ---------------------------------------------------------------- the recorder

def signals_after(log, action):
    """Does the action; returns the signals that follow it until they settle, each with the
    time it was received after the action began."""
    since = log.mark()
    started = time.monotonic()
    action()
    found = []
    for entry in log.wait_quiet(since):
        entry = dict(entry)
        entry["received_ms_after_action"] = round((entry.pop("received") - started) * 1000)
        found.append(entry)
    return found


def relative_times(signals):
    """Signal times relative to the first of them, which show what arrived at once."""
    if not signals:
        return signals
    first = signals[0]["t"]
    for entry in signals:
        entry["ms_after_first"] = round((entry.pop("t") - first) * 1000, 1)
    return signals


def devices_of(entry):
    """The block devices a signal's object or a snapshot's entry names."""
    found = set()
    for key in ("unix_device", "unix_mount_device"):
        if entry.get(key):
            found.add(entry[key])
    if isinstance(entry.get("drive"), dict) and entry["drive"].get("unix_device"):
        found.add(entry["drive"]["unix_device"])
    return found


class Recorder:
    """Runs the cases and keeps, of what the monitor reports, what concerns the desk's own
    devices and mounts: udisks reports every block device of the machine, and other programs
    (another suite's lanes) may be making loop devices meanwhile."""

    def __init__(self, desk, listener):
        self.desk = desk
        self.listener = listener
        self.ours = set()
        self.cases = []

    def note_devices(self):
        with open(f"/proc/{self.desk.holder.pid}/mountinfo") as f:
            for line in f:
                fields = line.split()
                source = fields[fields.index("-") + 2]
                if fields[4].startswith("/media/") and source.startswith("/dev/"):
                    self.ours.add(source)
        for card in self.desk.cards:
            if getattr(card, "loop", None) is not None:
                self.ours.add(card.device)

    def concerns_us(self, facts):
        if facts is None:
            return False
        if (facts.get("root") or "").startswith("/media/"):
            return True
        return bool(devices_of(facts) & self.ours)

    def case(self, name, action, note=""):
        self.note_devices()
        signals = signals_after(self.listener, action)
        self.note_devices()
        signals = relative_times([s for s in signals if self.concerns_us(s["object"])])
        snapshot = self.listener.snapshot()
        after = {kind: [facts for facts in snapshot[kind] if self.concerns_us(facts)]
                 for kind in ("drives", "volumes", "mounts")}
        after["monitor"] = snapshot["monitor"]
        entry = {"case": name, "order": [s["signal"] for s in signals], "signals": signals, "after": after}
        if note:
            entry["note"] = note
        self.cases.append(entry)
        print(f"{name}: {', '.join(entry['order']) or 'no signal'}", flush=True)


def record(out):
    sys.path.insert(0, HERE)
    sys.path.insert(0, os.path.join(HERE, "..", "harness"))
    import desk as desks
    import desktop

    desks.clean_stale_runs()
    run_folder = desks.new_run_folder()
    try:
        with desktop.DesktopDesk(run_folder, "probe", "loop") as desk:
            listener = desktop.MonitorLog(desk)
            recorder = Recorder(desk, listener)
            case = recorder.case
            try:
                card = desk.make_card("CARD", 64 * MiB)
                case("card attached, left unmounted (a reader's card that nobody mounts)",
                     lambda: desk.attach(card))
                case("mounted through udisks (udisksctl mount)", lambda: desk.udisks_mount(card))
                case("unmounted through udisks (udisksctl unmount)", lambda: desk.udisks_unmount(card))
                # The orders vary from one mount to the next: a few more rounds show how.
                for round_ in range(2, 5):
                    case(f"mounted through udisks, round {round_}", lambda: desk.udisks_mount(card))
                    case(f"unmounted through udisks, round {round_}", lambda: desk.udisks_unmount(card))
                case("mounted again through udisks", lambda: desk.udisks_mount(card))
                case("device vanishes while mounted (echo remove > /sys/block/loopN/uevent)",
                     lambda: desk.vanish(card))
                case("then the lazy unmount (umount -l), as udisks does for a vanished device",
                     lambda: desk.lazy_unmount(card))
                case("the vanished card's loop device is removed", lambda: desk.detach(card))

                bare = desk.make_card("", 64 * MiB)
                case("card without a label attached", lambda: desk.attach(bare))
                case("card without a label mounted through udisks", lambda: desk.udisks_mount(bare))
                case("card without a label unmounted through udisks", lambda: desk.udisks_unmount(bare))
                case("card without a label removed while unmounted (loop device detached and removed)",
                     lambda: desk.detach(bare))

                # To compare: what is not a card.
                plain = desk.make_card("PLAIN", 16 * MiB)
                desk.in_namespace("mkdir", "-p", "/media/root/PLAIN", "/media/root/FUSE")
                case("plain user mount of an image (mount -o loop under /media/root), no drive",
                     lambda: desk.in_namespace("mount", "-o", "loop", plain.image, "/media/root/PLAIN"))
                case("plain user mount unmounted (umount)",
                     lambda: desk.in_namespace("umount", "/media/root/PLAIN"))
                fat = os.path.join(desk.folder, "images", "fat.img")
                with open(fat, "wb") as f:
                    f.truncate(16 * MiB)
                subprocess.run(["mkfs.vfat", "-n", "FUSE", fat], check=True, capture_output=True)
                case("FUSE user mount under /media/root (fusefat), no block device",
                     lambda: desk.in_namespace("fusefat", "-o", "rw+", fat, "/media/root/FUSE"))
                case("FUSE user mount unmounted", lambda: desk.in_namespace("umount", "/media/root/FUSE"))
                foreign = {}

                def set_up_foreign():
                    foreign["device"] = desk.in_namespace("losetup", "--find", "--show", plain.image).stdout.strip()
                    recorder.ours.add(foreign["device"])

                case("loop device set up outside udisks with no rule (not a card), left unmounted",
                     set_up_foreign)
                case("that loop device detached", lambda: desk.in_namespace("losetup", "-d", foreign["device"]))

                # An optical drive cannot be had here (no iso9660/udf, no /dev/sr*): a loop device
                # that udev calls a DVD drive with a disc shows what the monitor makes of one.
                disc = desk.make_card("DISC", 16 * MiB)
                note = "ext2 on a loop device: this kernel has no iso9660 or udf, and there is no /dev/sr*"
                case("loop device dressed as a DVD drive with a disc (ID_CDROM), attached",
                     lambda: desk.attach(disc, dress=desktop.DVD_DRIVE), note=note)
                case("the DVD drive's volume mounted through udisks", lambda: desk.udisks_mount(disc), note=note)
                case("the DVD drive's volume unmounted through udisks", lambda: desk.udisks_unmount(disc))
                desk.detach(disc)
            finally:
                listener.stop()
    finally:
        desks.stop_marked(run_folder, spare=(os.getpid(),))
        shutil.rmtree(run_folder, ignore_errors=True)

    versions = {}
    for package in ("udisks2", "gvfs", "udev", "libglib2.0-0"):
        # One line per installed architecture: the first is the machine's own.
        result = subprocess.run(["dpkg-query", "-W", "-f=${Version}\\n", package], capture_output=True, text=True)
        versions[package] = (result.stdout.split() or [""])[0]
    with open(out, "w") as f:
        json.dump({"recorded_with": versions, "cases": recorder.cases}, f, indent=1)
        f.write("\n")
    print(f"written: {out}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--listen", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--out", default=os.path.join(HERE, "recorded-signal-orders.json"))
    args = parser.parse_args()
    if args.listen:
        listen()
        return 0
    if os.geteuid() != 0:
        print("must run as root (it starts udev and udisks and makes loop devices)")
        return 77
    record(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
