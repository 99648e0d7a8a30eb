"""Colours read from a screenshot: the contrast of a line of text against its background, as
WCAG 2.1 reckons it."""

import os
import subprocess
import tempfile
from collections import Counter

from harness import run_tool


def relative_luminance(rgb):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast_ratio(first, second):
    high, low = sorted((relative_luminance(first), relative_luminance(second)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def pixels(png, rect):
    """The pixels (r, g, b) of the rectangle (x, y, width, height) of a PNG file, row by row."""
    x, y, width, height = rect
    with tempfile.TemporaryDirectory() as folder:
        ppm = os.path.join(folder, "crop.ppm")
        result = run_tool(["convert", png, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-depth", "8", ppm],
                          capture_output=True, text=True)
        if result.returncode != 0:
            raise subprocess.SubprocessError(f"convert failed: {result.stderr.strip()}")
        with open(ppm, "rb") as f:
            data = f.read()
    # P6, width, height, 255, then the bytes.
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    at += 1
    w, h = int(fields[1]), int(fields[2])
    body = data[at:at + w * h * 3]
    return [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]


def text_contrast(png, rect):
    """(text colour, background colour, ratio): the background is the rectangle's commonest
    colour, the text its colour farthest from it in contrast (the glyphs' solid middle, not the
    smoothed edges)."""
    found = pixels(png, rect)
    background = Counter(found).most_common(1)[0][0]
    text = max(set(found), key=lambda colour: contrast_ratio(colour, background))
    return text, background, contrast_ratio(text, background)


def differing_pixels(first, second):
    """How many pixels two screenshots of one size differ in."""
    result = run_tool(["compare", "-metric", "AE", first, second, "null:"], capture_output=True, text=True)
    return int(float(result.stderr.split()[0]))
