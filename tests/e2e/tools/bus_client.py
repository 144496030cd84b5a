#!/usr/bin/env python3
"""Method calls on the session bus for a test that runs without GLib's bindings.

It keeps one connection to the bus in DBUS_SESSION_BUS_ADDRESS and takes one
call a line on standard input, as JSON:

    {"destination": ..., "path": ..., "interface": ..., "method": ...,
     "signature": "(sas)" or null, "arguments": [...], "timeout": milliseconds}

and answers each with one line: {"result": [the reply's values]}, object
paths as strings and structures as lists, or {"error": "the D-Bus error"}.
"""

import json
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402


def answer(connection, request):
    signature = request.get("signature")
    arguments = GLib.Variant(signature, tuple(request.get("arguments", []))) if signature else None
    try:
        reply = connection.call_sync(request["destination"], request["path"],
                                     request["interface"], request["method"], arguments, None,
                                     Gio.DBusCallFlags.NO_AUTO_START,
                                     request.get("timeout", 5000), None)
    except GLib.Error as error:
        return {"error": error.message}
    return {"result": list(reply.unpack()) if reply is not None else []}


def main():
    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    for line in sys.stdin:
        if line.strip():
            print(json.dumps(answer(connection, json.loads(line))), flush=True)


if __name__ == "__main__":
    main()
