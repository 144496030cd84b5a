#!/usr/bin/env python3
"""The program under an X session manager (XSMP).

A save request of the session (a checkpoint, the question at a logout that
another program may still call off) writes the settings and changes nothing
else: the hotkeys keep working and the clipboard keeps the word. The end of
the session (the manager's Die) closes the program as the close box does:
the settings written once more, the hotkeys released, the closing space
placed on the clipboard.

The session manager is a small one of the tests' own (tools/session_manager.cpp),
driven through a FIFO; a clipboard manager stand-in records the text that the
program leaves on the clipboard as it ends, which is robust where reading
the clipboard while the process goes away is not.
"""

import functools
import os
import re

import harness

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "data")
with open(os.path.join(DATA, "first-close.ini"), "rb") as example:
    FIRST_CLOSE = example.read()
# Clipboard mode on: the main word is placed at start and stays until the close.
SETTINGS = FIRST_CLOSE.replace(b"[Form\\Clipboad1]\r\nChecked=0", b"[Form\\Clipboad1]\r\nChecked=1")
MAIN_WORD = "Kavro"
CLOSING_SPACE = "20"  # as the clipboard manager stand-in prints it, in hex

CHECKPOINT = "save both no any"  # what xsm's Checkpoint sends
LOGOUT = "save global yes any"  # the question at a logout


class SessionManager:
    """The session manager stand-in, its commands and its reports."""

    def __init__(self, desktop):
        self._desktop = desktop
        self._fifo = os.path.join(desktop.folder, f"session-{len(os.listdir(desktop.folder))}")
        os.mkfifo(self._fifo)
        self.process = desktop.spawn([os.environ["KAVRO_SESSION_MANAGER"], self._fifo],
                                     "session-manager")
        listening = harness.wait_for(
            lambda: re.search(r"^listening (\S+)$", self._log(), re.M), "session manager")
        self.address = listening[1]
        # The manager holds the FIFO open for reading, so this never blocks.
        self._commands = open(self._fifo, "w")
        self._read = 1  # reports up to here have been looked at

    def _log(self):
        return self._desktop.log_of(self.process)

    def reports(self):
        return self._log().splitlines()

    def send(self, command):
        self._commands.write(command + "\n")
        self._commands.flush()

    def next_report(self, prefix, timeout=harness.TIMEOUT):
        """Waits for a new report starting with prefix; returns the new reports up to it."""
        def arrived():
            new = self.reports()[self._read:]
            for count, line in enumerate(new, 1):
                if line.startswith(prefix):
                    return new[:count]
            return None
        new = harness.poll(arrived, bool, timeout)
        if new:
            self._read += len(new)
        return new or []


def hotkeys_work(desktop, program):
    """Ctrl+F5 starts the watch and Ctrl+F8 clears it again, while another key has no say."""
    # Only a caption with milliseconds gives a reading: these settings keep sec mode off.
    elapsed_ms = functools.partial(program.elapsed_ms, with_millis=True)
    desktop.key("ctrl+F5")
    running = harness.poll(elapsed_ms, lambda ms: bool(ms), timeout=3)
    desktop.key("ctrl+F6", "ctrl+F8")
    cleared = harness.poll(elapsed_ms, lambda ms: ms == 0, timeout=3)
    return bool(running) and cleared == 0


def move(desktop, program, x, y):
    desktop.x("xdotool", "windowmove", "--sync", str(program.window), str(x), str(y))
    # The position the program stores is its frame's, which openbox puts where it was asked.
    left, _, top, _ = desktop.frame_extents(program.window)
    harness.wait_for(lambda: desktop.geometry(program.window)[:2] == (x + left, y + top),
                     "window at its new place")


def stored_position(program):
    if not os.path.exists(program.settings_file):
        return None
    text = program.settings().decode(errors="replace")
    found = [re.search(rf"^{key}=(-?\d+)\r$", text, re.M) for key in ("Left", "Top")]
    return tuple(int(match[1]) for match in found) if all(found) else None


def saved_texts(desktop, clipboard_manager):
    return [line.split()[1] for line in desktop.log_of(clipboard_manager).splitlines()
            if line.startswith("saved ")]


def start_under(desktop, binary, manager, checks, label):
    program = desktop.start(binary, SETTINGS, env={"SESSION_MANAGER": manager.address})
    registered = manager.next_report("registered ")
    checks.check(f"{label}: the program joins the session", bool(registered),
                 "\n".join(manager.reports()))
    word = harness.poll(desktop.clipboard_text, lambda text: text == MAIN_WORD)
    checks.check(f"{label}: Clipboard mode places the main word", word == MAIN_WORD, repr(word))
    return program


def check_session_goes_on(desktop, program, checks, label, position):
    checks.check(f"{label}: the settings were written, with the window's place",
                 stored_position(program) == position, str(stored_position(program)))
    checks.check(f"{label}: the program runs on", program.process.poll() is None)
    checks.check(f"{label}: the hotkeys still work", hotkeys_work(desktop, program),
                 program.title())
    word = desktop.clipboard_text()
    checks.check(f"{label}: the clipboard still holds the main word", word == MAIN_WORD, repr(word))


def check_session_end(desktop, program, manager, clipboard_manager, checks, label, position,
                      saves_before):
    status = program.exit_status(5.0)
    checks.check(f"{label}: the program ends with status 0", status == 0, f"status {status}")
    closed = manager.next_report("closed", timeout=2)
    checks.check(f"{label}: it leaves the session by closing its connection",
                 closed[-1:] == ["closed"], str(closed))
    checks.check(f"{label}: the settings were written once more, with the latest place",
                 stored_position(program) == position, str(stored_position(program)))
    saved = saved_texts(desktop, clipboard_manager)[saves_before:]
    checks.check(f"{label}: the closing space was placed, once", saved == [CLOSING_SPACE],
                 str(saved))


def test(desktop, binary, checks):
    clipboard_manager = desktop.spawn([os.environ["KAVRO_CLIPBOARD_MANAGER"]], "clipboard-manager")
    harness.wait_for(lambda: "ready" in desktop.log_of(clipboard_manager), "clipboard manager")

    # One session: a checkpoint, a logout that is called off, and the end.
    manager = SessionManager(desktop)
    program = start_under(desktop, binary, manager, checks, "session")
    requests = [("a checkpoint", [CHECKPOINT], (100, 120)),
                ("a cancelled logout", [LOGOUT, "cancel"], (300, 200))]
    for label, commands, place in requests:
        move(desktop, program, *place)
        manager.send(commands[0])
        answer = manager.next_report("save-yourself-done")
        # Nothing to ask the user: the program never requests interaction.
        checks.check(f"{label}: the program saves at once and says so",
                     answer == ["save-yourself-done success=yes"], str(answer))
        for command in commands[1:]:
            manager.send(command)
        check_session_goes_on(desktop, program, checks, label, place)

    # A change after the last save still reaches the file: xsm's shutdown
    # without a checkpoint sends Die alone.
    move(desktop, program, 150, 300)
    manager.send("die")
    check_session_end(desktop, program, manager, clipboard_manager, checks, "Die", (150, 300), 0)

    # A logout that goes through: the save's question, then Die. By then the
    # settings file cannot be written any more; nobody is there to answer a
    # message box, so the program says so on standard error and ends.
    manager = SessionManager(desktop)
    program = start_under(desktop, binary, manager, checks, "logout")
    move(desktop, program, 200, 250)
    manager.send(LOGOUT)
    answer = manager.next_report("save-yourself-done")
    checks.check("logout: the program saves at once and says so",
                 answer == ["save-yourself-done success=yes"], str(answer))
    checks.check("logout: the settings were written, with the window's place",
                 stored_position(program) == (200, 250), str(stored_position(program)))
    os.remove(program.settings_file)
    os.mkdir(program.settings_file)  # not even root can write a file there
    manager.send("die")
    status = program.exit_status(5.0)
    checks.check("logout: the program ends with status 0, showing no message box", status == 0,
                 f"status {status}; windows: {desktop.x('wmctrl', '-l', check=False)}")
    log = program.log()
    checks.check("logout: standard error says the settings file could not be written",
                 program.settings_file in log, log)
    saved = saved_texts(desktop, clipboard_manager)[1:]
    checks.check("logout: the closing space was placed, once", saved == [CLOSING_SPACE], str(saved))

if __name__ == "__main__":
    harness.main(test)
