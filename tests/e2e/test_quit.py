#!/usr/bin/env python3
"""The program ends cleanly, with status 0, however it is asked to end."""

import signal

import harness

GRACE = 2.0  # seconds from the request to the end of the process


def send(signum):
    return lambda desktop, program: program.process.send_signal(signum)


def describe(status):
    if status is None:
        return "still running"
    if status < 0:
        return f"killed by {signal.Signals(-status).name}"
    return f"status {status}"


WAYS_TO_END = [
    ("close box (WM_DELETE_WINDOW)", lambda desktop, program: desktop.close_window(program.window)),
    ("SIGTERM", send(signal.SIGTERM)),
    ("SIGINT", send(signal.SIGINT)),
    ("SIGHUP", send(signal.SIGHUP)),
]


def test(desktop, binary, checks):
    for name, end in WAYS_TO_END:
        program = desktop.start(binary)
        end(desktop, program)
        status = program.exit_status(GRACE)
        checks.check(f"{name}: ends with status 0 within {GRACE:g} s", status == 0,
                     describe(status))


if __name__ == "__main__":
    harness.main(test)
