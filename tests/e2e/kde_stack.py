"""A KDE Plasma 5.27 session without a screen, for the end-to-end tests.

KWin on its virtual output, with the XWayland server it starts, and the desktop
portal with its KDE backend, each Debian's own, on a session bus of their own,
with home, configuration and runtime folders in a scratch folder. Nothing on
that bus is started on demand: each part is started in turn and waited for by
the name it takes on the bus.

KdeStack is a harness.Desktop whose X server is KWin's XWayland and whose
window manager is KWin, so the harness's programs and X tools work under it as
they do under Xvfb; its env carries what a Plasma session gives its programs
(the X display, the Wayland display, the session bus, XDG_SESSION_TYPE=wayland).
Besides, it triggers shortcuts the way KDE does (invoke), presses keys on
KWin's own input (press), lists what KDE's shortcut registry holds
(shortcuts, held_elsewhere), and keeps what the desktop tried to open
(opened_urls). Where the packages are missing, or KWin cannot run here, it
skips the test: exit status 77.
"""

import json
import os
import select
import shutil
import socket
import struct
import subprocess
import sys
import time

import harness

SKIPPED = 77
KWIN = "/usr/bin/kwin_wayland"
XWAYLAND = "/usr/bin/Xwayland"
PORTAL = "/usr/libexec/xdg-desktop-portal"
KDE_PORTAL = "/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde"
QT5_WAYLAND = "/usr/lib/x86_64-linux-gnu/qt5/plugins/platforms/libqwayland-generic.so"
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools")
WAYLAND_SOCKET = "wayland-kavro"

# KDE's shortcut registry lives inside KWin.
KGLOBALACCEL = "org.kde.kglobalaccel"
KDE_PORTAL_NAME = "org.freedesktop.impl.portal.desktop.kde"
PORTAL_NAME = "org.freedesktop.portal.Desktop"

# Keys as Qt codes them, which is how KDE's registry lists them.
_QT_MODIFIERS = ((0x10000000, "Meta"), (0x04000000, "Ctrl"), (0x08000000, "Alt"),
                 (0x02000000, "Shift"))
_QT_F1 = 0x01000030

# Linux input key codes of a US keyboard, which is KWin's layout here.
_MODIFIER_CODES = {"ctrl": 29, "shift": 42, "alt": 56, "meta": 125}
_KEY_CODES = dict(
    {f"F{n}": 58 + n for n in range(1, 11)}, F11=87, F12=88,
    **dict(zip("qwertyuiop", range(16, 26))), **dict(zip("asdfghjkl", range(30, 39))),
    **dict(zip("zxcvbnm", range(44, 51))))


class Unavailable(Exception):
    """The stack cannot run here; the test is skipped."""


def key_text(code):
    """A key of KDE's registry (a Qt key code) as KDE writes it, such as "Ctrl+F5"."""
    parts = [name for bit, name in _QT_MODIFIERS if code & bit]
    key = code & 0x01FFFFFF
    if _QT_F1 <= key < _QT_F1 + 35:
        parts.append(f"F{key - _QT_F1 + 1}")
    elif 0x20 < key < 0x7F:
        parts.append(chr(key).upper())
    else:
        parts.append(f"0x{key:x}")
    return "+".join(parts)


def key_code(text):
    """The Qt key code of a combination written as "Ctrl+F9" (the modifiers and an F key or
    a letter), as KDE's registry takes it."""
    *modifiers, key = text.split("+")
    code = sum(bit for bit, name in _QT_MODIFIERS if name in modifiers)
    if key.startswith("F") and key[1:].isdigit():
        return code | (_QT_F1 + int(key[1:]) - 1)
    return code | ord(key.upper())


def _gi_python():
    for candidate in (sys.executable, "/usr/bin/python3"):
        if shutil.which(candidate) and subprocess.run(
                [candidate, "-c", "import gi"], capture_output=True).returncode == 0:
            return candidate
    return None


def _read_line(fd, what, timeout=harness.TIMEOUT):
    """A line that a process writes to fd once it is ready, read within timeout seconds."""
    answer = b""
    deadline = time.monotonic() + timeout
    while not answer.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([fd], [], [], remaining)[0]:
            raise TimeoutError(f"{what} said nothing within {timeout:g} s")
        chunk = os.read(fd, 256)
        if not chunk:
            raise RuntimeError(f"{what} ended before it was ready")
        answer += chunk
    return answer.decode().strip()


class BusError(Exception):
    pass


class Shortcut:
    """One shortcut of KDE's registry: its id, its text, and the keys it has."""

    def __init__(self, info):
        self.id, self.description = info[0], info[1]
        self.keys = [key_text(code) for code in info[6] if code]
        self.default_keys = [key_text(code) for code in info[7] if code]

    def __repr__(self):
        return f"{self.id}={'/'.join(self.keys) or '(none)'}"


class _FakeInput:
    """A Wayland client of KWin's fake-input protocol: key presses that KWin takes as its
    own keyboard's. The protocol is spoken directly, on the Wayland socket."""

    INTERFACE = "org_kde_kwin_fake_input"

    def __init__(self, path):
        self._socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._socket.settimeout(harness.TIMEOUT)
        self._socket.connect(path)
        self._buffer = b""
        self._next_id = 2
        registry = self._new_id()
        self._send(1, 1, self._uint(registry))  # wl_display.get_registry
        offered = {}

        def on_event(sender, opcode, body):
            if sender == registry and opcode == 0:  # wl_registry.global
                name, length = struct.unpack_from("<II", body)
                interface = body[8:8 + length - 1].decode()
                version_at = 8 + (length + 3) // 4 * 4
                offered[interface] = (name, struct.unpack_from("<I", body, version_at)[0])
        self._round_trip(on_event)
        if self.INTERFACE not in offered:
            raise RuntimeError("KWin offers no fake input")
        name, version = offered[self.INTERFACE]
        if version < 4:
            raise RuntimeError(f"KWin's fake input is version {version}, without keys")
        self._device = self._new_id()
        self._send(registry, 0, self._uint(name) + self._string(self.INTERFACE)  # bind
                   + self._uint(4) + self._uint(self._device))
        self._send(self._device, 0, self._string("Kavro's tests")  # authenticate
                   + self._string("key presses of the end-to-end tests"))
        self._round_trip()

    @staticmethod
    def _uint(value):
        return struct.pack("<I", value)

    @classmethod
    def _string(cls, text):
        data = text.encode() + b"\0"
        return cls._uint(len(data)) + data + b"\0" * (-len(data) % 4)

    def _new_id(self):
        self._next_id += 1
        return self._next_id - 1

    def _send(self, target, opcode, body=b""):
        self._socket.sendall(struct.pack("<II", target, (8 + len(body)) << 16 | opcode) + body)

    def _round_trip(self, on_event=lambda *_: None):
        """Returns once KWin has handled every request sent so far (wl_display.sync)."""
        callback = self._new_id()
        self._send(1, 0, self._uint(callback))
        while True:
            while len(self._buffer) >= 8:
                sender, word = struct.unpack_from("<II", self._buffer)
                size = word >> 16
                if len(self._buffer) < size:
                    break
                body, self._buffer = self._buffer[8:size], self._buffer[size:]
                if sender == 1 and word & 0xFFFF == 0:  # wl_display.error
                    message = body[12:].rstrip(b"\0").decode(errors="replace")
                    raise RuntimeError(f"KWin refused a fake-input request: {message}")
                if sender == callback:
                    return
                on_event(sender, word & 0xFFFF, body)
            chunk = self._socket.recv(4096)
            if not chunk:
                raise RuntimeError("KWin closed the Wayland connection")
            self._buffer += chunk

    def press(self, combination):
        names = combination.split("+")
        codes = [_MODIFIER_CODES[name.lower()] for name in names[:-1]] + [_KEY_CODES[names[-1]]]
        for code in codes:
            self._send(self._device, 10, self._uint(code) + self._uint(1))  # keyboard_key
        for code in reversed(codes):
            self._send(self._device, 10, self._uint(code) + self._uint(0))
        self._round_trip()

    def close(self):
        self._socket.close()


class KdeStack(harness.Desktop):
    """KWin with XWayland, xdg-desktop-portal and xdg-desktop-portal-kde on a private bus.

    shortcuts_config, where given, is the text of the user's kglobalshortcutsrc from
    before the session starts: keys that the user gave KWin's own actions, say."""

    def __init__(self, shortcuts_config=None):
        super().__init__()
        # KWin is the window manager; the mark it leaves on each window it manages is the
        # ICCCM state.
        self.window_manager = "kwin"
        self.manager = harness.WindowManager(None, "WM_STATE")
        self._shortcuts_config = shortcuts_config
        self._bus_client = None
        self._fake_input = None
        home = self.env["HOME"]
        self.bin = os.path.join(self.folder, "bin")
        self.urls_file = os.path.join(self.folder, "opened-urls.log")
        self.env.update(
            XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_CURRENT_DESKTOP="KDE",
            XDG_SESSION_TYPE="wayland", KDE_FULL_SESSION="true", KDE_SESSION_VERSION="5",
            PATH=self.bin + os.pathsep + self.env.get("PATH", "/usr/bin:/bin"))

    def __enter__(self):
        try:
            self._check_installed()
            self._prepare_folder()
            self._start_bus()
            self._start_kwin()
            self._start_portals()
        except Unavailable as reason:
            self.close()
            print(f"SKIP {reason}")
            sys.exit(SKIPPED)
        except BaseException:
            self.print_logs()
            self.close()
            raise
        return self

    def _check_installed(self):
        for path, package in ((KWIN, "kwin-wayland"), (XWAYLAND, "xwayland"),
                              (PORTAL, "xdg-desktop-portal"),
                              (KDE_PORTAL, "xdg-desktop-portal-kde"), (QT5_WAYLAND, "qtwayland5")):
            if not os.path.exists(path):
                raise Unavailable(f"{path} is missing (Debian: {package})")
        if not shutil.which("dbus-daemon"):
            raise Unavailable("dbus-daemon is missing")
        self._python = _gi_python()
        if not self._python:
            raise Unavailable("no python3 with the gi module (Debian: python3-gi)")

    def _prepare_folder(self):
        os.mkdir(self.bin)
        # Where the desktop opens a link (the KDE portal opens its shortcut settings,
        # systemsettings://kcm_keys/..., through xdg-open and kde-open5), these stand-ins
        # write it down instead.
        for opener in ("xdg-open", "kde-open5"):
            path = os.path.join(self.bin, opener)
            with open(path, "w") as file:
                file.write(f'#!/bin/sh\necho "$*" >> "{self.urls_file}"\n')
            os.chmod(path, 0o755)
        # KWin runs what follows its options once XWayland is up, with DISPLAY set.
        self._display_file = os.path.join(self.folder, "xwayland-display")
        announce = os.path.join(self.bin, "announce-display")
        with open(announce, "w") as file:
            file.write(f'#!/bin/sh\necho "$DISPLAY" > "{self._display_file}.new"\n'
                       f'mv "{self._display_file}.new" "{self._display_file}"\n')
        os.chmod(announce, 0o755)
        # Debian's kwin_wayland carries a file capability (cap_sys_resource) that a container
        # without it refuses to execute; a plain copy runs without it.
        self._kwin = os.path.join(self.folder, "kwin_wayland")
        try:
            shutil.copy(KWIN, self._kwin)
        except OSError as error:
            raise Unavailable(f"cannot copy {KWIN}: {error}") from None
        if self._shortcuts_config is not None:
            config = self.env["XDG_CONFIG_HOME"]
            os.makedirs(config, exist_ok=True)
            with open(os.path.join(config, "kglobalshortcutsrc"), "w") as file:
                file.write(self._shortcuts_config)

    def _start_bus(self):
        socket_path = os.path.join(self.env["XDG_RUNTIME_DIR"], "bus")
        config = os.path.join(self.folder, "bus.conf")
        with open(config, "w") as file:
            file.write(harness.bus_config(f"unix:path={socket_path}"))
        read_end, write_end = os.pipe()
        try:
            self.spawn(["dbus-daemon", "--config-file", config, "--nofork",
                        f"--print-address={write_end}"], "dbus-daemon", pass_fds=(write_end,))
        finally:
            os.close(write_end)
        try:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = _read_line(read_end, "dbus-daemon")
        finally:
            os.close(read_end)
        self._bus_client = subprocess.Popen(
            [self._python, "-B", os.path.join(TOOLS, "bus_client.py")], env=self.env,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
            preexec_fn=harness._end_with_harness)

    def _wait_for_name(self, name, process, what):
        def owned():
            self.ensure_running(process, what)
            return self.has_owner(name)
        harness.wait_for(owned, f"{name} on the bus ({what})")

    def _start_kwin(self):
        # QPainter: there is no GPU here. Without the permission checks KWin offers its
        # fake-input protocol to any client, ours too; otherwise only to programs whose
        # desktop entry asks for it.
        kwin = self.spawn([self._kwin, "--virtual", "--xwayland", "--socket", WAYLAND_SOCKET,
                           "--width", "1024", "--height", "768",
                           os.path.join(self.bin, "announce-display")], "kwin",
                          env=dict(self.env, KWIN_COMPOSE="Q",
                                   KWIN_WAYLAND_NO_PERMISSION_CHECKS="1"))

        def announced():
            if kwin.poll() is not None:
                raise Unavailable(f"KWin did not start here (status {kwin.returncode}): "
                                  f"{self.log_of(kwin).strip()[-600:]}")
            if os.path.exists(self._display_file):
                with open(self._display_file) as file:
                    return file.read().strip()
            return None
        self.env["DISPLAY"] = harness.wait_for(announced, "XWayland display from KWin")
        self.env["WAYLAND_DISPLAY"] = WAYLAND_SOCKET
        self._wait_for_name(KGLOBALACCEL, kwin, "KWin")

    def _start_portals(self):
        kde = self.spawn([KDE_PORTAL], "xdg-desktop-portal-kde",
                         env=dict(self.env, QT_QPA_PLATFORM="wayland"))
        self._wait_for_name(KDE_PORTAL_NAME, kde, "xdg-desktop-portal-kde")
        portal = self.spawn([PORTAL], "xdg-desktop-portal")
        self._wait_for_name(PORTAL_NAME, portal, "xdg-desktop-portal")
        version = self.call(PORTAL_NAME, "/org/freedesktop/portal/desktop",
                            "org.freedesktop.DBus.Properties", "Get", "(ss)",
                            "org.freedesktop.portal.GlobalShortcuts", "version")[0]
        if version < 1:
            raise RuntimeError(f"the portal's global shortcuts are version {version}")

    def close(self):
        if self._fake_input:
            self._fake_input.close()
            self._fake_input = None
        if self._bus_client:
            self._bus_client.stdin.close()
            harness.end(self._bus_client)
            self._bus_client = None
        super().close()

    # The session bus.

    def call(self, destination, path, interface, method, signature=None, *arguments,
             timeout=harness.TIMEOUT):
        """A method call on the stack's bus; its reply's values, or BusError."""
        request = dict(destination=destination, path=path, interface=interface, method=method,
                       signature=signature, arguments=arguments, timeout=int(timeout * 1000))
        self._bus_client.stdin.write(json.dumps(request) + "\n")
        self._bus_client.stdin.flush()
        line = self._bus_client.stdout.readline()
        if not line:
            raise RuntimeError("the bus client ended")
        answer = json.loads(line)
        if "error" in answer:
            raise BusError(answer["error"])
        return answer["result"]

    def has_owner(self, name):
        return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "NameHasOwner", "(s)", name)[0]

    # KDE's shortcut registry.

    def components(self):
        """The names of the registry's components, such as "kwin"."""
        paths = self.call(KGLOBALACCEL, "/kglobalaccel", "org.kde.KGlobalAccel", "allComponents")[0]
        return [path.rsplit("/", 1)[-1] for path in paths]

    def shortcuts(self, component):
        """The component's shortcuts by id, or {} where there is no such component."""
        try:
            infos = self.call(KGLOBALACCEL, f"/component/{component}",
                              "org.kde.kglobalaccel.Component", "allShortcutInfos")[0]
        except BusError:
            return {}
        return {info[0]: Shortcut(info) for info in infos}

    def active(self, component):
        """Whether some program has the component's shortcuts in use: for a portal's
        component, whether a session of it is open."""
        try:
            return self.call(KGLOBALACCEL, f"/component/{component}",
                             "org.kde.kglobalaccel.Component", "isActive")[0]
        except BusError:
            return False

    def held_elsewhere(self, combinations, component):
        """Those of combinations (such as "Ctrl+F5") that a component other than component
        holds, each with who holds it: {"Ctrl+F7": "kwin/Switch to Desktop 5"}."""
        held = {}
        for other in self.components():
            if other == component:
                continue
            for shortcut in self.shortcuts(other).values():
                for key in set(shortcut.keys) & set(combinations):
                    held[key] = f"{other}/{shortcut.id}"
        return held

    def invoke(self, component, shortcut_id):
        """Triggers a shortcut as KDE does from its own menus and scripts: the portal reports
        it activated, and never released. False where the registry has no such shortcut."""
        try:
            self.call(KGLOBALACCEL, f"/component/{component}",
                      "org.kde.kglobalaccel.Component", "invokeShortcut", "(s)", shortcut_id)
        except BusError:
            return False
        return True

    def set_keys(self, component, shortcut_id, combinations):
        """Gives a shortcut other keys, as the user does in KDE's shortcut settings; False
        where the registry has no such shortcut."""
        shortcut = self.shortcuts(component).get(shortcut_id)
        if shortcut is None:
            return False
        action = [component, shortcut_id, component, shortcut.description]
        self.call(KGLOBALACCEL, "/kglobalaccel", "org.kde.KGlobalAccel", "setForeignShortcut",
                  "(asai)", action, [key_code(text) for text in combinations])
        return True

    def shortcuts_file(self):
        """The text of kglobalshortcutsrc, where KDE keeps the keys, or "" before it has one."""
        try:
            with open(os.path.join(self.env["XDG_CONFIG_HOME"], "kglobalshortcutsrc")) as file:
                return file.read()
        except FileNotFoundError:
            return ""

    # What reaches the desktop.

    def press(self, combination):
        """Presses and releases a combination such as "ctrl+F5" or "ctrl+a" on KWin's
        keyboard; returns once KWin has taken the key events."""
        if self._fake_input is None:
            self._fake_input = _FakeInput(os.path.join(self.env["XDG_RUNTIME_DIR"],
                                                       WAYLAND_SOCKET))
        self._fake_input.press(combination)

    def opened_urls(self):
        """What the desktop was asked to open, one entry a call."""
        try:
            with open(self.urls_file) as file:
                return [line.strip() for line in file if line.strip()]
        except FileNotFoundError:
            return []
