"""The countdown's last seconds as a user hears them: the program plays through Wine's
PulseAudio driver to a sound server of the lane's own, whose null sink is recorded. Five ticks
and then the tone, each as the box shows its number; nothing once Restart has ended a countdown."""

import os
import time

import expectations as x
import sound
from e2e_env import SOUND_FOLDER
from kelvane_driver import Driver
from scenarios import check_file, click_write, select_row, start_program, wait_single_box, as_now, close_message

# What the box shows at each sound, in order.
SOUNDED = ["5", "4", "3", "2", "1", "0"]
EXPECTED = ["tick"] * 5 + ["tone"]

# Wine's PulseAudio driver, for each bitness of the program.
WINEPULSE = {32: "/usr/lib/i386-linux-gnu/wine/i386-windows/winepulse.drv",
             64: "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/winepulse.drv"}


def watch_box(lane, texts, start, end):
    """When the box first showed each text, in turn (seconds since 1970; None if it did not)."""
    seen = []
    for text in texts:
        watch = lane.driver.watch_text(x.BOX, text, start, end)
        seen.append(watch["time"] if watch.get("seen") else None)
    return seen


def heard_detail(heard, reference):
    """The sounds heard, each with its length and its time from the reference moment."""
    return "heard " + (", ".join(f"{s.kind} of {s.seconds * 1000:.0f} ms at {s.at - reference:+.3f} s"
                                 for s in heard) or "nothing")


def countdown_to(lane, check, card):
    select_row(lane, check, 0)
    info = click_write(lane)
    check.require("no message box", info["box"] is None, info["box"] and repr(info["box"]["text"]))
    target = check_file(check, card, info["before"], info["after"])
    return info, as_now(info, lane.deadline(target))


def countdown_sounds(lane):
    folder = os.path.join(lane.env.folder, SOUND_FOLDER)
    os.makedirs(folder, exist_ok=True)
    card = lane.env.mount_card("sounds", "64m", label="SOUNDS")
    with sound.SoundServer(folder) as server:
        with lane.scenario("Sounds: Wine plays to PulseAudio, the program starts with a server") as check:
            check.require(f"Wine's PulseAudio driver for {lane.env.bits}-bit programs is installed",
                          os.path.exists(WINEPULSE[lane.env.bits]), WINEPULSE[lane.env.bits])
            lane.driver.close()
            lane.driver = Driver(lane.env, lane.paths.driver, lane.paths.probe_dll,
                                 extra_env=server.client_env({}))
            lane.driver.define("E", card.path)
            start_program(lane, check)
            row = x.drive_row("E", "SOUNDS", card.path)
            check.require("the card is listed", lane.wait_rows([row]) == [row], repr(lane.driver.rows()))

        with lane.scenario("Sounds: five ticks, then the tone at 0, each as the box shows it") as check:
            recording = server.record()
            try:
                info, deadline = countdown_to(lane, check, card)
                shown = watch_box(lane, SOUNDED, deadline - 6.5, deadline + 3.0)
                box = wait_single_box(lane, check, 4, "the closing message")
                box_at = time.time()
                time.sleep(0.5)
            finally:
                heard = recording.stop()
            check.equal("the box showed 5 to 0", [at is not None for at in shown], [True] * len(SOUNDED))
            check.true("sounds heard, in order: five ticks, then the tone", [s.kind for s in heard] == EXPECTED,
                       heard_detail(heard, shown[0] or box_at))
            if len(heard) == len(EXPECTED) and None not in shown:
                offsets = sound.offsets(heard, shown)
                lane.figure(sound.figure(f"tick offset ({lane.env.bits}-bit Wine)", offsets) +
                            " (each sound against the box's change: " +
                            ", ".join(f"{text}: {value:+.1f}" for text, value in zip(SOUNDED, offsets)) + ")")
            close_message(lane, check, box, "timeout message")

        with lane.scenario("Sounds: none after Restart ends a countdown at 3") as check:
            recording = server.record()
            try:
                info, deadline = countdown_to(lane, check, card)
                shown = watch_box(lane, ["3"], deadline - 4.5, deadline + 1.0)
                lane.driver.click(x.RESTART)
                restarted = time.time()
                # Past where 2, 1 and 0 would have sounded.
                time.sleep(max(0.0, deadline - time.time()) + 1.5)
            finally:
                heard = recording.stop()
            check.true("the box showed 3", shown[0] is not None)
            check.equal("the box after Restart", lane.driver.text(x.BOX), "")
            check.true("sounds heard, in order: three ticks", [s.kind for s in heard] == ["tick"] * 3,
                       heard_detail(heard, restarted))
            check.equal("sounds begun after the click on Restart", [s for s in heard if s.at > restarted], [])
            check.true("no message box", not lane.driver.boxes())
        lane.driver.click(x.EXIT)
        lane.driver.wait_exit(5)
