#!/usr/bin/env python3
"""The strip with the keyboard alone: Enter held down on the start button
starts the watch once, whatever the key's repeats; Shift+F10 and the Menu key
open the menu at the strip, and Escape closes it."""

import functools
import os
import time

import harness

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "data")
with open(os.path.join(DATA, "first-close.ini"), "rb") as example:
    # High on the screen, so that the whole menu fits below the strip.
    SETTINGS = example.read().replace(b"Top=250", b"Top=40").replace(b"Left=250", b"Left=40")

HOLD = 1.5  # seconds; the server repeats a held key every 40 ms after 660 ms
REPEAT_DELAY = 0.66  # seconds, before the first repeat


def start_delay(elapsed_ms, since, readings=10):
    """How long after `since` (a time.monotonic()) the running watch started, going by the
    reading of its caption that makes it the shortest: a caption written late, by a program
    held up, makes it look longer."""
    delays = []
    for _ in range(readings):
        ms = elapsed_ms()
        if ms is not None:
            delays.append(time.monotonic() - since - ms / 1000)
    return min(delays, default=None)


def activate(desktop, program):
    desktop.activate(program.window)
    harness.wait_for(lambda: desktop.active_window() == program.window, "the strip active")


def test(desktop, binary, checks):
    program = desktop.start(binary, SETTINGS)
    # Only a caption with milliseconds gives a reading, so a key that turned
    # sec mode on by mistake shows.
    elapsed_ms = functools.partial(program.elapsed_ms, with_millis=True)
    harness.wait_for(lambda: elapsed_ms() == 0, "the time in the caption")
    activate(desktop, program)
    # The server repeats keys that XTest holds down as it does a keyboard's.
    checks.check("the server repeats held keys",
                 "auto repeat:  on" in desktop.x("xset", "q"), desktop.x("xset", "q"))

    # Each repeat used to run the focused button, and each run moves the focus
    # on, so the hold started and stopped the watch by turns. The focus starts
    # on the start button.
    pressed = time.monotonic()
    desktop.x("xdotool", "keydown", "Return")
    time.sleep(HOLD)
    desktop.x("xdotool", "keyup", "Return")
    # Repeats still on their way could stop it yet.
    harness.caught_up(program)
    checks.check("a held Enter: the watch runs on after the key comes up",
                 harness.counting(program, with_millis=True), program.title())
    # One start at the press: the time counts from then, not from a repeat. A
    # start at a repeat would come the repeat delay after the press at least,
    # a start at the press only as late as the program got to it; half the
    # delay lies between them.
    delay = start_delay(elapsed_ms, pressed)
    checks.check("a held Enter: it started at the press, once",
                 delay is not None and delay < REPEAT_DELAY / 2,
                 f"{delay and round(delay, 3)} s after the press")
    # Enter now stops it: the focus moved on to the stop button exactly once.
    desktop.x("xdotool", "key", "Return")
    checks.check("the next Enter stops it", harness.standing(program), program.title())
    later = elapsed_ms()

    left, top, _, height = desktop.geometry(program.window)
    for keys in (["shift+F10"], ["Menu"]):
        name = " ".join(keys)
        desktop.x("xdotool", "key", *keys)
        menu = harness.poll(program.popup, bool, timeout=5)
        if not checks.check(f"{name} opens the menu", menu is not None):
            continue
        at = harness.poll(lambda: desktop.geometry(menu)[:2],
                          lambda place: place == (left, top + height), timeout=2)
        checks.check(f"{name}: the menu hangs from the strip's lower left corner",
                     at == (left, top + height), f"menu at {at}, strip at {(left, top)}")
        desktop.x("xdotool", "key", "Escape")
        closed = harness.poll(program.popup, lambda m: m is None, timeout=5)
        checks.check(f"{name}: Escape closes the menu", closed is None)
        harness.wait_for(lambda: desktop.active_window() == program.window,
                         "the strip active again")
    checks.check("the menu keys ran no command", elapsed_ms() == later, program.title())


if __name__ == "__main__":
    harness.main(test)
