#!/usr/bin/env python3
"""The Help and About window and the Option dialog on the real desktop."""

import os
import stat

import harness

SCREEN = (800, 600)

# Places in the windows' client areas.
HOME_PAGE_LINK = (45, 436)
MAIL_LINK = (45, 475)
START_HOTKEY_FIELD = (100, 50)
SET_BUTTON = (230, 184)


def install_opener(desktop):
    """A stand-in xdg-open first on PATH, recording what it is asked to open."""
    folder = os.path.join(desktop.folder, "bin")
    os.makedirs(folder)
    record = os.path.join(desktop.folder, "opened")
    opener = os.path.join(folder, "xdg-open")
    with open(opener, "w") as script:
        script.write(f'#!/bin/sh\nprintf "%s\\n" "$*" >> "{record}"\n')
    os.chmod(opener, os.stat(opener).st_mode | stat.S_IEXEC)
    desktop.env["PATH"] = folder + os.pathsep + desktop.env.get("PATH", "")
    return record


def opened(record):
    if not os.path.exists(record):
        return []
    with open(record) as lines:
        return lines.read().splitlines()


def test(desktop, binary, checks):
    record = install_opener(desktop)
    program = desktop.start(binary)
    other = desktop.focus_other_window("+20+500")

    desktop.key("ctrl+h")
    help_window = desktop.window_named("Mini Help & About")
    x, y, width, height = desktop.geometry(help_window)
    checks.check("Ctrl+H shows the help window with a 379 x 516 client area",
                 (width, height) == (379, 516), str((width, height)))
    centre = (x + width // 2, y + height // 2)
    checks.check("it stands centred on the screen",
                 all(abs(c - s // 2) <= 12 for c, s in zip(centre, SCREEN)), str(centre))

    desktop.click(help_window, *HOME_PAGE_LINK)
    desktop.click(help_window, *MAIL_LINK)
    links = harness.poll(lambda: opened(record), lambda seen: len(seen) >= 2)
    checks.check("the home-page link opens a web address with the desktop's opener",
                 len(links) >= 1 and links[0].startswith("http"), str(links))
    checks.check("the mail link starts a mail with the subject Kavro",
                 len(links) >= 2 and links[1].startswith("mailto:")
                 and "subject=kavro" in links[1].lower(), str(links))

    program.choose_option()
    dialog = desktop.window_named("Option")
    desktop.click(dialog, *START_HOTKEY_FIELD)
    desktop.key("F9")  # recorded as Ctrl+F9
    desktop.click(dialog, *SET_BUTTON)

    desktop.activate(other)
    desktop.key("ctrl+F9")
    checks.check("after Set, the new combination starts the watch from another window",
                 harness.counting(program, with_millis=True), program.title())


if __name__ == "__main__":
    harness.main(test)
