#!/usr/bin/env python3
"""Letter hotkeys and the Option dialog's hotkey fields under every keyboard layout.

Keys are pressed by keycode, as the physical keys of a keyboard: on a US
keyboard 38 is A, 24 is Q, 39 is S and 127 is Pause.
"""

import re
import time

import harness
import physical_keys

A, Q, S, PAUSE = 38, 24, 39, 127
# Sec mode adds the weekday to the caption; the C locale names it.
WEEKDAY = re.compile(r" (Mon|Tue|Wed|Thu|Fri|Sat|Sun) ?$")

# Places in the Option dialog's client area.
START_HOTKEY_FIELD = (100, 50)
STOP_HOTKEY_FIELD = (100, 82)
SET_BUTTON = (230, 184)


def in_sec_mode(program):
    return bool(WEEKDAY.search(program.title() or ""))


def ctrl_press_toggles_sec_mode(desktop, program, keycode):
    """Whether Ctrl and the key turn sec mode over, within a moment."""
    before = in_sec_mode(program)
    physical_keys.press(desktop, keycode, ctrl=True)
    after = harness.poll(lambda: in_sec_mode(program), lambda sec: sec != before, timeout=3.0)
    return after != before


def ctrl_press_leaves_sec_mode(desktop, program, keycode):
    """Whether Ctrl and the key leave sec mode as it was, once the program has caught up with
    the press."""
    before = in_sec_mode(program)
    physical_keys.press(desktop, keycode, ctrl=True)
    return harness.caught_up(program) is not None and in_sec_mode(program) == before


def toggles_once_the_grabs_moved(desktop, program, keycode, attempts=5):
    """Whether Ctrl and the key turn sec mode over once the program has moved its
    grabs after a layout switch. Until then the key is grabbed by nobody (each
    switch here moves the hotkey to another key), so a press is tried again."""
    return any(ctrl_press_toggles_sec_mode(desktop, program, keycode) for _ in range(attempts))


def switch_group(desktop, group):
    physical_keys.lock_group(desktop, group)
    # The program moves its grabs from its event loop: give it a moment
    # before a press that must not meet the old ones.
    time.sleep(0.3)


def switch_layouts(desktop, layouts, group=0):
    desktop.x("setxkbmap", layouts)
    # A new map keeps the group number that was in use.
    switch_group(desktop, group)


def test(desktop, binary, checks):
    desktop.x("setxkbmap", "ru")
    program = desktop.start(binary)
    other = desktop.focus_other_window("+20+500")

    checks.check("started under ru, Ctrl at A's place turns sec mode on",
                 ctrl_press_toggles_sec_mode(desktop, program, A), program.title())
    checks.check("and off again", ctrl_press_toggles_sec_mode(desktop, program, A),
                 program.title())
    physical_keys.press(desktop, 43, ctrl=True)  # H's place
    checks.check("Ctrl at H's place shows the help window",
                 bool(harness.poll(lambda: desktop.windows_named("Mini Help & About"), bool,
                                   timeout=2)))
    checks.check("no letter hotkey is said to have no key", "has no key" not in program.log(),
                 program.log())
    desktop.activate(other)

    switch_layouts(desktop, "fr")
    checks.check("switched to fr while running, Ctrl+A is the key that types A there",
                 toggles_once_the_grabs_moved(desktop, program, Q), program.title())
    checks.check("and the key at A's US place, Q in fr, is no hotkey",
                 ctrl_press_leaves_sec_mode(desktop, program, A), program.title())

    switch_layouts(desktop, "us,ru", group=1)
    checks.check("under us,ru with ru in use, Ctrl+A is the key at A's place",
                 toggles_once_the_grabs_moved(desktop, program, A), program.title())

    switch_layouts(desktop, "fr,us")
    checks.check("under fr,us with fr in use, Ctrl+A is fr's A key",
                 toggles_once_the_grabs_moved(desktop, program, Q), program.title())
    switch_group(desktop, 1)
    checks.check("once the group switches to us, Ctrl+A follows to the US A key",
                 toggles_once_the_grabs_moved(desktop, program, A), program.title())
    checks.check("and leaves the key that types Q there",
                 ctrl_press_leaves_sec_mode(desktop, program, Q), program.title())
    switch_group(desktop, 0)
    checks.check("switching back moves it back",
                 toggles_once_the_grabs_moved(desktop, program, Q), program.title())

    # The Option dialog under ru: the key at S's place records Ctrl+S, and
    # Ctrl with Pause (which types Break) records Ctrl+Pause.
    switch_layouts(desktop, "ru")
    if in_sec_mode(program):
        physical_keys.press(desktop, A, ctrl=True)
    program.choose_option()
    dialog = desktop.window_named("Option")
    desktop.click(dialog, *START_HOTKEY_FIELD)
    physical_keys.press(desktop, S)
    desktop.click(dialog, *STOP_HOTKEY_FIELD)
    physical_keys.press(desktop, PAUSE, ctrl=True)
    desktop.click(dialog, *SET_BUTTON)
    desktop.activate(other)
    # The keys are grabbed as the program handles the click on Set; pressed
    # before that, they would go to the other window.
    harness.caught_up(program)

    physical_keys.press(desktop, S, ctrl=True)
    checks.check("the key at S's place, recorded under ru and Set, starts the watch",
                 harness.counting(program), program.title())
    physical_keys.press(desktop, PAUSE, ctrl=True)
    checks.check("Ctrl+Pause, recorded the same way, stops it", harness.standing(program),
                 program.title())


if __name__ == "__main__":
    harness.main(test)
