#!/usr/bin/env python3
"""The program as a screen reader finds it on the desktop's accessibility bus: at-spi2's bus
launcher and registry on a private session bus, read through pyatspi as Orca reads it. The
time read when asked, the few events a running watch sends, the menu's on/off entries, the
Option dialog's names, keys and buttons, the Help window's links, the Laps window, and a copy
found also when accessibility comes on after it started."""

import json
import os
import re
import subprocess

import harness
from test_commands import Commands
from test_dialogs import install_opener, opened

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
CLIENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools", "atspi_client.py")
APP = "kavro"
TIME = re.compile(r"^\d{2,}:\d{2}:\d{2}:\d{3}$")
NAME_CHANGED = "object:property-change:accessible-name"
HELP_TITLE = "Mini Help & About"


class AccessibilityBus:
    """at-spi2's bus launcher on the session bus of env, which starts the accessibility bus
    and, on it, the registry; with accessibility on, as a screen reader leaves it, or off.
    Settings stay in memory, never in the user's dconf."""

    def __init__(self, desktop, env, enabled=True):
        self._env = env
        flag = "1" if enabled else "0"
        desktop.spawn([LAUNCHER, "--launch-immediately", f"--a11y={flag}",
                       f"--screen-reader={flag}"], "at-spi-bus-launcher", env=env)

    def set_enabled(self, enabled):
        """What a screen reader does as it starts: it turns accessibility on."""
        value = "<true>" if enabled else "<false>"
        for name in ("IsEnabled", "ScreenReaderEnabled"):
            subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                            "--object-path", "/org/a11y/bus", "--method",
                            "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", name,
                            value], env=self._env, check=True, capture_output=True,
                           timeout=harness.TIMEOUT)


class ScreenReader:
    """The client of tools/atspi_client.py: what a screen reader asks, and gets."""

    def __init__(self, desktop, env):
        self._process = subprocess.Popen(
            [harness.gi_python(), "-B", CLIENT], env=env, stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, text=True, preexec_fn=harness._end_with_harness)
        self._desktop = desktop

    def ask(self, op, **arguments):
        self._process.stdin.write(json.dumps(dict(op=op, **arguments)) + "\n")
        self._process.stdin.flush()
        line = self._process.stdout.readline()
        if not line:
            raise RuntimeError("the at-spi client ended")
        reply = json.loads(line)
        if "error" in reply:
            raise RuntimeError(reply["error"])
        return reply

    def apps(self):
        """The programs on the accessibility bus, or None while there is none."""
        try:
            return self.ask("apps")["apps"]
        except RuntimeError:
            return None

    def wait_for_bus(self):
        harness.wait_for(lambda: self.apps() is not None, "accessibility bus")

    def tree(self):
        return self.ask("tree", app=APP)["tree"]

    def window(self, name):
        """The program's window of that name, or None."""
        for window in self.tree()["children"]:
            if window["name"] == name:
                return window
        return None

    def strip(self):
        """The strip, named by its caption (by the program's title before the first tick),
        or None."""
        for window in self.tree()["children"]:
            if window["name"] == "Kavro" or harness.elapsed_ms(window["name"]) is not None:
                return window
        return None

    def act(self, node, action="Press"):
        return self.ask("act", app=APP, path=node["path"], action=action)["done"]

    def events(self):
        """The events sent since the last call."""
        return self.ask("events")["events"]

    def events_until(self, done):
        """The events sent since the last call, up to and past the moment that done(them)
        holds, or all that came within the harness's timeout."""
        kept = []

        def more():
            kept.extend(self.events())
            return kept
        return harness.poll(more, done)

    def close(self):
        self._process.stdin.close()
        harness.end(self._process)


def nodes(node):
    """The node and everything below it."""
    yield node
    for child in node["children"]:
        yield from nodes(child)


def named(window, name):
    found = [each for each in nodes(window) if each["name"] == name]
    return found[0] if found else None


def time_label(window):
    found = [each for each in nodes(window) if each["role"] == "label"
             and TIME.match(each["text"] or "")]
    return found[0] if found else None


def time_events(events):
    return [event for event in events if event["app"] == APP and event["role"] == "label"
            and TIME.match(event["name"] or "")]


def test_strip(desktop, binary, checks, reader, commands):
    program = desktop.start(binary)
    harness.wait_for(lambda: APP in (reader.apps() or []), "program on the accessibility bus")
    strip = harness.wait_for(reader.strip, "strip on the bus")
    checks.check("the strip is a frame", strip["role"] == "frame", strip["role"])
    label = time_label(strip)
    checks.check("the time is a label with its text, as it shows",
                 label is not None and label["text"] == "00:00:00:000"
                 and label["name"] == label["text"], str(label))
    marks = {name: named(strip, name) for name in
             ("Key mode off", "sec mode off", "clipboard word: none",
              "clipboard check: no difference")}
    checks.check("the indicators' names tell their state",
                 all(mark is not None for mark in marks.values()), str(marks))

    reader.ask("listen")
    commands.send("--key-mode")
    key_mark = harness.poll(lambda: named(reader.strip(), "Key mode on"), bool)
    changed = reader.events_until(lambda events: any(
        event["type"] == NAME_CHANGED and event["name"] == "Key mode on" for event in events))
    checks.check("Key mode on renames its mark, with one event",
                 key_mark is not None and sum(event["type"] == NAME_CHANGED
                                              and event["name"] == "Key mode on"
                                              for event in changed) == 1, str(changed))

    commands.send("--start")
    started = reader.events_until(time_events)
    first = time_label(reader.strip())["text"]
    later = harness.poll(lambda: time_label(reader.strip())["text"],
                         lambda text: text != first)
    checks.check("the time read on request moves while the watch runs",
                 bool(time_events(started)) and later != first, f"{first} {later}")

    # A second of running, proved by the caption's clock moving on twice, then a stop: its
    # event comes after all the running watch sent.
    harness.caught_up(program)
    running = reader.events()
    commands.send("--stop")
    stopped = reader.events_until(time_events)
    stop_events = time_events(stopped)
    sent = running + stopped[:stopped.index(stop_events[0])] if stop_events else None
    checks.check("the running watch sent nothing of its time, and little at all",
                 sent is not None and not time_events(sent) and len(sent) <= 6,
                 f"{len(sent) if sent is not None else 'no stop event'}: {sent}")
    standing = harness.standing(program)
    strip = reader.strip()
    checks.check("the stop sends one event, and the time read is the one shown",
                 len(stop_events) == 1 and standing
                 and (program.title() or "").startswith(time_label(strip)["text"] + "/"),
                 f"{stopped} {program.title()}")
    checks.check("the strip is named by its caption, as the title bar shows it",
                 harness.elapsed_ms(strip["name"]) == program.elapsed_ms(), strip["name"])

    # The menu, walked with the keys in Key mode: the on/off entries are check boxes.
    desktop.x("xdotool", "mousemove", "--window", str(program.window), "120", "3", "click", "3")
    harness.wait_for(program.popup, "menu")
    reader.events()
    desktop.key("Down", "Down", "Down")
    focused = reader.events_until(lambda events: sum(
        event["type"] == "focus:" for event in events) >= 3)
    desktop.key("Escape")
    entries = {event["name"]: (event["role"], "checked" in event["states"])
               for event in focused if event["type"] == "focus:"}
    checks.check("the menu's on/off entries are check boxes that tell on and off",
                 entries == {"Key": ("check box", True), "Help": ("menu item", False),
                             "Sec": ("check box", False)}, str(entries))
    return program


def test_option_dialog(desktop, checks, reader, program):
    program.choose_option()
    dialog = harness.wait_for(lambda: reader.window("Option"), "Option dialog on the bus")
    checks.check("the Option dialog is a dialog", dialog["role"] == "dialog", dialog["role"])
    fields = {"main word": "Kavro", "sub word": "", "start hotkey": "Ctrl+F5",
              "stop hotkey": "Ctrl+F6", "restart hotkey": "Ctrl+F7", "clear hotkey": "Ctrl+F8"}
    found = {name: (named(dialog, name) or {}).get("text") for name in fields}
    checks.check("every field has a name, and the hotkey fields read out their keys",
                 found == fields, str(found))
    buttons = ("Cancel", "Set", "Ok, main word", "change", "Ok, sub word", "Exit")
    pressable = {name: named(dialog, name) for name in buttons}
    checks.check("its buttons are buttons: focusable, with a press action",
                 all(button is not None and button["role"] == "push button"
                     and "Press" in button["actions"] and "focusable" in button["states"]
                     for button in pressable.values()), str(pressable))
    label = named(dialog, "start")
    field = named(dialog, "start hotkey")
    checks.check("the labels are tied to their fields",
                 ["label for", "start hotkey"] in label["relations"]
                 and ["labelled by", "start"] in field["relations"]
                 and ["label for", "main word"] in
                 named(dialog, "Exe run to clipboard in word")["relations"],
                 f"{label['relations']} {field['relations']}")

    reader.act(pressable["Ok, main word"])
    checks.check("pressing Ok of the main word places it on the clipboard",
                 harness.poll(desktop.clipboard_text, lambda text: text == "Kavro") == "Kavro")
    reader.act(pressable["change"])
    swapped = harness.poll(lambda: reader.window("Option"), lambda window: (
        named(window, "main word")["text"], named(window, "sub word")["text"]) == ("", "Kavro"))
    checks.check("pressing change swaps the words",
                 (named(swapped, "main word")["text"], named(swapped, "sub word")["text"])
                 == ("", "Kavro"))
    reader.act(field, "SetFocus")
    harness.poll(lambda: "focused" in named(reader.window("Option"), "start hotkey")["states"],
                 bool)
    desktop.key("q")
    typed = harness.poll(lambda: named(reader.window("Option"), "start hotkey")["text"],
                         lambda text: text == "Ctrl+Q")
    reader.act(pressable["Cancel"])
    cancelled = harness.poll(lambda: named(reader.window("Option"), "start hotkey")["text"],
                             lambda text: text == "Ctrl+F5")
    checks.check("a key typed is read out, and Cancel's press brings the hotkey back",
                 (typed, cancelled) == ("Ctrl+Q", "Ctrl+F5"), f"{typed} {cancelled}")
    reader.act(pressable["Exit"])
    checks.check("pressing Exit closes the dialog",
                 harness.poll(lambda: desktop.windows_named("Option"), lambda found: not found)
                 == [])


def test_help_window(desktop, checks, reader, commands, record):
    commands.send("--show-help")
    window = harness.wait_for(lambda: reader.window(HELP_TITLE), "Help window on the bus")
    links = [each for each in nodes(window) if each["role"] == "link"]
    checks.check("the Help window is a frame with two links, focusable, with a press action",
                 window["role"] == "frame" and len(links) == 2
                 and all("Press" in link["actions"] and "focusable" in link["states"]
                         for link in links)
                 and links[0]["name"].startswith("http") and "@" in links[1]["name"],
                 str(links))
    exit_button = named(window, "Exit")
    checks.check("its Exit is a focusable button",
                 exit_button is not None and exit_button["role"] == "push button"
                 and "focusable" in exit_button["states"], str(exit_button))

    desktop.activate(desktop.window_named(HELP_TITLE))
    desktop.key("Tab", "Return")
    home = harness.poll(lambda: opened(record), bool)
    checks.check("Tab reaches the home-page link and Enter opens it",
                 len(home) == 1 and home[0] == links[0]["name"], str(home))
    reader.act(links[1])
    mail = harness.poll(lambda: opened(record), lambda seen: len(seen) >= 2)
    checks.check("pressing the mail link starts a mail",
                 len(mail) == 2 and mail[1].startswith("mailto:" + links[1]["name"]), str(mail))
    reader.act(exit_button)
    checks.check("pressing Exit closes the window",
                 harness.poll(lambda: desktop.windows_named(HELP_TITLE), lambda found: not found)
                 == [])


def test_laps_window(desktop, checks, reader, commands):
    for command in ("--start", "--lap", "--lap", "--stop", "--show-laps"):
        commands.send(command)
    window = harness.wait_for(lambda: reader.window("Laps"), "Laps window on the bus")
    cells = [each["name"] for each in nodes(window) if each["role"] == "table cell"]
    checks.check("the Laps window is a frame whose table reads out its two laps",
                 window["role"] == "frame" and cells[:1] == ["1"] and "2" in cells
                 and all(TIME.match(cell) for cell in cells if cell not in ("1", "2")),
                 str(cells))
    buttons = [named(window, name) for name in ("Copy", "Save", "Exit")]
    checks.check("its Copy, Save and Exit are focusable buttons with a press action",
                 all(each is not None and each["role"] == "push button"
                     and "focusable" in each["states"] and "Press" in each["actions"]
                     for each in buttons), str(buttons))
    reader.act(buttons[0])
    copied = harness.poll(desktop.clipboard_text, lambda text: (text or "").count("\n") == 2)
    checks.check("pressing Copy puts both laps on the clipboard",
                 (copied or "").startswith("1\t"), repr(copied))
    reader.act(buttons[2])
    checks.check("pressing Exit closes the window",
                 harness.poll(lambda: desktop.windows_named("Laps"), lambda found: not found)
                 == [])


def test_later_screen_reader(desktop, binary, checks):
    """Accessibility off as the program starts, or no accessibility bus at all yet, and a
    screen reader that comes after: either way the program is found."""
    for launcher_first in (True, False):
        bus = harness.SessionBusDaemon(desktop.folder)
        env = dict(desktop.env, DBUS_SESSION_BUS_ADDRESS=bus.address)
        if launcher_first:
            status = AccessibilityBus(desktop, env, enabled=False)
            harness.wait_for(lambda: subprocess.run(
                ["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                 "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"], env=env,
                capture_output=True).returncode == 0, "accessibility bus")
        program = desktop.start(binary, env={"DBUS_SESSION_BUS_ADDRESS": bus.address})
        harness.caught_up(program)
        if not launcher_first:
            status = AccessibilityBus(desktop, env, enabled=False)
        reader = ScreenReader(desktop, env)
        try:
            reader.wait_for_bus()
            status.set_enabled(True)
            found = harness.poll(reader.apps, lambda apps: APP in (apps or []))
            checks.check("a copy started with accessibility off is found by a later screen "
                         "reader" + ("" if launcher_first else ", also where the accessibility "
                                     "bus came after it"), APP in (found or []), str(found))
        finally:
            reader.close()
            harness.end(program.process)
            bus.close()


def test(desktop, binary, checks):
    if not os.access(LAUNCHER, os.X_OK):
        print(f"SKIP: no {LAUNCHER} (Debian: at-spi2-core)")
        raise SystemExit(77)
    desktop.env["GSETTINGS_BACKEND"] = "memory"
    record = install_opener(desktop)
    bus = harness.SessionBusDaemon(desktop.folder)
    try:
        desktop.env["DBUS_SESSION_BUS_ADDRESS"] = bus.address
        AccessibilityBus(desktop, desktop.env)
        reader = ScreenReader(desktop, desktop.env)
        try:
            reader.wait_for_bus()
            commands = Commands(desktop, binary)
            program = test_strip(desktop, binary, checks, reader, commands)
            test_option_dialog(desktop, checks, reader, program)
            test_help_window(desktop, checks, reader, commands, record)
            test_laps_window(desktop, checks, reader, commands)
            commands.send("--quit")
            program.exit_status(5.0)
        finally:
            reader.close()
        test_later_screen_reader(desktop, binary, checks)
    finally:
        bus.close()


if __name__ == "__main__":
    harness.main(test)
