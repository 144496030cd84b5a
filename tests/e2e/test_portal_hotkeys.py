#!/usr/bin/env python3
"""The hotkeys of a Wayland session, bound through the desktop portal.

Each case runs a private session bus (dbus-daemon with a minimal
configuration) and, where it has one, the tests' own stand-in portal
(tools/fake_portal.py), and starts the program with XDG_SESSION_TYPE=wayland
on the usual Xvfb desktop: the portal's signals stand for the desktop's key
presses, xdotool's keys for what X grabs would see.
"""

import json
import os
import queue
import re
import subprocess
import threading

import harness

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools")
SEC_MODE_CAPTION = re.compile(r"^\d{2,}:\d{2}:\d{2}/")

# Places in the Option dialog's client area.
START_HOTKEY_FIELD = (100, 50)
SET_BUTTON = (230, 184)

# What the eight hotkeys are bound as by default, in index order.
DEFAULT_SHORTCUTS = [
    ("key-mode", "Turn Key mode on or off", "CTRL+k"),
    ("help", "Show the help", "CTRL+h"),
    ("subword-mode", "Turn Subword mode on or off", "CTRL+b"),
    ("sec-mode", "Turn sec mode on or off", "CTRL+a"),
    ("start", "Start the stopwatch", "CTRL+F5"),
    ("stop", "Stop the stopwatch", "CTRL+F6"),
    ("restart", "Restart the stopwatch", "CTRL+F7"),
    ("clear", "Clear the stopwatch", "CTRL+F8"),
]

PORTAL_GONE = "the desktop portal has gone away"
# Said once where no portal binds the hotkeys of a Wayland session.
WAYLAND_LINE = ("kavro: no desktop portal binds the hotkeys on this Wayland desktop, so they reach "
                "Kavro only while an X11 window has the keyboard; kavro --help tells how to bind "
                "the desktop's own shortcuts to Kavro's commands\n")
ANOTHER_COPY = "another copy of Kavro holds the hotkeys on this display"


class SessionBus:
    """A private session bus, with or without the stand-in portal on it."""

    def __init__(self, desktop, portal_options=None):
        """portal_options: None for a bus without a portal, else the portal's options."""
        self._daemon = harness.SessionBusDaemon(desktop.folder)
        self.address = self._daemon.address
        self.env = {"XDG_SESSION_TYPE": "wayland", "DBUS_SESSION_BUS_ADDRESS": self.address}
        self.portal = None
        self._events = []
        self._arrived = queue.Queue()
        if portal_options is not None:
            self._start_portal(desktop, portal_options)

    def _start_portal(self, desktop, options):
        self.portal = subprocess.Popen(
            [harness.gi_python(), "-B", os.path.join(TOOLS, "fake_portal.py"), *options],
            env=dict(desktop.env, DBUS_SESSION_BUS_ADDRESS=self.address),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
            preexec_fn=harness._end_with_harness)
        threading.Thread(target=self._read, daemon=True).start()
        self.wait_for("ready")

    def _read(self):
        for line in self.portal.stdout:
            try:
                self._arrived.put(json.loads(line))
            except ValueError:
                self._arrived.put({"event": "output", "line": line.rstrip()})

    def events(self, name=None):
        while True:
            try:
                self._events.append(self._arrived.get_nowait())
            except queue.Empty:
                break
        return [event for event in self._events if name is None or event["event"] == name]

    def wait_for(self, name, count=1, timeout=harness.TIMEOUT):
        found = harness.poll(lambda: self.events(name), lambda seen: len(seen) >= count, timeout)
        if len(found) < count:
            raise TimeoutError(f"the portal saw {len(found)} of {count} {name}; "
                               f"all it saw: {self.events()}")
        return found

    def tell(self, *commands):
        """Has the portal carry out the commands; returns once it has sent their signals."""
        before = len(self.events("sent"))
        signals = sum(2 if command.startswith("press ") else 1 for command in commands)
        self.portal.stdin.write("".join(command + "\n" for command in commands))
        self.portal.stdin.flush()
        self.wait_for("sent", before + signals)

    def press(self, shortcut_id):
        self.tell(f"press {shortcut_id}")

    def close(self):
        if self.portal is not None:
            harness.end(self.portal)
        self._daemon.close()


def hotkey_starts(desktop, program, within):
    """Ctrl+F5, pressed again and again for up to `within` seconds, starts the watch."""
    deadline = harness.time.monotonic() + within
    while True:
        desktop.key("ctrl+F5")
        if harness.counting(program, timeout=0.3):
            return True
        if harness.time.monotonic() >= deadline:
            return False


def close_program(desktop, program):
    desktop.close_window(program.window)
    return program.exit_status(5.0)


def set_start_key(desktop, program, key_name):
    """The Option dialog gives start Ctrl+key_name, and Set."""
    program.choose_option()
    dialog = desktop.window_named("Option")
    desktop.click(dialog, *START_HOTKEY_FIELD)
    desktop.key(key_name)
    desktop.click(dialog, *SET_BUTTON)
    return dialog


def bound_triples(bind):
    return [(shortcut_id, properties.get("description"), properties.get("preferred_trigger"))
            for shortcut_id, properties in bind["shortcuts"]]


def test_bound_through_portal(desktop, binary, checks, other):
    bus = SessionBus(desktop, ["--refuse", "help"])
    try:
        program = desktop.start(binary, env=bus.env)
        bind = bus.wait_for("BindShortcuts")[0]
        created = bus.events("CreateSession")
        checks.check("one session is asked for, with a handle token and a session token",
                     len(created) == 1 and {"handle_token", "session_handle_token"}
                     <= set(created[0]["options"]), str(created))
        # KDE Plasma 5.27 takes the shortcuts only from here, and keeps the
        # user's keys under the session's token.
        offered = created[0]["options"].get("shortcuts", [])
        checks.check("the session is asked for with all eight, under the same token every time",
                     [(i, p.get("description"), p.get("preferred_trigger")) for i, p in offered]
                     == DEFAULT_SHORTCUTS and created[0]["options"]["session_handle_token"] == "Kavro",
                     str(created[0]["options"]))
        checks.check("all eight are bound in one call, each with its id, command and trigger",
                     bound_triples(bind) == DEFAULT_SHORTCUTS, str(bound_triples(bind)))
        checks.check("the desktop's dialog would belong to the strip",
                     bind["parent_window"] == f"x11:{program.window:x}", bind["parent_window"])
        refused = "hotkey Ctrl+H was not bound by the desktop"
        log = harness.poll(program.log, lambda text: refused in text)
        checks.check("the one the desktop did not bind is named on standard error, once",
                     log.count(refused) == 1 and log.count("\n") == 1, log)

        desktop.activate(other)
        desktop.key("ctrl+F5")
        checks.check("nothing is grabbed on X: Ctrl+F5 from another window does nothing",
                     harness.standing(program, at=0), program.title())

        bus.press("start")
        checks.check("the portal's start activation starts the watch",
                     harness.counting(program), program.title())
        bus.press("stop")
        checks.check("stop stops it", harness.standing(program), program.title())
        bus.press("clear")
        cleared = harness.poll(program.title, lambda t: (t or "").startswith("00:00:00:000/"))
        checks.check("clear clears it", (cleared or "").startswith("00:00:00:000/"), cleared)

        # A key held down: the desktop may report it active again before its
        # release; that is still one press.
        bus.tell("activate sec-mode", "activate sec-mode", "deactivate sec-mode")
        harness.poll(program.title, lambda t: bool(SEC_MODE_CAPTION.match(t or "")))
        sec = harness.caught_up(program)  # a second toggle would have come by then
        checks.check("a held sec-mode shortcut turns sec mode on once",
                     bool(SEC_MODE_CAPTION.match(sec or "")), sec)
        bus.press("sec-mode")
        off = harness.poll(program.title, lambda t: harness.elapsed_ms(t) is not None
                           and not SEC_MODE_CAPTION.match(t or ""))
        checks.check("the next press turns it off", not SEC_MODE_CAPTION.match(off or ""), off)

        # Some desktops never report the release (KDE's own invocation of a
        # shortcut does not): a later press is a press of its own.
        bus.tell("activate sec-mode")
        harness.poll(program.title, lambda t: bool(SEC_MODE_CAPTION.match(t or "")))
        harness.time.sleep(0.4)  # longer than a desktop's repeat of the same press
        bus.tell("activate sec-mode")
        off = harness.poll(program.title, lambda t: harness.elapsed_ms(t) is not None
                           and not SEC_MODE_CAPTION.match(t or ""))
        checks.check("a press whose release never came does not swallow the next",
                     not SEC_MODE_CAPTION.match(off or ""), off)
        bus.tell("deactivate sec-mode")

        bus.tell("activate-foreign start")
        checks.check("an activation of another session is ignored",
                     harness.standing(program, at=0), program.title())

        # A second copy under the same portal: the display's hotkey lock
        # decides, as on X11, since two sessions under one token would reach
        # neither copy.
        second = desktop.start(binary, env=bus.env)
        log = harness.poll(second.log, lambda text: ANOTHER_COPY in text)
        checks.check("a second copy holds none of the hotkeys and says so in one line",
                     ANOTHER_COPY in log and log.count("\n") == 1, log)
        checks.check("it asks the portal for no session", len(bus.events("CreateSession")) == 1,
                     str(bus.events("CreateSession")))
        checks.check("that copy ends", close_program(desktop, second) == 0)

        first_session = bind["session"]
        dialog = set_start_key(desktop, program, "F9")
        rebind = bus.wait_for("BindShortcuts", 2)[1]
        expected = [("start", "Start the stopwatch", "CTRL+F9") if entry[0] == "start" else entry
                    for entry in DEFAULT_SHORTCUTS]
        checks.check("Set binds all eight again, start as Ctrl+F9",
                     bound_triples(rebind) == expected, str(bound_triples(rebind)))
        order = [event["event"] for event in bus.events()
                 if event["event"] in ("SessionClose", "CreateSession")]
        closes = [event["session"] for event in bus.events("SessionClose")]
        checks.check("in a new session under the same token, the old one closed first",
                     closes == [first_session] and rebind["session"] == first_session
                     and order == ["CreateSession", "SessionClose", "CreateSession"]
                     and not bus.events("bound-twice"), str(bus.events()))
        desktop.close_window(dialog)
        bus.press("start")
        checks.check("the new session's start activation starts the watch",
                     harness.counting(program), program.title())
        checks.check("the refused one is not named again for the same combination",
                     program.log().count(refused) == 1, program.log())

        checks.check("the program ends at its close", close_program(desktop, program) == 0)
        # Once the portal has seen it leave the bus, it has seen every call it made.
        bus.wait_for("client-gone")
        closes = [event["session"] for event in bus.events("SessionClose")]
        checks.check("its close closes the portal session",
                     closes == [first_session, first_session], str(closes))
        binds, creates = len(bus.events("BindShortcuts")), len(bus.events("CreateSession"))
        checks.check("the four changes of one Set made one new binding",
                     binds == 2 and creates == 2, f"{binds} bindings in {creates} sessions")
    finally:
        bus.close()


def test_portal_vanishes(desktop, binary, checks, other):
    bus = SessionBus(desktop, [])
    try:
        program = desktop.start(binary, env=bus.env)
        bus.wait_for("BindShortcuts")
        bus.portal.stdin.write("vanish\n")
        bus.portal.stdin.flush()
        log = harness.poll(program.log, lambda text: WAYLAND_LINE in text)
        checks.check("a portal that goes away is named once on standard error, with the limit",
                     log.count(PORTAL_GONE) == 1 and log.endswith(WAYLAND_LINE)
                     and log.count("\n") == 2, log)
        checks.check("the program runs on", program.process.poll() is None
                     and (program.title() or "").startswith("00:00:00:000/"), program.title())
        desktop.activate(other)
        checks.check("and grabs the hotkeys on X: Ctrl+F5 from another window starts the watch",
                     hotkey_starts(desktop, program, within=3), program.title())
        checks.check("and closes as usual, saying nothing more",
                     close_program(desktop, program) == 0 and program.log() == log, program.log())
    finally:
        bus.close()


def no_session_bus(desktop):
    return None, {"XDG_SESSION_TYPE": "wayland",
                  "DBUS_SESSION_BUS_ADDRESS": f"unix:path={desktop.folder}/no-bus"}


def bare_bus(desktop):
    bus = SessionBus(desktop)
    return bus, bus.env


def portal_without_shortcuts(desktop):
    bus = SessionBus(desktop, ["--without-shortcuts"])
    return bus, bus.env


def silent_portal(desktop):
    bus = SessionBus(desktop, ["--silent"])
    return bus, bus.env


def x11_session_with_portal(desktop):
    bus = SessionBus(desktop, [])
    return bus, dict(bus.env, XDG_SESSION_TYPE="x11")


def test_without_portal(desktop, binary, checks, other):
    # Where no portal binds them, the hotkeys are X grabs as on X11: at once
    # where the bus says there is none, after the one-second limit where the
    # portal does not answer.
    cases = [
        ("no session bus", no_session_bus),
        ("no portal on the session bus", bare_bus),
        ("a portal without global shortcuts", portal_without_shortcuts),
        ("a portal that does not answer", silent_portal),
        ("an X11 session, a portal on the bus", x11_session_with_portal),
    ]
    for name, setting in cases:
        bus, env = setting(desktop)
        try:
            program = desktop.start(binary, env=env)
            desktop.activate(other)
            # The silent portal's answer is waited for up to a second, with
            # the window already up; until then there is nothing to press.
            checks.check(f"{name}: Ctrl+F5 from another window starts the watch",
                         hotkey_starts(desktop, program, within=3), program.title())
            # Only the silent portal's answer is still awaited when the test ends.
            told = "" if setting in (silent_portal, x11_session_with_portal) else WAYLAND_LINE
            checks.check(f"{name}: " + ("the limit is said once" if told else
                                        "nothing is said about hotkeys"),
                         program.log() == told, program.log())
            checks.check(f"{name}: the program ends", close_program(desktop, program) == 0)
            if setting is silent_portal:
                checks.check(f"{name}: it was asked", bool(bus.events("unanswered")),
                             str(bus.events()))
            if setting is x11_session_with_portal:
                checks.check(f"{name}: the portal is not even asked",
                             not bus.events("property") and not bus.events("CreateSession"),
                             str(bus.events()))
        finally:
            if bus is not None:
                bus.close()


def test_portal_binds_nothing(desktop, binary, checks, other):
    refusing = [option for entry in DEFAULT_SHORTCUTS for option in ("--refuse", entry[0])]
    bus = SessionBus(desktop, refusing)
    try:
        program = desktop.start(binary, env=bus.env)
        log = harness.poll(program.log, lambda text: WAYLAND_LINE in text)
        checks.check("a portal that binds none of the hotkeys is named once, with the limit",
                     log == "kavro: the desktop portal bound none of the hotkeys; Kavro grabs "
                     "them on X instead\n" + WAYLAND_LINE, log)
        desktop.activate(other)
        checks.check("the hotkeys are X grabs then: Ctrl+F5 from another window starts the watch",
                     hotkey_starts(desktop, program, within=3), program.title())
        checks.check("the program ends", close_program(desktop, program) == 0)
    finally:
        bus.close()


def test(desktop, binary, checks):
    other = desktop.other_window("+400+400")
    test_bound_through_portal(desktop, binary, checks, other)
    test_portal_vanishes(desktop, binary, checks, other)
    test_portal_binds_nothing(desktop, binary, checks, other)
    test_without_portal(desktop, binary, checks, other)


if __name__ == "__main__":
    harness.main(test)
