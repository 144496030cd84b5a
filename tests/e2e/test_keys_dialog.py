#!/usr/bin/env python3
"""The Keys dialog on the real desktop: hotkeys changed and switched off through its
fields and Off buttons, then pressed from another program's window and grabbed by another
X client, which gets a key only once the program has let it go."""

import json
import os
import subprocess

import harness

GNOME_TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools",
                          "gnome_shortcuts.py")
GNOME_FOLDER = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/"

# Places in the windows' client areas.
KEYS_BUTTON = (296, 184)  # the Option dialog's Keys..., beside Set
SET_BUTTON = (320, 306)
KEY_MODE, HELP, SEC_MODE, START, LAP = 0, 1, 3, 4, 8
CONTROL_MASK = 4


def field(row):
    return (216, 26 + 30 * row)


def off_button(row):
    return (330, 26 + 30 * row)


def keycode_of(desktop, keysym):
    for line in desktop.x("xmodmap", "-pke").splitlines():
        code, _, syms = line.partition("=")
        if keysym in syms.split()[:1]:
            return int(code.split()[1])
    raise RuntimeError(f"no keycode for {keysym}")


def grab(desktop, keysym):
    """Another X client that grabs Ctrl and the key, and holds it until its input closes."""
    return subprocess.Popen([os.environ["KAVRO_GRAB_HELPER"], str(keycode_of(desktop, keysym)),
                             str(CONTROL_MASK)], env=desktop.env, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, text=True)


def grabbed_by_another_client(desktop, keysym):
    """What another X client gets when it grabs Ctrl and the key: "held", or "taken"
    while someone holds the combination."""
    helper = grab(desktop, keysym)
    answer, _ = helper.communicate(timeout=harness.TIMEOUT)
    return answer.strip()


def gnome_bindings(desktop):
    """The keys of the program's own GNOME custom shortcuts, by id."""
    result = subprocess.run([harness.gi_python(), "-B", GNOME_TOOL, "read"], env=desktop.env,
                            capture_output=True, text=True, check=True, timeout=harness.TIMEOUT)
    state = json.loads(result.stdout)
    return {path[len(GNOME_FOLDER):-1]: state["shortcuts"][path]["binding"]
            for path in state["list"] if path.startswith(GNOME_FOLDER + "kavro-")}


def test(desktop, binary, checks):
    # GNOME's shortcuts in a key file of the test's own.
    desktop.env["GSETTINGS_BACKEND"] = "keyfile"
    # The strip stays on top; at the bottom of the screen it covers none of the dialog.
    program = desktop.start(binary, settings=b"[Form\\Form1]\r\nTop=560\r\nLeft=10\r\n")
    other = desktop.focus_other_window("+500+20")
    checks.check("while the program runs, another client cannot have Ctrl+A",
                 grabbed_by_another_client(desktop, "a") == "taken")
    subprocess.run([program.path, "--add-gnome-shortcuts"], env=desktop.env, check=True,
                   timeout=harness.TIMEOUT)
    added = gnome_bindings(desktop)

    holder = grab(desktop, "q")
    checks.check("another client holds Ctrl+Q", holder.stdout.readline().strip() == "held")

    program.choose_option()
    desktop.click(desktop.window_named("Option"), *KEYS_BUTTON)
    keys = desktop.window_named("Keys")
    desktop.click(keys, *field(KEY_MODE))
    desktop.key("j")  # recorded as Ctrl+J
    desktop.click(keys, *off_button(SEC_MODE))
    desktop.click(keys, *field(START))
    desktop.key("alt+F9")  # recorded as Ctrl+F9
    desktop.click(keys, *field(LAP))
    desktop.key("l")
    desktop.click(keys, *field(HELP))
    desktop.key("q")
    desktop.click(keys, *SET_BUTTON)

    desktop.activate(other)
    desktop.key("ctrl+j")
    checks.check("after Set, Ctrl+J turns Key mode on from another window",
                 harness.poll(program.key_mark_shown, bool))
    desktop.key("ctrl+F9")
    checks.check("and Ctrl+F9 starts the watch", harness.counting(program), program.title())
    taken = "kavro: hotkey Ctrl+Q is taken by another program"
    checks.check("help's Ctrl+Q, which another client holds, is named in one line",
                 program.log().count(taken) == 1, program.log())
    holder.communicate(timeout=harness.TIMEOUT)
    checks.check("the old Ctrl+K and Ctrl+F5 are free for another client",
                 [grabbed_by_another_client(desktop, key) for key in ("k", "F5")]
                 == ["held", "held"])
    checks.check("sec mode, switched off, leaves Ctrl+A free",
                 grabbed_by_another_client(desktop, "a") == "held")
    checks.check("lap's new Ctrl+L is the program's",
                 grabbed_by_another_client(desktop, "l") == "taken")
    expected = dict(added, **{"kavro-key-mode": "<Control>j", "kavro-help": "<Control>q",
                              "kavro-start": "<Control>F9", "kavro-lap": "<Control>l"})
    del expected["kavro-sec-mode"]
    checks.check("GNOME's shortcuts of the program follow, sec mode's taken off",
                 gnome_bindings(desktop) == expected, str(gnome_bindings(desktop)))

    desktop.close_window(program.window)
    checks.check("the program ends", program.exit_status(2.0) == 0)
    again = desktop.start(binary, settings=program.settings())
    desktop.activate(other)
    desktop.key("ctrl+j")
    checks.check("a new start takes the keys from the settings: Ctrl+J turns Key mode on",
                 harness.poll(again.key_mark_shown, bool))
    checks.check("and Ctrl+A stays free", grabbed_by_another_client(desktop, "a") == "held")


if __name__ == "__main__":
    harness.main(test)
