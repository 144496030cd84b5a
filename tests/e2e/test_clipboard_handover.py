#!/usr/bin/env python3
"""The closing space outlives the program where a copy-on-change clipboard
manager runs (parcellite), however the program is closed and also while a
second copy of the program reads every change of the clipboard, and where
xfce4-clipman runs, which owns CLIPBOARD_MANAGER but never answers the
request to save; a close with nobody watching the clipboard stays quick. The
close times are printed, not judged."""

import os
import signal
import subprocess
import time

import harness

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "data")
with open(os.path.join(DATA, "first-close.ini"), "rb") as example:
    # The second copy keeps Clipboard mode off, so it only reads the clipboard.
    WATCHING_SETTINGS = example.read()
SETTINGS = WATCHING_SETTINGS.replace(b"[Form\\Clipboad1]\r\nChecked=0",
                                     b"[Form\\Clipboad1]\r\nChecked=1")

# No tray icon, no history file, no hotkeys of its own, and every text kept
# as it is: a lone space is just what it would skip by its defaults.
PARCELLITE_RC = """[rc]
use_copy=true
use_primary=false
synchronize=false
save_history=false
no_icon=true
ignore_whiteonly=false
trim_wspace_begend=false
trim_newline=false
restore_empty=true
history_key=
actions_key=
menu_key=
phistory_key=
"""


def keep_a_probe(desktop, manager, attempt=[0]):
    """Waits until parcellite keeps a new probe text that a program that has ended put on the
    clipboard: it is ready then, and a closing space it later misses shows as that probe."""
    def keeps_a_text():
        desktop.ensure_running(manager, "parcellite")
        attempt[0] += 1
        probe = f"probe {attempt[0]}"
        # -quiet keeps xclip in the foreground, serving, as this script's child.
        owner = subprocess.Popen(["xclip", "-quiet", "-i", "-selection", "clipboard"],
                                 env=desktop.env, stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 preexec_fn=harness._end_with_harness)
        owner.stdin.write(probe.encode())
        owner.stdin.close()
        time.sleep(0.8)
        owner.terminate()
        owner.wait()
        time.sleep(0.2)
        return desktop.clipboard_text(timeout=2) == probe
    harness.wait_for(keeps_a_text, "parcellite keeping the clipboard", timeout=20)


def start_parcellite(desktop):
    config = os.path.join(desktop.env["XDG_CONFIG_HOME"], "parcellite")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "parcelliterc"), "w") as rc:
        rc.write(PARCELLITE_RC)
    manager = desktop.spawn(["parcellite", "-n"], "parcellite")
    keep_a_probe(desktop, manager)
    return manager


def start_clipman(desktop, binary):
    """xfce4-clipman, without a session bus, so that it starts none of its own. Ready once it
    keeps the word of a copy of the program that was killed, which hands nothing over: a
    closing space it later misses shows as that word."""
    manager = desktop.spawn(["xfce4-clipman"], "xfce4-clipman",
                            env=dict(desktop.env, NO_AT_BRIDGE="1",
                                     DBUS_SESSION_BUS_ADDRESS="unix:path=" +
                                     os.path.join(desktop.folder, "no-bus")))

    def keeps_the_word():
        desktop.ensure_running(manager, "xfce4-clipman")
        program = desktop.start(binary, SETTINGS)
        harness.poll(lambda: desktop.clipboard_text(timeout=2), lambda text: text == "Kavro")
        program.process.kill()
        program.process.wait()
        kept = harness.poll(lambda: desktop.clipboard_text(timeout=2),
                            lambda text: text == "Kavro", timeout=2)
        return kept == "Kavro"
    harness.wait_for(keeps_the_word, "xfce4-clipman keeping the clipboard", timeout=30)
    return manager


def close_box(desktop, program):
    desktop.close_window(program.window)


def sigterm(desktop, program):
    program.process.send_signal(signal.SIGTERM)


def timed_close(desktop, program, close):
    started = time.monotonic()
    close(desktop, program)
    status = program.exit_status(5.0)
    return status, time.monotonic() - started


def test(desktop, binary, checks):
    # Nobody watching first: the close waits for no one for at most about a
    # second. The figure is reported, not judged.
    program = desktop.start(binary, SETTINGS)
    status, took = timed_close(desktop, program, close_box)
    checks.check("with nobody watching the clipboard the program ends with status 0",
                 status == 0, f"status {status}")
    print(f"close with nobody watching: {took * 1000:.0f} ms from the close request to the end")
    checks.check("with nobody watching the close waits no more than about a second",
                 took < 3.0, f"{took:.2f} s")

    manager = start_parcellite(desktop)
    # A second copy's clipboard watcher fetches each new text at once, long
    # before parcellite looks; the closing space must wait for parcellite all
    # the same.
    for name, close, second_copy in (("close box", close_box, False),
                                     ("SIGTERM", sigterm, False),
                                     ("beside a second copy", close_box, True)):
        keep_a_probe(desktop, manager)
        watching = desktop.start(binary, WATCHING_SETTINGS) if second_copy else None
        program = desktop.start(binary, SETTINGS)
        placed = harness.poll(lambda: desktop.clipboard_text(timeout=2),
                              lambda text: text == "Kavro")
        checks.check(f"{name}: the main word is on the clipboard at start", placed == "Kavro",
                     repr(placed))
        status, took = timed_close(desktop, program, close)
        checks.check(f"{name}: the program ends with status 0", status == 0, f"status {status}")
        print(f"{name} with parcellite: {took * 1000:.0f} ms from the close request to the end")
        # parcellite has taken the clipboard over by now, or takes it at once.
        left = harness.poll(lambda: desktop.clipboard_text(timeout=2),
                            lambda text: text == " ", timeout=3)
        checks.check(f"{name}: with parcellite the clipboard holds a space after the close",
                     left == " ", repr(left))
        desktop.ensure_running(manager, "parcellite")
        if watching:
            harness.end(watching.process)
    harness.end(manager)

    # xfce4-clipman copies each new text at once and never answers SAVE_TARGETS.
    manager = start_clipman(desktop, binary)
    program = desktop.start(binary, SETTINGS)
    harness.poll(lambda: desktop.clipboard_text(timeout=2), lambda text: text == "Kavro")
    status, took = timed_close(desktop, program, close_box)
    checks.check("with xfce4-clipman the program ends with status 0", status == 0,
                 f"status {status}")
    print(f"close box with xfce4-clipman: {took * 1000:.0f} ms from the close request to the end")
    left = harness.poll(lambda: desktop.clipboard_text(timeout=2), lambda text: text == " ",
                        timeout=3)
    checks.check("with xfce4-clipman the clipboard holds a space after the close", left == " ",
                 repr(left))
    desktop.ensure_running(manager, "xfce4-clipman")


if __name__ == "__main__":
    harness.main(test)
