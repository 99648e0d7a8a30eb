"""A run's temporary folder, and what a run that was killed outright left behind.

Each run writes its process id into its folder; a later run takes a folder whose owner is gone
for leftovers and undoes what it records."""

import glob
import os
import signal
import subprocess
import tempfile
import time


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    return True


def read_int(path):
    try:
        with open(path) as f:
            return int(f.read().strip())
    except (OSError, ValueError):
        return None


def new_run_folder(prefix):
    """A fresh folder in the temporary directory, named from prefix, owned by this process."""
    folder = tempfile.mkdtemp(prefix=prefix)
    with open(os.path.join(folder, "owner.pid"), "w") as f:
        f.write(str(os.getpid()))
    return folder


def stale_run_folders(prefix, young_seconds):
    """The folders of runs by this prefix whose owner has ended. A folder without an owner yet
    is a run's that has only just made it, until it is young_seconds old."""
    for folder in glob.glob(os.path.join(tempfile.gettempdir(), prefix + "*")):
        owner = read_int(os.path.join(folder, "owner.pid"))
        if owner is not None and alive(owner):
            continue
        try:
            if owner is None and time.time() - os.path.getmtime(folder) < young_seconds:
                continue
        except OSError:
            continue
        yield folder


def stop_processes(find, alive=alive, grace_seconds=3):
    """Ends the processes that find() names: SIGTERM, then SIGKILL for those still there after
    grace_seconds. find() is asked again before SIGKILL, so a process id taken over in between
    is spared."""
    for number in (signal.SIGTERM, signal.SIGKILL):
        pids = find()
        if not pids:
            return
        for pid in pids:
            try:
                os.kill(pid, number)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + grace_seconds
        while time.monotonic() < deadline and any(alive(pid) for pid in pids):
            time.sleep(0.05)


def end_process(process, grace_seconds=3):
    """Ends a process this run started (a subprocess.Popen): SIGTERM, then SIGKILL if it is
    still there after grace_seconds. Nothing for one that has ended or was never started."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=grace_seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def stop_started(pid, name_part, grace_seconds=2.5):
    """Ends a process a run started and wrote down by its id, if its command line still names it."""
    def find():
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                return [pid] if name_part.encode() in f.read() else []
        except OSError:
            return []
    stop_processes(find, grace_seconds=grace_seconds)


def file_tail(path, lines):
    """The last lines of a log file, or nothing where there is none."""
    try:
        with open(path, errors="replace") as f:
            return "".join(f.readlines()[-lines:])
    except OSError:
        return ""


class Opened:
    """A context manager over open() and close(): close() also undoes a half-done open()."""

    def __enter__(self):
        try:
            self.open()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False
