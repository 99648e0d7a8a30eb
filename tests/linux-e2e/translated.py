"""What kelvane should show in another language: the English texts of expect.py put through
that language's translators' file, po/<language>.po, compiled here with msgfmt and read by
Python's own gettext, apart from the program's catalogues and its gettext."""

import gettext
import os
import re
import tempfile

import expect as x
from harness import run_tool

PO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "po")

SECONDS = "You have $ seconds to do this."
LRM = "\u200e"

# Languages whose script runs from right to left: GTK mirrors the window for them.
RIGHT_TO_LEFT = {"ar", "ckb", "dv", "fa", "he", "ps", "sd", "ug", "ur", "yi"}


def right_to_left(code):
    return code.split("_")[0] in RIGHT_TO_LEFT


def shipped():
    """The languages the program ships, in the order of po/LINGUAS."""
    with open(os.path.join(PO_DIR, "LINGUAS"), encoding="utf-8") as f:
        return [code for line in f for code in line.split("#", 1)[0].split()]


class Language:
    def __init__(self, code):
        self.code = code
        with tempfile.TemporaryDirectory() as folder:
            mo = os.path.join(folder, f"{code}.mo")
            run_tool(["msgfmt", "-o", mo, os.path.join(PO_DIR, f"{code}.po")], check=True)
            with open(mo, "rb") as f:
                self.catalogue = gettext.GNUTranslations(f)

    @property
    def right_to_left(self):
        return right_to_left(self.code)

    def __call__(self, english):
        text = self.catalogue.gettext(english)
        if text == english and english not in self.catalogue._catalog:
            raise KeyError(f"{self.code}: no translation of {english!r}")
        return text

    def filled(self, english, **values):
        text = self(english)
        for name, value in values.items():
            text = text.replace("{" + name + "}", value)
        return text

    # -- the texts of the window, as expect.py names the English ones

    @property
    def header(self):
        return self.filled("Version: {version}", version=x.VERSION)

    @property
    def about_name_line(self):
        return self("Kelvane, $").replace("$", self.header)

    @property
    def about_item(self):
        """The menu's About item: the Windows entry without its access key and its dots."""
        entry = re.sub(r"\(&.\)", "", self("&About Kelvane...")).replace("&", "")
        return re.sub(r"(\.\.\.|\u2026)$", "", entry).strip()

    def steps(self):
        return {number: self(text) for number, text in x.STEPS.items()}

    def seconds_label(self, seconds):
        return self.catalogue.ngettext(SECONDS, SECONDS, seconds).replace("$", str(seconds))

    def byte_size(self, count):
        """expect.format_byte_size in this language: its unit texts and decimal separator."""
        number, unit = x.format_byte_size(count).split(" ")
        return self.filled("{count} " + unit, count=number.replace(".", self(".")))

    def drive_row(self, mount_point, label, seen_at):
        fs = os.statvfs(seen_at)
        total, free = fs.f_blocks * fs.f_frsize, fs.f_bavail * fs.f_frsize
        label_part = self.filled("({label})", label=label) if label else ""
        size, free = self.byte_size(total), self.byte_size(free)
        if self.right_to_left:
            # Left-to-right marks keep the folder and sizes with Latin units in their order.
            mount_point = LRM + mount_point + LRM
            size, free = (LRM + part + LRM if re.search("[A-Za-z]", part) else part for part in (size, free))
        space = self.filled("Size of disk = {size}, Free space available = {free}", size=size, free=free)
        return f"{mount_point} {label_part}  {space}"
