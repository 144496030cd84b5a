#!/usr/bin/env python3
"""kavro --add-gnome-shortcuts and --remove-gnome-shortcuts, on GNOME's own schemas.

GSettings keeps the shortcuts in the test's own configuration folder, once in
a key file (GSETTINGS_BACKEND=keyfile) and once in dconf, as on GNOME, whose
service a private session bus starts in place of the desktop's; the program
gets no display. tools/gnome_shortcuts.py reads and writes them as GNOME's
keyboard settings do, and splits each command as GNOME does to run it.
"""

import json
import os
import shutil
import subprocess

import harness

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "tools", "gnome_shortcuts.py")
# The settings file of a first close; its hotkey streams are changed below.
FIRST_CLOSE = os.path.join(HERE, "..", "app", "data", "first-close.ini")
FOLDER = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/"

# The user's own shortcuts, which every command must leave as they are: one
# on Ctrl+F5 as well, which is still not the program's to change.
USER_STATE = {
    "list": [FOLDER + "custom0/", FOLDER + "custom1/"],
    "shortcuts": {
        FOLDER + "custom0/": {"name": "Terminal", "command": "gnome-terminal",
                              "binding": "<Super>t"},
        FOLDER + "custom1/": {"name": "Screenshot", "command": "sh -c 'import -window root x.png'",
                              "binding": "<Control>F5"},
    },
}

# The program's eight: id, name, the option its command runs, default keys.
OWN = [
    ("kavro-key-mode", "Kavro: Turn Key mode on or off", "--key-mode", "<Control>k"),
    ("kavro-help", "Kavro: Show the help", "--show-help", "<Control>h"),
    ("kavro-subword-mode", "Kavro: Turn Subword mode on or off", "--subword-mode", "<Control>b"),
    ("kavro-sec-mode", "Kavro: Turn sec mode on or off", "--sec-mode", "<Control>a"),
    ("kavro-start", "Kavro: Start the stopwatch", "--start", "<Control>F5"),
    ("kavro-stop", "Kavro: Stop the stopwatch", "--stop", "<Control>F6"),
    ("kavro-restart", "Kavro: Restart the stopwatch", "--restart", "<Control>F7"),
    ("kavro-clear", "Kavro: Clear the stopwatch", "--clear", "<Control>F8"),
]
OWN_PATHS = [FOLDER + own_id + "/" for own_id, _, _, _ in OWN]

# Start on Ctrl+F9 and clear on Ctrl+Q, as the Option dialog would store
# them: the key word in each holder's stream, 03 74 40 (Ctrl+F5) and
# 03 77 40 (Ctrl+F8), becomes 03 78 40 and 03 51 40.
CHANGED_KEYS = {"kavro-start": "<Control>F9", "kavro-clear": "<Control>q"}


def changed_settings():
    with open(FIRST_CLOSE, "rb") as file:
        settings = file.read()
    for before, after in ((b"65790374400B", b"65790378400B"), (b"65790377400B", b"65790351400B")):
        assert settings.count(before) == 1, before
        settings = settings.replace(before, after)
    return settings


def read(env):
    result = subprocess.run([harness.gi_python(), "-B", TOOL, "read", *OWN_PATHS], env=env,
                            capture_output=True, text=True, check=True, timeout=harness.TIMEOUT)
    return json.loads(result.stdout)


def write(env, state):
    subprocess.run([harness.gi_python(), "-B", TOOL, "write"], env=env, input=json.dumps(state),
                   text=True, check=True, timeout=harness.TIMEOUT)


def users_own(state):
    return {path: {key: state["shortcuts"][path][key] for key in ("name", "command", "binding")}
            for path in USER_STATE["list"]}


def check_added(checks, state, program, label, keys=None):
    keys = keys or {}
    checks.check(f"{label}: the eight are listed once, after the user's own",
                 state["list"] == USER_STATE["list"] + OWN_PATHS, str(state["list"]))
    checks.check(f"{label}: the user's own shortcuts are as they were",
                 users_own(state) == USER_STATE["shortcuts"], str(users_own(state)))
    wrong = []
    for (own_id, name, option, binding), path in zip(OWN, OWN_PATHS):
        shortcut = state["shortcuts"][path]
        expected = {"name": name, "binding": keys.get(own_id, binding), "argv": [program, option]}
        if {key: shortcut[key] for key in expected} != expected:
            wrong.append((own_id, shortcut))
    checks.check(f"{label}: each has its name and keys, and runs this program with its command",
                 not wrong, str(wrong))


class Build:
    """A copy of the program outside PATH, in a folder whose name a shell must be told to
    take as it is, with the settings file of start and clear changed."""

    def __init__(self, desktop, binary):
        folder = os.path.join(desktop.folder, "it's a build")
        os.mkdir(folder)
        self.program = os.path.join(folder, "kavro")
        shutil.copy2(binary, self.program)
        self.settings_file = self.program + ".ini"
        self.settings = changed_settings()

    def lay_out_settings(self):
        with open(self.settings_file, "wb") as file:
            file.write(self.settings)

    def run(self, env, *arguments):
        return subprocess.run([self.program, *arguments], env=env, capture_output=True, text=True,
                              timeout=harness.TIMEOUT)


def silent(result):
    return result.returncode == 0 and result.stdout + result.stderr == ""


def add_and_remove(checks, build, env, backend):
    """The user's own shortcuts through add, add again, add after a change of keys and
    remove, with GSettings on that backend."""
    build.lay_out_settings()
    write(env, USER_STATE)
    added = build.run(env, "--add-gnome-shortcuts")
    checks.check(f"{backend}: add exits 0 and says nothing", silent(added),
                 f"{added.returncode} {added.stderr}")
    first = read(env)
    check_added(checks, first, build.program,
                f"{backend}: add, with start and clear changed in the settings", CHANGED_KEYS)
    with open(build.settings_file, "rb") as file:
        checks.check(f"{backend}: the settings file is read and left as it was",
                     file.read() == build.settings)

    again = build.run(env, "--add-gnome-shortcuts")
    checks.check(f"{backend}: add again exits 0 and changes nothing",
                 silent(again) and read(env) == first, again.stderr)

    os.remove(build.settings_file)
    build.run(env, "--add-gnome-shortcuts")
    check_added(checks, read(env), build.program,
                f"{backend}: add after the settings went back to the defaults")

    removed = build.run(env, "--remove-gnome-shortcuts")
    after = read(env)
    checks.check(f"{backend}: remove exits 0 and says nothing", silent(removed), removed.stderr)
    checks.check(f"{backend}: remove leaves exactly the user's own, as they were",
                 after["list"] == USER_STATE["list"]
                 and users_own(after) == USER_STATE["shortcuts"], str(after["list"]))
    left = {path: after["shortcuts"][path] for path in OWN_PATHS
            if any(after["shortcuts"][path][key] for key in ("name", "command", "binding"))}
    checks.check(f"{backend}: the program's own shortcuts' keys are reset", not left, str(left))
    again = build.run(env, "--remove-gnome-shortcuts")
    checks.check(f"{backend}: remove again exits 0 and changes nothing",
                 silent(again) and read(env) == after, again.stderr)


def failures(checks, build, desktop, env, lost_env):
    """Commands that fail say so in one line of their own, and change nothing."""
    build.lay_out_settings()
    write(env, USER_STATE)
    build.run(env, "--add-gnome-shortcuts")
    before = read(env)
    # GSettings finds no schemas where the data folders hold none.
    nowhere = os.path.join(desktop.folder, "no-schemas")
    os.mkdir(nowhere)
    no_schemas = dict(env, XDG_DATA_DIRS=nowhere, XDG_DATA_HOME=nowhere)
    cases = [
        ("a second option", env, ("--add-gnome-shortcuts", "--stop"), 2, "one command at a time"),
        ("add without GNOME's schemas", no_schemas, ("--add-gnome-shortcuts",), 1,
         "GSettings has no schema org.gnome.settings-daemon.plugins.media-keys"),
        ("remove without GNOME's schemas", no_schemas, ("--remove-gnome-shortcuts",), 1,
         "GSettings has no schema"),
        # dconf itself only warns that its service cannot be reached.
        ("remove where dconf cannot keep it", lost_env, ("--remove-gnome-shortcuts",), 1,
         "did not keep the change"),
    ]
    for name, case_env, arguments, status, said in cases:
        result = build.run(case_env, *arguments)
        lines = result.stderr.splitlines()
        own = [line for line in lines if line.startswith("kavro: ")]
        alone = lines == own or case_env is lost_env
        checks.check(f"{name}: one line, exit {status}, nothing changed",
                     result.returncode == status and result.stdout == "" and len(own) == 1
                     and alone and said in own[0] and read(env) == before,
                     f"{result.returncode} {result.stderr!r}")


def test(desktop, binary, checks):
    env = dict(desktop.env)
    del env["DISPLAY"]
    build = Build(desktop, binary)
    # dconf, as on GNOME, with its service started by the test's own bus in
    # the test's environment; the key file on a bus that starts nothing.
    dconf_bus = harness.SessionBusDaemon(desktop.folder, env=env,
                                         service_dirs=["/usr/share/dbus-1/services"])
    bare_bus = harness.SessionBusDaemon(desktop.folder, env=env)
    try:
        keyfile_env = dict(env, GSETTINGS_BACKEND="keyfile",
                           DBUS_SESSION_BUS_ADDRESS=bare_bus.address)
        dconf_env = dict(env, GSETTINGS_BACKEND="dconf",
                         DBUS_SESSION_BUS_ADDRESS=dconf_bus.address)
        lost_env = dict(dconf_env, DBUS_SESSION_BUS_ADDRESS=bare_bus.address)
        add_and_remove(checks, build, keyfile_env, "keyfile")
        add_and_remove(checks, build, dconf_env, "dconf")
        failures(checks, build, desktop, dconf_env, lost_env)
    finally:
        dconf_bus.close()
        bare_bus.close()


if __name__ == "__main__":
    harness.main(test)
