#!/usr/bin/env python3
"""The settings file beside the program: read at start, written at close."""

import os
import re
import signal

import harness

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "data")
with open(os.path.join(DATA, "first-close.ini"), "rb") as example:
    FIRST_CLOSE = example.read()

# A hand-edited file: a comment, a blank line, a section of someone else's,
# the strip at left 60, top 100, in sec mode with ClipHint on; some values are
# spelt with blanks around "=", an indent or quotes, which read the same.
HAND_EDITED = (b"; kept by hand\r\n\r\n" +
               FIRST_CLOSE.replace(b"Top=250", b"Top = 100").replace(b"Left=250", b"  Left=60")
               .replace(b"[Form\\sec1]\r\nChecked=0", b"[Form\\sec1]\r\nChecked = \"1\" ")
               .replace(b"[Form\\ClipHint1]\r\nChecked=0", b"[Form\\ClipHint1]\r\nChecked=1") +
               b"[Elsewhere]\r\nkey=value\r\n")

SEC_CAPTION = re.compile(r"^\d{2,}:\d{2}:\d{2}/\d{2}:\d{2}:\d{2} \S+ $")


def ended(program, checks, what):
    status = program.exit_status(2.0)
    checks.check(f"{what}: ends with status 0", status == 0, f"status {status}")


def error_box_of(desktop, program):
    """A window of the program's other than the strip, once it shows."""
    return next((window for window in desktop.windows_of(program.process.pid)
                 if window != program.window), None)


def test(desktop, binary, checks):
    program = desktop.start(binary, HAND_EDITED)
    origin = desktop.frame_rect(program.window)[:2]
    checks.check("a stored position places the frame", origin == (60, 100), str(origin))
    title = harness.poll(program.title, lambda t: bool(t and SEC_CAPTION.match(t)))
    checks.check("a stored sec mode shows seconds and the weekday", bool(SEC_CAPTION.match(title or "")),
                 repr(title))
    desktop.close_window(program.window)
    ended(program, checks, "hand-edited file")
    checks.check("an unchanged close leaves the hand-edited file byte for byte",
                 program.settings() == HAND_EDITED, repr(program.settings()[:200]))

    program = desktop.start(binary)
    program.process.send_signal(signal.SIGTERM)
    ended(program, checks, "SIGTERM")
    checks.check("SIGTERM writes every setting as a close does", program.settings() == FIRST_CLOSE)

    program = desktop.start(binary)
    os.mkdir(program.settings_file)  # a folder where the file should be: no write can succeed
    program.process.send_signal(signal.SIGTERM)
    ended(program, checks, "unwritable file")
    checks.check("the write error is told on standard error",
                 "Unable to write to" in program.log(), program.log())

    # Closed by hand, the same error shows a box, which must stand above the
    # always-on-top strip: the window manager keeps a box there that is
    # transient for the strip.
    program = desktop.start(binary)
    os.mkdir(program.settings_file)
    desktop.close_window(program.window)
    box = harness.wait_for(lambda: error_box_of(desktop, program), "error box")
    owner = desktop.prop(box, "WM_TRANSIENT_FOR") or ""
    checks.check("the error box is transient for the strip",
                 owner.startswith("window id # ") and int(owner.split()[-1], 16) == program.window,
                 f"{owner!r}, strip {program.window:#x}")
    desktop.x("xdotool", "windowactivate", "--sync", str(box), "key", "Return")
    ended(program, checks, "unwritable file, closed by hand")


if __name__ == "__main__":
    harness.main(test)
