#!/usr/bin/env python3
"""Checks the committed program icon, and the Linux program's installed icons.

    check_icon.py --script make_icon.py --icon kelvane.ico [unittest options]
    check_icon.py --script make_icon.py --icon kelvane.ico \
        --hicolor PREFIX/share/icons/hicolor --name APP_ID --sizes 16,24,... DesktopIcons

The icon must be exactly what its drawing script produces today, so that it
never goes stale, and its thirteen images must be laid out as Windows expects
them.  The desktop icons must be one PNG file per size in the icon theme's
layout, and show the very pixels of the Windows icon wherever it has an image
of their size.  Only the standard library is used.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

SCRIPT = None
ICON = None
HICOLOR = None
NAME = None
SIZES = ()

# (size, bits per pixel, stored as PNG) in file order.
EXPECTED_IMAGES = (
    [(size, 4, False) for size in (48, 32, 24, 16)]
    + [(size, 8, False) for size in (48, 32, 24, 16)]
    + [(256, 32, True)]
    + [(size, 32, False) for size in (48, 32, 24, 16)]
)

STANDARD_16 = (
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
)

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def row_bytes(bits):
    return ((bits + 31) // 32) * 4


def read_icon():
    with open(ICON, "rb") as f:
        return f.read()


def directory(data):
    """The header fields and the entries of an .ico file."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    entries = []
    for i in range(count):
        fields = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        entries.append(dict(zip(
            ("width", "height", "colours", "reserved", "planes", "bits", "length", "offset"), fields)))
    return reserved, kind, entries


def bitmap(data, entry):
    """Splits a DIB image into its header, palette, colour bitmap and mask."""
    blob = data[entry["offset"]:entry["offset"] + entry["length"]]
    header = dict(zip(
        ("size", "width", "height", "planes", "bits", "compression", "image_size",
         "xppm", "yppm", "used", "important"),
        struct.unpack_from("<IiiHHIIiiII", blob, 0)))
    bits = header["bits"]
    width = header["width"]
    rows = header["height"] // 2
    palette_length = 4 * (1 << bits) if bits <= 8 else 0
    colour_length = row_bytes(width * bits) * rows
    mask_length = row_bytes(width) * rows
    palette = blob[40:40 + palette_length]
    colour = blob[40 + palette_length:40 + palette_length + colour_length]
    mask = blob[40 + palette_length + colour_length:]
    return header, palette, colour, mask, 40 + palette_length + colour_length + mask_length


def mask_bits(mask, size):
    """The AND mask as a flat list, top row first (the file stores it bottom up)."""
    stride = row_bytes(size)
    bits = []
    for y in reversed(range(size)):
        row = mask[y * stride:(y + 1) * stride]
        bits.extend((row[x >> 3] >> (7 - (x & 7))) & 1 for x in range(size))
    return bits


def paletted_indices(colour, size, bit_count):
    stride = row_bytes(size * bit_count)
    indices = []
    for y in reversed(range(size)):
        row = colour[y * stride:(y + 1) * stride]
        for x in range(size):
            if bit_count == 8:
                indices.append(row[x])
            else:
                indices.append(row[x >> 1] >> 4 if x % 2 == 0 else row[x >> 1] & 0x0F)
    return indices


def png_chunks(blob):
    chunks = []
    pos = len(PNG_SIGNATURE)
    while pos < len(blob):
        length, tag = struct.unpack_from(">I4s", blob, pos)
        payload = blob[pos + 8:pos + 8 + length]
        crc, = struct.unpack_from(">I", blob, pos + 8 + length)
        chunks.append((tag, payload, crc == zlib.crc32(tag + payload) & 0xFFFFFFFF))
        pos += 12 + length
    return chunks


def png_rgba(blob):
    """The size and the (r, g, b, a) pixels, top row first, of an 8-bit RGBA PNG."""
    chunks = png_chunks(blob)
    width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if (depth, colour_type, interlace) != (8, 6, 0):
        raise ValueError("not an 8-bit RGBA PNG without interlacing: %r" % ((depth, colour_type, interlace),))
    data = zlib.decompress(b"".join(p for tag, p, _ in chunks if tag == b"IDAT"))
    stride = 4 * width
    previous = bytearray(stride)
    pixels = []
    for y in range(height):
        kind = data[y * (stride + 1)]
        row = bytearray(data[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - 4] if i >= 4 else 0
            b = previous[i]
            c = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                row[i] = (row[i] + a) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + b) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + ((a + b) >> 1)) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 0xFF
            elif kind != 0:
                raise ValueError("unknown PNG filter %d in row %d" % (kind, y))
        pixels.extend(tuple(row[x:x + 4]) for x in range(0, stride, 4))
        previous = row
    return width, height, pixels


def dib_rgba(colour, size):
    """The (r, g, b, a) pixels, top row first, of a 32-bit bitmap stored bottom up."""
    rows = [colour[y * 4 * size:(y + 1) * 4 * size] for y in range(size)]
    return [(row[x + 2], row[x + 1], row[x], row[x + 3]) for row in reversed(rows) for x in range(0, 4 * size, 4)]


class IconIsCurrent(unittest.TestCase):
    def test_drawing_script_reproduces_the_committed_icon(self):
        with tempfile.TemporaryDirectory() as folder:
            fresh_path = os.path.join(folder, "kelvane.ico")
            subprocess.run([sys.executable, SCRIPT, fresh_path], check=True)
            with open(fresh_path, "rb") as f:
                fresh = f.read()
        committed = read_icon()
        if fresh != committed:
            first = next((i for i, (a, b) in enumerate(zip(fresh, committed)) if a != b),
                         min(len(fresh), len(committed)))
            self.fail("%s is stale: the drawing script now gives %d bytes, the file has %d, "
                      "first difference at byte %d; run %s %s"
                      % (ICON, len(fresh), len(committed), first, SCRIPT, ICON))


class IconLayout(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.data = read_icon()
        cls.reserved, cls.kind, cls.entries = directory(cls.data)

    def test_header_names_an_icon_with_thirteen_images(self):
        self.assertEqual(self.reserved, 0)
        self.assertEqual(self.kind, 1, "type 1 is an icon, 2 a cursor")
        self.assertEqual(len(self.entries), len(EXPECTED_IMAGES))

    def test_entries_give_sizes_and_colour_depths_in_order(self):
        for i, (entry, (size, bits, _)) in enumerate(zip(self.entries, EXPECTED_IMAGES)):
            with self.subTest(image=i, size=size, bits=bits):
                # 256 does not fit the byte and is written as 0.
                self.assertEqual(entry["width"], size % 256)
                self.assertEqual(entry["height"], size % 256)
                self.assertEqual(entry["colours"], 16 if bits == 4 else 0)
                self.assertEqual(entry["reserved"], 0)
                self.assertEqual(entry["planes"], 1)
                self.assertEqual(entry["bits"], bits)

    def test_images_follow_the_directory_back_to_back_to_the_end_of_the_file(self):
        position = 6 + 16 * len(self.entries)
        for i, entry in enumerate(self.entries):
            with self.subTest(image=i):
                self.assertEqual(entry["offset"], position)
                self.assertGreater(entry["length"], 0)
            position = entry["offset"] + entry["length"]
        self.assertEqual(position, len(self.data))

    def test_large_image_is_a_256_pixel_rgba_png(self):
        i = EXPECTED_IMAGES.index((256, 32, True))
        entry = self.entries[i]
        blob = self.data[entry["offset"]:entry["offset"] + entry["length"]]
        self.assertEqual(blob[:8], PNG_SIGNATURE)
        chunks = png_chunks(blob)
        self.assertTrue(all(ok for _, _, ok in chunks), "a PNG chunk has a bad checksum")
        tags = [tag for tag, _, _ in chunks]
        self.assertEqual(tags[0], b"IHDR")
        self.assertEqual(tags[-1], b"IEND")
        width, height, depth, colour_type = struct.unpack_from(">IIBB", chunks[0][1], 0)
        self.assertEqual((width, height, depth, colour_type), (256, 256, 8, 6))
        pixels = zlib.decompress(b"".join(p for tag, p, _ in chunks if tag == b"IDAT"))
        # One filter byte and 256 RGBA pixels per row.
        self.assertEqual(len(pixels), 256 * (1 + 4 * 256))

    def test_bitmaps_have_doubled_height_and_their_palette_bitmap_and_mask(self):
        for i, (entry, (size, bits, is_png)) in enumerate(zip(self.entries, EXPECTED_IMAGES)):
            if is_png:
                continue
            with self.subTest(image=i, size=size, bits=bits):
                header, palette, _, _, expected_length = bitmap(self.data, entry)
                self.assertEqual(header["size"], 40)
                self.assertEqual(header["width"], size)
                self.assertEqual(header["height"], 2 * size, "colour bitmap and mask together")
                self.assertEqual(header["planes"], 1)
                self.assertEqual(header["bits"], bits)
                self.assertEqual(header["compression"], 0)
                self.assertEqual(len(palette), 4 * (1 << bits) if bits <= 8 else 0)
                self.assertEqual(entry["length"], expected_length)

    def test_sixteen_colour_images_use_the_standard_windows_colours(self):
        for i, (entry, (size, bits, _)) in enumerate(zip(self.entries, EXPECTED_IMAGES)):
            if bits != 4:
                continue
            with self.subTest(image=i, size=size):
                _, palette, _, _, _ = bitmap(self.data, entry)
                colours = tuple((palette[k + 2], palette[k + 1], palette[k]) for k in range(0, 64, 4))
                self.assertEqual(colours, STANDARD_16)
                self.assertEqual(bytes(palette[k + 3] for k in range(0, 64, 4)), bytes(16))

    def test_paletted_images_are_black_wherever_the_mask_lets_the_screen_show(self):
        # Windows ANDs the mask onto the screen and then XORs the colours, so
        # a transparent pixel that is not black would tint what lies behind it.
        for i, (entry, (size, bits, _)) in enumerate(zip(self.entries, EXPECTED_IMAGES)):
            if bits > 8:
                continue
            with self.subTest(image=i, size=size, bits=bits):
                _, _, colour, mask, _ = bitmap(self.data, entry)
                transparent = mask_bits(mask, size)
                indices = paletted_indices(colour, size, bits)
                self.assertIn(1, transparent, "the background should be transparent")
                self.assertIn(0, transparent, "the picture should be drawn")
                stray = [k for k in range(size * size) if transparent[k] and indices[k] != 0]
                self.assertEqual(stray, [])

    def test_paletted_images_of_one_size_share_their_outline(self):
        masks = {}
        for entry, (size, bits, _) in zip(self.entries, EXPECTED_IMAGES):
            if bits <= 8:
                masks.setdefault(size, []).append(bitmap(self.data, entry)[3])
        for size, found in masks.items():
            with self.subTest(size=size):
                self.assertEqual(len(found), 2)
                self.assertEqual(found[0], found[1])

    def test_alpha_images_are_masked_exactly_where_fully_transparent(self):
        for i, (entry, (size, bits, is_png)) in enumerate(zip(self.entries, EXPECTED_IMAGES)):
            if bits != 32 or is_png:
                continue
            with self.subTest(image=i, size=size):
                _, _, colour, mask, _ = bitmap(self.data, entry)
                transparent = mask_bits(mask, size)
                pixels = [colour[k:k + 4] for k in range(0, len(colour), 4)]
                pixels = [p for y in reversed(range(size)) for p in pixels[y * size:(y + 1) * size]]
                alphas = [p[3] for p in pixels]
                self.assertEqual(transparent, [1 if a == 0 else 0 for a in alphas])
                self.assertIn(255, alphas)
                # Anti-aliased edges show as partly transparent pixels.
                self.assertTrue(any(0 < a < 255 for a in alphas))
                self.assertTrue(all(p == bytes(4) for p in pixels if p[3] == 0),
                                "fully transparent pixels should be black")


class DesktopIcons(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if HICOLOR is None:
            raise unittest.SkipTest("give --hicolor, --name and --sizes")
        data = read_icon()
        _, _, entries = directory(data)
        # The Windows icon's true-colour pictures by size.
        cls.windows = {}
        for entry, (size, bits, is_png) in zip(entries, EXPECTED_IMAGES):
            if bits != 32:
                continue
            if is_png:
                cls.windows[size] = png_rgba(data[entry["offset"]:entry["offset"] + entry["length"]])[2]
            else:
                cls.windows[size] = dib_rgba(bitmap(data, entry)[2], size)

    def path(self, size):
        return os.path.join(HICOLOR, "%dx%d" % (size, size), "apps", NAME + ".png")

    def read(self, size):
        with open(self.path(size), "rb") as f:
            return f.read()

    def test_the_theme_holds_one_icon_per_size_and_nothing_else(self):
        found = sorted(os.path.relpath(os.path.join(folder, name), HICOLOR)
                       for folder, _, names in os.walk(HICOLOR) for name in names)
        self.assertEqual(found, sorted(os.path.relpath(self.path(size), HICOLOR) for size in SIZES))

    def test_each_icon_is_an_rgba_png_of_its_size_with_sound_chunks(self):
        for size in SIZES:
            with self.subTest(size=size):
                blob = self.read(size)
                self.assertEqual(blob[:8], PNG_SIGNATURE)
                chunks = png_chunks(blob)
                self.assertTrue(all(ok for _, _, ok in chunks), "a PNG chunk has a bad checksum")
                self.assertEqual((chunks[0][0], chunks[-1][0]), (b"IHDR", b"IEND"))
                width, height, pixels = png_rgba(blob)
                self.assertEqual((width, height, len(pixels)), (size, size, size * size))

    def test_each_icon_has_a_transparent_background_and_soft_edges(self):
        for size in SIZES:
            with self.subTest(size=size):
                alphas = [p[3] for p in png_rgba(self.read(size))[2]]
                self.assertIn(0, alphas)
                self.assertIn(255, alphas)
                self.assertTrue(any(0 < a < 255 for a in alphas))

    def test_icons_show_the_pixels_of_the_windows_icon_of_their_size(self):
        self.assertLessEqual(set(self.windows), set(SIZES), "every size of the Windows icon")
        for size in sorted(self.windows):
            with self.subTest(size=size):
                pixels = png_rgba(self.read(size))[2]
                wrong = sum(1 for p, q in zip(pixels, self.windows[size]) if p != q)
                self.assertEqual(wrong, 0, "%d of %d pixels differ" % (wrong, size * size))


def main():
    global SCRIPT, ICON, HICOLOR, NAME, SIZES
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--script", required=True, help="the icon's drawing script")
    parser.add_argument("--icon", required=True, help="the committed .ico file")
    parser.add_argument("--hicolor", help="the installed icon theme folder (PREFIX/share/icons/hicolor)")
    parser.add_argument("--name", help="the icon's name (the application id)")
    parser.add_argument("--sizes", help="the sizes installed, comma-separated")
    args, rest = parser.parse_known_args()
    SCRIPT, ICON, HICOLOR, NAME = args.script, args.icon, args.hicolor, args.name
    SIZES = tuple(sorted(int(size) for size in args.sizes.split(","))) if args.sizes else ()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
