#!/usr/bin/env python3
"""Under a Wayland compositor (sway, headless) the word that Clipboard mode
places at start reaches Wayland programs, both where a Wayland program owned
the clipboard before and where nobody did. XWayland starts on demand for the
program's own first connection, and its window manager follows the clipboard
only once an X window has the focus, after the program's first take: then it
brings an older Wayland selection over, or, where there is none, does nothing
at all. The program must end up holding the clipboard, and Wayland programs
must see its word, all the same.

sway refuses to run as root, so as root this runs everything as the user
nobody. It exits with 77 (skipped) when sway, wl-clipboard or XWayland is
missing, or when sway cannot start here."""

import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import harness

SKIPPED = 77
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "data")
with open(os.path.join(DATA, "first-close.ini"), "rb") as example:
    SETTINGS = example.read().replace(b"[Form\\Clipboad1]\r\nChecked=0",
                                      b"[Form\\Clipboad1]\r\nChecked=1")
WAYLAND_TEXT = "a Wayland program's text"


def skip(reason):
    print(f"SKIP {reason}")
    sys.exit(SKIPPED)


class Session:
    """sway on its headless backend, and the commands run inside it."""

    def __init__(self, folder):
        self.folder = folder
        self.processes = []
        if os.geteuid() == 0:
            try:
                user = pwd.getpwnam("nobody")
            except KeyError:
                skip("sway refuses to run as root, and there is no user nobody to run it as")
            self.prefix = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
                           "--clear-groups", "--"]
            self.owner = (user.pw_uid, user.pw_gid)
        else:
            self.prefix = []
            self.owner = None
        home = self.own_folder("home")
        runtime = self.own_folder("runtime", 0o700)
        self.display_file = os.path.join(home, "display")
        config = os.path.join(folder, "sway.config")
        with open(config, "w") as file:
            file.write("xwayland enable\n"
                       f"exec sh -c 'echo $DISPLAY > {self.display_file}'\n")
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
                    "XDG_RUNTIME_DIR": runtime, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                    "LC_ALL": "C"}
        self.log = os.path.join(folder, "sway.log")
        sway = self.spawn(["sway", "-c", config], self.log,
                          WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                          WLR_RENDERER="pixman")

        def announced():
            if sway.poll() is not None:
                return "ended"
            sockets = [name for name in os.listdir(runtime)
                       if name.startswith("wayland-") and not name.endswith(".lock")]
            if sockets and os.path.exists(self.display_file):
                with open(self.display_file) as file:
                    display = file.read().strip()
                if display:
                    return sockets[0], display
            return None
        started = harness.poll(announced, bool)
        if not started or started == "ended":
            with open(self.log, errors="replace") as file:
                tail = file.read()[-600:]
            self.close()
            skip(f"sway did not start here: {tail.strip()}")
        self.env["WAYLAND_DISPLAY"], self.env["DISPLAY"] = started

    def own_folder(self, name, mode=0o755):
        path = os.path.join(self.folder, name)
        os.mkdir(path, mode)
        if self.owner:
            os.chown(path, *self.owner)
        return path

    def spawn(self, command, log_path=os.devnull, **extra):
        with open(log_path, "wb") as log:
            process = subprocess.Popen(self.prefix + command, env={**self.env, **extra},
                                       stdin=subprocess.DEVNULL, stdout=log,
                                       stderr=subprocess.STDOUT,
                                       preexec_fn=harness._end_with_harness)
        self.processes.append(process)
        return process

    def run(self, command, data=None):
        try:
            result = subprocess.run(self.prefix + command, env=self.env, input=data,
                                    capture_output=True, timeout=3)
        except subprocess.TimeoutExpired:
            return None
        return result.stdout.decode(errors="replace") if result.returncode == 0 else None

    def close(self):
        for process in reversed(self.processes):
            harness.end(process, grace=3)


def start_word_reaches_wayland(binary, checks, wayland_text):
    """One case in a sway session of its own, so that XWayland starts for the program: with
    wayland_text on the Wayland clipboard first, or with nothing there."""
    name = "after a Wayland program's copy" if wayland_text else "with nothing copied before"
    folder = tempfile.mkdtemp(prefix="kavro-sway-")
    os.chmod(folder, 0o755)
    session = None
    try:
        session = Session(folder)
        app = session.own_folder("app")
        program_path = os.path.join(app, "kavro")
        shutil.copy2(binary, program_path)
        with open(program_path + ".ini", "wb") as file:
            file.write(SETTINGS)
        if session.owner:
            for path in (program_path, program_path + ".ini"):
                os.chown(path, *session.owner)

        if wayland_text:
            session.run(["wl-copy", wayland_text])
            before = harness.poll(lambda: session.run(["wl-paste", "-n"]),
                                  lambda text: text == wayland_text)
            checks.check(f"{name}: wl-copy owns the Wayland clipboard", before == wayland_text,
                         repr(before))
        else:
            before = session.run(["wl-paste", "-n"])
            checks.check(f"{name}: the Wayland clipboard holds no text", before is None,
                         repr(before))

        log = os.path.join(folder, "kavro.log")
        program = session.spawn([program_path], log)
        # Long enough for XWayland's window manager to have taken the clipboard
        # back, had the program let it.
        time.sleep(1.0)
        seen = harness.poll(lambda: session.run(["wl-paste", "-n"]),
                            lambda text: text == "Kavro", timeout=5)
        checks.check(f"{name}: the word placed at start reaches wl-paste", seen == "Kavro",
                     repr(seen))

        program.send_signal(signal.SIGTERM)
        try:
            status = program.wait(5)
        except subprocess.TimeoutExpired:
            status = None
        checks.check(f"{name}: the program ends with status 0", status == 0, f"status {status}")
        if checks.failed:
            for path in (log, session.log):
                with open(path, errors="replace") as file:
                    print(f"--- {os.path.basename(path)}:\n{file.read()[-2000:]}")
    finally:
        if session:
            session.close()
        shutil.rmtree(folder, ignore_errors=True)


def test(binary, checks):
    for tool in ("sway", "wl-copy", "wl-paste", "Xwayland"):
        if not shutil.which(tool):
            skip(f"{tool} is not installed")
    for wayland_text in (WAYLAND_TEXT, None):
        start_word_reaches_wayland(binary, checks, wayland_text)


def main():
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} PATH_TO_KAVRO")
    checks = harness.Checks()
    test(os.path.abspath(sys.argv[1]), checks)
    print(f"{checks.passed} passed, {checks.failed} failed")
    sys.exit(1 if checks.failed or not checks.passed else 0)


if __name__ == "__main__":
    main()
