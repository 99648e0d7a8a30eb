"""The program in each language it carries, and in the test-only pseudo-language where the build
has it, at 96 and 144 DPI: the main dialog's, the About box's and the writer's failure messages'
texts are the translations, no control's text is clipped and no character shows as a box
(both measured inside the program with each control's own font), and in a right-to-left
language every window is mirrored. Then a countdown in Polish, whose seconds line has three
plural forms, ends in the timeout message, one in Japanese in the success message, and one in
each right-to-left language shows its box beside step 3 on the mirrored side."""

import os
import struct
import sys
import time

import polib

import expectations as x

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "po"))
from make_catalogues import forms_of  # noqa: E402
from make_pseudo import pseudo  # noqa: E402

PO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "po")
VERSION = "1.0.0.1"
PSEUDO = "qps_ploc"
# The locale each language's program runs in: Wine takes the user's UI language from it.
LOCALES = {"de": "de_DE", "fr": "fr_FR", "es": "es_ES", "it": "it_IT", "pt_BR": "pt_BR", "nl": "nl_NL",
           "pl": "pl_PL", "ru": "ru_RU", "ja": "ja_JP", "zh_CN": "zh_CN",
           "ar": "ar_SA", "he": "he_IL", "fa": "fa_IR", "tr": "tr_TR", "ko": "ko_KR", "vi": "vi_VN",
           "id": "id_ID", "th": "th_TH", "hi": "hi_IN", "uk": "uk_UA", "cs": "cs_CZ", "hu": "hu_HU",
           "el": "el_GR", "ro": "ro_RO", "sv": "sv_SE", "da": "da_DK", "fi": "fi_FI", "nb": "nb_NO",
           "pt_PT": "pt_PT", "zh_TW": "zh_TW"}

# The main dialog's controls and their English texts, as the template has them.
DIALOG_TEXTS = {
    x.WRITE: "Write data to camera",
    x.EXIT: "Exit",
    x.RESTART: "Restart",
    x.STEP1: "1. Select the disk drive of your camera in the window above.",
    x.STEP2: '2. Click the "Write data to camera" button.',
    x.STEP3: '3. Press the camera "Power" button for 2-3 seconds until the yellow LED turns off.',
    x.STEP4: "4. Disconnect the camera from the PC and Turn it on when the counter shows 0 seconds.",
    x.STEP5: "5. Optional. Take a short video to test that the date and time have been correctly set.",
}
SECONDS = "You have $ seconds to do this."
ABOUT_ENGLISH = ("This program will set the Date and Time for the #11 camera by writing the file TIMESET.TXT "
                 "to the root of the SD Memory Card",
                 "Please see the following link for more details:",
                 "The REAL (#11) HD Key Cam Thread (ANSWERS TO MOST QUESTIONS IN POSTS #1-#3) ",
                 "OK")

# Fonts of the test prefix (Debian's, installed by the suite): Wine has none of Windows' faces
# for the Arabic, Hebrew, Japanese, Chinese, Korean, Thai and Devanagari scripts. The faces the
# program asks for first are given Debian's (DejaVu for Arabic, Hebrew and Vietnamese, WenQuanYi
# for Han and Hangul, Loma for Thai, Lohit for Devanagari), and the faces Wine draws the dialog
# font (Liberation Sans) and the About box's and the message boxes' (MS Shell Dlg, Tahoma) with
# borrow their glyphs, so that no text shows as boxes.
LINKED_FACES = "\\0".join(["wqy-microhei.ttc,WenQuanYi Micro Hei", "DejaVuSans.ttf,DejaVu Sans", "Loma.ttf,Loma",
                           "Lohit-Devanagari.ttf,Lohit Devanagari"])
SUBSTITUTES = {"Segoe UI": "DejaVu Sans", "Yu Gothic UI": "WenQuanYi Micro Hei",
               "Microsoft YaHei UI": "WenQuanYi Micro Hei", "Microsoft JhengHei UI": "WenQuanYi Micro Hei",
               "Malgun Gothic": "WenQuanYi Micro Hei", "Leelawadee UI": "Loma", "Nirmala UI": "Lohit Devanagari"}
FONT_LINKS = r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink"
FONT_SUBSTITUTES = r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes"
FONT_SETTINGS = [
    ["reg", "add", FONT_LINKS, "/v", face, "/t", "REG_MULTI_SZ", "/d", LINKED_FACES, "/f"]
    for face in ("Liberation Sans", "Tahoma", "MS Shell Dlg")
] + [
    ["reg", "add", FONT_SUBSTITUTES, "/v", face, "/t", "REG_SZ", "/d", substitute, "/f"]
    for face, substitute in SUBSTITUTES.items()
]

# The face of the system's message font, as a Windows in the language has one with its script
# (Thai Windows: Leelawadee UI, Hebrew: Segoe UI, both mapped above). Wine's own, MS Shell Dlg,
# ends up in a face that has neither script and does not link them in from another.
MESSAGE_FACES = {"th": "Leelawadee UI", "he": "Segoe UI"}
WINDOW_METRICS = r"HKCU\Control Panel\Desktop\WindowMetrics"


def message_font(code):
    """The reg command that sets the message font Wine's prefix has (8 points, normal weight) in
    the face of the language's Windows."""
    face = MESSAGE_FACES.get(code, "MS Shell Dlg")
    logfont = (struct.pack("<5l8B", -11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0x22)
               + face.encode("utf-16-le").ljust(64, b"\0"))
    return ["reg", "add", WINDOW_METRICS, "/v", "MessageFont", "/t", "REG_BINARY", "/d", logfont.hex().upper(), "/f"]


# The languages whose windows are mirrored, and the extended styles that tell.
RIGHT_TO_LEFT = ("ar", "he", "fa")
WS_EX_LAYOUTRTL = 0x00400000
WS_EX_RTLREADING = 0x00002000
# The About box's icon (a static whose text is its resource's number), whose place shows the
# mirroring.
ABOUT_ICON_CLASS = "Static"


def linguas():
    with open(os.path.join(PO, "LINGUAS"), encoding="utf-8") as f:
        return [code for line in f if not line.startswith("#") for code in line.split()]


def translations(code):
    """msgid -> list of forms, of the language's .po file (or the pseudo-language)."""
    if code == PSEUDO:
        return {e.msgid: [pseudo(e.msgid)] for e in polib.pofile(os.path.join(PO, "kelvane.pot"))}
    return {e.msgid: forms_of(e) for e in polib.pofile(os.path.join(PO, f"{code}.po")) if not e.obsolete}


def carries_pseudo(exe):
    with open(exe, "rb") as f:
        return PSEUDO.encode() in f.read()


def start_in(lane, code, caption):
    """A new driver whose programs start in the language; the program and the About box's caption."""
    lane.driver.close()
    if code == PSEUDO:
        language = {"KELVANE_LANGUAGE": "qps-ploc", "LC_ALL": "C.UTF-8"}
    else:
        language = {"LC_ALL": LOCALES[code] + ".UTF-8"}
    lane.env.run_windows(message_font(code))
    from kelvane_driver import Driver
    lane.driver = Driver(lane.env, lane.paths.driver, lane.paths.probe_dll, language)
    lane.driver.start(lane.paths.kelvane, caption=caption)


def clipped(report):
    return [line for line in report.splitlines() if line.split()[1:2] == ["1"]]


def boxes_drawn(report):
    """The probe's lines of characters drawn as the missing glyph; its closing count is checked
    to be more than nothing, so that an empty report cannot pass for a clean one."""
    lines = report.splitlines()
    counted = lines[-1].split() if lines else []
    if counted[:1] != ["checked"] or int(counted[1]) == 0:
        return [f"no characters looked at: {report!r}"]
    return [line for line in lines[:-1]]


def no_boxes(lane, check, what, which=""):
    check.equal(f"characters drawn as boxes in {what}",
                boxes_drawn(lane.driver.must(f"glyphs {which}".strip())["report"]), [])


def mirrored(check, what, exstyle):
    check.true(f"{what} mirrored (WS_EX_LAYOUTRTL)", exstyle & WS_EX_LAYOUTRTL != 0)


def left_to_right(rects):
    """Whether the rectangles stand from left to right on the screen in the order given."""
    return all(a[2] <= b[0] for a, b in zip(rects, rects[1:]))


def dialog_mirrored(lane, check, code, controls):
    """The main dialog of a right-to-left language is mirrored, its controls with it: the
    buttons stand Exit, Write, Restart from the left, the steps start at the right. A
    left-to-right language's dialog is not."""
    dialog = lane.driver.dialog()
    rects = {c: controls[c]["rect"] for c in (x.WRITE, x.EXIT, x.RESTART, x.STEP1)}
    if code in RIGHT_TO_LEFT:
        mirrored(check, "dialog", dialog["exstyle"])
        check.true("buttons Exit, Write, Restart from the left",
                   left_to_right([rects[x.EXIT], rects[x.WRITE], rects[x.RESTART]]))
    else:
        check.equal("dialog not mirrored", dialog["exstyle"] & WS_EX_LAYOUTRTL, 0)
        check.true("buttons Restart, Write, Exit from the left",
                   left_to_right([rects[x.RESTART], rects[x.WRITE], rects[x.EXIT]]))


def about_mirrored(check, code, about):
    """The About box's icon stands at the right of a right-to-left language's box, its OK button
    at the left; a left-to-right language's box has them the other way round."""
    icon = [c["rect"] for c in about["controls"] if c["class"] == ABOUT_ICON_CLASS and c["text"].startswith("\uffff")]
    ok = [c["rect"] for c in about["controls"] if c["id"] == 1]
    check.true("About box's icon and OK button", bool(icon) and bool(ok))
    if not icon or not ok:
        return
    if code in RIGHT_TO_LEFT:
        mirrored(check, "About box", about["exstyle"])
        check.true("About box's OK left of its icon", ok[0][2] <= icon[0][0])
    else:
        check.equal("About box not mirrored", about["exstyle"] & WS_EX_LAYOUTRTL, 0)
        check.true("About box's icon left of its OK", icon[0][2] <= ok[0][0])


def message_box_reading(check, what, code, box):
    """A right-to-left language's message box is mirrored or reads from the right (Wine mirrors
    it by the process's layout and shows no sign of MB_RTLREADING or MB_RIGHT of its own)."""
    if code in RIGHT_TO_LEFT:
        check.true(f"{what}: mirrored or reading from the right, extended style {box['exstyle']:#x}",
                   box["exstyle"] & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING) != 0)
    else:
        check.equal(f"{what}: not mirrored", box["exstyle"] & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING), 0)


def select_card(lane, check, letter, card, what=""):
    """The card arrives as the drive letter and its row, the first, is selected."""
    lane.driver.plug(letter, card.path)
    check.true(f"{what}the card's row", lane.wait_until(lambda: lane.driver.rows()[0].startswith(letter + ":")))
    lane.driver.click_row(0)
    check.extend(f"{what}after selecting the row", lane.wait_presentation("DriveSelected"))
    time.sleep(0.6)  # two clicks on one spot within half a second would be a double click


def start_countdown(lane, check):
    """Clicks "Write data to camera"; the countdown box shows a number within 5 s."""
    lane.driver.click(x.WRITE)
    if not lane.wait_until(lambda: lane.driver.text(x.BOX).isdigit(), 5):
        controls = lane.driver.controls(x.WRITE, x.BOX)
        check.true("the countdown runs", False,
                   f"box {controls[x.BOX]['text']!r}, button {controls[x.WRITE]}, click {lane.driver.last_click}, "
                   f"message boxes {lane.driver.boxes()}, rows {lane.driver.list()['rows']}")


def failure_messages(lane, check, code, tr, camera, full):
    """The writer's two failure messages: a card gone since the scan cannot take the file, a
    full one cannot take its line."""
    for letter, card, english, what in (("E", camera, x.CREATE_MESSAGE, "create message"),
                                        ("F", full, x.WRITE_MESSAGE, "write message")):
        select_card(lane, check, letter, card, f"{what}: ")
        if card is camera:
            lane.driver.remove(letter)
        lane.driver.click(x.WRITE)
        boxes = lane.driver.wait_box(5)
        check.equal(f"{what}: message boxes", len(boxes), 1)
        if boxes:
            check.equal(f"{what}: text", boxes[0]["text"], tr(english))
            # The program's file name, as Windows programs title their messages: in every language.
            check.equal(f"{what}: caption", boxes[0]["caption"], x.MESSAGE_CAPTION)
            message_box_reading(check, what, code, boxes[0])
            no_boxes(lane, check, f"{what} ({boxes[0]['face']})", boxes[0]["hwnd"])
            lane.driver.box_ok(boxes[0])
            check.true(f"{what}: closed by OK", lane.wait_until(lambda: not lane.driver.boxes(), 3))
        if card is full:
            lane.driver.remove(letter)
            # The next language's write finds the card as this one did.
            os.remove(full.file("TIMESET.TXT"))
        lane.driver.removal(letter)


def japanese_success(lane, camera):
    """A countdown in Japanese that the user wins by disconnecting the camera in time: the
    success message is the translation, in glyphs of the language."""
    texts = translations("ja")
    with lane.scenario("ja: the success message after the camera was disconnected in time") as check:
        start_in(lane, "ja", texts["Kelvane"][0])
        select_card(lane, check, "E", camera)
        start_countdown(lane, check)
        lane.driver.unplug("E")
        boxes = lane.driver.wait_box(100)
        check.equal("message boxes at 0", len(boxes), 1)
        if boxes:
            check.equal("success message", boxes[0]["text"], texts[x.SUCCESS_MESSAGE][0])
            lane.driver.box_ok(boxes[0])
        lane.driver.end()


def polish_countdown(lane, card):
    """A countdown in Polish, whose seconds line has three forms: 5 and 2 and 1 each take their
    own; at 0, with the camera still connected, the message is Polish too."""
    texts = translations("pl")
    forms = texts[SECONDS]
    with lane.scenario("pl: the seconds line's forms at 5, 2 and 1, the timeout message") as check:
        start_in(lane, "pl", texts["Kelvane"][0])
        select_card(lane, check, "E", card)
        lane.driver.click(x.WRITE)
        # Polish: 1 takes the first form, 2 to 4 the second, 5 to 21 the third.
        for count, form in ((5, 2), (2, 1), (1, 0)):
            text = forms[form].replace("$", str(count))
            check.true(f"seconds line at {count}: {text}", lane.driver.wait_text(x.SECONDS, text, 80) is not None)
        boxes = lane.driver.wait_box(5)
        check.equal("message boxes at 0", len(boxes), 1)
        if boxes:
            check.equal("timeout message", boxes[0]["text"], texts[x.TIMEOUT_MESSAGE][0])
            lane.driver.box_ok(boxes[0])
        lane.driver.remove("E")
        lane.driver.end()


def countdown_look(lane, code, camera):
    """A countdown in the language: the card's row and the box read as the language has them
    (no character drawn as a box), and the box stands beside step 3, on the left of it in a
    right-to-left language, on the right in others. The dialog is photographed meanwhile."""
    texts = translations(code)
    with lane.scenario(f"{code}: the countdown, its box beside step 3 on the reading side") as check:
        start_in(lane, code, texts["Kelvane"][0])
        select_card(lane, check, "E", camera)
        start_countdown(lane, check)
        controls = lane.driver.controls(x.BOX, x.STEP3, x.STEP4)
        box, step3, step4 = (controls[c]["rect"] for c in (x.BOX, x.STEP3, x.STEP4))
        dialog = lane.driver.dialog()["rect"]
        check.true(f"box visible, {box}", controls[x.BOX]["visible"] and box[0] < box[2] and box[1] < box[3])
        middle = (step3[1] + step3[3]) / 2
        check.true(f"box {box} beside step 3 {step3}", abs((box[1] + box[3]) / 2 - middle) <= 1)
        centre = (dialog[0] + dialog[2]) / 2
        if code in RIGHT_TO_LEFT:
            check.true(f"box {box} left of step 4 {step4}, in the left half", box[2] <= step4[0] and box[2] < centre)
        else:
            check.true(f"box {box} right of step 4 {step4}, in the right half", step4[2] <= box[0] and box[0] > centre)
        no_boxes(lane, check, "the dialog during the countdown")
        lane.screenshot(f"language-{code}-countdown")
        lane.driver.click(x.RESTART)
        lane.driver.remove("E")
        lane.driver.removal("E")
        lane.driver.end()


def languages(lane):
    for command in FONT_SETTINGS:
        lane.env.run_windows(command)
    camera = lane.env.mount_card("camera", "64m", label="CAMERA")
    full = lane.env.mount_card("full", "1m", label="FULL")
    lane.env.fill(full)
    codes = linguas() + ([PSEUDO] if carries_pseudo(lane.paths.kelvane) else [])
    for dpi in (96, 144):
        lane.env.run_windows(["reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                              "/d", str(dpi), "/f"])
        for code in codes:
            texts = translations(code)

            def tr(english):
                return texts[english][0]

            with lane.scenario(f"{code} at {dpi} DPI: dialog, About box and messages translated, "
                               "no text clipped") as check:
                start_in(lane, code, tr("Kelvane"))
                dialog = lane.driver.dialog()
                check.equal("caption", dialog["caption"], tr("Kelvane"))
                controls = lane.driver.controls(*DIALOG_TEXTS, x.SECONDS, x.HEADER_ID)
                for control, english in DIALOG_TEXTS.items():
                    check.equal(f"control {control}", controls[control]["text"], tr(english))
                check.true("seconds line in a form of the language",
                           controls[x.SECONDS]["text"] in [f.replace("$", "60") for f in texts[SECONDS]])
                version = tr("Version: {version}").replace("{version}", VERSION)
                check.true("header", version in controls[x.HEADER_ID]["text"])
                check.equal("hint row", lane.wait_rows([tr(x.HINT_ROW)]), [tr(x.HINT_ROW)])
                check.equal("clipped controls of the dialog", clipped(lane.driver.must("clip dialog")["report"]), [])
                no_boxes(lane, check, "the dialog")
                dialog_mirrored(lane, check, code, controls)
                if dpi == 96 and code in ("de", "ja"):
                    lane.screenshot(f"language-{code}")

                lane.driver.must("about_caption " + tr("About Kelvane"))
                check.true("About box opens", lane.driver.about_open()["ok"])
                about = lane.driver.about()
                shown = [c["text"] for c in about["controls"]]
                for english in ABOUT_ENGLISH:
                    check.true(f"About text {english[:20]}", tr(english) in shown)
                check.true("About version line", tr("Kelvane, $").replace("$", version) in shown)
                check.equal("clipped controls of the About box", clipped(lane.driver.must("clip about")["report"]), [])
                no_boxes(lane, check, "the About box", "about")
                about_mirrored(check, code, about)
                lane.driver.about_close()
                failure_messages(lane, check, code, tr, camera, full)
                lane.driver.end()
    lane.env.run_windows(["reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                          "/d", "96", "/f"])
    polish_countdown(lane, camera)
    japanese_success(lane, camera)
    for code in [c for c in codes if c in RIGHT_TO_LEFT] + ["de", "th"]:
        countdown_look(lane, code, camera)
