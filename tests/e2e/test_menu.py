#!/usr/bin/env python3
"""A right click on the strip opens its owner-drawn menu at the pointer."""

import os

import harness

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "data")
with open(os.path.join(DATA, "first-close.ini"), "rb") as example:
    # High on the screen, so the whole menu fits below the pointer.
    SETTINGS = example.read().replace(b"Top=250", b"Top=40").replace(b"Left=250", b"Left=40")

FILL = (179, 179, 255)
GROOVE_UPPER = (133, 145, 26)
GROOVE_LOWER = (232, 239, 167)

# The entries top to bottom: True for a separator. Commands are 25 pixels
# high, separators 10, inside a one-pixel frame.
ENTRIES = [False, False, True, False, True, False, False, False, False, True, False, True,
           False, False, True, False, True, False, False, False]
ENTRIES_HEIGHT = 410
FRAME = 1
ENTRY_WIDTH = 72  # at least: as wide as the widest caption needs
CLEAR_OF_CAPTIONS = 60  # a column right of every caption, inside the entries

PLACES = [
    ("on the bare background", (80, 2)),
    ("on the start button", (43, 12)),
]


def pointer(desktop):
    out = desktop.x("xdotool", "getmouselocation", "--shell")
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"])


def grooves(top):
    """The screen rows of each separator's two lines, for a menu at top."""
    rows = []
    y = top + FRAME
    for separator in ENTRIES:
        height = 10 if separator else 25
        if separator:
            rows.append((y + height // 2, y + height // 2 + 1))
        y += height
    return rows


def test(desktop, binary, checks):
    program = desktop.start(binary, SETTINGS)
    for place, (x, y) in PLACES:
        desktop.x("xdotool", "mousemove", "--window", str(program.window), str(x), str(y),
                  "click", "3")
        at = pointer(desktop)
        menu = harness.poll(program.popup, bool, timeout=5)
        if not checks.check(f"{place}: the menu opens", menu is not None):
            continue
        left, top, width, height = harness.poll(
            lambda: desktop.geometry(menu), lambda g: g[:2] == at, timeout=2)
        checks.check(f"{place}: its top-left corner is at the pointer", (left, top) == at,
                     f"menu at {(left, top)}, pointer at {at}")
        checks.check(f"{place}: {ENTRIES_HEIGHT} pixels of entries, 72 wide or more, in a frame",
                     width >= ENTRY_WIDTH + 2 * FRAME and height == ENTRIES_HEIGHT + 2 * FRAME,
                     f"{width} x {height}")

        column = left + FRAME + CLEAR_OF_CAPTIONS
        rows = grooves(top)

        def painted():
            shot = desktop.screenshot()
            return shot, shot.pixel(column, rows[0][0])
        # The first paint may come a moment after the window maps.
        shot, _ = harness.poll(painted, lambda taken: taken[1] == GROOVE_UPPER, timeout=5)
        for row in (top + FRAME, top + FRAME + 12, top + FRAME + ENTRIES_HEIGHT - 1):
            checks.check(f"{place}: entry fill at row {row - top}", shot.pixel(column, row) == FILL,
                         f"found {shot.pixel(column, row)}")
        for number, (upper, lower) in enumerate(rows, 1):
            seen = [shot.pixel(column, row) for row in (upper - 1, upper, lower, lower + 1)]
            checks.check(f"{place}: separator {number} is a groove on the fill",
                         seen == [FILL, GROOVE_UPPER, GROOVE_LOWER, FILL], f"found {seen}")
        if checks.failed:
            path = os.path.abspath("e2e_menu_failure.png")
            shot.save_png(path)
            print(f"screenshot saved to {path}")

        desktop.x("xdotool", "key", "Escape")
        closed = harness.poll(program.popup, lambda m: m is None, timeout=5)
        checks.check(f"{place}: Escape closes it", closed is None)


if __name__ == "__main__":
    harness.main(test)
