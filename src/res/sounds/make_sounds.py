"""Writes the countdown's two sounds as small WAV files (8-bit mono, 11025 Hz):

    python3 make_sounds.py FOLDER

tick.wav, a 40 ms click of the last seconds, and zero.wav, a 300 ms two-note chime at 0. Both
fade in and out over a few milliseconds so that neither clicks at its edges. The same bytes on
every run: nothing but the samples and the header goes into a file.
"""

import math
import os
import struct
import sys
import wave

RATE = 11025


def samples(seconds, partials, fade_in, fade_out, decay=0.0):
    """Sums the partials (frequency, amplitude) over `seconds`, shaped by linear fades at both ends
    and an exponential decay (per second) in between, as values in -1..1."""
    count = round(seconds * RATE)
    values = []
    for n in range(count):
        t = n / RATE
        level = sum(amplitude * math.sin(2 * math.pi * frequency * t) for frequency, amplitude in partials)
        level *= math.exp(-decay * t)
        level *= min(1.0, t / fade_in, (seconds - t) / fade_out)
        values.append(level)
    return values


def write(path, values):
    # 8-bit WAV samples are unsigned, silence at 128.
    data = bytes(max(0, min(255, 128 + round(127 * v))) for v in values)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(1)
        out.setframerate(RATE)
        out.writeframes(data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    # A dry, high click for each of the last five seconds...
    write(os.path.join(folder, "tick.wav"),
          samples(0.040, [(1760, 0.75), (3520, 0.15)], fade_in=0.002, fade_out=0.010, decay=40))
    # ...and at 0 a fuller, lower tone that lasts, a fifth over its root.
    write(os.path.join(folder, "zero.wav"),
          samples(0.300, [(880, 0.55), (1320, 0.30)], fade_in=0.008, fade_out=0.080, decay=3))


if __name__ == "__main__":
    main()
