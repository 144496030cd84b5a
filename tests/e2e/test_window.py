#!/usr/bin/env python3
"""The strip maps as a fixed, always-on-top window at its default place."""

import re

import harness

FRAME_TOP_LEFT = (250, 250)
CLIENT_SIZE = (282, 26)


def test(desktop, binary, checks):
    program = desktop.start(binary)
    window = program.window

    def frame_top_left():
        left, _right, top, _bottom = desktop.frame_extents(window)
        x, y, width, height = desktop.geometry(window)
        return (x - left, y - top), (width, height)

    # The window manager may place the frame in more than one step.
    position, size = harness.poll(frame_top_left, lambda seen: seen[0] == FRAME_TOP_LEFT,
                                  timeout=3)
    checks.check("frame top-left at 250,250", position == FRAME_TOP_LEFT, f"at {position}")
    checks.check("client area 282 x 26", size == CLIENT_SIZE, f"{size}")

    states = harness.poll(lambda: desktop.list_prop(window, "_NET_WM_STATE"),
                          lambda seen: "_NET_WM_STATE_ABOVE" in seen, timeout=3)
    checks.check("stays above other windows", "_NET_WM_STATE_ABOVE" in states, f"{states}")

    actions = desktop.list_prop(window, "_NET_WM_ALLOWED_ACTIONS")
    # Close among them shows the list is there, so its lack of maximize counts.
    checks.check("allowed actions include close", "_NET_WM_ACTION_CLOSE" in actions, f"{actions}")
    maximizing = [action for action in actions if "MAXIMIZE" in action]
    checks.check("no maximize action", not maximizing, f"offered {maximizing}")

    hints = desktop.prop(window, "WM_NORMAL_HINTS") or ""
    for bound in ("minimum", "maximum"):
        found = re.search(rf"{bound} size: (\d+) by (\d+)", hints)
        size = found and (int(found[1]), int(found[2]))
        checks.check(f"size hints: {bound} 282x26", size == CLIENT_SIZE, hints)

    # The icon the window manager and the taskbar show: width, height, then
    # ARGB pixels row by row, as the unit test of the picture reads them.
    icon = desktop.x("xprop", "-id", str(window), "-notype", "32c", "_NET_WM_ICON", check=False)
    words = [int(word) for word in icon.partition("=")[2].split(",") if word.strip()]
    checks.check("icon 32 x 32", words[:2] == [32, 32] and len(words) == 2 + 32 * 32, icon[:80])
    if len(words) == 2 + 32 * 32:
        def pixel(x, y):
            return words[2 + 32 * y + x]
        checks.check("icon: see-through corner, black strip, opaque watch face",
                     pixel(0, 0) >> 24 == 0 and pixel(2, 21) == 0xFF000000
                     and pixel(16, 13) >> 24 == 0xFF,
                     f"{pixel(0, 0):#x} {pixel(2, 21):#x} {pixel(16, 13):#x}")


if __name__ == "__main__":
    harness.main(test)
