#!/usr/bin/env python3
"""Checks the resources and the imports of a built kelvane.exe.

Reads the PE file itself (resource directory, import and delay-import tables,
through pefile), so the check sees exactly the bytes that Windows loads,
whichever resource compiler produced them. Every mismatch is reported; the exit status is 1 if
there was any.

Usage: check_resources.py [--version A.B.C.D] [--max-bytes N] [--icon kelvane.ico]
                          [--sounds FOLDER] PATH/TO/kelvane.exe

With --version, the version resource and the manifest must carry that version
(the project's); without, the one below.

With --max-bytes, the file must also be at most N bytes long: the release
build is one static file whose size is part of what it promises.

With --icon, the icon group must hold that .ico file's images, byte for byte and
in its order: the program carries the icon that the build made from its SVG.

The countdown's sounds must be WAVE resources that PlaySound can play: a short
tick (130) and a longer tone at 0 (131), each a PCM file of one channel. With
--sounds, they must be the build's tick.wav and zero.wav in FOLDER, byte for byte.
"""

import hashlib
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET

import pefile

# ---------------------------------------------------------------------------
# Constants of the Windows headers used here.

RT_ICON, RT_DIALOG, RT_STRING, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 5, 6, 14, 16, 24
RT_DLGINIT = 240
# PlaySound finds a sound resource by this type name.
SOUND_TYPE = "WAVE"
SOUNDS = ((130, "tick.wav"), (131, "zero.wav"))

WS_POPUP = 0x80000000
WS_CHILD = 0x40000000
WS_VISIBLE = 0x10000000
WS_CAPTION = 0x00C00000
WS_BORDER = 0x00800000
WS_SYSMENU = 0x00080000
WS_GROUP = 0x00020000
WS_TABSTOP = 0x00010000
WS_EX_APPWINDOW = 0x00040000
DS_MODALFRAME = 0x80
DS_SETFONT = 0x40
DS_FIXEDSYS = 0x08
BS_PUSHBUTTON = 0x0
BS_DEFPUSHBUTTON = 0x1
SS_LEFT = 0x0
SS_CENTER = 0x1
SS_ICON = 0x3
SS_NOPREFIX = 0x80
ES_CENTER = 0x1
ES_AUTOHSCROLL = 0x80
ES_READONLY = 0x800
LVS_REPORT = 0x1
LVS_SINGLESEL = 0x4
LVS_SHOWSELALWAYS = 0x8
LVS_ALIGNLEFT = 0x800
LVS_NOCOLUMNHEADER = 0x4000
LVS_NOSORTHEADER = 0x8000

CHILD = WS_CHILD | WS_VISIBLE
NO_ID = 0xFFFFFFFF  # IDC_STATIC (-1) as the 32-bit id of an extended template

# Predefined control classes that a template may give as ordinals.
CLASS_ORDINALS = {0x80: "Button", 0x81: "Edit", 0x82: "Static",
                  0x83: "ListBox", 0x84: "ScrollBar", 0x85: "ComboBox"}

# ---------------------------------------------------------------------------
# What the program's resources must hold.

MAIN_DIALOG = {
    "style": WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    "ex_style": WS_EX_APPWINDOW,
    "rect": (0, 0, 358, 214),
    "title": "Kelvane",
    "font": (11, 400, 0, 238, "Microsoft Sans Serif"),
    "controls": [
        # id, class, text, (x, y, cx, cy), style
        (1, "Button", "Write data to camera", (199, 195, 83, 14),
         CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP),
        (2, "Button", "Exit", (301, 195, 50, 14), CHILD | BS_PUSHBUTTON | WS_TABSTOP),
        (1000, "SysListView32", "", (7, 34, 344, 77),
         CHILD | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_ALIGNLEFT
         | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP),
        (1001, "Static", "1. Select the disk drive of your camera in the window above.",
         (7, 115, 344, 8), CHILD | SS_LEFT | WS_GROUP),
        (NO_ID, "Static",
         "This program will automatically set the Date and Time for the #11 camera.\n"
         "Please ensure that the camera is connected and is visible in the Drive window below.",
         (7, 9, 344, 16), CHILD | SS_CENTER | WS_GROUP),
        (1002, "Static",
         "3. Press the camera \"Power\" button for 2-3 seconds until the yellow LED turns off.",
         (7, 135, 344, 8), CHILD | SS_LEFT | WS_GROUP),
        (1003, "Static", "", (15, 145, 251, 8),
         CHILD | SS_LEFT | WS_GROUP),
        (1004, "Static",
         "4. Disconnect the camera from the PC and Turn it on when the counter shows 0 seconds.",
         (7, 155, 304, 8), CHILD | SS_LEFT | WS_GROUP),
        (1005, "Edit", "", (315, 153, 36, 21),
         CHILD | ES_CENTER | ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP),
        (1006, "Button", "Restart", (7, 195, 50, 14), CHILD | BS_PUSHBUTTON | WS_TABSTOP),
        (1007, "Static",
         "5. Optional. Take a short video to test that the date and time have been correctly set.",
         (7, 165, 344, 8), CHILD | SS_LEFT | WS_GROUP),
        (1008, "Static", "2. Click the \"Write data to camera\" button.", (7, 125, 344, 8),
         CHILD | SS_LEFT | WS_GROUP),
        (1009, "Static", "", (0, 1, 344, 8), CHILD | SS_CENTER | WS_GROUP),
    ],
}

ABOUT_DIALOG = {
    "style": WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS,
    "ex_style": 0,
    "rect": (0, 0, 389, 168),
    "title": "About Kelvane",
    "font": (8, 0, 0, 1, "MS Shell Dlg"),
    "controls": [
        (NO_ID, "Static", 128, (14, 14, 21, 20), CHILD | SS_ICON),
        (1011, "Static", "Kelvane, $", (42, 14, 335, 8),
         CHILD | SS_CENTER | SS_NOPREFIX | WS_GROUP),
        (NO_ID, "Static",
         "This program will set the Date and Time for the #11 camera by writing the file "
         "TIMESET.TXT to the root of the SD Memory Card",
         (42, 36, 335, 23), CHILD | SS_CENTER | WS_GROUP),
        (1, "Button", "OK", (332, 147, 50, 14), CHILD | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP),
        (NO_ID, "Static", "", (42, 113, 335, 8), CHILD | SS_CENTER | WS_GROUP),
        (NO_ID, "Static", "Please see the following link for more details:", (44, 73, 282, 8),
         CHILD | SS_LEFT | WS_GROUP),
        (1012, "MfcLink",
         "The REAL (#11) HD Key Cam Thread (ANSWERS TO MOST QUESTIONS IN POSTS #1-#3) ",
         (42, 84, 335, 13), CHILD | WS_TABSTOP),
    ],
}

LINK_PROPERTIES = (b"<MFCLink_Url></MFCLink_Url><MFCLink_UrlPrefix></MFCLink_UrlPrefix>"
                   b"<MFCLink_Tooltip></MFCLink_Tooltip>"
                   b"<MFCLink_FullTextTooltip>FALSE</MFCLink_FullTextTooltip>")
ABOUT_DLGINIT = struct.pack("<HHI", 1012, 0x037C, len(LINK_PROPERTIES)) + LINK_PROPERTIES + b"\0\0"

ABOUT_MENU_STRING = (101, "&About Kelvane...")

VERSION = (1, 0, 0, 1)
VERSION_TEXT = "1.0.0.1"

# Five images: (width, bits per pixel), all square, all with alpha; the 256-pixel one is PNG.
ICON_IMAGES = sorted([(256, 32), (48, 32), (32, 32), (24, 32), (16, 32)])

# DLLs present on every Windows the program runs on; anything else (a MinGW
# runtime such as libstdc++-6.dll, libgcc_s_dw2-1.dll, libwinpthread-1.dll)
# would have to be shipped beside the program.
SYSTEM_DLLS = {
    "KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "COMCTL32.DLL", "SHELL32.DLL",
    "ADVAPI32.DLL", "VERSION.DLL", "MSVCRT.DLL", "COMDLG32.DLL", "OLE32.DLL",
    "OLEAUT32.DLL", "SHLWAPI.DLL", "UXTHEME.DLL", "IMM32.DLL", "WINMM.DLL",
    "NTDLL.DLL", "RPCRT4.DLL", "WS2_32.DLL",
}

# ---------------------------------------------------------------------------
# Reading the PE file.


class FormatError(Exception):
    pass


def load(data):
    """The PE image with its resource, import and delay-import directories read."""
    try:
        pe = pefile.PE(data=data, fast_load=True)
        pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY[name] for name in (
            "IMAGE_DIRECTORY_ENTRY_RESOURCE", "IMAGE_DIRECTORY_ENTRY_IMPORT",
            "IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT")])
    except pefile.PEFormatError as error:
        raise FormatError(error.value)
    # pefile reads what there is of a cut-off file and only warns.
    end = max((section.PointerToRawData + section.SizeOfRawData for section in pe.sections), default=0)
    if end > len(data):
        raise FormatError(f"the file ends at {len(data)} bytes, before its sections do at {end}")
    return pe


def read_resources(pe):
    """Returns {(type, name): {language: bytes}}; string names as str, ids as int."""
    def key(entry):
        return str(entry.name) if entry.name is not None else entry.id

    resources = {}
    root = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in root.entries if root else []:
        for name in kind.directory.entries:
            for language in name.directory.entries:
                if not hasattr(language, "data"):
                    raise FormatError("resource directory deeper than three levels")
                place = language.data.struct
                resources.setdefault((key(kind), key(name)), {})[language.id] = pe.get_data(
                    place.OffsetToData, place.Size)
    return resources


def read_imports(pe):
    tables = getattr(pe, "DIRECTORY_ENTRY_IMPORT", []) + getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", [])
    return [entry.dll.decode("ascii", "replace") for entry in tables]


# ---------------------------------------------------------------------------
# Decoding resource formats.


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, fmt):
        values = struct.unpack_from("<" + fmt, self.data, self.at)
        self.at += struct.calcsize("<" + fmt)
        return values if len(values) > 1 else values[0]

    def align(self, boundary):
        self.at = (self.at + boundary - 1) // boundary * boundary

    def wide_string(self):
        end = self.at
        while self.data[end:end + 2] != b"\0\0":
            end += 2
            if end >= len(self.data):
                raise FormatError("unterminated UTF-16 string")
        text = self.data[self.at:end].decode("utf-16-le")
        self.at = end + 2
        return text

    def string_or_ordinal(self):
        """A template's sz_Or_Ord: None when empty, an int for an ordinal, else the text."""
        (first,) = struct.unpack_from("<H", self.data, self.at)
        if first == 0x0000:
            self.at += 2
            return None
        if first == 0xFFFF:
            self.at += 2
            return self.take("H")
        return self.wide_string()


def parse_dialog_ex(data):
    r = Reader(data)
    version, signature = r.take("HH")
    if (version, signature) != (1, 0xFFFF):
        raise FormatError("not an extended dialog template (version %d, signature 0x%x)"
                          % (version, signature))
    dialog = {}
    dialog["help_id"], dialog["ex_style"], dialog["style"] = r.take("III")
    count = r.take("H")
    dialog["rect"] = r.take("hhhh")
    dialog["menu"] = r.string_or_ordinal()
    dialog["class"] = r.string_or_ordinal()
    dialog["title"] = r.wide_string()
    dialog["font"] = None
    if dialog["style"] & DS_SETFONT:
        point_size, weight, italic, charset = r.take("HHBB")
        dialog["font"] = (point_size, weight, italic, charset, r.wide_string())
    controls = []
    for _ in range(count):
        r.align(4)
        control = {}
        control["help_id"], control["ex_style"], control["style"] = r.take("III")
        control["rect"] = r.take("hhhh")
        control["id"] = r.take("I")
        control["class"] = r.string_or_ordinal()
        control["text"] = r.string_or_ordinal()
        extra = r.take("H")
        control["extra"] = data[r.at:r.at + extra]
        r.at += extra
        controls.append(control)
    dialog["controls"] = controls
    dialog["trailing"] = len(data) - r.at
    return dialog


def parse_string_block(data):
    r = Reader(data)
    strings = []
    for _ in range(16):
        length = r.take("H")
        strings.append(data[r.at:r.at + 2 * length].decode("utf-16-le"))
        r.at += 2 * length
    return strings


def parse_version_node(data, at):
    """One node of a version resource: (key, value, children, end)."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, at)
    end = at + length
    r = Reader(data)
    r.at = at + 6
    key = r.wide_string()
    r.align(4)
    if value_type == 1:
        raw = data[r.at:r.at + 2 * value_length]
        r.at += 2 * value_length
        value = raw.decode("utf-16-le")
    else:
        value = data[r.at:r.at + value_length]
        r.at += value_length
    r.align(4)
    children = []
    while r.at < end:
        child = parse_version_node(data, r.at)
        children.append(child)
        r.at = (child[3] + 3) // 4 * 4
    return key, value, children, end


# ---------------------------------------------------------------------------
# The checks.


class Check:
    def __init__(self):
        self.passed = 0
        self.failures = []
        self.notes = []

    def equal(self, what, actual, expected):
        if actual == expected:
            self.passed += 1
        else:
            self.failures.append("%s: got %r, expected %r" % (what, actual, expected))

    def true(self, what, condition, detail=""):
        if condition:
            self.passed += 1
        else:
            self.failures.append("%s%s" % (what, ": " + detail if detail else ""))


def single(check, resources, type_id, name, what):
    variants = resources.get((type_id, name), {})
    check.true("%s is present" % what, len(variants) >= 1)
    check.true("%s exists in one language only" % what, len(variants) <= 1,
               "languages %s" % sorted(variants))
    return next(iter(variants.values()), None)


def class_name(value):
    return CLASS_ORDINALS.get(value, value) if isinstance(value, int) else value


def style_text(value):
    return "0x%08x" % value


def check_dialog(check, data, expected, what):
    try:
        dialog = parse_dialog_ex(data)
    except (FormatError, struct.error, UnicodeDecodeError) as error:
        check.true("%s decodes" % what, False, str(error))
        return
    check.equal(what + " style", style_text(dialog["style"]), style_text(expected["style"]))
    check.equal(what + " extended style", style_text(dialog["ex_style"]),
                style_text(expected["ex_style"]))
    check.equal(what + " help id", dialog["help_id"], 0)
    check.equal(what + " position and size", dialog["rect"], expected["rect"])
    check.equal(what + " menu", dialog["menu"], None)
    check.equal(what + " window class", dialog["class"], None)
    check.equal(what + " caption", dialog["title"], expected["title"])
    check.equal(what + " font (points, weight, italic, charset, face)",
                dialog["font"], expected["font"])
    check.equal(what + " bytes after the last control", dialog["trailing"], 0)
    check.equal(what + " control count", len(dialog["controls"]), len(expected["controls"]))
    respelled = set()
    for order, (actual, wanted) in enumerate(zip(dialog["controls"], expected["controls"]), 1):
        control_id, cls, text, rect, style = wanted
        name = "%s control %d (id %d)" % (what, order, control_id if control_id != NO_ID else -1)
        check.equal(name + " id", actual["id"], control_id)
        # Window classes are matched without regard to case by Windows, and
        # windres stores named classes in capitals; the name itself must match.
        got_class = class_name(actual["class"])
        check.true(name + " class", isinstance(got_class, str)
                   and got_class.lower() == cls.lower(),
                   "got %r, expected %r" % (actual["class"], cls))
        if isinstance(got_class, str) and got_class.lower() == cls.lower() and got_class != cls:
            respelled.add(got_class)
        # An empty text is stored as a lone zero, the same as no text.
        check.equal(name + " text", "" if actual["text"] is None else actual["text"], text)
        check.equal(name + " position and size", actual["rect"], rect)
        check.equal(name + " style", style_text(actual["style"]), style_text(style))
        check.equal(name + " extended style", actual["ex_style"], 0)
        check.equal(name + " help id", actual["help_id"], 0)
        check.equal(name + " creation data", actual["extra"], b"")
    if respelled:
        check.notes.append("%s stores control classes in another case: %s"
                           % (what, ", ".join(sorted(respelled))))


def check_version(check, data, exe_name):
    try:
        key, fixed, children, end = parse_version_node(data, 0)
    except (FormatError, struct.error, UnicodeDecodeError) as error:
        check.true("version resource decodes", False, str(error))
        return
    check.equal("version resource key", key, "VS_VERSION_INFO")
    check.equal("version fixed part size", len(fixed), 52)
    if len(fixed) != 52:
        return
    fields = struct.unpack("<13I", fixed)
    check.equal("version signature", hex(fields[0]), hex(0xFEEF04BD))

    def four(ms, ls):
        return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)

    check.equal("file version", four(fields[2], fields[3]), VERSION)
    check.equal("product version", four(fields[4], fields[5]), VERSION)
    check.equal("version flags mask", hex(fields[6]), hex(0x3F))
    check.equal("version flags", fields[7], 0)
    check.equal("version operating system", hex(fields[8]), hex(0x40004))
    check.equal("version file type", fields[9], 1)
    check.equal("version file subtype", fields[10], 0)
    check.equal("version file date", (fields[11], fields[12]), (0, 0))

    blocks = {child[0]: child for child in children}
    check.equal("version blocks", sorted(blocks), ["StringFileInfo", "VarFileInfo"])
    string_info = blocks.get("StringFileInfo")
    tables = {table[0]: table for table in string_info[2]} if string_info else {}
    check.equal("version string tables", sorted(tables), ["040904B0"])
    table = tables.get("040904B0")
    if table:
        values = {}
        for value_key, value, _, _ in table[2]:
            # The stored length counts the terminating zero.
            check.true("version value %s ends in a zero" % value_key, value.endswith("\0"))
            values[value_key] = value.rstrip("\0")
        for value_key, wanted in [("FileDescription", "Kelvane"),
                                  ("FileVersion", VERSION_TEXT),
                                  ("ProductVersion", VERSION_TEXT),
                                  ("InternalName", exe_name),
                                  ("OriginalFilename", exe_name),
                                  ("ProductName", "Kelvane")]:
            check.equal("version value %s" % value_key, values.get(value_key), wanted)
        for value_key in ("CompanyName", "LegalCopyright"):
            check.true("version value %s is given" % value_key, bool(values.get(value_key)))
    var_info = blocks.get("VarFileInfo")
    translations = [child for child in var_info[2] if child[0] == "Translation"] if var_info else []
    check.equal("version translation entries", len(translations), 1)
    if translations:
        value = translations[0][1]
        pairs = [struct.unpack_from("<HH", value, i) for i in range(0, len(value) // 4 * 4, 4)]
        check.equal("version translation", pairs, [(0x0409, 1200)])


def local(tag):
    return tag.rsplit("}", 1)[-1]


def check_manifest(check, data, architecture):
    try:
        root = ET.fromstring(data)
    except ET.ParseError as error:
        check.true("manifest is well-formed XML", False, str(error))
        return
    asm_v1 = "{urn:schemas-microsoft-com:asm.v1}"
    check.equal("manifest root", root.tag, asm_v1 + "assembly")
    check.equal("manifest version", root.get("manifestVersion"), "1.0")
    identity = root.find(asm_v1 + "assemblyIdentity")
    check.true("manifest names the program", identity is not None)
    if identity is not None:
        check.equal("program identity type", identity.get("type"), "win32")
        check.equal("program identity version", identity.get("version"), VERSION_TEXT)
        check.equal("program identity architecture", identity.get("processorArchitecture"),
                    architecture)
        check.true("program identity has a name", bool(identity.get("name")))
    dependencies = root.findall("./%sdependency/%sdependentAssembly/%sassemblyIdentity"
                                % (asm_v1, asm_v1, asm_v1))
    check.equal("manifest dependencies", [d.get("name") for d in dependencies],
                ["Microsoft.Windows.Common-Controls"])
    if dependencies:
        attributes = dict(dependencies[0].attrib)
        check.equal("common controls dependency", attributes, {
            "type": "win32",
            "name": "Microsoft.Windows.Common-Controls",
            "version": "6.0.0.0",
            "processorArchitecture": architecture,
            "publicKeyToken": "6595b64144ccf1df",
            "language": "*",
        })
    levels = [e for e in root.iter() if local(e.tag) == "requestedExecutionLevel"]
    check.equal("requested execution levels",
                [(e.get("level"), e.get("uiAccess")) for e in levels], [("asInvoker", "false")])
    trust = [e for e in root if local(e.tag) == "trustInfo"]
    check.true("execution level sits in trustInfo/security/requestedPrivileges",
               any(local(p.tag) == "requestedPrivileges"
                   and any(local(l.tag) == "requestedExecutionLevel" for l in p)
                   for t in trust for s in t if local(s.tag) == "security" for p in s))
    dpi = [e for e in root.iter() if local(e.tag) == "dpiAware"]
    check.equal("dpiAware settings", [(e.tag, (e.text or "").strip()) for e in dpi],
                [("{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware", "true")])
    check.true("dpiAware sits in application/windowsSettings",
               any(local(a.tag) == "application" and any(local(w.tag) == "windowsSettings"
                                                         and any(local(d.tag) == "dpiAware" for d in w)
                                                         for w in a)
                   for a in root))


def icon_image_depth(image):
    """(width, height, bits per pixel, is PNG) of one RT_ICON image."""
    if image[:8] == b"\x89PNG\r\n\x1a\n":
        width, height, bit_depth, colour_type = struct.unpack_from(">IIBB", image, 16)
        channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour_type, 0)
        return width, height, bit_depth * channels, True
    header_size, width, height, planes, bits = struct.unpack_from("<IiiHH", image, 0)
    if header_size < 40:
        raise FormatError("icon image header of %d bytes" % header_size)
    # The stored height covers the colour and the mask bitmaps.
    return width, height // 2, planes * bits, False


def ico_images(icon):
    """The directory fields (width, height, colours, reserved, planes, bits) and the
    bytes of each image of an .ico file, in its order."""
    reserved, kind, count = struct.unpack_from("<HHH", icon, 0)
    if (reserved, kind) != (0, 1):
        raise FormatError("not an icon file")
    images = []
    for index in range(count):
        fields = struct.unpack_from("<BBBBHHII", icon, 6 + 16 * index)
        length, offset = fields[6:]
        images.append((fields[:6], icon[offset:offset + length]))
    return images


def check_icon_group(check, resources, group, icon=None):
    r = Reader(group)
    reserved, kind, count = r.take("HHH")
    check.equal("icon group header (reserved, type)", (reserved, kind), (0, 1))
    check.equal("icon group entries", count, len(ICON_IMAGES))
    check.equal("icon group size", len(group), 6 + 14 * count)
    images = []
    carried = []
    for index in range(count):
        width, height, colours, reserved, planes, bits, size, image_id = r.take("BBBBHHIH")
        variants = resources.get((RT_ICON, image_id), {})
        what = "icon group entry %d (image %d)" % (index + 1, image_id)
        check.true(what + " refers to an icon image", len(variants) == 1,
                   "%d images with that id" % len(variants))
        if len(variants) != 1:
            continue
        image = next(iter(variants.values()))
        carried.append(((width, height, colours, reserved, planes, bits), image))
        check.equal(what + " byte count", size, len(image))
        try:
            real_width, real_height, depth, png = icon_image_depth(image)
        except (FormatError, struct.error) as error:
            check.true(what + " decodes", False, str(error))
            continue
        check.equal(what + " size matches its image", (width or 256, height or 256),
                    (real_width, real_height))
        check.true(what + " is square", real_width == real_height)
        check.equal(what + " is PNG exactly when 256 pixels wide", png, real_width == 256)
        images.append((real_width, depth))
    check.equal("icon images (size, bits per pixel)", sorted(images), ICON_IMAGES)
    if icon is not None:
        expected = ico_images(icon)
        check.equal("icon group entries and images are the icon file's, in its order",
                    [(fields, len(data), hashlib.sha256(data).hexdigest()) for fields, data in carried],
                    [(fields, len(data), hashlib.sha256(data).hexdigest()) for fields, data in expected])


def wave_seconds(data):
    """The length in seconds of a PCM WAVE file of one channel, None when it is not one."""
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        return None
    at, format_, frames = 12, None, None
    while at + 8 <= len(data):
        chunk, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        if chunk == b"fmt " and size >= 16:
            format_ = struct.unpack_from("<HHIIHH", data, at + 8)
        elif chunk == b"data" and format_:
            tag, channels, rate, _, block, _ = format_
            if tag != 1 or channels != 1 or rate == 0 or block == 0 or at + 8 + size > len(data):
                return None
            frames = size // block
            return frames / rate
        at += 8 + size + (size & 1)
    return None


def check_sounds(check, resources, sounds=None):
    lengths = []
    for sound_id, file_name in SOUNDS:
        what = "sound %d" % sound_id
        data = single(check, resources, SOUND_TYPE, sound_id, what)
        if data is None:
            continue
        seconds = wave_seconds(data)
        check.true(what + " is a PCM WAVE file of one channel", seconds is not None)
        if seconds is not None:
            lengths.append(seconds)
        if sounds is not None:
            check.equal(what + " is the build's " + file_name, hashlib.sha256(data).hexdigest(),
                        hashlib.sha256(sounds[file_name]).hexdigest())
    if len(lengths) == 2:
        check.true("sound 130 (the tick) is shorter than sound 131 (the tone)", 0 < lengths[0] < lengths[1],
                   "%.3f s and %.3f s" % tuple(lengths))


def check_image(data, exe_name, max_bytes=None, icon=None, sounds=None):
    """Checks the bytes of an executable whose file name is exe_name, its
    length when max_bytes is given, its icon against the .ico file's bytes
    when icon is given and its sounds against the files' bytes
    ({file name: bytes}) when sounds is given."""
    check = Check()
    if max_bytes is not None:
        check.true("file size at most %d bytes" % max_bytes, len(data) <= max_bytes,
                   "%d bytes" % len(data))
    pe = load(data)
    # The manifest names the processor of the image: x86 for the 32-bit
    # product, amd64 for the 64-bit build that runs the tests.
    machine = pe.FILE_HEADER.Machine
    architecture = {pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"]: "x86",
                    pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]: "amd64"}.get(machine)
    check.true("machine is i386 or AMD64", architecture is not None, "0x%04x" % machine)
    resources = read_resources(pe)

    data = single(check, resources, RT_DIALOG, 102, "dialog 102")
    if data is not None:
        check_dialog(check, data, MAIN_DIALOG, "dialog 102")
    data = single(check, resources, RT_DIALOG, 100, "dialog 100")
    if data is not None:
        check_dialog(check, data, ABOUT_DIALOG, "dialog 100")
    data = single(check, resources, RT_DLGINIT, 100, "dialog initialisation data 100")
    if data is not None:
        check.equal("dialog initialisation data 100", data.hex(), ABOUT_DLGINIT.hex())
    string_id, text = ABOUT_MENU_STRING
    data = single(check, resources, RT_STRING, string_id // 16 + 1, "string block of %d" % string_id)
    if data is not None:
        check.equal("string %d" % string_id, parse_string_block(data)[string_id % 16], text)
    data = single(check, resources, RT_VERSION, 1, "version resource 1")
    if data is not None:
        check_version(check, data, exe_name)
    data = single(check, resources, RT_MANIFEST, 1, "manifest 1")
    if data is not None:
        check_manifest(check, data, architecture)
    check.equal("manifests", sorted((str(name) for kind, name in resources if kind == RT_MANIFEST)), ["1"])
    data = single(check, resources, RT_GROUP_ICON, 128, "icon group 128")
    if data is not None:
        check_icon_group(check, resources, data, icon)
    check_sounds(check, resources, sounds)

    imports = read_imports(pe)
    check.true("imports are read", bool(imports))
    foreign = sorted({name for name in imports if name.upper() not in SYSTEM_DLLS})
    check.equal("imported DLLs that are not part of Windows", foreign, [])
    check.architecture = architecture
    check.imports = imports
    return check


def main(argv):
    global VERSION, VERSION_TEXT
    max_bytes = None
    if len(argv) >= 4 and argv[1] == "--version" and re.fullmatch(r"\d+\.\d+\.\d+\.\d+", argv[2]):
        VERSION_TEXT = argv[2]
        VERSION = tuple(int(part) for part in VERSION_TEXT.split("."))
        argv = argv[:1] + argv[3:]
    if len(argv) >= 4 and argv[1] == "--max-bytes" and argv[2].isdigit():
        max_bytes = int(argv[2])
        argv = argv[:1] + argv[3:]
    icon_path = None
    if len(argv) >= 4 and argv[1] == "--icon":
        icon_path = argv[2]
        argv = argv[:1] + argv[3:]
    sounds_folder = None
    if len(argv) >= 4 and argv[1] == "--sounds":
        sounds_folder = argv[2]
        argv = argv[:1] + argv[3:]
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    path = argv[1]
    try:
        icon = None
        if icon_path is not None:
            with open(icon_path, "rb") as stream:
                icon = stream.read()
        sounds = None
        if sounds_folder is not None:
            sounds = {}
            for _, file_name in SOUNDS:
                with open(os.path.join(sounds_folder, file_name), "rb") as stream:
                    sounds[file_name] = stream.read()
        with open(path, "rb") as stream:
            data = stream.read()
        check = check_image(data, os.path.basename(path), max_bytes, icon, sounds)
    except (OSError, FormatError, struct.error, ValueError, IndexError) as error:
        print("FAIL: cannot read %s: %s" % (path, error))
        return 1
    print("%s: %s image of %d bytes, imports %s"
          % (path, check.architecture, len(data), ", ".join(check.imports)))
    for note in check.notes:
        print("note: " + note)
    for failure in check.failures:
        print("FAIL: " + failure)
    print("%d passed, %d failed" % (check.passed, len(check.failures)))
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
