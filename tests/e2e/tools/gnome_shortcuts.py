#!/usr/bin/env python3
"""GNOME's custom keyboard shortcuts, read and written through GSettings as
GNOME's keyboard settings do, for the tests of the program's own.

    gnome_shortcuts.py read [PATH ...]   prints one JSON object: "list", the
                                         custom-keybindings list, and
                                         "shortcuts", the name, command and
                                         binding at each listed path and each
                                         PATH given, with "argv", the command
                                         as GNOME's daemon splits it to run it
    gnome_shortcuts.py write             takes such an object on standard
                                         input (without "argv") and stores it

Where the settings go is up to the environment (GSETTINGS_BACKEND,
XDG_CONFIG_HOME); both ends of the test must see the same ones.
"""

import json
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

LIST_SCHEMA = "org.gnome.settings-daemon.plugins.media-keys"
LIST_KEY = "custom-keybindings"
SHORTCUT_SCHEMA = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding"
SHORTCUT_KEYS = ("name", "command", "binding")


def split_command(command):
    if not command:
        return None
    try:
        return GLib.shell_parse_argv(command)[1]
    except GLib.Error:
        return None


def read(extra_paths):
    listed = list(Gio.Settings.new(LIST_SCHEMA).get_strv(LIST_KEY))
    shortcuts = {}
    for path in listed + extra_paths:
        settings = Gio.Settings.new_with_path(SHORTCUT_SCHEMA, path)
        shortcut = {key: settings.get_string(key) for key in SHORTCUT_KEYS}
        shortcut["argv"] = split_command(shortcut["command"])
        shortcuts[path] = shortcut
    return {"list": listed, "shortcuts": shortcuts}


def write(state):
    for path, shortcut in state["shortcuts"].items():
        settings = Gio.Settings.new_with_path(SHORTCUT_SCHEMA, path)
        for key in SHORTCUT_KEYS:
            settings.set_string(key, shortcut[key])
    Gio.Settings.new(LIST_SCHEMA).set_strv(LIST_KEY, state["list"])
    Gio.Settings.sync()


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "read":
        print(json.dumps(read(sys.argv[2:])))
    elif len(sys.argv) == 2 and sys.argv[1] == "write":
        write(json.load(sys.stdin))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
