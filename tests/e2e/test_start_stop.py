#!/usr/bin/env python3
"""The start button sets the stopwatch running and the stop button freezes it."""

import functools

import harness

START = (43, 12)  # inside the start button, client x 16..70
STOP = (239, 12)  # inside the stop button, client x 212..266


def test(desktop, binary, checks):
    program = desktop.start(binary)
    # Only a caption with milliseconds gives a reading: the watch must count
    # and stand in them, not in sec mode's whole seconds.
    elapsed_ms = functools.partial(program.elapsed_ms, with_millis=True)
    harness.wait_for(lambda: elapsed_ms() is not None, "time in the caption")
    checks.check("stands at zero before start", elapsed_ms() == 0, program.title())

    desktop.click(program.window, *START)
    first = harness.poll(elapsed_ms, lambda ms: ms and ms > 0, timeout=5)
    second = harness.poll(elapsed_ms, lambda ms: ms != first, timeout=2)
    checks.check("start: the stopwatch counts up",
                 None not in (first, second) and 0 < first < second, f"read {first}, then {second}")

    desktop.click(program.window, *STOP)
    # The click takes effect some time after xdotool returns.
    checks.check("stop: the stopwatch stands still", harness.standing(program), program.title())
    later = elapsed_ms()
    checks.check("stop: it keeps the time it reached",
                 None not in (later, second) and later >= second,
                 f"stands at {later} after it had reached {second}")


if __name__ == "__main__":
    harness.main(test)
