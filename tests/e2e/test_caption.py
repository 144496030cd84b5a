#!/usr/bin/env python3
"""The caption and the icon name show the stopwatch and the wall clock."""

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


def test(desktop, binary, checks):
    desktop.env["TZ"] = ZONE
    window = desktop.start(binary).window
    for name, pattern in (("WM_NAME", CAPTION), ("_NET_WM_NAME", CAPTION),
                          ("_NET_WM_ICON_NAME", ICON_NAME)):
        text = harness.poll(lambda: desktop.text_prop(window, name) or "",
                            lambda seen: pattern.fullmatch(seen))
        match = pattern.fullmatch(text)
        if not checks.check(f"{name} reads stopwatch and clock", match, repr(text)):
            continue
        checks.check(f"{name}: stopwatch stands at zero", match[1] == "00:00:00:000", repr(text))
        checks.check(f"{name}: clock shows the local time", seconds_off_now(*match.groups()[1:]) <= 2,
                     f"{text!r} at {time.strftime('%X', time.gmtime())} UTC")


if __name__ == "__main__":
    harness.main(test)
