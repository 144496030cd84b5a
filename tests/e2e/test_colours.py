#!/usr/bin/env python3
"""The strip is painted black with the buttons in their face colours."""

import os

import harness

BLACK = (0, 0, 0)
SMALL_FACE = (126, 153, 102)
BIG_FACE = (183, 185, 166)

# Client points clear of captions, bevel lines and the time: the small
# buttons have no caption, and the big ones are probed two pixels inside
# their lower left corner, left of "start" and "stop".
POINTS = [
    ("background left of the time", (80, 2), BLACK),
    ("background right of the time", (200, 22), BLACK),
    ("restart button", (7, 12), SMALL_FACE),
    ("clear button", (274, 12), SMALL_FACE),
    ("start button", (18, 22), BIG_FACE),
    ("stop button", (214, 22), BIG_FACE),
]


def test(desktop, binary, checks):
    program = desktop.start(binary)
    left, top, _, _ = desktop.geometry(program.window)

    def colours():
        shot = desktop.screenshot()
        return shot, [shot.pixel(left + x, top + y) for _, (x, y), _ in POINTS]
    # The first paint may come a moment after the window is managed.
    shot, seen = harness.poll(colours, lambda taken: taken[1] == [rgb for *_, rgb in POINTS],
                              timeout=5, interval=0.1)
    for (name, point, expected), actual in zip(POINTS, seen):
        checks.check(f"{name} at {point} is {expected}", actual == expected, f"found {actual}")
    if checks.failed:
        path = os.path.abspath("e2e_colours_failure.png")
        shot.save_png(path)
        print(f"screenshot saved to {path}")


if __name__ == "__main__":
    harness.main(test)
