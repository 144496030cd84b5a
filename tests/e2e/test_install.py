#!/usr/bin/env python3
"""The installed program: cmake --install into a fresh prefix, the files a
desktop needs, and the installed binary started in place.

An installed program's folder is not the user's to write, so its settings go
to $XDG_CONFIG_HOME/kavro/kavro.ini, even where the folder could be written
(by root). That is checked by running it in place, and where its folder is
unwritable for it: with the folder made read-only, or, for root, as the user
nobody.

KAVRO_BUILD_DIR names the build to install, KAVRO_CMAKE the cmake to do it.
"""

import configparser
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

import harness

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from png_header import png_size  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "data")
with open(os.path.join(DATA, "first-close.ini"), "rb") as example:
    FIRST_CLOSE = example.read()

INSTALLED = {
    "program": "bin/kavro",
    "menu entry": "share/applications/io.github.kavro.Kavro.desktop",
    "32 x 32 icon": "share/icons/hicolor/32x32/apps/kavro.png",
    "scalable icon": "share/icons/hicolor/scalable/apps/kavro.svg",
}


def install(prefix):
    cmake = os.environ.get("KAVRO_CMAKE", "cmake")
    return subprocess.run([cmake, "--install", os.environ["KAVRO_BUILD_DIR"], "--prefix", prefix],
                          capture_output=True, text=True, timeout=harness.TIMEOUT)


def svg_view_box(path):
    root = ElementTree.parse(path).getroot()
    return root.tag, root.get("viewBox")


def desktop_entry(path):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str  # keys are case-sensitive
    parser.read(path, encoding="utf-8")
    return parser["Desktop Entry"]


def check_files(prefix, checks):
    for name, relative in INSTALLED.items():
        checks.check(f"installs the {name} as {relative}", os.path.isfile(os.path.join(prefix, relative)))
    program = os.path.join(prefix, INSTALLED["program"])
    checks.check("the program is executable", os.access(program, os.X_OK))

    menu_entry = os.path.join(prefix, INSTALLED["menu entry"])
    validation = subprocess.run(["desktop-file-validate", menu_entry], capture_output=True,
                                text=True, timeout=harness.TIMEOUT)
    report = (validation.stdout + validation.stderr).strip()
    checks.check("desktop-file-validate finds nothing to say", validation.returncode == 0 and not report,
                 report)
    entry = desktop_entry(menu_entry)
    checks.check("the menu entry starts the installed program by name",
                 entry.get("Exec") == os.path.basename(program), entry.get("Exec"))
    checks.check("the menu entry names the installed icons",
                 all(os.path.splitext(os.path.basename(INSTALLED[icon]))[0] == entry.get("Icon")
                     for icon in ("32 x 32 icon", "scalable icon")), entry.get("Icon"))

    size = png_size(os.path.join(prefix, INSTALLED["32 x 32 icon"]))
    checks.check("the 32 x 32 icon is a 32 x 32 PNG", size == (32, 32), str(size))
    tag, view_box = svg_view_box(os.path.join(prefix, INSTALLED["scalable icon"]))
    checks.check("the scalable icon is an SVG with a view box",
                 tag == "{http://www.w3.org/2000/svg}svg" and bool(view_box), f"{tag} {view_box}")
    return entry


def run_and_close(desktop, command, settings_file, checks, what, while_running=None):
    program = harness.CommandProgram(desktop, command, settings_file, "installed")
    if while_running:
        while_running(program)
    desktop.close_window(program.window)
    status = program.exit_status(2.0)
    checks.check(f"{what}: ends with status 0", status == 0, f"status {status}\n{program.log()}")
    return program


def settings_written(path):
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as file:
        return file.read()


def check_run_in_place(desktop, program, entry, checks):
    """Run where it lies, with its folder writable (by root, here)."""
    def check_class(started):
        # WM_CLASS holds two quoted names, instance and class; the desktop
        # matches StartupWMClass against the class.
        names = desktop.list_prop(started.window, "WM_CLASS")
        checks.check("the window's class is the menu entry's StartupWMClass",
                     names[-1:] == [f'"{entry.get("StartupWMClass")}"'], str(names))
    expected = os.path.join(desktop.env["XDG_CONFIG_HOME"], "kavro", "kavro.ini")
    run_and_close(desktop, [program], expected, checks, "run in place", check_class)
    checks.check("with its bin folder writable, the settings still go to the config folder",
                 settings_written(expected) == FIRST_CLOSE, repr(settings_written(expected)))
    bin_folder = os.path.dirname(program)
    checks.check("with its bin folder writable, nothing is written next to the program",
                 sorted(os.listdir(bin_folder)) == ["kavro"], str(os.listdir(bin_folder)))
    os.remove(expected)


def check_in_the_config_folder(desktop, program, checks):
    """Runs the program where its folder is not writable for it."""
    bin_folder = os.path.dirname(program)
    scratch = tempfile.mkdtemp(prefix="kavro-user-")
    try:
        if os.geteuid() != 0:
            os.chmod(bin_folder, 0o555)
            config = desktop.env["XDG_CONFIG_HOME"]
            command = [program]
            who = "from a read-only folder"
        else:
            as_nobody = harness.as_nobody(scratch, program)
            if as_nobody is None:
                print("SKIP the config-folder check: there is no user nobody to run as")
                return
            _, command, config = as_nobody
            os.chmod(scratch, 0o755)
            who = "as the user nobody"
        expected = os.path.join(config, "kavro", "kavro.ini")
        run_and_close(desktop, command, expected, checks, f"run {who}")
        checks.check(f"run {who}, the settings go to $XDG_CONFIG_HOME/kavro/kavro.ini",
                     settings_written(expected) == FIRST_CLOSE, repr(settings_written(expected)))
        checks.check(f"run {who}, nothing is written next to the program",
                     sorted(os.listdir(bin_folder)) == ["kavro"], str(os.listdir(bin_folder)))
    finally:
        os.chmod(bin_folder, 0o755)
        shutil.rmtree(scratch, ignore_errors=True)


def test(desktop, binary, checks):
    del binary  # the installed copy is the one under test
    prefix = tempfile.mkdtemp(prefix="kavro-prefix-")
    try:
        # A prefix like /usr: everyone may read and run what is in it.
        os.chmod(prefix, stat.S_IRWXU | stat.S_IRGRP | stat.S_IXGRP | stat.S_IROTH | stat.S_IXOTH)
        installed = install(prefix)
        if not checks.check("cmake --install succeeds", installed.returncode == 0,
                            installed.stdout + installed.stderr):
            return
        entry = check_files(prefix, checks)
        debian_only = [os.path.join(prefix, "share", "lintian"),
                       os.path.join(prefix, "share", "doc", "kavro", "changelog.Debian.gz")]
        checks.check("the Debian package's own files stay out of a plain install",
                     not any(os.path.exists(path) for path in debian_only),
                     [path for path in debian_only if os.path.exists(path)])
        manifest = os.path.join(os.environ["KAVRO_BUILD_DIR"], "install_manifest.txt")
        with open(manifest) as file:
            listed = file.read().split()
        checks.check("the install manifest lists what was installed, for an uninstall",
                     os.path.join(prefix, INSTALLED["program"]) in listed
                     and all(os.path.isfile(path) for path in listed), manifest)
        program = os.path.join(prefix, INSTALLED["program"])
        check_run_in_place(desktop, program, entry, checks)
        check_in_the_config_folder(desktop, program, checks)
    finally:
        shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    harness.main(test)
