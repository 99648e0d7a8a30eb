"""A private sound server for the end-to-end suites, and what it heard.

SoundServer starts a PulseAudio daemon of the test's own (its own runtime and state folders, no
autospawn, no system-wide configuration) with one null sink, so a program that plays to it is
heard without a sound card; Recording records the sink's monitor and finds the sounds in it,
each with the time it began (seconds since 1970, as the drivers' watch_text gives the box's
changes) and whether it was a tick or the tone. Everything is started and stopped by process id.

A program under test reaches the server through the environment of client_env(); a program
that must find no server at all gets no_server_env(), which also keeps libpulse from starting a
server of its own.
"""

import array
import os
import shutil
import subprocess
import threading
import time

from runs import end_process, read_int, stop_started

RATE = 22050  # the recording's samples per second, one channel of 16 bits
SINK = "kelvane_null"
# A sound is where the recording is louder than this (of 32767) with no gap longer than
# MERGE_SECONDS; the quietest part of either sound is far above it, silence far below. A short
# gap (a player's buffer that ran empty on a busy machine) does not make two sounds of one; the
# program's sounds are a second apart.
THRESHOLD = 1500
MERGE_SECONDS = 0.050
# The tick lasts 40 ms, the tone 300 ms: anything heard for longer than this is the tone.
TONE_SECONDS = 0.150


class SoundError(RuntimeError):
    pass


def _write(path, text, mode=0o644):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, mode)


class Sound:
    def __init__(self, kind, at, seconds):
        self.kind = kind  # "tick" or "tone"
        self.at = at  # when it began, seconds since 1970
        self.seconds = seconds  # how long it was heard

    def __repr__(self):
        return f"Sound({self.kind!r}, at={self.at:.3f}, seconds={self.seconds:.3f})"


def find_sounds(samples, rate=RATE, start=0.0):
    """The sounds in a recording of one channel (a sequence of 16-bit values), the first sample
    taken at `start`: a Sound for each stretch louder than THRESHOLD."""
    sounds = []
    gap = round(MERGE_SECONDS * rate)
    first = last = None
    for index, value in enumerate(samples):
        if abs(value) < THRESHOLD:
            continue
        if first is not None and index - last > gap:
            sounds.append((first, last))
            first = None
        if first is None:
            first = index
        last = index
    if first is not None:
        sounds.append((first, last))
    result = []
    for first, last in sounds:
        seconds = (last + 1 - first) / rate
        result.append(Sound("tone" if seconds > TONE_SECONDS else "tick", start + first / rate, seconds))
    return result


class Recording:
    """The sink's monitor from start() to stop(). Each block of samples is stamped with the time
    it arrived; the first sample's time is the earliest that every block allows (a block cannot
    arrive before its last sample was played), so the sounds' times are those at which the sink
    played them, late by the recording's own latency at most (a few milliseconds)."""

    def __init__(self, server):
        self._server = server
        self._recorder = None
        self._keeper = None
        self._reader = None
        self._data = bytearray()
        self._start = None

    def start(self):
        env = self._server.client_env(dict(os.environ, **self._server.mark))
        # A stream of silence keeps the sink playing throughout: a null sink with nothing to play
        # sends its monitor nothing, and the recording's clock would stop.
        self._keeper = subprocess.Popen(
            ["pacat", "--playback", "--raw", "--format=s16le", f"--rate={RATE}", "--channels=1",
             "--latency-msec=20", f"--device={SINK}", "/dev/zero"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self._recorder = subprocess.Popen(
            ["parec", "--raw", "--format=s16le", f"--rate={RATE}", "--channels=1", "--latency-msec=5",
             f"--device={SINK}.monitor"],
            env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        # Under way once the first blocks have come.
        deadline = time.monotonic() + 10
        while len(self._data) < RATE // 5 and time.monotonic() < deadline:
            if self._recorder.poll() is not None:
                break
            time.sleep(0.02)
        if len(self._data) < RATE // 5:
            self.stop()
            raise SoundError("the sound server's monitor sends nothing")
        return self

    def _read(self):
        stream = self._recorder.stdout
        count = 0
        while True:
            block = os.read(stream.fileno(), 4096)
            if not block:
                return
            arrived = time.time()
            self._data += block
            count = len(self._data) // 2
            start = arrived - count / RATE
            if self._start is None or start < self._start:
                self._start = start

    def stop(self):
        """Ends the recording; the sounds heard, in order."""
        end_process(self._recorder)
        end_process(self._keeper)
        if self._reader is not None:
            self._reader.join(5)
        if self._recorder is not None:
            self._recorder.stdout.close()
        self._recorder = self._keeper = self._reader = None
        data = bytes(self._data[:len(self._data) // 2 * 2])
        samples = array.array("h")
        samples.frombytes(data)
        if self._start is None:
            return []
        return find_sounds(samples, RATE, self._start)


class SoundServer:
    """A PulseAudio daemon with one null sink, the default, in `folder` (a folder of the test's
    own). The socket's folder can be reached by every user, so that a program the test starts as
    another user plays to it too; the server asks no client for a cookie."""

    def __init__(self, folder, mark=None):
        """mark: what to add to the environment of every process started for the server, by
        which a run's clean-up finds them."""
        self.folder = folder
        self.mark = dict(mark or {})
        self.process = None
        self.socket = os.path.join(folder, "socket", "native")
        self.log = os.path.join(folder, "pulseaudio.log")

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.close()

    def start(self):
        if not shutil.which("pulseaudio"):
            raise SoundError("pulseaudio is not installed")
        runtime, state, sockets = (os.path.join(self.folder, name) for name in ("runtime", "state", "socket"))
        for path, mode in ((runtime, 0o700), (state, 0o700), (sockets, 0o755)):
            os.makedirs(path, exist_ok=True)
            os.chmod(path, mode)
        # Another user must pass through the folder to the socket and the client configuration.
        os.chmod(self.folder, 0o711)
        _write(os.path.join(self.folder, "server.pa"),
               f"load-module module-null-sink sink_name={SINK}\n"
               f"set-default-sink {SINK}\n"
               f"load-module module-native-protocol-unix socket={self.socket} auth-anonymous=1\n")
        _write(os.path.join(self.folder, "client.conf"), "autospawn = no\n")
        env = {name: value for name, value in os.environ.items() if not name.startswith("PULSE_")}
        env.update(HOME=state, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=state, PULSE_RUNTIME_PATH=runtime,
                   PULSE_STATE_PATH=state, LC_ALL="C.UTF-8", **self.mark)
        with open(self.log, "w") as log:
            self.process = subprocess.Popen(
                ["pulseaudio", "-n", "-F", os.path.join(self.folder, "server.pa"), "--daemonize=no",
                 "--exit-idle-time=-1", "--use-pid-file=no", "--system=no", "--log-target=stderr"],
                env=env, stdout=log, stderr=log, stdin=subprocess.DEVNULL, start_new_session=True)
        # For the clean-up after a run that was killed (stop_left_behind).
        _write(os.path.join(self.folder, "pulseaudio.pid"), str(self.process.pid))
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise SoundError(f"pulseaudio ended at start: see {self.log}")
            answer = subprocess.run(["pactl", "info"], env=self.client_env(env), capture_output=True, timeout=10)
            if answer.returncode == 0:
                return self
            time.sleep(0.1)
        self.close()
        raise SoundError("pulseaudio did not answer within 15 s")

    def client_env(self, base):
        """base with what a client needs to play to this server, and never to start its own."""
        env = {name: value for name, value in base.items() if not name.startswith("PULSE_")}
        env.update(PULSE_SERVER="unix:" + self.socket,
                   PULSE_CLIENTCONFIG=os.path.join(self.folder, "client.conf"))
        return env

    def record(self):
        return Recording(self).start()

    def close(self):
        end_process(self.process)
        self.process = None


def stop_left_behind(folder):
    """Ends the server that a killed run started in folder, if it is still there. Its recorders
    end with it."""
    pid = read_int(os.path.join(folder, "pulseaudio.pid"))
    if pid:
        stop_started(pid, "pulseaudio")


def no_server_env(base, folder):
    """base for a program that must find no sound server: none at the address it is given, and
    none started on its behalf. `folder` is a folder of the test's own for the configuration."""
    os.makedirs(folder, exist_ok=True)
    os.chmod(folder, 0o755)
    config = os.path.join(folder, "client.conf")
    _write(config, "autospawn = no\n")
    env = {name: value for name, value in base.items() if not name.startswith("PULSE_")}
    env.update(PULSE_SERVER="unix:" + os.path.join(folder, "no-server"), PULSE_CLIENTCONFIG=config)
    return env


def offsets(sounds, changes):
    """Each sound's time less that of the box's change it belongs to (in order), in ms."""
    return [round((sound.at - change) * 1000, 1) for sound, change in zip(sounds, changes)]


def figure(name, values):
    """A line such as 'tick offset (wine): n=6 median=12.0 ms max=20.1 ms' over absolute values."""
    if not values:
        return f"{name}: n=0"
    absolute = sorted(abs(value) for value in values)
    middle = len(absolute) // 2
    median = absolute[middle] if len(absolute) % 2 else (absolute[middle - 1] + absolute[middle]) / 2
    return f"{name}: n={len(absolute)} median={median:.1f} ms max={absolute[-1]:.1f} ms"
