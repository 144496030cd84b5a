#!/usr/bin/env python3
"""The caption and the icon name, each in its older property and its newer one, show the
stopwatch and the wall clock."""

import re
import time

import harness

# The clock part is %X of the C locale, in which the tests run.
CAPTION = re.compile(r"(\d\d:\d\d:\d\d:\d\d\d)/(\d\d):(\d\d):(\d\d)")
ICON_NAME = re.compile(r"(\d\d:\d\d:\d\d:\d\d\d) :: (\d\d):(\d\d):(\d\d)")

# A zone far from UTC, written as a POSIX rule so it needs no zone database:
# a clock that ignores the local zone is off by hours.
ZONE = "<+0530>-5:30"
ZONE_OFFSET = 5 * 3600 + 30 * 60


def seconds_off_now(hours, minutes, seconds):
    """How far a shown HH:MM:SS lies from the time now in ZONE, across midnight too."""
    shown = int(hours) * 3600 + int(minutes) * 60 + int(seconds)
    offset = abs(shown - int(time.time() + ZONE_OFFSET) % 86400)
    return min(offset, 86400 - offset)


def clock_of(pattern, text):
    match = pattern.fullmatch(text or "")
    return match.groups()[1:] if match else None


def check_taskbar_clock_follows(desktop, window, checks):
    """The taskbar text reaches the server on its own timer, not with the caption.

    Away from a second's turn (the taskbar text is written every 150 ms), the
    two clocks must agree; the watch is stopped, so nothing else moves them.
    """
    disagreements = []
    for _ in range(8):
        time.sleep((0.5 - time.time() % 1.0) % 1.0)  # to the middle of a second
        caption = desktop.text_prop(window, "_NET_WM_NAME")
        icon_name = desktop.text_prop(window, "_NET_WM_ICON_NAME")
        if clock_of(CAPTION, caption) != clock_of(ICON_NAME, icon_name):
            disagreements.append((caption, icon_name))
    checks.check("the taskbar clock agrees with the caption's", not disagreements,
                 repr(disagreements))


def test(desktop, binary, checks):
    desktop.env["TZ"] = ZONE
    program = desktop.start(binary)
    window = program.window
    appeared = time.monotonic()
    icon_name = harness.poll(lambda: desktop.text_prop(window, "_NET_WM_ICON_NAME") or "",
                             lambda seen: ICON_NAME.fullmatch(seen), timeout=0.5)
    checks.check("the taskbar text reads the watch within 0.5 s of the window",
                 ICON_NAME.fullmatch(icon_name),
                 f"{icon_name!r} after {time.monotonic() - appeared:.2f} s")
    # Older taskbars and pagers read WM_NAME and WM_ICON_NAME, newer ones the _NET_ pair.
    for name, pattern in (("WM_NAME", CAPTION), ("_NET_WM_NAME", CAPTION),
                          ("WM_ICON_NAME", ICON_NAME), ("_NET_WM_ICON_NAME", ICON_NAME)):
        text = harness.poll(lambda: desktop.text_prop(window, name) or "",
                            lambda seen: pattern.fullmatch(seen))
        match = pattern.fullmatch(text)
        if not checks.check(f"{name} reads stopwatch and clock", match, repr(text)):
            continue
        checks.check(f"{name}: stopwatch stands at zero", match[1] == "00:00:00:000", repr(text))
        checks.check(f"{name}: clock shows the local time", seconds_off_now(*match.groups()[1:]) <= 2,
                     f"{text!r} at {time.strftime('%X', time.gmtime())} UTC")
    check_taskbar_clock_follows(desktop, window, checks)


if __name__ == "__main__":
    harness.main(test)
