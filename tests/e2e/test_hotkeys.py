#!/usr/bin/env python3
"""The eight system-wide hotkeys, pressed while another program has the keyboard."""

import re

import harness


def test(desktop, binary, checks):
    program = desktop.start(binary)
    other = desktop.focus_other_window("+400+400")

    for locks in ([], ["Num_Lock"], ["Caps_Lock"]):
        for lock in locks:
            desktop.key(lock)
        label = " with " + "+".join(locks) if locks else ""
        desktop.key("ctrl+F5")
        checks.check(f"Ctrl+F5 starts the watch{label}", harness.counting(program),
                     program.title())
        desktop.key("ctrl+F6")
        checks.check(f"Ctrl+F6 stops it{label}", harness.standing(program), program.title())
        for lock in locks:
            desktop.key(lock)

    desktop.key("ctrl+F7")
    checks.check("Ctrl+F7 restarts it", harness.counting(program), program.title())
    desktop.key("ctrl+F8")
    cleared = harness.poll(program.title, lambda t: (t or "").startswith("00:00:00:000/"))
    checks.check("Ctrl+F8 clears it", (cleared or "").startswith("00:00:00:000/"), cleared)
    desktop.key("ctrl+a")
    sec = harness.poll(program.title, lambda t: bool(re.match(r"^\d{2,}:\d{2}:\d{2}/", t or "")))
    checks.check("Ctrl+A turns sec mode on", bool(re.match(r"^\d{2,}:\d{2}:\d{2}/", sec or "")), sec)
    desktop.key("ctrl+a")
    desktop.key("ctrl+k")
    marked = harness.poll(program.key_mark_shown, bool)
    checks.check("Ctrl+K turns Key mode on (the strip shows \"key\")", marked)
    desktop.key("ctrl+k")

    # An activation would have come with the keys, before the program caught up.
    harness.caught_up(program)
    active = desktop.active_window()
    checks.check("the strip is neither raised nor focused", active == other, str(active))

    second = desktop.start(binary)
    another_copy = "another copy of Kavro holds the hotkeys"
    log = harness.poll(second.log, lambda text: another_copy in text)
    checks.check("a second copy gets none of the eight hotkeys and says why in one line",
                 log.count(another_copy) == 1 and "taken by another program" not in log, log)
    desktop.key("ctrl+F5")
    checks.check("the first copy keeps its hotkeys", harness.counting(program), program.title())
    checks.check("the second copy keeps running, untouched", harness.caught_up(second) is not None
                 and second.process.poll() is None
                 and (second.title() or "").startswith("00:00:00:000/"), second.title())

    desktop.close_window(program.window)
    checks.check("the first copy ends", program.exit_status(2.0) == 0)
    third = desktop.start(binary)
    desktop.key("ctrl+F5")
    checks.check("after it closed its hotkeys are free for a new copy", harness.counting(third),
                 third.title())


if __name__ == "__main__":
    harness.main(test)
