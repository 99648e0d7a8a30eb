#!/usr/bin/env python3
"""Draws Kelvane's program icon and writes it as a Windows .ico file, or as
the PNG files of a Linux desktop's icon theme.

The picture is a key-chain video camera, dark with a steel-rimmed blue lens,
a red recording light and a key ring, with a white clock face showing three
o'clock in front of its lower right corner.  It is drawn from a handful of
vector shapes (rounded rectangles, circles, rings and lines), and every image
of the icon is rendered from them:

    48, 32, 24, 16 px   16 colours, AND mask for transparency
    48, 32, 24, 16 px   256 colours, AND mask for transparency
    256 px              32-bit RGBA, stored as PNG
    48, 32, 24, 16 px   32-bit with alpha

The desktop icons are the same picture as 32-bit RGBA PNG files, one for
each size of the freedesktop icon theme's hicolor folders (16, 24, 32, 48, 64,
128 and 256 px); those of the sizes above are the very images of the .ico.

Only the standard library is used, and the output is the same bytes on every
run, so the committed icon can be checked against a fresh build of it.

Usage:
    make_icon.py OUT.ico [--preview DIR]
    make_icon.py --hicolor DIR --name NAME   (writes DIR/<size>x<size>/apps/NAME.png)
"""

import argparse
import math
import os
import struct
import sys
import zlib

SMALL_SIZES = (48, 32, 24, 16)
LARGE_SIZE = 256
HICOLOR_SIZES = (16, 24, 32, 48, 64, 128, 256)


# ---------------------------------------------------------------------------
# Palettes

# The sixteen colours of the Windows standard palette, in their usual order,
# so that 16-colour images look the same on every display.
PALETTE_16 = (
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
)

BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GRAY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)


def _palette_256():
    # The sixteen standard colours first, then a 6x6x6 colour cube, then a
    # ramp of greys that falls between the cube's steps.
    colours = list(PALETTE_16)
    steps = (0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF)
    for r in steps:
        for g in steps:
            for b in steps:
                colours.append((r, g, b))
    for i in range(24):
        level = 8 + 10 * i
        colours.append((level, level, level))
    return tuple(colours)


PALETTE_256 = _palette_256()


def nearest(rgb, palette):
    """The index of the palette colour closest to rgb, and its distance; ties
    go to the lower index.

    Differences in hue weigh more than differences in brightness: a blended
    edge pixel had better come out a little too dark than purple or cyan.
    """
    y, u, v = _luma_chroma(rgb)
    best, best_distance = 0, None
    for index, colour in enumerate(palette):
        py, pu, pv = _luma_chroma(colour)
        distance = (y - py) ** 2 + 3 * ((u - pu) ** 2 + (v - pv) ** 2)
        if best_distance is None or distance < best_distance:
            best, best_distance = index, distance
    return best, best_distance


# How far a blended edge colour may lie from the palette colour standing in
# for it (about a sixteenth of the range in brightness).
BLEND_TOLERANCE = 160 ** 2


def _luma_chroma(rgb):
    r, g, b = rgb
    y = 3 * r + 6 * g + b
    return y, 10 * b - y, 10 * r - y


# ---------------------------------------------------------------------------
# Shapes.  Each gives its signed distance in pixels from a point (negative
# inside), which decides cheaply whether a pixel lies wholly inside, wholly
# outside, or on an edge where it has to be supersampled.

class Circle:
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r
        self.box = (cx - r, cy - r, cx + r, cy + r)

    def distance(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        return math.sqrt(dx * dx + dy * dy) - self.r


class Ring:
    """A circle's outline of the given width, centred on radius r."""

    def __init__(self, cx, cy, r, width):
        self.cx, self.cy, self.r, self.half = cx, cy, r, width / 2
        outer = r + self.half
        self.box = (cx - outer, cy - outer, cx + outer, cy + outer)

    def distance(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        return abs(math.sqrt(dx * dx + dy * dy) - self.r) - self.half


class RoundRect:
    def __init__(self, x0, y0, x1, y1, radius):
        self.cx, self.cy = (x0 + x1) / 2, (y0 + y1) / 2
        self.hx, self.hy = (x1 - x0) / 2, (y1 - y0) / 2
        self.radius = min(radius, self.hx, self.hy)
        self.box = (x0, y0, x1, y1)

    def distance(self, x, y):
        qx = abs(x - self.cx) - self.hx + self.radius
        qy = abs(y - self.cy) - self.hy + self.radius
        ox, oy = max(qx, 0.0), max(qy, 0.0)
        return math.sqrt(ox * ox + oy * oy) + min(max(qx, qy), 0.0) - self.radius


class Line:
    """A straight stroke with round ends."""

    def __init__(self, x0, y0, x1, y1, width):
        self.x0, self.y0, self.half = x0, y0, width / 2
        self.dx, self.dy = x1 - x0, y1 - y0
        self.length2 = self.dx * self.dx + self.dy * self.dy
        self.box = (min(x0, x1) - self.half, min(y0, y1) - self.half,
                    max(x0, x1) + self.half, max(y0, y1) + self.half)

    def distance(self, x, y):
        px, py = x - self.x0, y - self.y0
        t = 0.0
        if self.length2 > 0:
            t = min(max((px * self.dx + py * self.dy) / self.length2, 0.0), 1.0)
        ex, ey = px - t * self.dx, py - t * self.dy
        return math.sqrt(ex * ex + ey * ey) - self.half


class Paint:
    """A colour for the true-colour images, and the one of the sixteen
    standard colours chosen by eye for the 16-colour images."""

    def __init__(self, rgb, vga):
        self.rgb, self.vga = rgb, vga


# Cuts a gap through everything drawn before it.
CLEAR = None

GRAPHITE = Paint((0x2F, 0x36, 0x40), BLACK)
GRAPHITE_EDGE = Paint((0x6C, 0x78, 0x87), GRAY)
GRAPHITE_TOP = Paint((0x4A, 0x55, 0x63), GRAY)
STEEL = Paint((0xB9, 0xC2, 0xCC), SILVER)
STEEL_DARK = Paint((0x7A, 0x86, 0x94), GRAY)
LENS_DARK = Paint((0x10, 0x14, 0x1A), BLACK)
LENS_GLASS = Paint((0x2A, 0x6F, 0xC9), BLUE)
GLINT = Paint((0xE8, 0xF2, 0xFF), WHITE)
LED = Paint((0xE5, 0x2B, 0x2B), RED)
RIM = Paint((0x1B, 0x5F, 0xB5), NAVY)
FACE = Paint((0xFF, 0xFF, 0xFF), WHITE)
TICK = Paint((0x5E, 0x68, 0x75), GRAY)
HAND = Paint((0x1A, 0x1F, 0x26), BLACK)


# ---------------------------------------------------------------------------
# The picture

class Layout:
    """Where the parts of the picture go at one size, in pixels.

    The small sizes have their own hand-placed layouts so that edges fall on
    pixel boundaries and strokes on pixel centres; the large image scales the
    48 px layout.  A part set to None is left out at that size.
    """

    def __init__(self, body, edge, band, ring, lens, glint, led, clock, ticks, hands):
        self.body = body      # x0, y0, x1, y1, corner radius
        self.edge = edge      # width of the body's lighter outline
        self.band = band      # lighter top face: x0, y0, x1, y1, corner radius
        self.ring = ring      # key ring: cx, cy, radius, width
        self.lens = lens      # cx, cy, barrel radius, throat radius, glass radius
        self.glint = glint    # cx, cy, radius
        self.led = led        # cx, cy, radius
        self.clock = clock    # cx, cy, gap radius, rim radius, face radius
        self.ticks = ticks    # inner radius, outer radius, width
        self.hands = hands    # hour length, minute length, width

    def scaled(self, factor):
        def scale(part):
            if part is None:
                return None
            if isinstance(part, tuple):
                return tuple(v * factor for v in part)
            return part * factor
        return Layout(*(scale(getattr(self, name)) for name in (
            "body", "edge", "band", "ring", "lens", "glint", "led", "clock", "ticks", "hands")))


LAYOUTS = {
    16: Layout(body=(0, 0, 14, 10, 2), edge=1, band=None, ring=None,
               lens=(3.5, 4.5, 2.5, 1.5, 1.5), glint=(2.5, 3.5, 0.5), led=(9.5, 2.5, 0.6),
               clock=(10.5, 10.5, 6.5, 5.5, 4.5), ticks=None, hands=(2, 3, 1)),
    24: Layout(body=(0, 2, 19, 12, 3), edge=1, band=None, ring=(19.5, 3, 2.6, 1.2),
               lens=(5, 7, 4, 3, 2.2), glint=(3.5, 5.5, 0.6), led=(12, 5, 1),
               clock=(15.5, 15.5, 9.5, 8.5, 6.5), ticks=None, hands=(3, 4.5, 1.2)),
    32: Layout(body=(1, 4, 25, 20, 4), edge=1, band=(3, 6, 23, 8, 1), ring=(25.5, 4.5, 3.5, 1.5),
               lens=(8, 12, 5.5, 4, 2.5), glint=(7, 11, 1), led=(16, 8, 1.1),
               clock=(22, 22, 11, 10, 8), ticks=None, hands=(4, 6, 2)),
    48: Layout(body=(1, 7, 39, 31, 6), edge=1, band=(4, 9, 36, 12, 2), ring=(38.5, 6.5, 4.5, 2),
               lens=(12, 18.5, 8.5, 6.5, 4), glint=(10.5, 17, 1.5), led=(25.5, 12.5, 1.8),
               clock=(32.5, 32.5, 16.5, 15.5, 12.5), ticks=(10, 11.5, 1), hands=(5.5, 8, 3)),
}


def picture(size):
    """The shapes of the picture at a given pixel size, in painting order."""
    layout = LAYOUTS.get(size) or LAYOUTS[48].scaled(size / 48.0)
    shapes = []

    def add(shape, paint):
        shapes.append((shape, paint))

    # Key ring through a lug on the camera's top right corner.
    if layout.ring:
        add(Ring(*layout.ring), STEEL_DARK)

    # Camera body: a small dark block with rounded corners.  Its lighter
    # outline keeps it visible on a dark background.
    x0, y0, x1, y1, radius = layout.body
    e = layout.edge
    add(RoundRect(x0, y0, x1, y1, radius), GRAPHITE_EDGE)
    add(RoundRect(x0 + e, y0 + e, x1 - e, y1 - e, radius - e), GRAPHITE)
    if layout.band:
        # The top face, catching the light.
        add(RoundRect(*layout.band), GRAPHITE_TOP)

    # Lens: steel barrel, dark throat, blue glass with a glint.
    lx, ly, barrel, throat, glass = layout.lens
    add(Circle(lx, ly, barrel), STEEL)
    add(Circle(lx, ly, throat), LENS_DARK)
    add(Circle(lx, ly, glass), LENS_GLASS)
    if layout.glint:
        add(Circle(*layout.glint), GLINT)

    # Recording light.
    if layout.led:
        add(Circle(*layout.led), LED)

    # Clock face in front of the lower right corner, set off from the body by
    # a transparent gap.
    cx, cy, gap, rim, face = layout.clock
    add(Circle(cx, cy, gap), CLEAR)
    add(Circle(cx, cy, rim), RIM)
    add(Circle(cx, cy, face), FACE)

    # Hour marks at 12, 3, 6 and 9.
    if layout.ticks:
        inner, outer, width = layout.ticks
        for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
            add(Line(cx + dx * inner, cy + dy * inner, cx + dx * outer, cy + dy * outer, width), TICK)

    # Three o'clock: the minute hand straight up, the hour hand straight
    # right, which stays crisp down to the smallest size.
    hour, minute, width = layout.hands
    add(Line(cx, cy, cx + hour, cy, width), HAND)
    add(Line(cx, cy, cx, cy - minute, width), HAND)

    return shapes


# ---------------------------------------------------------------------------
# Rendering

class Image:
    """The rendered picture: for each pixel, row by row, how many of its
    samples x samples subsamples each paint covers (gaps not counted)."""

    def __init__(self, size, samples):
        self.size = size
        self.samples = samples
        self.coverage = []


def render(size, samples):
    """Supersamples the picture: samples x samples points in each pixel that
    lies on an edge; pixels wholly inside or outside every shape take one
    look at their centre."""
    shapes = picture(size)
    total = samples * samples
    offsets = [(i + 0.5) / samples for i in range(samples)]
    # A pixel's corners lie at most this far from its centre.
    reach = 0.7072
    image = Image(size, samples)
    for py in range(size):
        for px in range(size):
            cx, cy = px + 0.5, py + 0.5
            relevant = []
            on_edge = False
            for shape, paint in shapes:
                x0, y0, x1, y1 = shape.box
                if cx + reach < x0 or cx - reach > x1 or cy + reach < y0 or cy - reach > y1:
                    continue
                d = shape.distance(cx, cy)
                if d >= reach:
                    continue
                if d > -reach:
                    on_edge = True
                relevant.append((shape, paint, d <= -reach))
            counts = {}
            if not on_edge:
                # The topmost shape covers the whole pixel.
                if relevant:
                    paint = relevant[-1][1]
                    if paint is not CLEAR:
                        counts[paint] = total
            else:
                for oy in offsets:
                    sy = py + oy
                    for ox in offsets:
                        sx = px + ox
                        for shape, paint, whole in reversed(relevant):
                            if whole or shape.distance(sx, sy) <= 0:
                                if paint is not CLEAR:
                                    counts[paint] = counts.get(paint, 0) + 1
                                break
            image.coverage.append(counts)
    return image


def to_rgba(image):
    """Anti-aliased colours with straight alpha, as (r, g, b, a) per pixel.
    Fully transparent pixels are black, as the AND mask expects."""
    total = image.samples * image.samples
    pixels = []
    for counts in image.coverage:
        covered = sum(counts.values())
        if covered == 0:
            pixels.append((0, 0, 0, 0))
            continue
        channels = []
        for c in range(3):
            weighted = sum(paint.rgb[c] * n for paint, n in counts.items())
            channels.append((2 * weighted + covered) // (2 * covered))
        alpha = (2 * 255 * covered + total) // (2 * total)
        if alpha == 0:
            pixels.append((0, 0, 0, 0))
        else:
            pixels.append((channels[0], channels[1], channels[2], alpha))
    return pixels


def opaque(image, counts):
    """Whether a pixel of a paletted image is drawn: at least half covered."""
    return 2 * sum(counts.values()) >= image.samples * image.samples


def to_indices_16(image):
    """Crisp 16-colour pixels: each takes the hand-picked colour of the paint
    that covers most of it.  None marks a transparent pixel."""
    pixels = []
    for counts in image.coverage:
        if not opaque(image, counts):
            pixels.append(None)
            continue
        votes = {}
        for paint, n in counts.items():
            votes[paint.vga] = votes.get(paint.vga, 0) + n
        pixels.append(max(sorted(votes), key=lambda index: votes[index]))
    return pixels


def to_indices_256(image):
    """256-colour pixels: the anti-aliased colour where the palette has a
    colour close to it, else the colour of the paint that covers most of the
    pixel, so that edges never take on a hue of their own."""
    cache = {}
    pixels = []
    for counts, (r, g, b, a) in zip(image.coverage, to_rgba(image)):
        if not opaque(image, counts):
            pixels.append(None)
            continue
        index, distance = _nearest_cached((r, g, b), cache)
        if distance > BLEND_TOLERANCE:
            ranked = sorted(counts.items(), key=lambda item: (-item[1], item[0].rgb))
            index, _ = _nearest_cached(ranked[0][0].rgb, cache)
        pixels.append(index)
    return pixels


def _nearest_cached(rgb, cache):
    if rgb not in cache:
        cache[rgb] = nearest(rgb, PALETTE_256)
    return cache[rgb]


# ---------------------------------------------------------------------------
# File formats

def png_bytes(size, rgba):
    """A PNG of an RGBA image, each row filtered the way that compresses best."""
    stride = size * 4
    raw = bytearray()
    for p in rgba:
        raw.extend(p)
    previous = bytes(stride)
    data = bytearray()
    for y in range(size):
        row = bytes(raw[y * stride:(y + 1) * stride])
        best = None
        for kind, filtered in enumerate(_png_filters(row, previous)):
            score = sum(v if v < 128 else 256 - v for v in filtered)
            if best is None or score < best[0]:
                best = (score, kind, filtered)
        data.append(best[1])
        data.extend(best[2])
        previous = row

    def chunk(tag, payload):
        body = tag + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(data), 9)) + chunk(b"IEND", b""))


def _png_filters(row, previous):
    bpp = 4
    n = len(row)
    none = row
    sub = bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 0xFF for i in range(n))
    up = bytes((row[i] - previous[i]) & 0xFF for i in range(n))
    average = bytes((row[i] - (((row[i - bpp] if i >= bpp else 0) + previous[i]) >> 1)) & 0xFF
                    for i in range(n))
    paeth = bytearray(n)
    for i in range(n):
        a = row[i - bpp] if i >= bpp else 0
        b = previous[i]
        c = previous[i - bpp] if i >= bpp else 0
        p = a + b - c
        pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
        predictor = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
        paeth[i] = (row[i] - predictor) & 0xFF
    return none, sub, up, average, bytes(paeth)


def _row_bytes(bits_per_row):
    # Bitmap rows are padded to whole 32-bit words.
    return ((bits_per_row + 31) // 32) * 4


def _and_mask(size, transparent):
    """The 1-bit AND mask, bottom row first: set bits let the screen show."""
    stride = _row_bytes(size)
    mask = bytearray()
    for y in reversed(range(size)):
        row = bytearray(stride)
        for x in range(size):
            if transparent[y * size + x]:
                row[x >> 3] |= 0x80 >> (x & 7)
        mask.extend(row)
    return bytes(mask)


def _bitmap_header(size, bit_count, image_bytes):
    # The height counts the colour bitmap and the mask together.
    return struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bit_count, 0, image_bytes, 0, 0, 0, 0)


def paletted_dib(size, indices, bit_count, palette):
    stride = _row_bytes(size * bit_count)
    pixels = bytearray()
    for y in reversed(range(size)):
        row = bytearray(stride)
        for x in range(size):
            # Transparent pixels are black so that the XOR leaves the screen alone.
            index = indices[y * size + x] or 0
            if bit_count == 8:
                row[x] = index
            else:
                row[x >> 1] |= index << (4 if x % 2 == 0 else 0)
        pixels.extend(row)
    mask = _and_mask(size, [index is None for index in indices])
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return _bitmap_header(size, bit_count, len(pixels) + len(mask)) + colours + bytes(pixels) + mask


def truecolour_dib(size, rgba):
    pixels = bytearray()
    for y in reversed(range(size)):
        for x in range(size):
            r, g, b, a = rgba[y * size + x]
            pixels.extend((b, g, r, a))
    mask = _and_mask(size, [p[3] == 0 for p in rgba])
    return _bitmap_header(size, 32, len(pixels) + len(mask)) + bytes(pixels) + mask


def ico_bytes(entries):
    """entries: (size, colour count, bit count, image data) in file order."""
    out = bytearray(struct.pack("<HHH", 0, 1, len(entries)))
    offset = 6 + 16 * len(entries)
    for size, colours, bits, data in entries:
        # A dimension of 256 is written as 0.
        out.extend(struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(data), offset))
        offset += len(data)
    for _, _, _, data in entries:
        out.extend(data)
    return bytes(out)


# ---------------------------------------------------------------------------

def samples(size):
    """Subsamples per pixel side on edges: many for the hand-placed small
    layouts, whose every pixel counts, fewer for the scaled large ones."""
    return 16 if size in LAYOUTS else 6


def build(preview_dir=None):
    """The icon's bytes; with preview_dir, also a PNG of every image in it."""
    small = {size: render(size, samples(size)) for size in SMALL_SIZES}
    large = render(LARGE_SIZE, samples(LARGE_SIZE))

    entries = []
    previews = []
    for size in SMALL_SIZES:
        indices = to_indices_16(small[size])
        entries.append((size, 16, 4, paletted_dib(size, indices, 4, PALETTE_16)))
        previews.append(("%dx%d-4bit" % (size, size), size, _paletted_rgba(indices, PALETTE_16)))
    for size in SMALL_SIZES:
        indices = to_indices_256(small[size])
        entries.append((size, 0, 8, paletted_dib(size, indices, 8, PALETTE_256)))
        previews.append(("%dx%d-8bit" % (size, size), size, _paletted_rgba(indices, PALETTE_256)))
    large_rgba = to_rgba(large)
    entries.append((LARGE_SIZE, 0, 32, png_bytes(LARGE_SIZE, large_rgba)))
    previews.append(("%dx%d-32bit" % (LARGE_SIZE, LARGE_SIZE), LARGE_SIZE, large_rgba))
    for size in SMALL_SIZES:
        rgba = to_rgba(small[size])
        entries.append((size, 0, 32, truecolour_dib(size, rgba)))
        previews.append(("%dx%d-32bit" % (size, size), size, rgba))

    if preview_dir:
        os.makedirs(preview_dir, exist_ok=True)
        for name, size, rgba in previews:
            with open(os.path.join(preview_dir, "kelvane-%s.png" % name), "wb") as f:
                f.write(png_bytes(size, rgba))
        for name, background in (("light", (0xF3, 0xF3, 0xF3)), ("dark", (0x20, 0x20, 0x20))):
            width, height, sheet = _contact_sheet(previews, background)
            with open(os.path.join(preview_dir, "sheet-%s.png" % name), "wb") as f:
                f.write(_png_rect(width, height, sheet))
    return ico_bytes(entries)


def write_hicolor(folder, name):
    """Writes the picture as DIR/<size>x<size>/apps/NAME.png for every size of
    the icon theme, the layout both of an installed theme and of an
    application's icon resources."""
    for size in HICOLOR_SIZES:
        path = os.path.join(folder, "%dx%d" % (size, size), "apps", name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png_bytes(size, to_rgba(render(size, samples(size)))))


def _paletted_rgba(indices, palette):
    return [(0, 0, 0, 0) if i is None else palette[i] + (255,) for i in indices]


def _contact_sheet(previews, background, zoom=6, gap=8):
    """Every small image enlarged, one row per colour depth, each next to
    its actual size, on an opaque background; the 256 px image at the end."""
    rows = [[p for p in previews if p[0].endswith(depth) and p[1] != LARGE_SIZE]
            for depth in ("4bit", "8bit", "32bit")]
    row_width = sum(size * zoom + size + 2 * gap for _, size, _ in rows[0]) + gap
    width = max(row_width, LARGE_SIZE + 2 * gap)
    height = gap + sum(48 * zoom + gap for _ in rows) + LARGE_SIZE + gap
    sheet = [background] * (width * height)

    def blit(left, top, size, rgba, scale):
        for y in range(size * scale):
            for x in range(size * scale):
                r, g, b, a = rgba[(y // scale) * size + x // scale]
                br, bg, bb = background
                sheet[(top + y) * width + left + x] = (
                    (r * a + br * (255 - a) + 127) // 255,
                    (g * a + bg * (255 - a) + 127) // 255,
                    (b * a + bb * (255 - a) + 127) // 255)

    top = gap
    for row in rows:
        left = gap
        for _, size, rgba in row:
            blit(left, top, size, rgba, zoom)
            left += size * zoom + gap
            blit(left, top, size, rgba, 1)
            left += size + gap
        top += 48 * zoom + gap
    large = [p for p in previews if p[1] == LARGE_SIZE][0]
    blit(gap, top, LARGE_SIZE, large[2], 1)
    return width, height, sheet


def _png_rect(width, height, rgb):
    """A plain RGB PNG, for the contact sheets."""
    data = bytearray()
    for y in range(height):
        data.append(0)
        for p in rgb[y * width:(y + 1) * width]:
            data.extend(p)

    def chunk(tag, payload):
        body = tag + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(data), 9)) + chunk(b"IEND", b""))


def main(argv=None):
    parser = argparse.ArgumentParser(description="Draw Kelvane's icon and write it as a .ico file "
                                                 "or as the PNG files of a desktop icon theme.")
    parser.add_argument("output", nargs="?", help="the .ico file to write")
    parser.add_argument("--preview", metavar="DIR",
                        help="also write a PNG of each image and two contact sheets to DIR")
    parser.add_argument("--hicolor", metavar="DIR",
                        help="write DIR/<size>x<size>/apps/NAME.png for every size of the icon theme")
    parser.add_argument("--name", help="the icon's name in the icon theme (the application id)")
    args = parser.parse_args(argv)
    if args.output is None and args.hicolor is None:
        parser.error("give the .ico file to write, or --hicolor DIR")
    if args.hicolor is not None and not args.name:
        parser.error("--hicolor needs --name")
    if args.output is not None:
        data = build(args.preview)
        with open(args.output, "wb") as f:
            f.write(data)
    if args.hicolor is not None:
        write_hicolor(args.hicolor, args.name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
