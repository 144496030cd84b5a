#!/usr/bin/env python3
"""Under a tiling window manager (i3) the strip floats at its own size, above
the tiled windows, also once another window has the focus."""

import harness

CLIENT_SIZE = (282, 26)


def test(desktop, binary, checks):
    program = desktop.start(binary)
    window = program.window

    def size():
        return desktop.geometry(window)[2:]

    # i3 first raises a floating window to its smallest floating size and only
    # then grants the size the strip asks for.
    seen = harness.poll(size, lambda seen: seen == CLIENT_SIZE, timeout=3)
    checks.check("client area 282 x 26", seen == CLIENT_SIZE, f"{seen}")
    checks.check("floats", desktop.prop(window, "I3_FLOATING_WINDOW") == "1",
                 "i3 tiled it")

    # A new window is tiled and takes the focus; the strip keeps its size and
    # place and stays in front of it.
    other = desktop.spawn(["xmessage", "-name", "other", "a tiled window"], "xmessage")
    tiled = int(harness.wait_for(
        lambda: desktop.x("xdotool", "search", "--onlyvisible", "--classname", "^other$",
                          check=False).split(), "tiled window")[0])
    harness.wait_for(lambda: desktop.active_window() == tiled, "focus on the tiled window")
    seen = size()
    checks.check("keeps 282 x 26 beside a focused tiled window", seen == CLIENT_SIZE, f"{seen}")
    order = desktop.stacking()
    strip_frame, tiled_frame = desktop.frame(window), desktop.frame(tiled)
    checks.check("stays in front of the focused tiled window",
                 order.index(strip_frame) > order.index(tiled_frame),
                 f"strip frame {strip_frame:#x}, tiled frame {tiled_frame:#x} in {order}")


if __name__ == "__main__":
    harness.main(test, window_manager="i3")
