#!/usr/bin/env python3
"""The hotkeys in a KDE Plasma 5.27 Wayland session, against Debian's own KWin,
XWayland, xdg-desktop-portal and xdg-desktop-portal-kde (kde_stack.py), headless.

The program runs on KWin's XWayland, as in a Plasma session, and binds its
hotkeys through the portal, which hands them to KDE's shortcut registry inside
KWin. The shortcuts are triggered as KDE's own menus and scripts trigger them
(an activation that is never followed by a release) and as the keyboard does
(key presses on KWin's own input: activation and release). When a copy has
its session is read off KDE's registry; whether a command took effect, off the
strip's caption.

A copy whose start hotkey is changed in its Keys dialog binds it again, which
makes KDE open its shortcut settings for the program, where the user picks
the key; until then KDE keeps its own.

A second session starts with Ctrl+F7 given to one of KWin's own actions, as a
user may have done: that combination stays KWin's, restart goes without a key,
and the program has to say so once the portal tells it (Plasma 5.27's portal
does from the program's second start on).

Exits with 77 (skipped) where the KDE packages are missing or KWin cannot run.
"""

import re
import time

import harness
import kde_stack

# The portal names the registry's component after the program's app id and its
# session token; a program started outside a desktop entry's app scope has no
# app id, which leaves the token.
COMPONENT = "Kavro"
SHORTCUTS = {
    "key-mode": ("Turn Key mode on or off", "Ctrl+K"),
    "help": ("Show the help", "Ctrl+H"),
    "subword-mode": ("Turn Subword mode on or off", "Ctrl+B"),
    "sec-mode": ("Turn sec mode on or off", "Ctrl+A"),
    "start": ("Start the stopwatch", "Ctrl+F5"),
    "stop": ("Stop the stopwatch", "Ctrl+F6"),
    "restart": ("Restart the stopwatch", "Ctrl+F7"),
    "clear": ("Clear the stopwatch", "Ctrl+F8"),
}
KEYS = [key for _, key in SHORTCUTS.values()]
SEC_MODE_CAPTION = re.compile(r"^\d{2,}:\d{2}:\d{2}/")
# An activation this soon after the last one of the same shortcut is taken for
# that press, repeated.
SAME_PRESS_WITHIN = 0.25
# KWin's action that the second session gives Ctrl+F7.
KWIN_HOLDS_CTRL_F7 = "[kwin]\nSwitch to Desktop 5=Ctrl+F7,,Switch to Desktop 5\n"
# Places in the client areas of the Option and Keys dialogs.
KEYS_BUTTON = (296, 184)
START_FIELD = (216, 146)
KEYS_SET_BUTTON = (320, 306)
KDE_SHORTCUT_SETTINGS = "systemsettings://kcm_keys/Kavro"


def not_bound(key):
    return f"kavro: hotkey {key} was not bound by the desktop"


def program_lines(program):
    """What the program itself said on standard error, line by line."""
    return [line for line in program.log().splitlines() if line.startswith("kavro: ")]


def listing(shortcuts):
    return {shortcut_id: (shortcut.description, shortcut.keys)
            for shortcut_id, shortcut in shortcuts.items()}


def expected_listing(keys_of=None):
    """The eight as KDE should list them: the default keys, or those keys_of gives."""
    keys_of = keys_of or {}
    return {shortcut_id: (description, keys_of.get(shortcut_id, [key]))
            for shortcut_id, (description, key) in SHORTCUTS.items()}


def session_opened(stack):
    """KDE's registry once the copy's portal session is open: the component active with
    all eight shortcuts. {} if that does not come."""
    return harness.poll(
        lambda: stack.shortcuts(COMPONENT) if stack.active(COMPONENT) else {},
        lambda shortcuts: set(shortcuts) >= set(SHORTCUTS)) or {}


def stands(program):
    """Whether the watch comes to a stand: two readings 0.3 s apart agree."""
    deadline = time.monotonic() + harness.TIMEOUT
    while time.monotonic() < deadline:
        first = program.elapsed_ms()
        time.sleep(0.3)
        if first is not None and program.elapsed_ms() == first:
            return True
    return False


def sec_mode(program, on):
    """Whether the caption comes to show sec mode on (or off)."""
    def shown(title):
        return harness.elapsed_ms(title) is not None and bool(SEC_MODE_CAPTION.match(title)) == on
    return shown(harness.poll(program.title, lambda title: shown(title or "")) or "")


def cleared(program):
    title = harness.poll(program.title, lambda t: (t or "").startswith("00:00:00:000/"))
    return (title or "").startswith("00:00:00:000/")


def close(stack, program):
    stack.close_window(program.window)
    return program.exit_status(5.0) == 0


def shortcuts_group(text, group):
    """The active keys of each entry of a [group] in kglobalshortcutsrc."""
    entries, current = {}, None
    for line in text.splitlines():
        if line.startswith("["):
            current = line.strip()[1:-1]
        elif current == group and "=" in line and not line.startswith("_k_"):
            name, value = line.split("=", 1)
            active = value.split(",", 1)[0]
            entries[name] = [key for key in active.split("\t") if key and key != "none"]
    return entries


def test_first_start(stack, binary, checks):
    held = stack.held_elsewhere(KEYS, COMPONENT)
    print(f"KDE itself holds of the eight: {held or 'none'}")
    program = stack.start(binary)
    shortcuts = session_opened(stack)
    expected = expected_listing({shortcut_id: [] for shortcut_id, (_, key) in SHORTCUTS.items()
                                 if key in held})
    checks.check("KDE holds the eight as component Kavro, each with its description and key",
                 listing(shortcuts) == expected, f"{shortcuts}; KDE holds {held}")

    checks.check("start, triggered as KDE triggers it, starts the watch",
                 stack.invoke(COMPONENT, "start") and harness.counting(program), program.title())
    # With a hotkey working, the program has had the portal's answer and said what it
    # says about it.
    checks.check("no hotkey is named as not bound, but one KDE holds itself",
                 program_lines(program) == [not_bound(key) for key in KEYS if key in held],
                 program.log())
    checks.check("the desktop opened nothing (no shortcut settings)", stack.opened_urls() == [],
                 str(stack.opened_urls()))
    checks.check("stop stops it", stack.invoke(COMPONENT, "stop") and stands(program),
                 program.title())
    # Neither activation so far was ever released; each later one is a press of its own.
    checks.check("start again, its first activation never released, starts it again",
                 stack.invoke(COMPONENT, "start") and harness.counting(program), program.title())
    stack.invoke(COMPONENT, "stop")
    stands(program)
    first = time.monotonic()
    on = stack.invoke(COMPONENT, "sec-mode") and sec_mode(program, on=True)
    time.sleep(max(0.0, first + SAME_PRESS_WITHIN + 0.05 - time.monotonic()))
    off = stack.invoke(COMPONENT, "sec-mode") and sec_mode(program, on=False)
    checks.check("sec-mode twice in a row turns sec mode on, then off", on and off,
                 program.title())

    # The keyboard: each press is an activation and a release.
    stack.press("ctrl+F5")
    started = harness.counting(program)
    checks.check("Ctrl+F5 on KWin's keyboard starts the watch", started, program.title())
    stack.press("ctrl+F6")
    stopped = started and stands(program)
    checks.check("Ctrl+F6 stops it", stopped, program.title())
    stack.press("ctrl+F8")
    checks.check("Ctrl+F8 clears it", stopped and cleared(program), program.title())
    stack.press("ctrl+a")
    on = sec_mode(program, on=True)
    stack.press("ctrl+a")
    checks.check("Ctrl+A, a letter as KDE maps it, turns sec mode on and off",
                 on and sec_mode(program, on=False), program.title())

    # KDE writes its registry out a moment after a change.
    group = harness.poll(lambda: shortcuts_group(stack.shortcuts_file(), COMPONENT),
                         lambda entries: set(entries) >= set(SHORTCUTS))
    checks.check("kglobalshortcutsrc keeps the keys under [Kavro]",
                 group == {shortcut_id: keys for shortcut_id, (_, keys) in expected.items()},
                 stack.shortcuts_file())

    checks.check("the program ends at its close", close(stack, program))
    gone = harness.poll(lambda: stack.active(COMPONENT), lambda active: not active)
    checks.check("its portal session closes with it: KDE marks its shortcuts unused",
                 gone is False and listing(stack.shortcuts(COMPONENT)) == expected,
                 str(stack.shortcuts(COMPONENT)))


def test_second_start(stack, binary, checks):
    # The user gives stop another key in KDE's settings while the program is closed.
    changed = stack.set_keys(COMPONENT, "stop", ["Ctrl+F9"])
    program = stack.start(binary)
    shortcuts = session_opened(stack)
    checks.check("a second start keeps all eight keys, the user's Ctrl+F9 for stop too",
                 changed and listing(shortcuts) == expected_listing({"stop": ["Ctrl+F9"]}),
                 str(shortcuts))
    stack.press("ctrl+F5")
    started = harness.counting(program)
    checks.check("Ctrl+F5 starts the second copy's watch", started, program.title())
    stack.press("ctrl+F9")
    checks.check("the user's Ctrl+F9 stops it", started and stands(program), program.title())
    checks.check("the second start names no hotkey and opens nothing",
                 program_lines(program) == [] and stack.opened_urls() == [],
                 f"{program.log()}; opened: {stack.opened_urls()}")
    checks.check("the second copy ends at its close", close(stack, program))


def test_key_changed_while_running(stack, binary, checks):
    # The strip at the bottom of the screen covers none of the dialogs.
    program = stack.start(binary, settings=b"[Form\\Form1]\r\nTop=560\r\nLeft=10\r\n")
    session_opened(stack)
    opened = len(stack.opened_urls())
    program.choose_option()
    stack.click(stack.window_named("Option"), *KEYS_BUTTON)
    keys = stack.window_named("Keys")
    stack.click(keys, *START_FIELD)
    stack.key("j")  # recorded as Ctrl+J
    stack.click(keys, *KEYS_SET_BUTTON)
    asked = harness.poll(stack.opened_urls, lambda urls: len(urls) > opened)
    checks.check("start given Ctrl+J in the Keys dialog is bound again: KDE opens its "
                 "shortcut settings for Kavro", asked[opened:] == [KDE_SHORTCUT_SETTINGS],
                 str(asked))
    checks.check("KDE keeps its key until the user picks another there",
                 stack.shortcuts(COMPONENT)["start"].keys == ["Ctrl+F5"],
                 str(stack.shortcuts(COMPONENT)))
    stack.set_keys(COMPONENT, "start", ["Ctrl+J"])
    stack.press("ctrl+j")
    checks.check("the key the user picks starts the watch", harness.counting(program),
                 program.title())
    checks.check("that copy ends at its close", close(stack, program))


def test_key_kwin_holds(binary, checks):
    with kde_stack.KdeStack(shortcuts_config=KWIN_HOLDS_CTRL_F7) as stack:
        failed = checks.failed
        try:
            held = stack.held_elsewhere(KEYS, COMPONENT)
            checks.check("with the user's settings, KWin holds Ctrl+F7",
                         held == {"Ctrl+F7": "kwin/Switch to Desktop 5"}, str(held))
            program = stack.start(binary)
            shortcuts = session_opened(stack)
            checks.check("KDE gives the program the seven others and leaves restart keyless",
                         listing(shortcuts) == expected_listing({"restart": []}), str(shortcuts))
            working = stack.invoke(COMPONENT, "start") and harness.counting(program)
            # Plasma 5.27's portal answers a session's first start with the triggers the
            # program asked for, held by KWin or not; only from the next start on does it
            # report the one KDE did not give. Before that, the line may be missing.
            lines = program_lines(program)
            checks.check("the first start names nothing but Ctrl+F7",
                         working and lines in ([], [not_bound("Ctrl+F7")]), program.log())
            if not lines:
                print("INFO the first start said nothing about Ctrl+F7: the portal reported "
                      "it bound")
            checks.check("nor does it open anything", stack.opened_urls() == [],
                         str(stack.opened_urls()))
            checks.check("that copy ends at its close", close(stack, program))

            program = stack.start(binary)
            session_opened(stack)
            working = stack.invoke(COMPONENT, "start") and harness.counting(program)
            checks.check("a second start names Ctrl+F7 as not bound by the desktop, once",
                         working and program_lines(program) == [not_bound("Ctrl+F7")],
                         program.log())
            checks.check("and opens nothing either", stack.opened_urls() == [],
                         str(stack.opened_urls()))
        except BaseException:
            stack.print_logs()
            raise
        if checks.failed > failed:
            stack.print_logs()


def test(stack, binary, checks):
    test_first_start(stack, binary, checks)
    test_second_start(stack, binary, checks)
    test_key_changed_while_running(stack, binary, checks)
    test_key_kwin_holds(binary, checks)


if __name__ == "__main__":
    harness.main(test, session=kde_stack.KdeStack)
