"""Shared harness of the end-to-end tests.

Each test script gets a private X server (Xvfb) with a window manager
(openbox, unless the script names another in main()) and starts copies of the
program, each from a fresh folder of its own: the program keeps its settings
file next to its executable, so a test must never run the build tree's binary
in place. Whatever is started here ends when the Desktop closes, also when a
test fails, raises or is terminated.

A test script is a function test(desktop, binary, checks) handed to main().
"""

import ctypes
import os
import pwd
import re
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

TIMEOUT = 10.0  # seconds; generous, since waits return as soon as they can

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _end_with_harness():
    # Runs in the child before exec: should the harness itself be killed
    # (a CTest timeout sends SIGKILL), its X server and clients go too.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def poll(probe, done, timeout=TIMEOUT, interval=0.02):
    """Calls probe() until done(value) holds or time is up; returns the last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if done(value) or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def wait_for(probe, what, timeout=TIMEOUT):
    """Returns the first truthy value of probe(); raises if none comes in time."""
    value = poll(probe, bool, timeout)
    if not value:
        raise TimeoutError(f"no {what} within {timeout:g} s")
    return value


def end(process, grace=2):
    """Ends a process that may still run: terminated, killed after grace seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


# The stopwatch at the head of the caption: hours (two digits or more),
# minutes, seconds and, but in sec mode, milliseconds, then the slash before
# the time of day.
ELAPSED = re.compile(r"^(\d{2,}):(\d{2}):(\d{2})(?::(\d{3}))?/")


def elapsed_ms(title, with_millis=False):
    """The stopwatch part of a caption in milliseconds, or None where the caption shows none.

    A sec-mode caption reads as its whole seconds. With with_millis it reads as None instead,
    for a test whose readings must also show that sec mode is off."""
    match = ELAPSED.match(title or "")
    if not match or (with_millis and match[4] is None):
        return None
    hours, minutes, seconds, millis = match.groups()
    return ((int(hours) * 60 + int(minutes)) * 60 + int(seconds)) * 1000 + int(millis or 0)


def counting(watch, timeout=TIMEOUT, with_millis=False):
    """Whether the watch runs: its caption shows a time above zero within timeout seconds,
    and a later time within two seconds more.

    watch is anything with a title(): a Program, or a test's own handle on a copy it started."""
    def reading():
        return elapsed_ms(watch.title(), with_millis)
    first = poll(reading, bool, timeout)
    if not first:
        return False
    second = poll(reading, lambda ms: ms is not None and ms > first, timeout=2)
    return second is not None and second > first


# A caption: the stopwatch, then the time of day (with the weekday in sec mode)
# after the slash.
_CAPTION = re.compile(r"^(\d{2,}:\d{2}:\d{2}(?::\d{3})?)/(.+)$")


def _reading(watch):
    """The watch's caption, its stopwatch and its clock, or None where it shows no such."""
    title = watch.title()
    match = _CAPTION.match(title or "")
    return (title, elapsed_ms(title), match[2]) if match else None


# How often the clock in the caption must move on before the program counts as
# caught up. The program rewrites its caption whenever the clock's second
# changes, also while the watch stands; but the first new second after a
# reading may come from a program that has only just been let run again and
# has not yet handled what waited for it, while by the second one it has run
# for a second since. In sec mode, too, the watch's whole seconds turn at
# another moment than the clock's, so that only across two turns of the clock
# (more than a second) must a running watch show another time.
_CLOCK_TURNS = 2


def caught_up(watch, timeout=TIMEOUT):
    """The caption once the program has caught up with everything sent to it before the call
    (keys, commands, other programs' events), or None if its clock does not move on within
    timeout seconds. What must not have happened can be asserted then: a fixed wait could not
    tell, since a loaded machine may hold the program up for longer."""
    deadline = time.monotonic() + timeout
    reading = _reading(watch)
    clock = reading[2] if reading else None
    turns = 0
    while turns < _CLOCK_TURNS:
        if time.monotonic() >= deadline:
            return None
        time.sleep(0.02)
        reading = _reading(watch)
        if reading is None or reading[2] == clock:
            continue
        if clock is not None:
            turns += 1
        clock = reading[2]
    return reading[0]


def standing(watch, at=None, timeout=TIMEOUT):
    """Whether the watch comes to stand (at `at` milliseconds, if given) within timeout seconds:
    its caption keeps one time while the clock beside it moves on twice (see caught_up()). A
    program held up shows no new clock, so it never looks stopped for that, and a stop still
    on its way is waited for, since each new time starts the count again. A sec-mode caption
    reads as its whole seconds."""
    deadline = time.monotonic() + timeout
    start = _reading(watch)
    turns = 0
    while turns < _CLOCK_TURNS:
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.02)
        reading = _reading(watch)
        if reading is None:
            continue
        if start is None or reading[1] != start[1]:
            start, turns = reading, 0
        elif reading[2] != start[2]:
            start, turns = reading, turns + 1
    return at is None or start[1] == at


def as_nobody(scratch, program):
    """How to run program as the user nobody, with the home and runtime folders of its own
    that a login has, made in scratch: (nobody's password entry, the command, its config
    folder), or None where there is no user nobody."""
    try:
        nobody = pwd.getpwnam("nobody")
    except KeyError:
        return None
    home = os.path.join(scratch, "home")
    config = os.path.join(home, ".config")
    runtime = os.path.join(scratch, "runtime")
    os.mkdir(home)
    os.mkdir(runtime, 0o700)
    for folder in (home, runtime):
        os.chown(folder, nobody.pw_uid, nobody.pw_gid)
    command = ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}",
               "--clear-groups", "--pdeathsig=TERM", "--",
               "env", f"HOME={home}", f"XDG_CONFIG_HOME={config}", f"XDG_RUNTIME_DIR={runtime}",
               program]
    return nobody, command, config


_BUS_CONFIG_TEMPLATE = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>{listen}</listen>
  <auth>EXTERNAL</auth>
{service_dirs}
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def bus_config(listen, service_dirs=()):
    """A private session bus's dbus-daemon configuration: listening at `listen` (a D-Bus
    address), starting no service but those in service_dirs, and letting every client own
    any name and watch every message."""
    dirs = "\n".join(f"  <servicedir>{path}</servicedir>" for path in service_dirs)
    return _BUS_CONFIG_TEMPLATE.format(listen=listen, service_dirs=dirs)


class SessionBusDaemon:
    """A private session bus: dbus-daemon with a minimal configuration, its socket in a new
    folder inside folder. address is what DBUS_SESSION_BUS_ADDRESS names it by.

    It starts no service of its own accord but those in service_dirs, each with the
    environment env (by default the caller's): a service that keeps files must be given a
    test's environment, lest it write to the user's own."""

    def __init__(self, folder, env=None, service_dirs=()):
        self.folder = tempfile.mkdtemp(prefix="bus-", dir=folder)
        config = os.path.join(self.folder, "bus.conf")
        with open(config, "w") as file:
            file.write(bus_config(f"unix:dir={self.folder}", service_dirs))
        self._daemon = subprocess.Popen(
            ["dbus-daemon", "--config-file", config, "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env,
            preexec_fn=_end_with_harness)
        self.address = self._daemon.stdout.readline().strip()
        if not self.address:
            end(self._daemon)
            raise RuntimeError("dbus-daemon named no address")

    def close(self):
        end(self._daemon)


def gi_python():
    """An interpreter with GLib's bindings: this one, or Debian's own."""
    for candidate in (sys.executable, "/usr/bin/python3"):
        found = subprocess.run([candidate, "-c", "import gi"], capture_output=True)
        if found.returncode == 0:
            return candidate
    raise RuntimeError("no python3 with the gi module (Debian: python3-gi, gir1.2-glib-2.0)")


def _clean_environment(folder):
    # Nothing of the caller's desktop may leak in: not its display, session
    # manager, Qt settings or locale. The clock in the caption is read in the
    # C locale.
    dropped = {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER",
               "DBUS_SESSION_BUS_ADDRESS", "HOME", "LANG", "LANGUAGE"}
    env = {name: value for name, value in os.environ.items()
           if name not in dropped and not name.startswith(("QT_", "LC_", "XDG_"))}
    home = os.path.join(folder, "home")
    runtime = os.path.join(folder, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    env.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), LC_ALL="C")
    return env


class Screenshot:
    """The whole screen as RGB triples."""

    def __init__(self, ppm):
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        if not header:
            raise ValueError("import gave no 8-bit PPM image")
        self.width, self.height = int(header[1]), int(header[2])
        self._ppm = ppm
        self._data = memoryview(ppm)[header.end():]

    def pixel(self, x, y):
        start = 3 * (y * self.width + x)
        return tuple(self._data[start:start + 3])

    def save_png(self, path):
        # ImageMagick's own convert: another tool of that name may come first on PATH.
        convert = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"
        subprocess.run([convert, "ppm:-", path], input=self._ppm, check=True, timeout=TIMEOUT)


class Program:
    """One running copy of the program under test."""

    def __init__(self, desktop, binary, settings=None, env=None, arguments=()):
        self._desktop = desktop
        self.folder = tempfile.mkdtemp(prefix="app-", dir=desktop.folder)
        self.path = os.path.join(self.folder, os.path.basename(binary))
        shutil.copy2(binary, self.path)
        self.settings_file = self.path + ".ini"
        if settings is not None:
            with open(self.settings_file, "wb") as file:
                file.write(settings)
        self.process = desktop.spawn([self.path, *arguments], "program", cwd=self.folder,
                                     env=dict(desktop.env, **(env or {})))
        self.window = self._wait_for_window()

    def _wait_for_window(self):
        def managed_window():
            self._desktop.ensure_running(self.process, "the program")
            return self._desktop.managed_window_of(self.process.pid)
        try:
            return wait_for(managed_window, "managed window of the program")
        except TimeoutError as timeout:
            # A window left unmapped or unframed points at the window manager,
            # no window at all at the program.
            windows = self._desktop.x("xwininfo", "-root", "-children", check=False)
            raise TimeoutError(f"{timeout}; the screen holds:\n{windows}") from None

    def title(self):
        return self._desktop.text_prop(self.window, "WM_NAME")

    def elapsed_ms(self, with_millis=False):
        """The stopwatch in the caption, as elapsed_ms() reads it."""
        return elapsed_ms(self.title(), with_millis)

    def key_mark_shown(self):
        """Whether the strip shows the Key-mode mark ("key"), drawn left of the time where the
        strip is black otherwise."""
        x, y, _, _ = self._desktop.geometry(self.window)
        shot = self._desktop.screenshot()
        return any(shot.pixel(x + px, y + py) != (0, 0, 0)
                   for px in range(72, 88) for py in range(8, 18))

    def popup(self):
        """The program's popup that is showing (its menu or a balloon), or None: the one
        window of it besides the strip that the window manager leaves alone."""
        for window in self._desktop.windows_of(self.process.pid):
            info = self._desktop.x("xwininfo", "-id", str(window), check=False)
            if window != self.window and "Override Redirect State: yes" in info:
                return window
        return None

    def choose_option(self):
        """Option from the menu: reached with Up from the top, over the three entries of the
        laps' group below it (Copy time, Laps..., Lap)."""
        self._desktop.x("xdotool", "mousemove", "--window", str(self.window), "120", "3",
                        "click", "3")
        self._desktop.x("xdotool", "key", "Up", "Up", "Up", "Up", "Return")

    def settings(self):
        with open(self.settings_file, "rb") as file:
            return file.read()

    def log(self):
        return self._desktop.log_of(self.process)

    def exit_status(self, timeout):
        """The exit status, or None while it still runs after timeout seconds."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None


class CommandProgram(Program):
    """The program run through a command of the test's own (strace, setpriv, or an installed
    binary where it lies) rather than as a fresh copy; the command ends with the program's
    path, and settings_file is where that program keeps its settings."""

    def __init__(self, desktop, command, settings_file, name="program"):
        self._desktop = desktop
        self.path = command[-1]
        self.settings_file = settings_file
        self.process = desktop.spawn(command, name)
        self.window = self._wait_for_window()


class WindowManager:
    """How to start one window manager and how to tell that it manages a window."""

    def __init__(self, command, managed_mark):
        self.command = command  # (scratch folder, shell command to run when ready) -> argv
        self.managed_mark = managed_mark  # a property it sets on each window it takes over


def _openbox(_folder, when_ready):
    return ["openbox", "--sm-disable", "--startup", when_ready]


def _i3(folder, when_ready):
    # A config of our own, since the packaged one starts a bar and binds keys.
    # This one binds nothing, so every combination is left to the program
    # under test; everything else but the font, which i3 requires, keeps its
    # defaults. The first line keeps i3 from taking so short a file for an
    # old-style config.
    config = os.path.join(folder, "i3.config")
    with open(config, "w") as file:
        file.write(f"# i3 config file (v4)\nfont pango:monospace 8\n"
                   f"exec --no-startup-id {when_ready}\n")
    return ["i3", "-c", config]


# The window managers a test may ask for. openbox frames each window and says
# how; i3 draws no frame extents, so its mark is the ICCCM state it sets.
WINDOW_MANAGERS = {
    "openbox": WindowManager(_openbox, "_NET_FRAME_EXTENTS"),
    "i3": WindowManager(_i3, "WM_STATE"),
}


class Desktop:
    """A private X server with a window manager, and the X tools to query it."""

    def __init__(self, window_manager="openbox"):
        if window_manager not in WINDOW_MANAGERS:
            raise ValueError(f"no window manager named {window_manager}")
        self.window_manager = window_manager
        self.manager = WINDOW_MANAGERS[window_manager]
        self.folder = tempfile.mkdtemp(prefix="kavro-e2e-")
        self.env = _clean_environment(self.folder)
        self._processes = []  # (process, log path), ended in reverse order
        self.server_process = None
        self.manager_process = None

    def __enter__(self):
        try:
            self._start_x_server()
            self._start_window_manager()
        except BaseException:
            self.print_logs()
            self.close()
            raise
        return self

    def __exit__(self, *_):
        self.close()

    def spawn(self, command, name, env=None, **options):
        log_path = os.path.join(self.folder, f"{name}-{len(self._processes)}.log")
        with open(log_path, "wb") as log:
            process = subprocess.Popen(command, env=env or self.env, stdin=subprocess.DEVNULL,
                                       stdout=log, stderr=subprocess.STDOUT,
                                       preexec_fn=_end_with_harness, **options)
        self._processes.append((process, log_path))
        return process

    def ensure_running(self, process, what):
        if process.poll() is not None:
            raise RuntimeError(f"{what} ended early with status {process.returncode}")

    def _start_x_server(self):
        # -displayfd lets the server pick a free display and say which once it
        # accepts connections, so parallel tests never collide.
        read_end, write_end = os.pipe()
        try:
            server = self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                 "800x600x24", "-nolisten", "tcp", "-noreset"],
                                "xvfb", pass_fds=(write_end,))
            self.server_process = server
        finally:
            os.close(write_end)  # only the server writes to it now
        try:
            answer = b""
            deadline = time.monotonic() + TIMEOUT
            while not answer.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or not select.select([read_end], [], [], remaining)[0]:
                    raise TimeoutError("Xvfb named no display")
                chunk = os.read(read_end, 32)
                if not chunk:
                    self.ensure_running(server, "Xvfb")
                    raise RuntimeError("Xvfb closed the display pipe")
                answer += chunk
        finally:
            os.close(read_end)
        self.env["DISPLAY"] = ":" + answer.decode().strip()

    def _start_window_manager(self):
        # Each manager runs a command of ours once it has taken over the screen
        # and is about to handle events. Its check window on the root comes
        # earlier, and a window mapped in between now and then went unmanaged.
        ready = os.path.join(self.folder, "window-manager-ready")
        command = self.manager.command(self.folder, f"touch {shlex.quote(ready)}")
        manager = self.spawn(command, self.window_manager)
        self.manager_process = manager

        def started():
            self.ensure_running(manager, self.window_manager)
            return os.path.exists(ready)
        wait_for(started, "window manager")

    def close(self):
        for process, _ in reversed(self._processes):
            end(process)
        self._processes.clear()
        shutil.rmtree(self.folder, ignore_errors=True)

    def log_of(self, process):
        for started, log_path in self._processes:
            if started is process:
                with open(log_path, errors="replace") as log:
                    return log.read()
        return ""

    def print_logs(self):
        for process, log_path in self._processes:
            with open(log_path, errors="replace") as log:
                text = log.read().strip()
            if text:
                print(f"--- {' '.join(process.args)}:\n{text}")

    # X tools, run against this desktop's display.

    def x(self, *command, check=True):
        return subprocess.run(command, env=self.env, capture_output=True, text=True,
                              check=check, timeout=TIMEOUT).stdout

    def start(self, binary, settings=None, env=None, arguments=()):
        """A new copy of the program; settings (bytes) become its settings file, env (a dict)
        is added to its environment, arguments follow its path on its command line."""
        return Program(self, binary, settings, env, arguments)

    def prop(self, window, name):
        """A window property as xprop prints it, or None when it is not set."""
        out = self.x("xprop", "-id", str(window), "-notype", name, check=False)
        for separator in (" = ", ":"):
            if out.startswith(name + separator):
                value = out[len(name) + len(separator):].strip()
                return None if value in ("not found.", "no such atom on any window.") else value
        return None

    def text_prop(self, window, name):
        value = self.prop(window, name)
        return value[1:-1] if value and value.startswith('"') else value

    def list_prop(self, window, name):
        value = self.prop(window, name)
        return [] if value is None else [item.strip() for item in value.split(",") if item.strip()]

    def geometry(self, window):
        """Client area on the screen: (x, y, width, height)."""
        out = self.x("xwininfo", "-id", str(window))
        labels = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
        return tuple(int(re.search(rf"{label}:\s+(-?\d+)", out)[1]) for label in labels)

    def frame_extents(self, window):
        """The widths of the window manager's frame around window: (left, right, top, bottom)."""
        left, right, top, bottom = (int(v) for v in self.list_prop(window, "_NET_FRAME_EXTENTS"))
        return left, right, top, bottom

    def frame_rect(self, window):
        """The window manager's frame around window on the screen: (x, y, width, height)."""
        x, y, width, height = self.geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        return x - left, y - top, width + left + right, height + top + bottom

    def frame(self, window):
        """The window manager's top-level window around window (window itself if none)."""
        while True:
            tree = self.x("xwininfo", "-id", str(window), "-tree")
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", tree)[1], 16)
            if "(the root window)" in tree.split("Parent window id:")[1].splitlines()[0]:
                return window
            window = parent

    def stacking(self):
        """The root's children, bottom first: the order in which they cover each other."""
        out = self.x("xwininfo", "-root", "-children")
        # xwininfo lists the topmost child first.
        top_first = [int(found, 16) for found in re.findall(r"^\s+(0x[0-9a-f]+)", out, re.M)]
        return top_first[::-1]

    def windows_of(self, pid):
        """The windows that the process pid shows."""
        return [int(window) for window in self.x("xdotool", "search", "--onlyvisible", "--pid",
                                                 str(pid), check=False).split()]

    def managed_window_of(self, pid):
        """The window of the process pid that the window manager has taken over (openbox:
        framed) and marked so, or None."""
        for window in self.windows_of(pid):
            if self.prop(window, self.manager.managed_mark) is not None:
                return window
        return None

    def windows_named(self, name):
        """The windows showing with the caption name, exactly."""
        return [int(window) for window in self.x("xdotool", "search", "--onlyvisible", "--name",
                                                 f"^{re.escape(name)}$", check=False).split()]

    def window_named(self, name):
        """A window with the caption name, once it shows."""
        return wait_for(lambda: self.windows_named(name), f'window "{name}"')[0]

    def active_window(self):
        """The window that has the focus, or None."""
        active = self.x("xdotool", "getactivewindow", check=False).strip()
        return int(active) if active.isdigit() else None

    def clipboard_text(self, timeout=TIMEOUT):
        """The clipboard as text, or None where there is none or its owner gives none within
        timeout seconds."""
        try:
            result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                                    capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            return None
        return result.stdout.decode(errors="replace") if result.returncode == 0 else None

    def key(self, *combinations):
        """Types the combinations one after another, such as "ctrl+F5", as another program
        would. Modifiers still held from an earlier action are lifted for them, so each
        arrives as written."""
        self.x("xdotool", "key", "--clearmodifiers", *combinations)

    def activate(self, window):
        self.x("xdotool", "windowactivate", "--sync", str(window))

    def other_window(self, geometry):
        """Another program's window (xmessage) at geometry, an X geometry such as "+400+400"
        or "700x500+50+50"; returns it once it shows."""
        self.spawn(["xmessage", "-geometry", geometry, "another program"], "xmessage")
        return int(wait_for(lambda: self.x("xdotool", "search", "--onlyvisible", "--class",
                                           "Xmessage", check=False).split(), "other window")[0])

    def focus_other_window(self, geometry):
        """other_window(geometry), given the keyboard focus."""
        window = self.other_window(geometry)
        self.activate(window)
        return window

    def click(self, window, x, y):
        self.x("xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1")

    def close_window(self, window):
        # wmctrl asks the window manager, which sends WM_DELETE_WINDOW.
        self.x("wmctrl", "-i", "-c", hex(window))

    def screenshot(self):
        ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                             capture_output=True, check=True, timeout=TIMEOUT).stdout
        return Screenshot(ppm)


class Checks:
    """Counts and prints the outcome of each check."""

    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            print(f"PASS {name}")
        else:
            self.failed += 1
            print(f"FAIL {name}" + (f": {detail}" if detail else ""))
        return ok


class _Terminated(Exception):
    pass


def _stop(signum, _frame):
    raise _Terminated(f"terminated by signal {signum}")


def main(test, window_manager="openbox", session=None):
    """Runs test(desktop, binary, checks) on a new Desktop with window_manager, or on what
    session(), where given, makes: a Desktop of another kind."""
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} PATH_TO_KAVRO")
    binary = os.path.abspath(sys.argv[1])
    # Unwind through the Desktop's cleanup when CTest or a user stops us.
    signal.signal(signal.SIGTERM, _stop)
    signal.signal(signal.SIGHUP, _stop)
    checks = Checks()
    try:
        with (session() if session else Desktop(window_manager)) as desktop:
            try:
                test(desktop, binary, checks)
            except BaseException:
                desktop.print_logs()
                raise
            if checks.failed:
                desktop.print_logs()
    except (Exception, KeyboardInterrupt):
        traceback.print_exc(file=sys.stdout)
        checks.check("test ran to its end", False)
    sys.stdout.flush()
    print(f"{checks.passed} passed, {checks.failed} failed")
    sys.exit(1 if checks.failed or not checks.passed else 0)
