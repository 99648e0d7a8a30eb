#!/usr/bin/env python3
"""Checks the built Windows icon and the Linux program's installed icons against their one
source, the icon's SVG.

    check_icon.py --svg kelvane.svg --icon kelvane.ico --script windows_icon.cmake \
        --icotool icotool [--rsvg-convert rsvg-convert] IconDrawnFromSvg IconLayout
    check_icon.py --svg kelvane.svg [--icon kelvane.ico] --hicolor PREFIX/share/icons/hicolor \
        --name APP_ID --sizes 16,24,... DesktopIcons

The icon's images must be the SVG rendered at their sizes, made again byte for byte at another
time and under another SOURCE_DATE_EPOCH, and laid out as Windows expects them. The desktop
icons must be one PNG file per size in the icon theme's layout, each the SVG rendered at its
size, beside the SVG itself as the scalable icon, and show the very pixels of the Windows icon
wherever it has an image of their size.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

from icon_images import (PNG_SIGNATURE, bitmap, directory, icon_pictures, image_bytes, mask_bits,
                         png_chunks, png_rgba, render)

ARGS = None

# (size, stored as PNG) in file order: 32-bit images with alpha only.
EXPECTED_IMAGES = ((256, True), (48, False), (32, False), (24, False), (16, False))

# Chunks that carry a time or free text, which would make two builds differ or say where they ran.
UNWANTED_CHUNKS = {b"tIME", b"tEXt", b"zTXt", b"iTXt"}


def read(path):
    with open(path, "rb") as f:
        return f.read()


def differing_pixels(actual, expected):
    return sum(1 for p, q in zip(actual, expected) if p != q) + abs(len(actual) - len(expected))


class IconDrawnFromSvg(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.data = read(ARGS.icon)

    def test_each_image_is_the_svg_rendered_at_its_size(self):
        pictures = icon_pictures(self.data)
        self.assertEqual(sorted(pictures), sorted(size for size, _ in EXPECTED_IMAGES))
        for size, picture in sorted(pictures.items()):
            with self.subTest(size=size):
                fresh = png_rgba(render(ARGS.svg, size, ARGS.rsvg_convert))[2]
                wrong = differing_pixels(picture, fresh)
                self.assertEqual(wrong, 0, "%d of %d pixels differ from the SVG's" % (wrong, size * size))

    def test_large_image_is_the_rendering_itself(self):
        _, _, entries = directory(self.data)
        large = [entry for entry in entries if entry["width"] == 0]
        self.assertEqual(len(large), 1)
        self.assertEqual(image_bytes(self.data, large[0]), render(ARGS.svg, 256, ARGS.rsvg_convert))

    def test_made_again_later_and_under_another_date_it_is_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as folder:
            again = os.path.join(folder, "kelvane.ico")
            environment = dict(os.environ, SOURCE_DATE_EPOCH="86400", TZ="Pacific/Kiritimati")
            subprocess.run([ARGS.cmake, "-DSVG=" + ARGS.svg, "-DOUTPUT=" + again,
                            "-DRSVG_CONVERT=" + ARGS.rsvg_convert, "-DICOTOOL=" + ARGS.icotool,
                            "-P", ARGS.script], check=True, env=environment)
            fresh = read(again)
        if fresh != self.data:
            first = next((i for i, (a, b) in enumerate(zip(fresh, self.data)) if a != b),
                         min(len(fresh), len(self.data)))
            self.fail("%s differs from the icon made again: %d bytes against %d, first difference at byte %d"
                      % (ARGS.icon, len(self.data), len(fresh), first))


class IconLayout(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.data = read(ARGS.icon)
        cls.reserved, cls.kind, cls.entries = directory(cls.data)

    def images(self, png):
        return [(entry, size) for entry, (size, is_png) in zip(self.entries, EXPECTED_IMAGES) if is_png == png]

    def test_header_names_an_icon_with_five_images(self):
        self.assertEqual(self.reserved, 0)
        self.assertEqual(self.kind, 1, "type 1 is an icon, 2 a cursor")
        self.assertEqual(len(self.entries), len(EXPECTED_IMAGES))

    def test_entries_give_sizes_and_colour_depths_in_order(self):
        for i, (entry, (size, _)) in enumerate(zip(self.entries, EXPECTED_IMAGES)):
            with self.subTest(image=i, size=size):
                # 256 does not fit the byte and is written as 0.
                self.assertEqual(entry["width"], size % 256)
                self.assertEqual(entry["height"], size % 256)
                self.assertEqual(entry["colours"], 0)
                self.assertEqual(entry["reserved"], 0)
                self.assertEqual(entry["planes"], 1)
                self.assertEqual(entry["bits"], 32)

    def test_images_follow_the_directory_back_to_back_to_the_end_of_the_file(self):
        position = 6 + 16 * len(self.entries)
        for i, entry in enumerate(self.entries):
            with self.subTest(image=i):
                self.assertEqual(entry["offset"], position)
                self.assertGreater(entry["length"], 0)
            position = entry["offset"] + entry["length"]
        self.assertEqual(position, len(self.data))

    def test_large_image_is_a_256_pixel_rgba_png_without_time_or_text(self):
        for entry, _ in self.images(png=True):
            blob = image_bytes(self.data, entry)
            self.assertEqual(blob[:8], PNG_SIGNATURE)
            chunks = png_chunks(blob)
            self.assertTrue(all(ok for _, _, ok in chunks), "a PNG chunk has a bad checksum")
            tags = [tag for tag, _, _ in chunks]
            self.assertEqual((tags[0], tags[-1]), (b"IHDR", b"IEND"))
            self.assertEqual(UNWANTED_CHUNKS & set(tags), set())
            width, height, depth, colour_type = struct.unpack_from(">IIBB", chunks[0][1], 0)
            self.assertEqual((width, height, depth, colour_type), (256, 256, 8, 6))
            pixels = zlib.decompress(b"".join(p for tag, p, _ in chunks if tag == b"IDAT"))
            # One filter byte and 256 RGBA pixels per row.
            self.assertEqual(len(pixels), 256 * (1 + 4 * 256))

    def test_bitmaps_have_doubled_height_no_palette_and_their_bitmap_and_mask(self):
        for entry, size in self.images(png=False):
            with self.subTest(size=size):
                header, palette, _, _, expected_length = bitmap(self.data, entry)
                self.assertEqual(header["size"], 40)
                self.assertEqual(header["width"], size)
                self.assertEqual(header["height"], 2 * size, "colour bitmap and mask together")
                self.assertEqual(header["planes"], 1)
                self.assertEqual(header["bits"], 32)
                self.assertEqual(header["compression"], 0)
                self.assertEqual(palette, b"")
                self.assertEqual(entry["length"], expected_length)

    def test_bitmaps_are_masked_exactly_where_fully_transparent(self):
        # Where a program draws the icon through its mask (an image list without alpha), the
        # mask must let the screen show wherever the picture has nothing, and only there.
        for entry, size in self.images(png=False):
            with self.subTest(size=size):
                _, _, colour, mask, _ = bitmap(self.data, entry)
                transparent = mask_bits(mask, size)
                pixels = [colour[k:k + 4] for k in range(0, len(colour), 4)]
                pixels = [p for y in reversed(range(size)) for p in pixels[y * size:(y + 1) * size]]
                alphas = [p[3] for p in pixels]
                wrong = sum(1 for bit, a in zip(transparent, alphas) if bit != (a == 0))
                self.assertEqual(wrong, 0, "%d of %d mask bits disagree with the alpha" % (wrong, size * size))
                self.assertIn(255, alphas)
                # Anti-aliased edges show as partly transparent pixels.
                self.assertTrue(any(0 < a < 255 for a in alphas))
                self.assertTrue(all(p == bytes(4) for p in pixels if p[3] == 0),
                                "fully transparent pixels should be black")


class DesktopIcons(unittest.TestCase):
    def path(self, size):
        return os.path.join(ARGS.hicolor, "%dx%d" % (size, size), "apps", ARGS.name + ".png")

    def scalable_path(self):
        return os.path.join(ARGS.hicolor, "scalable", "apps", ARGS.name + ".svg")

    def test_the_theme_holds_one_icon_per_size_and_the_scalable_one_and_nothing_else(self):
        found = sorted(os.path.relpath(os.path.join(folder, name), ARGS.hicolor)
                       for folder, _, names in os.walk(ARGS.hicolor) for name in names)
        expected = [self.path(size) for size in ARGS.sizes] + [self.scalable_path()]
        self.assertEqual(found, sorted(os.path.relpath(path, ARGS.hicolor) for path in expected))

    def test_the_scalable_icon_is_the_svg(self):
        self.assertEqual(read(self.scalable_path()), read(ARGS.svg))

    def test_each_icon_is_the_svg_rendered_at_its_size(self):
        for size in ARGS.sizes:
            with self.subTest(size=size):
                self.assertEqual(read(self.path(size)), render(ARGS.svg, size, ARGS.rsvg_convert))

    def test_each_icon_is_an_rgba_png_of_its_size_with_sound_chunks(self):
        for size in ARGS.sizes:
            with self.subTest(size=size):
                blob = read(self.path(size))
                self.assertEqual(blob[:8], PNG_SIGNATURE)
                chunks = png_chunks(blob)
                self.assertTrue(all(ok for _, _, ok in chunks), "a PNG chunk has a bad checksum")
                self.assertEqual((chunks[0][0], chunks[-1][0]), (b"IHDR", b"IEND"))
                self.assertEqual(UNWANTED_CHUNKS & {tag for tag, _, _ in chunks}, set())
                width, height, pixels = png_rgba(blob)
                self.assertEqual((width, height, len(pixels)), (size, size, size * size))

    def test_each_icon_has_a_transparent_background_and_soft_edges(self):
        for size in ARGS.sizes:
            with self.subTest(size=size):
                alphas = [p[3] for p in png_rgba(read(self.path(size)))[2]]
                self.assertIn(0, alphas)
                self.assertIn(255, alphas)
                self.assertTrue(any(0 < a < 255 for a in alphas))

    def test_icons_show_the_pixels_of_the_windows_icon_of_their_size(self):
        self.assertIsNotNone(ARGS.icon, "give --icon")
        windows = icon_pictures(read(ARGS.icon))
        self.assertLessEqual(set(windows), set(ARGS.sizes), "every size of the Windows icon")
        for size in sorted(windows):
            with self.subTest(size=size):
                wrong = differing_pixels(png_rgba(read(self.path(size)))[2], windows[size])
                self.assertEqual(wrong, 0, "%d of %d pixels differ" % (wrong, size * size))


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--svg", required=True, help="the icon's SVG, its one source")
    parser.add_argument("--icon", help="the built .ico file")
    parser.add_argument("--script", help="the build's script that makes the .ico file")
    parser.add_argument("--cmake", default="cmake", help="the cmake that runs that script")
    parser.add_argument("--rsvg-convert", default="rsvg-convert", help="librsvg's renderer")
    parser.add_argument("--icotool", default="icotool", help="icoutils' icon packer")
    parser.add_argument("--hicolor", help="the installed icon theme folder (PREFIX/share/icons/hicolor)")
    parser.add_argument("--name", help="the icon's name (the application id)")
    parser.add_argument("--sizes", default="", help="the sizes installed, comma-separated")
    ARGS, rest = parser.parse_known_args()
    ARGS.sizes = tuple(sorted(int(size) for size in ARGS.sizes.split(",") if size))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
