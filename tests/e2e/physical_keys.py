"""Keys pressed by keycode through the XTEST extension, as a keyboard presses them.

xdotool names keys by keysym and, for a key outside the layout in use, types
it in another group for the moment; a hotkey test under a non-Latin layout
must press the physical key in the group that is in use. The group itself is
switched through XKB, as a layout switcher does.
"""

import ctypes

_x11 = ctypes.CDLL("libX11.so.6")
_xtst = ctypes.CDLL("libXtst.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XKeysymToKeycode.restype = ctypes.c_ubyte
_x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

_CONTROL_L = 0xFFE3
_USE_CORE_KEYBOARD = 0x100


class _Display:
    def __init__(self, desktop):
        self.handle = _x11.XOpenDisplay(desktop.env["DISPLAY"].encode())
        if not self.handle:
            raise RuntimeError("cannot open the test display")

    def __enter__(self):
        return self.handle

    def __exit__(self, *_):
        _x11.XSync(self.handle, 0)
        _x11.XCloseDisplay(self.handle)


def press(desktop, keycode, ctrl=False):
    """Presses and releases one key by its keycode, with Ctrl held if asked."""
    with _Display(desktop) as display:
        keys = ([_x11.XKeysymToKeycode(display, _CONTROL_L)] if ctrl else []) + [keycode]
        for key in keys:
            _xtst.XTestFakeKeyEvent(display, key, 1, 0)
        for key in reversed(keys):
            _xtst.XTestFakeKeyEvent(display, key, 0, 0)


def lock_group(desktop, group):
    """Brings layout number group (0 for the first) into use."""
    with _Display(desktop) as display:
        if not _x11.XkbLockGroup(display, _USE_CORE_KEYBOARD, group):
            raise RuntimeError("the server refused the group switch")
