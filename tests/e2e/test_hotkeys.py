#!/usr/bin/env python3
"""The eight system-wide hotkeys, pressed while another program has the keyboard."""

import re

import harness

ELAPSED = re.compile(r"^(\d{2,}):(\d{2}):(\d{2})(?::(\d{3}))?/")


def elapsed_ms(program):
    match = ELAPSED.match(program.title() or "")
    if not match:
        return None
    hours, minutes, seconds, millis = match.groups()
    return ((int(hours) * 60 + int(minutes)) * 60 + int(seconds)) * 1000 + int(millis or 0)


def key(desktop, combination):
    desktop.x("xdotool", "key", "--clearmodifiers", combination)


def counting(program):
    first = harness.poll(lambda: elapsed_ms(program), lambda ms: ms is not None and ms > 0)
    second = harness.poll(lambda: elapsed_ms(program),
                          lambda ms: ms is not None and first is not None and ms > first, timeout=2)
    return first is not None and second is not None and second > first


def standing(program):
    first = elapsed_ms(program)
    harness.time.sleep(0.3)
    return first is not None and elapsed_ms(program) == first


def key_mark_shown(desktop, program):
    # The Key-mode mark is drawn left of the time, where the strip is black otherwise.
    x, y, _, _ = desktop.geometry(program.window)
    shot = desktop.screenshot()
    return any(shot.pixel(x + px, y + py) != (0, 0, 0) for px in range(72, 88) for py in range(8, 18))


def focus_other_window(desktop):
    desktop.spawn(["xmessage", "-geometry", "+400+400", "another program"], "xmessage")
    window = harness.wait_for(
        lambda: desktop.x("xdotool", "search", "--onlyvisible", "--class", "Xmessage",
                          check=False).split(), "other window")[0]
    desktop.x("xdotool", "windowactivate", "--sync", window)
    return window


def test(desktop, binary, checks):
    program = desktop.start(binary)
    other = focus_other_window(desktop)

    for locks in ([], ["Num_Lock"], ["Caps_Lock"]):
        for lock in locks:
            key(desktop, lock)
        label = " with " + "+".join(locks) if locks else ""
        key(desktop, "ctrl+F5")
        checks.check(f"Ctrl+F5 starts the watch{label}", counting(program), program.title())
        key(desktop, "ctrl+F6")
        checks.check(f"Ctrl+F6 stops it{label}", standing(program), program.title())
        for lock in locks:
            key(desktop, lock)

    key(desktop, "ctrl+F7")
    checks.check("Ctrl+F7 restarts it", counting(program), program.title())
    key(desktop, "ctrl+F8")
    cleared = harness.poll(program.title, lambda t: (t or "").startswith("00:00:00:000/"))
    checks.check("Ctrl+F8 clears it", (cleared or "").startswith("00:00:00:000/"), cleared)
    key(desktop, "ctrl+a")
    sec = harness.poll(program.title, lambda t: bool(re.match(r"^\d{2,}:\d{2}:\d{2}/", t or "")))
    checks.check("Ctrl+A turns sec mode on", bool(re.match(r"^\d{2,}:\d{2}:\d{2}/", sec or "")), sec)
    key(desktop, "ctrl+a")
    key(desktop, "ctrl+k")
    marked = harness.poll(lambda: key_mark_shown(desktop, program), bool)
    checks.check("Ctrl+K turns Key mode on (the strip shows \"key\")", marked)
    key(desktop, "ctrl+k")

    active = desktop.x("xdotool", "getactivewindow").strip()
    checks.check("the strip is neither raised nor focused", active == other, active)

    second = desktop.start(binary)
    another_copy = "another copy of Kavro holds the hotkeys"
    log = harness.poll(second.log, lambda text: another_copy in text)
    checks.check("a second copy gets none of the eight hotkeys and says why in one line",
                 log.count(another_copy) == 1 and "taken by another program" not in log, log)
    key(desktop, "ctrl+F5")
    checks.check("the first copy keeps its hotkeys", counting(program), program.title())
    checks.check("the second copy keeps running, untouched", second.process.poll() is None
                 and (second.title() or "").startswith("00:00:00:000/"), second.title())

    desktop.close_window(program.window)
    checks.check("the first copy ends", program.exit_status(2.0) == 0)
    third = desktop.start(binary)
    key(desktop, "ctrl+F5")
    checks.check("after it closed its hotkeys are free for a new copy", counting(third),
                 third.title())


if __name__ == "__main__":
    harness.main(test)
