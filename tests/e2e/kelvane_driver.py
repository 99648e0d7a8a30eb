"""Client of e2e_driver.exe: one long-running Windows process per lane that starts
kelvane.exe and reads and drives its dialog. Each command is one line; each answer one
line of JSON."""

import json
import queue
import subprocess
import threading
import time

from e2e_env import unix_to_windows
from harness import program_env


class DriverError(Exception):
    pass


class Driver:
    def __init__(self, environment, driver_exe, probe_dll, language=None, extra_env=None):
        """language: the locale settings the programs start in (the C locale by default). Wine
        takes a program's language from the environment of the process that starts it, so the
        driver, which starts them, runs in it; it prints nothing that depends on it. extra_env
        adds to it (a sound server's address, say)."""
        self.environment = environment
        self.probe_dll = probe_dll
        self.last_click = None
        env = program_env(environment.env, language)
        env.update(extra_env or {})
        self.process = subprocess.Popen(
            [environment.loader, driver_exe], env=env, stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, encoding="utf-8", errors="replace",
            bufsize=1)
        self.answers = queue.Queue()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        # Up and answering before anything else runs in the prefix: two programs that boot
        # the prefix at the same moment can hang.
        self.command("now", timeout=120)

    def _read(self):
        for line in self.process.stdout:
            self.answers.put(line)
        self.answers.put(None)

    def command(self, line, timeout=30):
        if self.process.poll() is not None:
            raise DriverError(f"the driver has ended (code {self.process.returncode})")
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        try:
            answer = self.answers.get(timeout=timeout)
        except queue.Empty:
            raise DriverError(f"no answer to '{line}' within {timeout} s")
        if answer is None:
            raise DriverError(f"the driver ended while answering '{line}'")
        return json.loads(answer)

    def must(self, line, timeout=30):
        answer = self.command(line, timeout)
        if not answer.get("ok"):
            raise DriverError(f"'{line}': {answer.get('error', answer)}")
        return answer

    def close(self):
        if self.process.poll() is None:
            try:
                self.command("quit", timeout=5)
            except (DriverError, OSError, ValueError):
                pass
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    # -- the program

    def start(self, exe, caption=None, inject=True):
        """Starts the program (or another dialog program, found by its caption)."""
        if caption is None:
            answer = self.must("start " + unix_to_windows(exe), timeout=60)
        else:
            answer = self.must(f"start_as {caption}|{unix_to_windows(exe)}", timeout=60)
        if inject:
            self.must("inject " + unix_to_windows(self.probe_dll), timeout=30)
        return answer

    def now(self):
        """The clock as the program reads it: (seconds since 1970, local time less UTC in seconds)."""
        answer = self.must("now")
        return answer["time"], answer["local_offset"]

    def alive(self):
        return self.must("alive")["alive"]

    def end(self):
        """Ends the program as a user would (messages answered, then Exit), or at once when it
        does not go."""
        if not self.alive():
            return
        for box in self.boxes():
            self.command(f"box_ok {box['hwnd']}")
        self.command("click 2")
        if not self.wait_exit(5):
            self.must("terminate")

    def exit_code(self):
        """The ended program's exit status; None while it runs."""
        answer = self.must("alive")
        return None if answer["alive"] else answer.get("exit_code")

    def wait_exit(self, seconds):
        return not self.must(f"wait_exit {int(seconds * 1000)}", timeout=seconds + 10)["alive"]

    def dialog(self):
        return self.must("dialog")

    def controls(self, *ids):
        return {c["id"]: c for c in self.must("ctl " + " ".join(str(i) for i in ids))["controls"]}

    def control(self, id_):
        return self.controls(id_)[id_]

    def text(self, id_):
        return self.control(id_)["text"]

    def list(self):
        return self.must("list")

    def rows(self):
        return [row["text"] for row in self.list()["rows"]]

    def fonts(self, *ids):
        return {f["id"]: f for f in self.must("fonts " + " ".join(str(i) for i in ids))["fonts"]}

    def click(self, id_):
        # Kept for reports of a click that did not have its effect: where the cursor was, what
        # window lay under it and which one was in front.
        self.last_click = self.must(f"click {id_}")
        return self.last_click["time"]

    def click_row(self, index):
        return self.must(f"click_row {index}")["time"]

    def key(self, virtual_key):
        return self.must(f"key {virtual_key}")["time"]

    def wait_text(self, id_, text, seconds):
        answer = self.must(f"wait_text {id_} {int(seconds * 1000)} {text}", timeout=seconds + 10)
        return answer["time"] if answer["seen"] else None

    def watch_text(self, id_, text, start, end):
        """Polls a control every millisecond from start to end (seconds since 1970) until it
        shows the text; the answer has the time it was first seen."""
        return self.must(f"watch_text {id_} {start:.6f} {end:.6f} {text}",
                         timeout=max(0.0, end - time.time()) + 15)

    def gui_objects(self):
        answer = self.must("gui")
        return answer["gdi"], answer["user"], answer["source"]

    def storm(self, count, every, letter, directory):
        return self.must(f"storm {count} {every} {letter} {directory}", timeout=300)

    def registry(self, path):
        return self.must("registry " + unix_to_windows(path), timeout=120)

    def sound(self):
        """Plays a short silence through the system's sound output; whether it played."""
        return self.must("sound", timeout=30)["played"]

    def attributes(self, windows_path):
        answer = self.command("attrs " + windows_path)
        return answer["attributes"] if answer.get("ok") else None

    def boxes(self):
        return self.must("boxes")["boxes"]

    def wait_box(self, seconds):
        deadline = time.monotonic() + seconds
        while True:
            boxes = self.boxes()
            if boxes or time.monotonic() >= deadline:
                return boxes
            time.sleep(0.05)

    def box_ok(self, box):
        return self.must(f"box_ok {box['hwnd']}")

    def about_open(self, command=0x0010):
        return self.must(f"about_open {command:#06x}")

    def about(self):
        return self.must("about")

    def about_close(self):
        return self.must("about_close")

    # -- drives

    def define(self, letter, directory):
        return self.must(f"define {letter} {directory}")

    def remove(self, letter):
        return self.must(f"remove {letter}")

    def arrival(self, letter):
        return self.must(f"arrival {letter}")

    def removal(self, letter):
        return self.must(f"removal {letter}")

    def plug(self, letter, directory):
        """A drive comes: it is there, then the system announces it."""
        self.define(letter, directory)
        return self.arrival(letter)

    def unplug(self, letter):
        """A drive goes: it is gone, then the system announces it."""
        self.remove(letter)
        return self.removal(letter)
