#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets, one folder per target, in the layouts that the
targets' opening comments describe. Run it again after changing a layout."""

import datetime
import pathlib
import shutil
import struct

HERE = pathlib.Path(__file__).resolve().parent


def u8(v):
    return struct.pack("<B", v)


def i8(v):
    return struct.pack("<b", v)


def u16(*vs):
    return struct.pack(f"<{len(vs)}H", *vs)


def u32(v):
    return struct.pack("<I", v)


def i32(v):
    return struct.pack("<i", v)


def u64(v):
    return struct.pack("<Q", v)


def i64(v):
    return struct.pack("<q", v)


def units(text):
    """Text as 16-bit code units; a str may carry lone surrogates through surrogatepass."""
    return text.encode("utf-16-le", "surrogatepass")


def record(year, month, day, hour=0, minute=0, second=0, ms=0, weekday=0):
    """A calendar record in the field order of the system's own."""
    return u16(year, month, weekday, day, hour, minute, second, ms)


def ticks(year, month, day, hour=0, minute=0, second=0, ms=0):
    delta = datetime.datetime(year, month, day, hour, minute, second, ms * 1000) - datetime.datetime(1601, 1, 1)
    return (delta.days * 86_400 + delta.seconds) * 10_000_000 + delta.microseconds * 10


def dlginit(control, message, data):
    return u16(control, message) + u32(len(data)) + data


ABOUT_LINK = (b"<MFCLink_Url></MFCLink_Url><MFCLink_UrlPrefix></MFCLink_UrlPrefix>"
              b"<MFCLink_Tooltip></MFCLink_Tooltip><MFCLink_FullTextTooltip>FALSE</MFCLink_FullTextTooltip>")
FULL_LINK = (b"<MFCLink_Url>example.org/help</MFCLink_Url><MFCLink_UrlPrefix>https://</MFCLink_UrlPrefix>"
             b"<MFCLink_Tooltip>Help</MFCLink_Tooltip><MFCLink_FullTextTooltip>TRUE</MFCLink_FullTextTooltip>")

GIB = 1 << 30


def drive(type_, flags, total, free, label=""):
    code = units(label)
    assert len(code) <= 14, "labels of at most 7 code units"
    return u8(type_) + u8(flags) + u64(total) + u64(free) + u8(len(code) // 2) + code


def no_drive():
    return drive(1, 0, 0, 0)


def drives(mask, by_letter):
    """Records for C: to Z:, from a dict of letter -> record; the rest have no root."""
    return u32(mask) + b"".join(by_letter.get(chr(ord("A") + i), no_drive()) for i in range(2, 26))


def state_event(flags, state, drive_choice, rows, selected_count, first_selected):
    # state counts from Reset = -1; drives: 0 "", 1 "E", 2 "F", 3 "G", 4 "P" (the hint row)
    return (u8(flags) + u8(state + 1) + u8(drive_choice) + u8(len(rows)) + bytes(rows) + i8(selected_count)
            + i8(first_selected))


def letter(c):
    return u8(ord(c) - ord("A"))


def card_in(c, kind=0, label="SD"):
    code = units(label)
    assert len(code) <= 6, "labels of at most 3 code units"
    return u8(0) + letter(c) + u8(kind) + u8(len(code) // 2) + code


def card_out(c):
    return u8(1) + letter(c)


ARRIVAL, REMOVAL, OTHER = 0, 1, 2


def broadcast(kind):
    return u8(2) + u8(kind)


def click_row(row):
    """None clears the selection."""
    return u8(3) + u8(0 if row is None else row + 1)


WRITE = u8(4)
RESTART = u8(6)


def ticks_of(count, lateness=0):
    return (u8(5) + struct.pack("<h", lateness)) * count


def failures(flags):
    return u8(8) + u8(flags)


def inside_next_message(c, kind):
    return u8(9) + letter(c) + u8(kind)


START_ON_E = card_in("E") + broadcast(ARRIVAL) + click_row(0) + WRITE

SEEDS = {
    "civil_calendar": {
        "friday-afternoon": record(2024, 5, 3, 12, 30, 44, 999) + u64(ticks(2024, 5, 3, 12, 30, 44, 999)),
        "leap-day": record(2024, 2, 29, 23, 59, 59, 999) + u64(ticks(2000, 2, 29)),
        "no-leap-day": record(2023, 2, 29) + u64(ticks(2100, 3, 1)),
        "first-moment": record(1601, 1, 1) + u64(0),
        "last-record": record(30827, 12, 31, 23, 59, 59, 999, 5) + u64((1 << 63) - 1),
        "out-of-range": record(1600, 13, 32, 24, 60, 60, 1000, 7) + u64(1 << 63),
    },
    "clock_target": {
        "second-44.999": record(2024, 5, 3, 12, 30, 44, 999) + u32(2_000),
        "second-45": record(2024, 5, 3, 12, 30, 45) + u32(75_000),
        "new-year": record(2024, 12, 31, 23, 59, 50) + u32(70_000),
        "leap-day": record(2024, 2, 28, 23, 59, 30) + u32(500),
        "last-year": record(30827, 12, 31, 23, 57, 59, 999) + u32(0),
        "invalid": record(2024, 2, 30, 12),
    },
    "byte_size": {
        "zero": u64(0),
        "last-bytes": u64(1023),
        "one-kb": u64(1024),
        "half-up": u64(1152),  # 1.125 KB
        "last-kb": u64((1 << 20) - 1),
        "card": u64(8_000_000_000),
        "largest-card": u64(32 * GIB),
        "one-tb": u64(1 << 40),
        "largest": u64((1 << 64) - 1),
    },
    "drive_description": {
        "labelled-card": u8(3) + u64(64 << 20) + u64(10 << 20) + u64(9 << 20) + units("CARD"),
        "no-label": u8(3) + u64(8_000_000_000) + u64(1_000_000_000) + u64(1_000_000_000),
        "volume-query-fails": u8(2) + u64(2 * GIB) + u64(GIB) + u64(GIB),
        "space-query-fails": u8(1) + u64(0) + u64(0) + u64(0) + units("CARD"),
        "largest-card": u8(3) + u64(32 * GIB) + u64(0) + u64(0) + units("NO NAME"),
        "too-large": u8(3) + u64(32 * GIB + 1) + u64(32 * GIB) + u64(0) + units("BIG"),
        "odd-label": u8(3) + u64(4 * GIB) + u64(123_456_789) + u64(0) + units("A\0B\ud800C\udc00\U0001F4F7\u202e"),
    },
    "drive_scan": {
        "one-card": drives(1 << 4, {"E": drive(2, 3, 64 << 20, 10 << 20, "CARD")}),
        "mixed": drives((1 << 2) | (1 << 4) | (1 << 5) | (1 << 6) | (1 << 25), {
            "C": drive(3, 3, 500 * GIB, 100 * GIB, "SYSTEM"),
            "E": drive(2, 3, 32 * GIB, 0, ""),
            "F": drive(2, 2, 32 * GIB + 1, 0),
            "G": drive(2, 1, 64 << 20, 0, "NOSPACE"),
            "Z": drive(2, 3 | (4 << 2), 1 << 40, 1 << 20, "Z"),
        }),
        "floppies-only": drives(3, {}),
        "every-letter": drives((1 << 26) - 1, {chr(c): drive(2, 3, 1 << 30, 1 << 29, chr(c)) for c in range(67, 91)}),
    },
    "version_text": {
        "seconds-line": u16(1, 0, 0, 1) + u8(0) + u8(2) + units("60") + units("You have $ seconds to do this."),
        "about-line": u16(65535, 0, 10, 7) + u8(0) + u8(0) + units("Kelvane, $"),
        "no-placeholder": u16(1, 2, 3, 4) + u8(0) + u8(1) + units("7") + units("Kelvane"),
        "two-placeholders": u16(0, 0, 0, 0) + u8(1) + u8(2) + units("$1") + units("$ and $"),
        "empty-text": u16(9, 9, 9, 9) + u8(1) + u8(0),
    },
    "dialog_init_data": {
        "about-box": dlginit(1012, 0x037C, ABOUT_LINK) + u16(0),
        "two-records": dlginit(1012, 0x037C, FULL_LINK) + dlginit(0x1234, 0x0401, b"") + u16(0) + dlginit(7, 7, b"x"),
        "cut-short": dlginit(5, 1, b"abc") + u16(6, 1),
        "length-past-the-end": dlginit(5, 1, b"abc") + u16(6, 1) + u32(4) + b"x",
        "huge-length": u16(6, 1) + u32(0xFFFFFFFF) + b"x",
    },
    "link_properties": {
        "about-box": ABOUT_LINK,
        "full": FULL_LINK,
        "prefix-only": b"<MFCLink_UrlPrefix>https://</MFCLink_UrlPrefix>",
        "unterminated": b"<MFCLink_Url>unterminated<MFCLink_Tooltip>tip</MFCLink_Tooltip>",
        "closing-first": b"</MFCLink_Url>x<MFCLink_Url>a\xffb</MFCLink_Url></MFCLink_Url>",
    },
    "countdown_rules": {
        # steady clock: the click at 12:30:44.999, each tick a little late
        "steady": u8(1) + u8(14) + i64(14_999) + b"".join(i32(d) + u8(0) for d in (40, -3, 120, 0, 499, -499)),
        "steady-after-the-deadline": u8(1) + u8(14) + i64(-2_300),
        "clock-jumps": u8(0) + u8(59) + i64(59_000) + i32(1_600) + u8(0) + i32(-30_000) + u8(0) + i32(10_000)
        + u8(1) + i32(120_000) + u8(0) + i32(0) + u8(0),
        "clock-unreadable": u8(2) + u8(30) + i64(0) + b"".join(i32(0) + u8(1) for _ in range(32)),
    },
    "state_rules": {
        # no camera, a card arrives and is selected, the countdown runs and the card is removed
        "one-card": state_event(0, -1, 0, [], 0, -1) + state_event(2, 0, 0, [1], 0, -1)
        + state_event(3, 0, 0, [1], 1, 0) + state_event(6, 3, 1, [], 0, -1) + state_event(1, 0, 0, [4], 0, -1),
        "hint-row-selected": state_event(0, 0, 0, [4], 1, 0),
        "countdown-interrupted": state_event(6, 3, 2, [1, 2], 1, 1) + state_event(1, 0, 0, [2, 1], 1, 0),
        "selection-out-of-range": state_event(2, 1, 0, [1, 0, 2], 1, 5) + state_event(2, 2, 3, [1, 0], 1, 1),
    },
    "main_dialog": {
        "camera-off-in-time": START_ON_E + ticks_of(3) + card_out("E") + broadcast(REMOVAL) + ticks_of(60),
        "too-slow": START_ON_E + ticks_of(80, 7),
        "storm-during-countdown": card_in("G", 0, "OTH") + START_ON_E + ticks_of(2)
        + (card_in("F") + broadcast(ARRIVAL) + card_out("F") + broadcast(REMOVAL) + broadcast(OTHER)) * 20,
        "storm-when-disconnected": START_ON_E + card_out("E") + broadcast(REMOVAL)
        + (card_in("F", 2) + broadcast(ARRIVAL) + click_row(None) + card_out("F") + broadcast(REMOVAL)) * 10
        + ticks_of(40),
        "card-refused-with-a-storm-in-the-message": failures(32) + inside_next_message("E", REMOVAL) + START_ON_E
        + ticks_of(40) + RESTART,
        "clock-unreadable": failures(8 | 16) + START_ON_E + ticks_of(40),
        "clock-jumps": START_ON_E + u8(7) + struct.pack("<i", -3_600_000) + ticks_of(3) + u8(7)
        + struct.pack("<i", 90_000) + ticks_of(3, 1_600),
        "odd-drives": card_in("C", 2, "SYS") + card_in("D", 3) + card_in("E", 4) + card_in("F", 8)
        + card_in("G", 16, "BIG") + card_in("H", 0, "A\0\ud800") + broadcast(ARRIVAL) + click_row(0) + click_row(5)
        + WRITE + RESTART,
    },
}


def main():
    for target, seeds in SEEDS.items():
        folder = HERE / target
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir()
        for name, data in seeds.items():
            (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
