"""Figures of kelvane.exe against a bare dialog of the same shape, under Wine.

On a private Xvfb and a fresh Wine prefix of its own: start-up to a visible window and peak
memory over interleaved runs of kelvane.exe and two bare dialogs, in English, German, Arabic and
Japanese, one language after another: bare_dialog.exe shows the main dialog's template in the
language of the run, with its texts and mirrored where the language is written from right to
left, the goal's baseline;
bare_dialog_english.exe shows it in English with placeholder texts, as the bare dialog did
before. Then the sizes of the programs, then the countdown phase from the end-to-end suite.
Prints the figures with the machine they were taken on.
Started by scripts/bench.sh, which builds the programs first.
"""

import argparse
import os
import platform
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "harness"))
from harness import program_env, run_tool, start_xvfb, stop_xvfb, tool_env  # noqa: E402

GOAL_RATIO = 1.10
COUNTDOWN_LINE = re.compile(r"countdown phase: n=\d+ median=\S+ ms max=\S+ ms")


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bits", type=int, choices=(32, 64), required=True)
    parser.add_argument("--kelvane", required=True, help="kelvane.exe to run")
    parser.add_argument("--bare", required=True, help="bare_dialog.exe to run")
    parser.add_argument("--bare-english", required=True, help="bare_dialog_english.exe to run")
    parser.add_argument("--timer", required=True, help="startup_timer.exe of the same bitness")
    parser.add_argument("--release32", nargs=3, metavar=("KELVANE", "BARE", "BARE_ENGLISH"), required=True,
                        help="the 32-bit release programs, for their sizes")
    parser.add_argument("--e2e", nargs=3, metavar=("DRIVER", "DRIVE_TOOL", "PROBE_DLL"),
                        help="the end-to-end tools of the same bitness, for the countdown phase")
    parser.add_argument("--runs", type=int, default=31, help="runs of each program (at least 15)")
    parser.add_argument("--languages", nargs="+", choices=sorted(LANGUAGES), default=list(LANGUAGES),
                        help="time the start-up in these languages only")
    parser.add_argument("--settle-ms", type=int, default=500,
                        help="wait after the window shows before peak memory is read")
    return parser.parse_args()


# ---------------------------------------------------------------- the machine

def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown CPU"


def memory_total_gib():
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemTotal:"):
                return int(line.split()[1]) / 1024 / 1024
    return 0.0


def cpu_jiffies():
    """Busy and total time of all the machine's cores so far, from /proc/stat."""
    with open("/proc/stat") as f:
        fields = [int(value) for value in f.readline().split()[1:9]]
    idle = fields[3] + fields[4]
    return sum(fields) - idle, sum(fields)


def other_wine_servers(own_prefix):
    """Wine servers of other prefixes: other engineers' suites running on the machine."""
    count = 0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if b"wineserver" not in f.read().split(b"\0")[0]:
                    continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if f"WINEPREFIX={own_prefix}".encode() in f.read().split(b"\0"):
                    continue
            count += 1
        except OSError:
            continue
    return count


# ---------------------------------------------------------------- Xvfb and Wine

class WineWorld:
    """A private Xvfb and a fresh Wine prefix, removed again by close()."""

    def __init__(self, bits):
        self.bits = bits
        self.loader = "/usr/lib/wine/wine64" if bits == 64 else (shutil.which("wine") or "wine")
        self.folder = tempfile.mkdtemp(prefix="kelvane-bench-")
        self.prefix = os.path.join(self.folder, "prefix")
        self.xvfb = None
        self.env = None

    def open(self):
        self.display = self._start_xvfb()
        self.env = tool_env(WINEPREFIX=self.prefix, DISPLAY=self.display, WINEDEBUG="-all",
                            WINEDLLOVERRIDES="mscoree,mshtml=")
        self.env.pop("WINEARCH", None)
        if self.bits == 64:
            self.env["WINELOADER"] = self.loader
        run_tool([self.loader, "wineboot", "-i"], env=self.env, check=True, timeout=300,
                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _start_xvfb(self):
        self.xvfb, display = start_xvfb("1280x1024")
        return display

    def wine_version(self):
        result = run_tool([self.loader, "--version"], capture_output=True)
        return result.stdout.strip() or "unknown Wine"

    def close(self):
        if self.env is not None:
            for args in (["-k"], ["-w"]):
                try:
                    run_tool(["wineserver"] + args, env=self.env, timeout=30,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                except (subprocess.TimeoutExpired, OSError):
                    pass
            self.env = None
        if self.xvfb is not None:
            stop_xvfb(self.xvfb)
            self.xvfb = None
        shutil.rmtree(self.folder, ignore_errors=True)


class StartupTimer:
    """startup_timer.exe, running for the whole measurement (it keeps the wineserver warm). The
    programs it starts inherit its locale, from which Wine takes the user's UI language."""

    def __init__(self, world, timer_exe, locale):
        self.world = world
        env = program_env(world.env, {"LC_ALL": locale})
        self.process = subprocess.Popen([world.loader, timer_exe], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                        bufsize=1)

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().strip()
        if not answer:
            ended = self.process.poll()
            raise RuntimeError(f"startup_timer.exe gave no answer to '{command}'"
                               + (f" (it ended with status {ended})" if ended is not None else ""))
        return answer

    def start(self, exe):
        answer = self.ask("start " + "Z:" + os.path.abspath(exe).replace("/", "\\"))
        if not answer.startswith("visible "):
            raise RuntimeError(f"{os.path.basename(exe)}: {answer}")
        return float(answer.split()[1])

    def stop(self):
        self.ask("stop")

    def close(self):
        try:
            self.process.stdin.write("quit\n")
            self.process.stdin.close()
            self.process.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()


def program_processes(exe, prefix):
    """The Linux processes that run exe in this Wine prefix."""
    name = os.path.basename(exe).lower().encode()
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                command = f.read().split(b"\0")[0].replace(b"\\", b"/").lower()
            if not command.endswith(b"/" + name):
                continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if f"WINEPREFIX={prefix}".encode() in f.read().split(b"\0"):
                    found.append(pid)
        except OSError:
            continue
    return found


def peak_memory_kib(exe, prefix):
    """VmHWM of the Linux process that runs exe in this Wine prefix."""
    for pid in program_processes(exe, prefix):
        try:
            with open(f"/proc/{pid}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        return int(line.split()[1])
        except OSError:
            continue
    raise RuntimeError(f"no process of {os.path.basename(exe)} found in /proc")


def wait_ended(exe, prefix, seconds=10):
    """Waits until no process runs exe in the prefix: a program that closes goes on for a while
    (its libraries, its display connection, the Wine server's side), and a start during that
    came out 25 to 30 ms slower in a third of the runs."""
    deadline = time.monotonic() + seconds
    while program_processes(exe, prefix) and time.monotonic() < deadline:
        time.sleep(0.01)


def two_cpus():
    """Two of the CPUs this process may run on, the last two: the programs, Wine's server and the
    X server are kept on them, as on a two-core machine. Spread over many cores, the same starts
    took a quarter longer and twice as unevenly."""
    allowed = sorted(os.sched_getaffinity(0))
    return set(allowed[-2:])


# ---------------------------------------------------------------- figures

def spread(values):
    quartiles = statistics.quantiles(values, n=4)
    return (f"median {statistics.median(values):6.1f} ms  (min {min(values):.1f}, "
            f"quartiles {quartiles[0]:.1f} to {quartiles[2]:.1f}, max {max(values):.1f})")


def goal(ratio):
    return f"goal <= {GOAL_RATIO:.2f}: {'met' if ratio <= GOAL_RATIO else 'MISSED'}"


# The languages start-up is timed in: English keeps the template's geometry, German is laid out
# again around its longer texts, Arabic is mirrored and Japanese takes a face of its own; each
# language but English is unpacked from the catalogue first.
LANGUAGES = {"English": "en_US.UTF-8", "German": "de_DE.UTF-8", "Arabic": "ar_SA.UTF-8", "Japanese": "ja_JP.UTF-8"}
PROGRAMS = ("kelvane.exe", "bare_dialog.exe", "bare_dialog_english.exe")


def measure(world, args):
    paths = {"kelvane.exe": args.kelvane, "bare_dialog.exe": args.bare,
             "bare_dialog_english.exe": args.bare_english}
    for path in (args.timer, *paths.values()):
        if not os.path.isfile(path):
            raise RuntimeError(f"missing {path}: build the Windows targets first")
    runs = [(language, name) for language in args.languages for name in PROGRAMS]
    startup = {run: [] for run in runs}
    memory = {run: [] for run in runs}
    others = []
    busy_before, total_before = cpu_jiffies()
    # One language after another: the first start in a locale other than the last start's took 3
    # to 5 ms longer before its entry point. Interleaved in rounds of every language, that start
    # was kelvane.exe's or bare_dialog_english.exe's, never bare_dialog.exe's.
    for language in args.languages:
        timer = StartupTimer(world, args.timer, LANGUAGES[language])
        try:
            # Once each, untimed: the server, the DLLs, the prefix's registry and the locale are
            # warm afterwards.
            for name in PROGRAMS:
                timer.start(paths[name])
                time.sleep(args.settle_ms / 1000)
                timer.stop()
                wait_ended(paths[name], world.prefix)
            for round_number in range(args.runs):
                # Interleaved, the order reversed in every other round.
                for name in (PROGRAMS if round_number % 2 == 0 else PROGRAMS[::-1]):
                    startup[(language, name)].append(timer.start(paths[name]))
                    time.sleep(args.settle_ms / 1000)
                    memory[(language, name)].append(peak_memory_kib(paths[name], world.prefix) / 1024)
                    timer.stop()
                    wait_ended(paths[name], world.prefix)
                    time.sleep(0.1)
                others.append(other_wine_servers(world.prefix))
        finally:
            timer.close()
    busy_after, total_after = cpu_jiffies()
    busy = (busy_after - busy_before) / max(1, total_after - total_before)
    return startup, memory, busy, max(others)


def report_startup_and_memory(startup, memory, runs, settle_ms, languages):
    print(f"start-up to a visible window: {runs} interleaved runs of each, one language after "
          f"another, warm wineserver; timed inside Wine by startup_timer.exe, from just before "
          f"CreateProcess to the first visible top-level window of the new process's main thread, "
          f"looked for every 1 ms")
    for language in languages:
        kelvane, bare = startup[(language, "kelvane.exe")], startup[(language, "bare_dialog.exe")]
        english = startup[(language, "bare_dialog_english.exe")]
        print(f"  in {language} ({LANGUAGES[language]})")
        for name in PROGRAMS:
            print(f"    {name:23} {spread(startup[(language, name)])}")
        ratio = statistics.median(kelvane) / statistics.median(bare)
        print(f"    ratio of medians {ratio:.3f} ({goal(ratio)}); "
              f"{statistics.median(kelvane) / statistics.median(english):.3f} to bare_dialog_english.exe")
        # Other work on the machine slows some runs a lot and leaves others alone: the faster
        # quarter of each program's runs is moved least by it, and the runs of one round share
        # the machine's state of the moment.
        lower = [statistics.quantiles(values, n=4)[0] for values in (kelvane, bare)]
        print(f"    ratio of lower quartiles {lower[0] / lower[1]:.3f} (the runs least disturbed by other work)")
        paired = [k / b for k, b in zip(kelvane, bare)]
        print(f"    median of the {len(paired)} ratios within a round {statistics.median(paired):.3f}")
    print(f"peak memory: VmHWM of the Wine process running the program, read from /proc "
          f"{settle_ms} ms after its window showed; median of {runs} runs")
    for language in languages:
        for name in PROGRAMS:
            values = memory[(language, name)]
            print(f"  {name:23} {language:8} median {statistics.median(values):5.1f} MiB  "
                  f"(min {min(values):.1f}, max {max(values):.1f})")
        kelvane = statistics.median(memory[(language, "kelvane.exe")])
        ratio = kelvane / statistics.median(memory[(language, "bare_dialog.exe")])
        english = kelvane / statistics.median(memory[(language, "bare_dialog_english.exe")])
        print(f"  ratio of medians in {language} {ratio:.3f} ({goal(ratio)}); {english:.3f} to bare_dialog_english.exe")


def report_sizes(args):
    print("size of the programs")
    kelvane32, bare32, english32 = args.release32
    print(f"  32-bit release:  kelvane.exe {os.path.getsize(kelvane32):,} bytes, "
          f"bare_dialog.exe {os.path.getsize(bare32):,} bytes (thirty templates), "
          f"bare_dialog_english.exe {os.path.getsize(english32):,} bytes")
    if args.bits == 64:
        print(f"  64-bit twin that ran: kelvane.exe {os.path.getsize(args.kelvane):,} bytes, "
              f"bare_dialog.exe {os.path.getsize(args.bare):,} bytes, "
              f"bare_dialog_english.exe {os.path.getsize(args.bare_english):,} bytes")


def report_countdown_phase(args):
    suite = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e", "run_e2e.py")
    offered = subprocess.run([sys.executable, suite, "--help"], capture_output=True, text=True).stdout
    if "countdown_phase" not in offered:
        print("countdown phase: not measured (the end-to-end suite has no countdown_phase scenario yet)")
        return
    if args.e2e is None:
        print("countdown phase: not measured (the end-to-end tools were not built)")
        return
    if os.geteuid() != 0:
        print("countdown phase: not measured (the end-to-end suite mounts its cards as root)")
        return
    driver, drive_tool, probe_dll = args.e2e
    command = [sys.executable, suite, "--bits", str(args.bits), "--kelvane", args.kelvane, "--driver", driver,
               "--drive-tool", drive_tool, "--probe-dll", probe_dll, "--only", "countdown_phase"]
    try:
        result = subprocess.run(command, capture_output=True, text=True, timeout=900)
    except subprocess.TimeoutExpired:
        print("countdown phase: not measured (the scenario did not finish within 15 minutes)")
        return
    found = COUNTDOWN_LINE.search(result.stdout)
    if found:
        print(found.group(0) + "   (end-to-end suite, --only countdown_phase)")
    else:
        last = (result.stdout.strip().splitlines() or ["no output"])[-1]
        print(f"countdown phase: not measured (the scenario printed no figures; it ended with: {last})")


def main():
    args = parse_args()
    if args.runs < 15:
        sys.exit("at least 15 runs of each program are needed for a median worth reading")
    for signal_number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(signal_number, lambda number, frame: sys.exit(128 + number))

    cpus = two_cpus()
    os.sched_setaffinity(0, cpus)
    world = WineWorld(args.bits)
    try:
        world.open()
        print(f"machine: {cpu_model()}, {os.cpu_count()} cores, {memory_total_gib():.1f} GiB memory, "
              f"Linux {platform.release()}, {world.wine_version()}")
        print(f"Wine: {args.bits}-bit programs, own Xvfb {world.display} (no window manager), "
              f"fresh prefix, on CPUs {', '.join(map(str, sorted(cpus)))} only")
        startup, memory, busy, others = measure(world, args)
    finally:
        world.close()

    # The runs themselves keep about a fifth of a two-core machine busy.
    print(f"load: the machine's cores were {busy:.0%} busy during the runs, these included; "
          f"Wine servers of other prefixes running: up to {others}")
    if busy > 0.5 or others:
        print("note: the machine was busy with other work while measuring: start-up figures are "
              "noisier and slower than on a quiet machine (the ratio suffers less, as the runs interleave)")
    report_startup_and_memory(startup, memory, args.runs, args.settle_ms, args.languages)
    report_sizes(args)
    report_countdown_phase(args)


if __name__ == "__main__":
    main()
