#!/usr/bin/env python3
"""The Help window and the Option dialog come back, sit centred and go with Escape."""

import harness

SCREEN = (800, 600)

# Labels of the Option dialog with descenders, in its client area: where each
# stands, its font's pixel height and its ink.
DESCENDER_LABELS = [
    ("stop, 17 px", (223, 72), 36, 17, (100, 125, 40)),
    ("Exe run to clipboard in word, 15 px", (40, 233), 207, 15, (168, 74, 51)),
    ("sub word to clipboard (temporary), 15 px", (40, 296), 247, 15, (218, 150, 133)),
]


def viewable(desktop, window):
    return "IsViewable" in desktop.x("xwininfo", "-id", str(window), check=False)


def minimised(desktop, window):
    return (not viewable(desktop, window)
            and "_NET_WM_STATE_HIDDEN" in desktop.list_prop(window, "_NET_WM_STATE"))


def above(desktop, window, other):
    order = desktop.stacking()
    mine, theirs = desktop.frame(window), desktop.frame(other)
    return mine in order and theirs in order and order.index(mine) > order.index(theirs)


def comes_back(desktop, checks, window, other, ask, what):
    desktop.x("xdotool", "windowminimize", "--sync", str(window))
    if not checks.check(f"{what}: minimised by the window manager",
                        harness.poll(lambda: minimised(desktop, window), bool)):
        return
    desktop.activate(other)
    ask()
    back = harness.poll(lambda: viewable(desktop, window) and above(desktop, window, other), bool)
    checks.check(f"{what}: asked for again, it is restored and raised above the active window",
                 back, f"state {desktop.list_prop(window, '_NET_WM_STATE')}")


def lowest_ink_row(shot, left, top, width, height, ink):
    def near(pixel):
        return sum(abs(a - b) for a, b in zip(pixel, ink)) < 90
    for y in range(top + height - 1, top - 1, -1):
        if any(near(shot.pixel(x, y)) for x in range(left, left + width)):
            return y - top
    return None


def test(desktop, binary, checks):
    program = desktop.start(binary)
    # Wide and tall, so that it lies under both of the program's windows.
    other = desktop.other_window("700x500+50+50")

    desktop.activate(other)
    desktop.key("ctrl+h")
    help_window = desktop.window_named("Mini Help & About")
    comes_back(desktop, checks, help_window, other,
               lambda: desktop.key("ctrl+h"),
               "Help by Ctrl+H")

    desktop.activate(help_window)
    desktop.x("xdotool", "key", "Escape")
    gone = harness.poll(lambda: desktop.windows_named("Mini Help & About"), lambda w: not w)
    checks.check("Escape closes the Help window", not gone, str(gone))

    program.choose_option()
    dialog = desktop.window_named("Option")
    x, y, width, height = harness.poll(lambda: desktop.frame_rect(dialog),
                                       lambda r: r[1] > 0)
    centre = (x + width / 2, y + height / 2)
    checks.check("the Option dialog is centred on the screen with its frame",
                 all(abs(c - s / 2) <= 1 for c, s in zip(centre, SCREEN)),
                 f"frame {width}x{height} at {x},{y}: centre {centre}")

    client_x, client_y, _, _ = desktop.geometry(dialog)
    shot = desktop.screenshot()
    for name, (left, top), label_width, pixels, ink in DESCENDER_LABELS:
        deepest = lowest_ink_row(shot, client_x + left, client_y + top, label_width,
                                 pixels + 6, ink)
        checks.check(f"{name}: its descenders reach below the font's pixel height",
                     deepest is not None and deepest >= pixels, f"lowest ink in row {deepest}")

    comes_back(desktop, checks, dialog, other, program.choose_option,
               "Option from the menu")

    desktop.activate(dialog)
    desktop.x("xdotool", "key", "Escape")
    gone = harness.poll(lambda: desktop.windows_named("Option"), lambda w: not w)
    checks.check("Escape cancels the Option dialog", not gone, str(gone))
    checks.check("the strip runs on", program.exit_status(0.2) is None)


if __name__ == "__main__":
    harness.main(test)
