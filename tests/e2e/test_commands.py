#!/usr/bin/env python3
"""The commands of the command line, sent over a private session bus to the copy that runs,
and the bus interface they reach: its properties and their change signals."""

import os
import re
import select
import shutil
import subprocess
import time

import harness

BUS_NAME = "io.github.kavro.Kavro"
OBJECT_PATH = "/io/github/kavro/Kavro"
SEC_MODE_CAPTION = re.compile(r"^\d{2,}:\d{2}:\d{2}/")
ZERO_CAPTION = "00:00:00:000/"
HELP_TITLE = "Mini Help & About"
LAPS_TITLE = "Laps"


class Commands:
    """A copy of the program that only sends commands, from a folder of its own. Commands do
    without a display, but for --start, which may have to start a copy."""

    def __init__(self, desktop, binary):
        self._env = desktop.env
        folder = os.path.join(desktop.folder, "commands")
        os.mkdir(folder)
        self.path = os.path.join(folder, os.path.basename(binary))
        shutil.copy2(binary, self.path)

    def send(self, option):
        env = self._env if option == "--start" else {
            name: value for name, value in self._env.items() if name != "DISPLAY"}
        return subprocess.run([self.path, option], env=env, capture_output=True, text=True,
                              timeout=harness.TIMEOUT)


def taken(result):
    return result.returncode == 0 and result.stdout + result.stderr == ""


def watch_properties(desktop):
    """Elapsed and Running as the bus gives them: (milliseconds, running), or None."""
    out = subprocess.run(["gdbus", "call", "--session", "--dest", BUS_NAME, "--object-path",
                          OBJECT_PATH, "--method", "org.freedesktop.DBus.Properties.GetAll",
                          BUS_NAME], env=desktop.env, capture_output=True, text=True,
                         timeout=harness.TIMEOUT).stdout
    elapsed = re.search(r"'Elapsed': <(?:uint64 )?(\d+)>", out)
    running = re.search(r"'Running': <(true|false)>", out)
    if not elapsed or not running:
        return None
    return int(elapsed[1]), running[1] == "true"


def properties_changed_within(desktop, seconds):
    """How many PropertiesChanged signals the program sends in that many seconds."""
    monitor = subprocess.Popen(["gdbus", "monitor", "--session", "--dest", BUS_NAME,
                                "--object-path", OBJECT_PATH], env=desktop.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    time.sleep(seconds)
    monitor.terminate()
    out, _ = monitor.communicate(timeout=harness.TIMEOUT)
    return out.count("org.freedesktop.DBus.Properties.PropertiesChanged")


def lap_totals(desktop):
    """The Laps property as the bus gives it, a list of milliseconds, or None."""
    out = subprocess.run(["gdbus", "call", "--session", "--dest", BUS_NAME, "--object-path",
                          OBJECT_PATH, "--method", "org.freedesktop.DBus.Properties.Get",
                          BUS_NAME, "Laps"], env=desktop.env, capture_output=True, text=True,
                         timeout=harness.TIMEOUT).stdout
    found = re.search(r"<(?:@au )?\[([^\]]*)\]>", out)
    if not found:
        return None
    return [int(value.replace("uint32 ", "")) for value in found[1].split(",") if value.strip()]


def signalled_on(desktop, action, needle):
    """Whether a PropertiesChanged signal that holds the needle follows the action."""
    monitor = subprocess.Popen(["gdbus", "monitor", "--session", "--dest", BUS_NAME,
                                "--object-path", OBJECT_PATH], env=desktop.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    seen = b""
    deadline = time.monotonic() + harness.TIMEOUT
    acted = False
    try:
        while time.monotonic() < deadline:
            ready, _, _ = select.select([monitor.stdout], [], [], 0.1)
            if ready:
                chunk = os.read(monitor.stdout.fileno(), 65536)
                if not chunk:
                    break
                seen += chunk
            # The monitor names the owner once it listens: its match rule is in by then.
            if not acted and b"is owned by" in seen:
                action()
                acted = True
                seen = b""
            if acted and any(b"PropertiesChanged" in line and needle.encode() in line
                             for line in seen.splitlines()):
                return True
        return False
    finally:
        monitor.terminate()
        monitor.communicate(timeout=harness.TIMEOUT)


def caption_that(program, holds):
    return harness.poll(program.title, lambda title: holds(title or "")) or ""


def check_shows_window(desktop, checks, commands, option, title):
    """The command shows the window of that title, which is closed again."""
    result = commands.send(option)
    window = harness.poll(lambda: desktop.windows_named(title), bool)
    checks.check(f"{option} shows \"{title}\"", taken(result) and bool(window), result.stderr)
    if window:
        desktop.close_window(window[0])


def test_one_copy(desktop, binary, checks, commands):
    result = commands.send("--stop")
    lines = result.stderr.splitlines()
    checks.check("--stop with no copy running says so in one line and exits 1",
                 result.returncode == 1 and len(lines) == 1 and "no Kavro runs" in lines[0]
                 and result.stdout == "", f"{result.returncode} {result.stderr!r}")

    program = desktop.start(binary, arguments=["--start"])
    checks.check("--start with no copy running starts one, its watch running",
                 harness.counting(program), program.title())

    result = commands.send("--stop")
    checks.check("--stop stops it, and exits 0",
                 taken(result) and harness.standing(program), result.stderr)
    stood = watch_properties(desktop)
    checks.check("the bus gives the time it stopped at, not running",
                 stood is not None and not stood[1] and stood[0] == program.elapsed_ms(),
                 f"{stood} {program.title()}")

    result = commands.send("--copy-time")
    shown = (program.title() or "").split("/")[0]
    copied = harness.poll(desktop.clipboard_text, lambda text: text == shown)
    checks.check("--copy-time puts the time on the clipboard as the strip shows it",
                 taken(result) and copied == shown, f"{copied!r}, strip {shown!r}")
    checks.check("a stopped watch takes no lap", taken(commands.send("--lap"))
                 and lap_totals(desktop) == [],
                 str(lap_totals(desktop)))

    result = commands.send("--restart")
    checks.check("--restart runs on", taken(result) and harness.counting(program), result.stderr)
    answers = []
    signalled = signalled_on(desktop, lambda: answers.append(commands.send("--lap")), "'Laps'")
    laps = harness.poll(lambda: lap_totals(desktop), lambda totals: totals and len(totals) == 1)
    checks.check("--lap takes a lap of the running watch: its total in Laps, with a signal",
                 answers and taken(answers[0]) and signalled and laps
                 and laps[0] > stood[0], f"{laps}, signal {signalled}")
    commands.send("--lap")
    laps = harness.poll(lambda: lap_totals(desktop), lambda totals: totals and len(totals) == 2)
    checks.check("a second lap comes after the first", laps and laps[1] >= laps[0], str(laps))
    check_shows_window(desktop, checks, commands, "--show-laps", LAPS_TITLE)
    running = watch_properties(desktop)
    checks.check("the bus gives a later time, running",
                 running is not None and running[1] and running[0] > stood[0], str(running))
    announced = properties_changed_within(desktop, 3)
    checks.check("a running watch announces its time about once a second",
                 2 <= announced <= 5, f"{announced} signals in 3 s")

    result = commands.send("--clear")
    cleared = caption_that(program, lambda title: title.startswith(ZERO_CAPTION))
    checks.check("--clear clears it", taken(result) and cleared.startswith(ZERO_CAPTION)
                 and harness.standing(program, at=0), cleared)
    checks.check("the bus gives zero, not running", watch_properties(desktop) == (0, False),
                 str(watch_properties(desktop)))
    checks.check("and no laps", lap_totals(desktop) == [], str(lap_totals(desktop)))

    for turn, sec in (("on", True), ("off", False)):
        result = commands.send("--sec-mode")
        caption = caption_that(program, lambda title: bool(SEC_MODE_CAPTION.match(title)) == sec)
        checks.check(f"--sec-mode turns sec mode {turn}",
                     taken(result) and bool(SEC_MODE_CAPTION.match(caption)) == sec, caption)

    result = commands.send("--key-mode")
    checks.check("--key-mode turns Key mode on (the strip shows \"key\")",
                 taken(result) and harness.poll(program.key_mark_shown, bool), result.stderr)

    check_shows_window(desktop, checks, commands, "--show-help", HELP_TITLE)
    return program


def test_two_copies(desktop, binary, checks, commands, first):
    second = desktop.start(binary)
    result = commands.send("--start")
    checks.check("with two copies, a command goes to the first",
                 taken(result) and harness.counting(first), first.title())
    checks.check("and not to the second", harness.standing(second)
                 and (second.title() or "").startswith(ZERO_CAPTION), second.title())

    result = commands.send("--quit")
    status = first.exit_status(5.0)
    checks.check("--quit closes it as the close box does: exit 0, settings written",
                 taken(result) and status == 0 and os.path.exists(first.settings_file),
                 f"{result.stderr!r}, status {status}")
    checks.check("the second copy runs on", second.process.poll() is None, second.log())


def test(desktop, binary, checks):
    bus = harness.SessionBusDaemon(desktop.folder)
    try:
        # Every copy, and every tool that asks the bus, on the test's own bus.
        desktop.env["DBUS_SESSION_BUS_ADDRESS"] = bus.address
        commands = Commands(desktop, binary)
        first = test_one_copy(desktop, binary, checks, commands)
        test_two_copies(desktop, binary, checks, commands, first)
    finally:
        bus.close()


if __name__ == "__main__":
    harness.main(test)
