#!/usr/bin/env python3
"""The sound harness: it finds each of the program's sounds in a recording at the moment it
began and tells the tick from the tone, and a server of its own, started and stopped by process
id, records what a client plays to it.

Usage: test_sound.py SOUNDS_FOLDER [unittest options]  (the build's tick.wav and zero.wav)"""

import array
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import runs  # noqa: E402
import sound  # noqa: E402

SOUNDS = None


def samples_of(name):
    """The sound file's samples as the sink plays them: 16 bits, at the recording's rate."""
    with wave.open(os.path.join(SOUNDS, name)) as f:
        rate, data = f.getframerate(), f.readframes(f.getnframes())
    values = [(byte - 128) * 256 for byte in data]
    # Each sample repeated: the recording's rate is a multiple of the files'.
    step = sound.RATE // rate
    return [value for value in values for _ in range(step)]


def recording(length, placed, noise=300, seed=1):
    """`length` seconds of quiet noise (below the threshold) with the named sounds placed at their
    times, in seconds."""
    rng = random.Random(seed)
    values = [rng.randint(-noise, noise) for _ in range(round(length * sound.RATE))]
    for name, at in placed:
        start = round(at * sound.RATE)
        for index, value in enumerate(samples_of(name)):
            values[start + index] += value
    return array.array("h", values)


class FindSounds(unittest.TestCase):
    CASES = {
        "a tick, then the tone": ([("tick.wav", 0.5), ("zero.wav", 1.2)], ["tick", "tone"]),
        "five ticks a second apart, then the tone": (
            [("tick.wav", 0.3 + n) for n in range(5)] + [("zero.wav", 5.3)], ["tick"] * 5 + ["tone"]),
        "the tone alone": ([("zero.wav", 0.25)], ["tone"]),
        "two ticks close together": ([("tick.wav", 0.2), ("tick.wav", 0.35)], ["tick", "tick"]),
        "nothing but noise": ([], []),
    }

    def test_each_sound_is_found_where_it_began_and_told_by_kind(self):
        for case, (placed, kinds) in self.CASES.items():
            with self.subTest(case=case):
                found = sound.find_sounds(recording(6.0, placed), start=1000.0)
                self.assertEqual([s.kind for s in found], kinds)
                for heard, (_, at) in zip(found, placed):
                    # The first sample of the sound is loud already: its fade-in is 2 to 8 ms.
                    self.assertAlmostEqual(heard.at, 1000.0 + at, delta=0.010)

    def test_a_short_gap_inside_the_tone_leaves_it_one_sound(self):
        samples = recording(2.0, [("zero.wav", 0.5)])
        gap = round(0.5 * sound.RATE) + round(0.1 * sound.RATE)
        samples[gap:gap + round(0.02 * sound.RATE)] = array.array("h", [0] * round(0.02 * sound.RATE))
        self.assertEqual([s.kind for s in sound.find_sounds(samples)], ["tone"])

    def test_offsets_and_their_figure(self):
        found = sound.find_sounds(recording(3.0, [("tick.wav", 0.5), ("zero.wav", 1.5)]))
        offsets = sound.offsets(found, [0.49, 1.52])
        self.assertEqual(len(offsets), 2)
        self.assertAlmostEqual(offsets[0], 10.0, delta=3.0)
        self.assertAlmostEqual(offsets[1], -20.0, delta=3.0)
        self.assertEqual(sound.figure("offset", [-20.0, 10.0, 4.0]), "offset: n=3 median=10.0 ms max=20.0 ms")
        self.assertEqual(sound.figure("offset", [-20.0, 10.0]), "offset: n=2 median=15.0 ms max=20.0 ms")


class Server(unittest.TestCase):
    def test_what_a_client_plays_is_recorded_in_order_and_the_server_is_stopped(self):
        folder = tempfile.mkdtemp(prefix="kelvane-sound-test-")
        self.addCleanup(shutil.rmtree, folder, True)
        with sound.SoundServer(folder) as server:
            pid = server.process.pid
            env = server.client_env(dict(os.environ))
            recording_ = server.record()
            played = []
            for name in ("tick.wav", "tick.wav", "zero.wav"):
                played.append(time.time())
                subprocess.run(["paplay", os.path.join(SOUNDS, name)], env=env, check=True, timeout=10)
                time.sleep(0.2)
            heard = recording_.stop()
        self.assertEqual([s.kind for s in heard], ["tick", "tick", "tone"])
        # Each is put between its player's start and the next one's (paplay returns once its
        # sound has played): the recording's clock is the wall clock.
        for sound_, start, end in zip(heard, played, played[1:] + [time.time()]):
            self.assertTrue(start - 0.020 <= sound_.at < end, (sound_, start, end))
        self.assertFalse(runs.alive(pid))

    def test_a_client_told_of_no_server_finds_none_and_starts_none(self):
        folder = tempfile.mkdtemp(prefix="kelvane-sound-test-")
        self.addCleanup(shutil.rmtree, folder, True)
        env = sound.no_server_env(dict(os.environ), folder)
        result = subprocess.run(["pactl", "info"], env=env, capture_output=True, timeout=10)
        self.assertNotEqual(result.returncode, 0)
        self.assertEqual(os.listdir(folder), ["client.conf"])


if __name__ == "__main__":
    SOUNDS = sys.argv.pop(1)
    unittest.main()
