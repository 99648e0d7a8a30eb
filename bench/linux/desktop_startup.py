"""Start-up of the Linux program on a desktop's storage stack, against the bare gtkmm window.

The stack is the end-to-end suite's lane "desktop" (tests/linux-e2e/desktop.py): udev,
udisks2 and a system bus of its own, a session run by an ordinary user whose gvfs udisks2
volume monitor already runs, and a card mounted through udisks, as on a desktop where the user
starts the program. GIO chooses the volume monitor itself, as it does there. Both programs are
started in turn, the order swapped every round, and timed by window_startup from the fork to
the window being mapped and to its first drawing. Started by scripts/bench-linux.sh; needs
root (loop devices, udev, the lane's mount namespace).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys

TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests")
sys.path[:0] = [os.path.join(TESTS, "linux-e2e"), os.path.join(TESTS, "harness")]
import desk as desks  # noqa: E402
import desktop  # noqa: E402

UDISKS2_MONITOR = "org.gtk.vfs.UDisks2VolumeMonitor"


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--timer", required=True, help="window_startup")
    parser.add_argument("--kelvane", required=True)
    parser.add_argument("--bare", required=True, help="bare_gtk_window")
    parser.add_argument("--rounds", type=int, default=15)
    return parser.parse_args()


class Session:
    """Runs the session's programs as the lane's program runs: its user, namespace and buses."""

    def __init__(self, desk):
        self.desk = desk
        self.env = dict(desk.env, GDK_BACKEND="x11", GSETTINGS_BACKEND="memory", LANG="C.UTF-8")
        self.env.pop("GIO_USE_VOLUME_MONITOR", None)

    def run(self, *command, timeout=60):
        return subprocess.run(["nsenter", "--target", str(self.desk.holder.pid), "--mount", "--"]
                              + self.desk.as_user() + list(command),
                              env=self.env, capture_output=True, text=True, timeout=timeout)

    def time_start(self, timer, program):
        result = self.run(timer, *program)
        if result.returncode != 0:
            raise RuntimeError(f"window_startup {os.path.basename(program[0])}: {result.stderr.strip()}")
        mapped, drawn, width, height, rss = result.stdout.split()
        return float(mapped), float(drawn), int(width), int(height), int(rss)

    def udisks2_monitor_supported(self):
        answer = self.run("gdbus", "call", "--session", "--dest", UDISKS2_MONITOR,
                          "--object-path", "/org/gtk/Private/RemoteVolumeMonitor",
                          "--method", "org.gtk.Private.RemoteVolumeMonitor.IsSupported", timeout=15)
        return answer.stdout.strip() == "(true,)"


def measure(desk, args):
    card = desk.make_card("CAMERA", 64 * 1024 * 1024)
    desk.insert(card)
    session = Session(desk)
    timer = desk.stage(args.timer)
    kelvane = [desk.stage(args.kelvane)]
    # The bare window takes the size of Kelvane's, as the first (discarded) start shows it.
    _, _, width, height, _ = session.time_start(timer, kelvane)
    bare = [desk.stage(args.bare), str(width), str(height)]
    # The same without the title bar, as it was timed before the title bar came.
    programs = {"kelvane": kelvane, "bare": bare, "untitled": bare + ["--no-title-bar"]}
    session.time_start(timer, bare)
    if not session.udisks2_monitor_supported():
        raise RuntimeError("gvfs's udisks2 volume monitor does not run in the session: not a desktop's stack")

    figures = {name: [] for name in programs}
    print(f"{'round':6} {'program':8} {'mapped ms':>9} {'drawn ms':>11} {'peak RSS KiB':>15}")
    for round_number in range(1, args.rounds + 1):
        order = list(programs) if round_number % 2 else list(reversed(programs))
        for name in order:
            mapped, drawn, _, _, rss = session.time_start(timer, programs[name])
            figures[name].append((mapped, drawn, rss))
            print(f"{round_number:<6} {name:8} {mapped:9.1f} {drawn:11.1f} {rss:15}")
    return figures


def main():
    args = parse_args()
    if os.geteuid() != 0:
        print("desktop stack: not measured (it needs root: loop devices, udev and a namespace of its own)")
        return 0
    if not desks.loop_devices_work():
        print("desktop stack: not measured (this machine has no loop devices, which udisks needs)")
        return 0
    desks.clean_stale_runs()
    run_folder = desks.new_run_folder()
    try:
        with desktop.DesktopDesk(run_folder, "bench", "loop") as desk:
            figures = measure(desk, args)
    finally:
        desks.stop_marked(run_folder, spare=(os.getpid(),))
        desktop.clean_after(run_folder)
        shutil.rmtree(run_folder, ignore_errors=True)

    print()
    medians = {}
    for name, runs in figures.items():
        mapped, drawn, rss = (statistics.median(values) for values in zip(*runs))
        medians[name] = (mapped, drawn)
        print(f"{name:8} median over {len(runs)} starts: mapped {mapped:.1f} ms, drawn {drawn:.1f} ms, "
              f"peak RSS {rss:.0f} KiB")
    print(f"drawn, ratio of medians: {medians['kelvane'][1] / medians['bare'][1]:.3f} to the bare window "
          f"(goal <= 1.10), {medians['kelvane'][1] / medians['untitled'][1]:.3f} to the one without a title bar")
    print("volume monitor: GProxyVolumeMonitorUDisks2 (gvfs, over udisks2, already running with a card "
          "mounted, as on a desktop)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
