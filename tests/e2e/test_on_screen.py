#!/usr/bin/env python3
"""The strip and its balloons stay on the screens there are: a stored position that no
screen shows, and a long hint, on a desktop of two side-by-side monitors."""

import os
import subprocess

import harness

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "data")
with open(os.path.join(DATA, "first-close.ini"), "rb") as example:
    FIRST_CLOSE = example.read()

# The 800 x 600 display as two monitors of 400 x 600, as RandR tells them.
MONITORS = [("left", (0, 0, 400, 600)), ("right", (400, 0, 400, 600))]
SCREEN = (0, 0, 800, 600)

# In the strip's client area.
WORD_SQUARE = (201, 14)
RESTART_BUTTON = (7, 12)
LONG_HINT = "W" * 100    # a wide letter, no spaces: the hint has nowhere to break


def placed(top, left, clip_hint=False):
    settings = FIRST_CLOSE.replace(b"Top=250", b"Top=%d" % top).replace(b"Left=250",
                                                                        b"Left=%d" % left)
    if clip_hint:
        settings = settings.replace(b"[Form\\ClipHint1]\r\nChecked=0",
                                    b"[Form\\ClipHint1]\r\nChecked=1")
    return settings


def inside(rect, area):
    x, y, width, height = rect
    ax, ay, aw, ah = area
    return ax <= x and ay <= y and x + width <= ax + aw and y + height <= ay + ah


def ended(program):
    program.process.terminate()
    program.exit_status(5.0)


def test(desktop, binary, checks):
    for name, (x, y, width, height) in MONITORS:
        desktop.x("xrandr", "--setmonitor", name, f"{width}/100x{height}/150+{x}+{y}", "none")

    # Far right of and above every screen, as a monitor that is gone leaves it.
    program = desktop.start(binary, placed(-4000, 5000))
    right = MONITORS[1][1]
    frame = harness.poll(lambda: desktop.frame_rect(program.window),
                         lambda rect: inside(rect, right))
    checks.check("a position no screen shows puts the strip, frame and all, inside the nearest "
                 "screen", inside(frame, right), f"frame {frame}")
    checks.check("there it keeps to the edges it passed", frame[1] == 0 and
                 frame[0] + frame[2] == right[0] + right[2], f"frame {frame}")
    ended(program)

    # Past the bottom right corner, but for a corner of the strip (one that
    # the window manager, which keeps a tenth of every window in view, leaves
    # alone).
    program = desktop.start(binary, placed(560, 700))
    frame = desktop.frame_rect(program.window)
    checks.check("a position that shows part of the strip is used as stored",
                 frame[:2] == (700, 560), f"frame {frame}")
    ended(program)

    # The word square near the left monitor's right edge, and a hint far wider
    # than that monitor.
    program = desktop.start(binary, placed(250, 150, clip_hint=True))
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], env=desktop.env,
                   input=LONG_HINT.encode(), check=True, timeout=harness.TIMEOUT)
    # Away from the strip first, then straight onto the word square with one
    # jump, and no move after it.
    desktop.x("xdotool", "mousemove", "600", "550")
    strip_x, strip_y, _, _ = desktop.geometry(program.window)
    desktop.x("xdotool", "mousemove", str(strip_x + WORD_SQUARE[0]), str(strip_y + WORD_SQUARE[1]))
    balloon = harness.poll(program.popup, bool, timeout=3)
    checks.check("a balloon shows for the pointer that came straight onto the word square",
                 balloon is not None)
    if balloon is not None:
        rect = desktop.geometry(balloon)
        left = MONITORS[0][1]
        checks.check("the long hint's balloon is no wider than the pointer's screen",
                     rect[2] <= left[2], f"balloon {rect}")
        checks.check("and lies inside the screen that holds the pointer", inside(rect, left),
                     f"balloon {rect}")
        checks.check("the hint wraps onto several lines", rect[3] > 60, f"balloon {rect}")

    # The strip moved under a pointer at rest: the pointer enters the strip
    # onto the restart button, and nothing moves after that.
    desktop.x("xdotool", "mousemove", "600", "100")
    harness.poll(program.popup, lambda window: window is None)
    left, _, top, _ = desktop.frame_extents(program.window)
    desktop.x("xdotool", "windowmove", "--sync", str(program.window),
              str(600 - RESTART_BUTTON[0] - left), str(100 - RESTART_BUTTON[1] - top))
    balloon = harness.poll(program.popup, bool, timeout=3)
    checks.check("a balloon shows for the pointer that the strip came under, without a move",
                 balloon is not None)
    ended(program)

    # The strip at the bottom edge of the screen: there is no room below the
    # pointer, and a balloon moved up over it would take the pointer from the
    # strip, and the hint with it.
    program = desktop.start(binary, placed(SCREEN[3] - 40, 50))
    desktop.x("xdotool", "mousemove", "600", "100")
    strip_x, strip_y, _, _ = desktop.geometry(program.window)
    pointer = (strip_x + RESTART_BUTTON[0], strip_y + RESTART_BUTTON[1])
    desktop.x("xdotool", "mousemove", *map(str, pointer))
    balloon = harness.poll(program.popup, bool, timeout=3)
    checks.check("a balloon shows for a strip at the bottom edge", balloon is not None)
    if balloon is not None:
        x, y, width, height = desktop.geometry(balloon)
        checks.check("it stands above the pointer, clear of it", y + height <= pointer[1],
                     f"balloon {(x, y, width, height)}, pointer {pointer}")
        checks.check("and inside the screen", inside((x, y, width, height), MONITORS[0][1]),
                     f"balloon {(x, y, width, height)}")
    ended(program)


if __name__ == "__main__":
    harness.main(test)
