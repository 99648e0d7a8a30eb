#!/usr/bin/env python3
"""Shows that check_resources.py notices each kind of fault in a built kelvane.exe.

Each case copies the executable's bytes, changes one value in place (same
length, so the file stays well-formed) and expects the check to name exactly
that value. The unchanged executable must pass.

Usage: test_check_resources.py PATH/TO/kelvane.exe [unittest options]
"""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_resources as cr  # noqa: E402

EXE = None


def utf16(text):
    return text.encode("utf-16-le")


def resource_offset(image, type_id, name):
    """File offset of a resource's data (there is one language of each)."""
    (data,) = cr.read_resources(cr.load(bytes(image)))[(type_id, name)].values()
    offset = bytes(image).find(data)
    assert offset >= 0
    return offset, data


def replace_in(image, type_id, name, old, new):
    """Replaces the one occurrence of old inside a resource with new."""
    assert len(old) == len(new)
    offset, data = resource_offset(image, type_id, name)
    assert data.count(old) == 1, "%r occurs %d times" % (old, data.count(old))
    at = offset + data.index(old)
    image[at:at + len(old)] = new


def replace_import(image, index):
    """Gives the index-th imported DLL a name that no Windows has."""
    pe = cr.load(bytes(image))
    at = pe.get_offset_from_rva(pe.DIRECTORY_ENTRY_IMPORT[index].struct.Name)
    length = bytes(image).index(b"\0", at) - at
    image[at:at + length] = b"x" * (length - 4) + b".dll"


def dialog_header(ex_style, style):
    return b"\x01\x00\xff\xff" + struct.pack("<III", 0, ex_style, style)


def control_record(style, x, y, cx, cy, control_id):
    return struct.pack("<IIIhhhhI", 0, 0, style, x, y, cx, cy, control_id)


def link_class(image):
    """The link control's class as stored (resource compilers differ in case)."""
    _, data = resource_offset(image, cr.RT_DIALOG, 100)
    for spelling in ("MfcLink", "MFCLINK"):
        if utf16(spelling + "\0") in data:
            return utf16(spelling)
    raise AssertionError("no link class in dialog 100")


def dependency_architecture(image):
    """The dependency's processor attribute, with the attribute after it."""
    _, data = resource_offset(image, cr.RT_MANIFEST, 1)
    start = data.index(b"Microsoft.Windows.Common-Controls")
    at = data.index(b'processorArchitecture="', start)
    return data[at:data.index(b"publicKeyToken", at)]


def other_architecture(image):
    attribute = dependency_architecture(image)
    value = attribute.split(b'"')[1]
    return attribute.replace(b'"' + value + b'"', b'"' + b"z" * len(value) + b'"')


def icon_group_head(image):
    """The group header and its first entry."""
    _, data = resource_offset(image, cr.RT_GROUP_ICON, 128)
    return data[:20]


def icon_file_of(image):
    """The .ico file of the executable's icon group 128: its entries and images, in its order."""
    resources = cr.read_resources(cr.load(bytes(image)))
    (group,) = resources[(cr.RT_GROUP_ICON, 128)].values()
    count, = struct.unpack_from("<H", group, 4)
    entries = [struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i) for i in range(count)]
    images = [next(iter(resources[(cr.RT_ICON, entry[7])].values())) for entry in entries]
    icon = bytearray(struct.pack("<HHH", 0, 1, count))
    offset = 6 + 16 * count
    for entry, data in zip(entries, images):
        icon += struct.pack("<BBBBHHII", *entry[:6], len(data), offset)
        offset += len(data)
    return bytes(icon + b"".join(images))


def fixed_version(image):
    _, data = resource_offset(image, cr.RT_VERSION, 1)
    at = data.index(struct.pack("<I", 0xFEEF04BD))
    return data[at:at + 52]


def translation(image):
    _, data = resource_offset(image, cr.RT_VERSION, 1)
    at = data.index(utf16("Translation\0"))
    return data[at:at + 28]


# name: (change made to the image, beginning of the failure it must cause)
FAULTS = {
    "main dialog not visible": (
        lambda im: replace_in(im, cr.RT_DIALOG, 102, dialog_header(0x40000, 0x90C800C0),
                              dialog_header(0x40000, 0x80C800C0)),
        "dialog 102 style"),
    "about box gets a taskbar button": (
        lambda im: replace_in(im, cr.RT_DIALOG, 100, dialog_header(0, 0x80C800C8),
                              dialog_header(0x40000, 0x80C800C8)),
        "dialog 100 extended style"),
    "main dialog font in another character set": (
        lambda im: replace_in(im, cr.RT_DIALOG, 102,
                              struct.pack("<HHBB", 11, 400, 0, 238) + utf16("Microsoft"),
                              struct.pack("<HHBB", 11, 400, 0, 0) + utf16("Microsoft")),
        "dialog 102 font"),
    "about box font without its charset": (
        lambda im: replace_in(im, cr.RT_DIALOG, 100,
                              struct.pack("<HHBB", 8, 0, 0, 1) + utf16("MS Shell Dlg"),
                              struct.pack("<HHBB", 8, 0, 0, 0) + utf16("MS Shell Dlg")),
        "dialog 100 font"),
    "drive list without border": (
        lambda im: replace_in(im, cr.RT_DIALOG, 102, control_record(0x5081C80D, 7, 34, 344, 77, 1000),
                              control_record(0x5001C80D, 7, 34, 344, 77, 1000)),
        "dialog 102 control 3 (id 1000) style"),
    "countdown box one unit to the right": (
        lambda im: replace_in(im, cr.RT_DIALOG, 102, control_record(0x50810881, 315, 153, 36, 21, 1005),
                              control_record(0x50810881, 316, 153, 36, 21, 1005)),
        "dialog 102 control 9 (id 1005) position and size"),
    "restart button with another id": (
        lambda im: replace_in(im, cr.RT_DIALOG, 102, control_record(0x50010000, 7, 195, 50, 14, 1006),
                              control_record(0x50010000, 7, 195, 50, 14, 1010)),
        "dialog 102 control 10 (id 1006) id"),
    "step 2 with single quotes": (
        lambda im: replace_in(im, cr.RT_DIALOG, 102, utf16('"Write data to camera"'),
                              utf16("'Write data to camera'")),
        "dialog 102 control 12 (id 1008) text"),
    "introduction on one line": (
        lambda im: replace_in(im, cr.RT_DIALOG, 102, utf16("camera.\n"), utf16("camera. ")),
        "dialog 102 control 5 (id -1) text"),
    "link in another class": (
        lambda im: replace_in(im, cr.RT_DIALOG, 100, link_class(im), utf16("MfcLine")),
        "dialog 100 control 7 (id 1012) class"),
    "link text without its trailing space": (
        lambda im: replace_in(im, cr.RT_DIALOG, 100, utf16("#1-#3) \0"), utf16("#1-#3).\0")),
        "dialog 100 control 7 (id 1012) text"),
    "version line that shows a prefix": (
        lambda im: replace_in(im, cr.RT_DIALOG, 100, control_record(0x50020081, 42, 14, 335, 8, 1011),
                              control_record(0x50020001, 42, 14, 335, 8, 1011)),
        "dialog 100 control 2 (id 1011) style"),
    "link properties one byte short": (
        lambda im: replace_in(im, cr.RT_DLGINIT, 100, struct.pack("<HHI", 1012, 0x37C, 157),
                              struct.pack("<HHI", 1012, 0x37C, 156)),
        "dialog initialisation data 100"),
    "full-text tooltip switched on": (
        lambda im: replace_in(im, cr.RT_DLGINIT, 100, b">FALSE<", b">TRUE <"),
        "dialog initialisation data 100"),
    "about entry without its access key": (
        lambda im: replace_in(im, cr.RT_STRING, 7, utf16("&About"), utf16(" About")),
        "string 101"),
    "product version 1.0.0.2": (
        lambda im: replace_in(im, cr.RT_VERSION, 1, fixed_version(im),
                              fixed_version(im)[:20] + struct.pack("<I", 2) + fixed_version(im)[24:]),
        "product version"),
    "debug flag set": (
        lambda im: replace_in(im, cr.RT_VERSION, 1, fixed_version(im),
                              fixed_version(im)[:28] + struct.pack("<I", 1) + fixed_version(im)[32:]),
        "version flags"),
    "translation for code page 1252": (
        lambda im: replace_in(im, cr.RT_VERSION, 1, translation(im),
                              translation(im)[:24] + struct.pack("<HH", 0x409, 1252)),
        "version translation"),
    "manifest asks for more rights": (
        lambda im: replace_in(im, cr.RT_MANIFEST, 1, b'"asInvoker"', b'"asInvokex"'),
        "requested execution levels"),
    "manifest not DPI aware": (
        lambda im: replace_in(im, cr.RT_MANIFEST, 1, b">true</dpiAware>", b">True</dpiAware>"),
        "dpiAware settings"),
    "common controls version 5": (
        lambda im: replace_in(im, cr.RT_MANIFEST, 1, b'version="6.0.0.0"', b'version="5.8.0.0"'),
        "common controls dependency"),
    "common controls of another processor": (
        lambda im: replace_in(im, cr.RT_MANIFEST, 1, dependency_architecture(im),
                              other_architecture(im)),
        "common controls dependency"),
    "icon group entry with a wrong byte count": (
        lambda im: replace_in(im, cr.RT_GROUP_ICON, 128, icon_group_head(im),
                              icon_group_head(im)[:14]
                              + struct.pack("<I", struct.unpack_from("<I", icon_group_head(im), 14)[0] + 1)
                              + icon_group_head(im)[18:]),
        "icon group entry 1"),
    "a runtime DLL imported": (
        lambda im: replace_import(im, 0),
        "imported DLLs that are not part of Windows"),
    "tick that is not a WAVE file": (
        lambda im: replace_in(im, cr.SOUND_TYPE, 130, b"RIFF", b"RIFX"),
        "sound 130 is a PCM WAVE file"),
    "tone in stereo": (
        lambda im: replace_in(im, cr.SOUND_TYPE, 131, b"\x01\x00\x01\x00", b"\x01\x00\x02\x00"),
        "sound 131 is a PCM WAVE file"),
}


class CheckResourcesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(EXE, "rb") as stream:
            cls.image = stream.read()
        cls.name = os.path.basename(EXE)

    def failures(self, image, name=None):
        return cr.check_image(bytes(image), name or self.name).failures

    def test_built_executable_passes(self):
        self.assertEqual(self.failures(self.image), [])

    def test_each_fault_is_named(self):
        for fault, (change, expected) in FAULTS.items():
            with self.subTest(fault=fault):
                image = bytearray(self.image)
                change(image)
                self.assertNotEqual(bytes(image), self.image)
                failures = self.failures(image)
                self.assertTrue(failures, "no failure reported")
                self.assertTrue(all(f.startswith(expected) for f in failures),
                                "expected only '%s...', got %s" % (expected, failures))

    def test_file_name_must_match_the_version_resource(self):
        failures = self.failures(self.image, "renamed.exe")
        self.assertEqual([f.split(":")[0] for f in failures],
                         ["version value InternalName", "version value OriginalFilename"])

    def test_size_ceiling_is_held_to_the_byte(self):
        size = len(self.image)
        self.assertEqual(cr.check_image(self.image, self.name, max_bytes=size).failures, [])
        failures = cr.check_image(self.image, self.name, max_bytes=size - 1).failures
        self.assertEqual(failures, ["file size at most %d bytes: %d bytes" % (size - 1, size)])

    def test_icon_must_be_the_icon_files_byte_for_byte(self):
        icon = icon_file_of(self.image)
        self.assertEqual(cr.check_image(self.image, self.name, icon=icon).failures, [])
        # One pixel of the last image, or the last two images in each other's places.
        changed = icon[:-1] + bytes([icon[-1] ^ 1])
        _, _, count = struct.unpack_from("<HHH", icon, 0)
        entries = [icon[6 + 16 * i:22 + 16 * i] for i in range(count)]
        swapped = icon[:6] + b"".join(entries[:-2] + [entries[-1], entries[-2]]) + icon[6 + 16 * count:]
        for other in (changed, swapped):
            with self.subTest(swapped=other is swapped):
                failures = cr.check_image(self.image, self.name, icon=other).failures
                self.assertEqual([f.split(":")[0] for f in failures],
                                 ["icon group entries and images are the icon file's, in its order"])

    def test_sounds_must_be_the_builds_files_byte_for_byte(self):
        resources = cr.read_resources(cr.load(self.image))
        sounds = {name: next(iter(resources[(cr.SOUND_TYPE, sound_id)].values()))
                  for sound_id, name in cr.SOUNDS}
        self.assertEqual(cr.check_image(self.image, self.name, sounds=sounds).failures, [])
        swapped = {"tick.wav": sounds["zero.wav"], "zero.wav": sounds["tick.wav"]}
        failures = cr.check_image(self.image, self.name, sounds=swapped).failures
        self.assertEqual([f.split(":")[0] for f in failures],
                         ["sound 130 is the build's tick.wav", "sound 131 is the build's zero.wav"])

    def test_truncated_file_is_refused(self):
        with self.assertRaises((cr.FormatError, struct.error, ValueError, IndexError)):
            cr.check_image(self.image[:0x200], self.name)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    EXE = sys.argv.pop(1)
    unittest.main()
