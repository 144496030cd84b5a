#!/usr/bin/env python3
"""Two copies started by one command line: one holds every hotkey, the other none.

Both copies start from one shell command line, pinned to one processor, where
copies grabbing key by key used to share the hotkeys out between them. Each
copy keeps its standard error in a file of its own.
"""

import os
import re
import shutil
import signal
import tempfile

import harness

ROUNDS = 3
ANOTHER_COPY = ("kavro: another copy of Kavro holds the hotkeys on this display;"
                " this one runs without them")
ZERO = "00:00:00:000/"
# The shell starts both copies back to back, each with its standard error in
# a file beside it, and waits for them.
TOGETHER = '"$1" 2>"$1.stderr" & "$2" 2>"$2.stderr" & wait'


class Copy:
    """A copy of the program that a shell started, found by its process id."""

    def __init__(self, desktop, binary):
        self._desktop = desktop
        self.folder = tempfile.mkdtemp(prefix="app-", dir=desktop.folder)
        self.path = os.path.join(self.folder, os.path.basename(binary))
        shutil.copy2(binary, self.path)
        self.pid = None
        self.window = None

    def find_window(self):
        return self._desktop.managed_window_of(self.pid)

    def windows(self):
        return len(self._desktop.windows_of(self.pid))

    def title(self):
        return self._desktop.text_prop(self.window, "WM_NAME") or ""

    def program_lines(self):
        """What the program itself wrote to standard error, line by line."""
        with open(self.path + ".stderr", errors="replace") as errors:
            return [line.rstrip("\n") for line in errors if line.startswith("kavro: ")]

    def running(self):
        return os.path.exists(f"/proc/{self.pid}")

    def close(self):
        self._desktop.close_window(self.window)
        return harness.poll(self.running, lambda running: not running, timeout=3) is False

    def end(self):
        if self.pid is not None and self.running():
            os.kill(self.pid, signal.SIGTERM)


def start_together(desktop, binary):
    """Two copies from one command line; returns them once both show their window."""
    copies = [Copy(desktop, binary), Copy(desktop, binary)]
    shell = desktop.spawn(["taskset", "-c", "0", "sh", "-c", TOGETHER, "sh"]
                          + [copy.path for copy in copies], "shell")

    def children():
        desktop.ensure_running(shell, "the shell")
        try:
            with open(f"/proc/{shell.pid}/task/{shell.pid}/children") as listing:
                pids = [int(pid) for pid in listing.read().split()]
        except FileNotFoundError:
            return None
        # Until each child has become its copy, it is still the shell.
        by_path = {}
        for pid in pids:
            try:
                by_path[os.readlink(f"/proc/{pid}/exe")] = pid
            except OSError:
                pass
        return by_path if all(copy.path in by_path for copy in copies) else None

    by_path = harness.wait_for(children, "two copies started by the shell")
    for copy in copies:
        copy.pid = by_path[copy.path]
    for copy in copies:
        copy.window = harness.wait_for(copy.find_window, "managed window of a copy")
    return copies


def hotkeys_reach_one(desktop, holder, other, checks, label):
    """Six of the eight hotkeys, each of which must reach the holder and only it."""
    desktop.key("ctrl+F5")
    checks.check(f"{label}: Ctrl+F5 starts the holder's watch", harness.counting(holder),
                 holder.title())
    desktop.key("ctrl+F6")
    checks.check(f"{label}: Ctrl+F6 stops it", harness.standing(holder), holder.title())
    desktop.key("ctrl+F7")
    checks.check(f"{label}: Ctrl+F7 restarts it", harness.counting(holder), holder.title())
    desktop.key("ctrl+F8")
    cleared = harness.poll(holder.title, lambda title: title.startswith(ZERO))
    checks.check(f"{label}: Ctrl+F8 clears it", cleared.startswith(ZERO), cleared)
    desktop.key("ctrl+a")
    sec = harness.poll(holder.title, lambda title: bool(re.match(r"^\d{2,}:\d{2}:\d{2}/", title)))
    checks.check(f"{label}: Ctrl+A turns sec mode on",
                 bool(re.match(r"^\d{2,}:\d{2}:\d{2}/", sec)), sec)
    windows = other.windows()
    before = holder.windows()
    desktop.key("ctrl+h")
    shown = harness.poll(holder.windows, lambda count: count > before)
    checks.check(f"{label}: Ctrl+H shows the holder's help", shown > before, shown)
    # Once the other copy has caught up with the keys, any of them that
    # reached it has shown.
    checks.check(f"{label}: none of them reached the other copy",
                 harness.caught_up(other) is not None and other.title().startswith(ZERO)
                 and other.windows() == windows, f"{other.title()}, {other.windows()} windows")


def test(desktop, binary, checks):
    copies = []
    try:
        for round_ in range(1, ROUNDS + 1):
            label = f"round {round_}"
            pair = start_together(desktop, binary)
            copies += pair
            # The copy without the hotkeys says so once it has tried.
            said = harness.poll(lambda: [copy for copy in pair if copy.program_lines()], bool)
            if not checks.check(f"{label}: one copy says another holds the hotkeys",
                                len(said) == 1 and said[0].program_lines() == [ANOTHER_COPY],
                                [copy.program_lines() for copy in pair]):
                return
            other = said[0]
            holder = pair[1] if other is pair[0] else pair[0]
            hotkeys_reach_one(desktop, holder, other, checks, label)
            checks.check(f"{label}: the holder wrote nothing", holder.program_lines() == [],
                         holder.program_lines())
            checks.check(f"{label}: the holder closes", holder.close())
            if round_ < ROUNDS:
                checks.check(f"{label}: the other copy closes", other.close())

        # The last round's other copy still runs, without hotkeys; a copy
        # started now has them all.
        third = desktop.start(binary)
        desktop.key("ctrl+F5")
        checks.check("a copy started after the holder closed gets the hotkeys",
                     harness.counting(third), third.title())
        desktop.key("ctrl+F6")
        checks.check("its Ctrl+F6 stops its watch", harness.standing(third), third.title())
        checks.check("it wrote nothing on standard error",
                     not [line for line in third.log().splitlines() if line.startswith("kavro: ")],
                     third.log())
        checks.check("the copy started before it still has none, and still runs",
                     harness.caught_up(other) is not None and other.running()
                     and other.title().startswith(ZERO), other.title())
    finally:
        for copy in copies:
            copy.end()


if __name__ == "__main__":
    harness.main(test)
