#!/usr/bin/env python3
"""A display that cannot be used ends the program with one line that says why."""

import subprocess

import harness


def test(desktop, binary, checks):
    server = desktop.env["DISPLAY"]
    cases = (
        ("DISPLAY unset", None, "DISPLAY is not set"),
        ("no server there", ":4242", '":4242": no X server answers there'),
        ("a name that is none", "nonsense", '"nonsense" is no X display name'),
        ("no such screen", server + ".3", f'"{server}.3" has no such screen'),
    )
    for name, display, said in cases:
        env = {key: value for key, value in desktop.env.items() if key != "DISPLAY"}
        if display is not None:
            env["DISPLAY"] = display
        run = subprocess.run([binary], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                             timeout=harness.TIMEOUT)
        lines = run.stderr.decode(errors="replace").splitlines()
        checks.check(f"{name}: exit status 1", run.returncode == 1, f"status {run.returncode}")
        checks.check(f"{name}: one line on standard error that says why",
                     len(lines) == 1 and lines[0].startswith("kavro: ") and said in lines[0],
                     repr(lines))


if __name__ == "__main__":
    harness.main(test)
