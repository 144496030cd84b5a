#!/usr/bin/env python3
"""The X server going away under the running program, as it does at the end of a
startx session without a session manager: the toolkit ends the program then,
and what the session changed must be in the settings file all the same."""

import os

import harness

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "data")
with open(os.path.join(DATA, "first-close.ini"), "rb") as example:
    FIRST_CLOSE = example.read()

TIME_LABEL = (110, 14)  # in the strip's client area
PLACE = (120, 330)  # where the frame is moved to: left, top

# What a close would write after that session: sec mode on, the new place.
EXPECTED = (FIRST_CLOSE.replace(b"[Form\\sec1]\r\nChecked=0", b"[Form\\sec1]\r\nChecked=1")
            .replace(b"Top=250", b"Top=%d" % PLACE[1]).replace(b"Left=250", b"Left=%d" % PLACE[0]))


def move(desktop, program, x, y):
    desktop.x("xdotool", "windowmove", "--sync", str(program.window), str(x), str(y))
    # The position the program stores is its frame's, which openbox puts where it was asked.
    left, _, top, _ = desktop.frame_extents(program.window)
    harness.wait_for(lambda: desktop.geometry(program.window)[:2] == (x + left, y + top),
                     "window at its new place")


def in_sec_mode(title):
    return harness.elapsed_ms(title) is not None and harness.elapsed_ms(title, True) is None


def test(desktop, binary, checks):
    program = desktop.start(binary, FIRST_CLOSE)
    move(desktop, program, *PLACE)
    # The click reaches the program after the move's notice, on the same
    # connection: once the caption is in sec mode, the program knows its new
    # place too.
    desktop.click(program.window, *TIME_LABEL)
    title = harness.poll(program.title, in_sec_mode)
    checks.check("a click on the time turns sec mode on", in_sec_mode(title), repr(title))

    desktop.server_process.kill()
    status = program.exit_status(5.0)
    checks.check("the program ends when the X server is gone", status is not None,
                 "still running")
    checks.check("the settings file holds the session's changes, as a close writes them",
                 program.settings() == EXPECTED, repr(program.settings()[-120:]))
    left = [name for name in os.listdir(program.folder) if name.endswith(".tmp")]
    checks.check("no temporary file is left beside it", not left, str(left))


if __name__ == "__main__":
    harness.main(test)
