#!/usr/bin/env python3
"""A stand-in for the desktop portal's global shortcuts, on the session bus.

It owns org.freedesktop.portal.Desktop and serves, on
/org/freedesktop/portal/desktop, the GlobalShortcuts interface at version 1:
CreateSession, BindShortcuts and ListShortcuts with their answers through
Request objects, and Close on each session. Like the real portal, a session
binds its shortcuts once. It is stricter than the real one where a client
could get away with less: each Response is sent before the reply to the call
that asked for it, so a client that subscribes only once it has the reply
misses it, and request and session paths are made from the client's tokens.

What it is asked is written to standard output, one JSON object a line, as
is "client-gone" once a client that made a session has left the bus: the bus
passes on all that a client sent before it tells of its leaving, so by then
every call of that client has been written out. It takes commands on
standard input, one a line:

    activate ID / deactivate ID    Activated / Deactivated for the shortcut in
                                   the newest bound session
    press ID                       both, one after the other
    activate-foreign ID            Activated for a session that is not the client's
    vanish                         give up the bus name and end

Options: --refuse ID (repeatable) leaves that shortcut unbound in every
answer; --without-shortcuts serves the object without the GlobalShortcuts
interface, as a portal whose desktop has no global shortcuts; --silent holds
the name but leaves every call to the portal unanswered, as a hung portal.
"""

import argparse
import json
import re
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

BUS_NAME = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
REQUEST = "org.freedesktop.portal.Request"
SESSION = "org.freedesktop.portal.Session"
FAILED = "org.freedesktop.portal.Error.Failed"
INVALID = "org.freedesktop.portal.Error.InvalidArgument"
TOKEN = re.compile(r"^[A-Za-z0-9_]+$")

INTERFACES = Gio.DBusNodeInfo.new_for_xml(f"""
<node>
  <interface name="{SHORTCUTS}">
    <method name="CreateSession">
      <arg type="a{{sv}}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="BindShortcuts">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a(sa{{sv}})" name="shortcuts" direction="in"/>
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{{sv}}" name="options" direction="in"/>
      <arg type="o" name="request_handle" direction="out"/>
    </method>
    <method name="ListShortcuts">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a{{sv}}" name="options" direction="in"/>
      <arg type="o" name="request_handle" direction="out"/>
    </method>
    <signal name="Activated">
      <arg type="o" name="session_handle"/>
      <arg type="s" name="shortcut_id"/>
      <arg type="t" name="timestamp"/>
      <arg type="a{{sv}}" name="options"/>
    </signal>
    <signal name="Deactivated">
      <arg type="o" name="session_handle"/>
      <arg type="s" name="shortcut_id"/>
      <arg type="t" name="timestamp"/>
      <arg type="a{{sv}}" name="options"/>
    </signal>
    <signal name="ShortcutsChanged">
      <arg type="o" name="session_handle"/>
      <arg type="a(sa{{sv}})" name="shortcuts"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="{REQUEST}">
    <method name="Close"/>
    <signal name="Response">
      <arg type="u" name="response"/>
      <arg type="a{{sv}}" name="results"/>
    </signal>
  </interface>
  <interface name="{SESSION}">
    <method name="Close"/>
    <signal name="Closed">
      <arg type="a{{sv}}" name="details"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
""")


def record(event, **details):
    print(json.dumps(dict(event=event, **details)), flush=True)


def plain(value):
    """A GLib variant's value as JSON can hold it."""
    return value.unpack() if isinstance(value, GLib.Variant) else value


class Portal:
    def __init__(self, connection, refused):
        self.connection = connection
        self.refused = set(refused)
        self.sessions = {}  # path -> {"sender", "registration", "shortcuts" or None}
        self.requests = {}  # path -> registration
        self.newest_bound = None
        self.clients = {}  # unique name -> watch id

    def watch(self, client):
        if client not in self.clients:
            self.clients[client] = Gio.bus_watch_name_on_connection(
                self.connection, client, Gio.BusNameWatcherFlags.NONE, None,
                lambda _connection, name: record("client-gone", client=name))

    def sender_element(self, sender):
        return sender.lstrip(":").replace(".", "_")

    # The Request protocol: the object exists from before the reply, and its
    # Response goes out before the reply does.

    def respond(self, invocation, token, response, results):
        sender = invocation.get_sender()
        if not TOKEN.match(token or ""):
            record("bad-token", token=token)
            invocation.return_dbus_error(INVALID, "handle_token is no object path element")
            return
        path = f"{PORTAL_PATH}/request/{self.sender_element(sender)}/{token}"
        registration = self.connection.register_object(
            path, INTERFACES.lookup_interface(REQUEST), self.on_request_call, None, None)
        self.requests[path] = registration
        self.connection.emit_signal(None, path, REQUEST, "Response",
                                    GLib.Variant("(ua{sv})", (response, results)))
        invocation.return_value(GLib.Variant("(o)", (path,)))
        self.connection.unregister_object(registration)
        del self.requests[path]

    def on_request_call(self, _connection, _sender, path, _interface, method, _parameters,
                        invocation):
        record("RequestClose", request=path)
        invocation.return_value(None)

    # GlobalShortcuts.

    def on_portal_call(self, _connection, sender, _path, _interface, method, parameters,
                       invocation):
        arguments = parameters.unpack()
        if method == "CreateSession":
            self.create_session(sender, arguments[0], invocation)
        elif method == "BindShortcuts":
            self.bind(sender, *arguments, invocation)
        elif method == "ListShortcuts":
            session = self.sessions.get(arguments[0])
            record("ListShortcuts", session=arguments[0])
            bound = session["shortcuts"] if session and session["shortcuts"] else []
            self.respond(invocation, arguments[1].get("handle_token"), 0,
                         {"shortcuts": GLib.Variant("a(sa{sv})", bound)})
        else:
            invocation.return_dbus_error(FAILED, f"no method {method}")

    def on_portal_property(self, _connection, _sender, _path, _interface, name):
        record("property", name=name)
        return GLib.Variant("u", 1)

    def create_session(self, sender, options, invocation):
        token = options.get("session_handle_token")
        record("CreateSession", options={key: plain(value) for key, value in options.items()})
        self.watch(sender)
        if not TOKEN.match(token or ""):
            record("bad-token", token=token)
            invocation.return_dbus_error(INVALID, "session_handle_token is no object path element")
            return
        path = f"{PORTAL_PATH}/session/{self.sender_element(sender)}/{token}"
        registration = self.connection.register_object(
            path, INTERFACES.lookup_interface(SESSION), self.on_session_call,
            lambda *_: GLib.Variant("u", 1), None)
        self.sessions[path] = {"sender": sender, "registration": registration, "shortcuts": None}
        self.respond(invocation, options.get("handle_token"), 0,
                     {"session_handle": GLib.Variant("s", path)})

    def bind(self, sender, session_path, shortcuts, parent_window, options, invocation):
        record("BindShortcuts", session=session_path, parent_window=parent_window,
               shortcuts=[[shortcut_id, {key: plain(value) for key, value in properties.items()}]
                          for shortcut_id, properties in shortcuts])
        session = self.sessions.get(session_path)
        if session is None or session["sender"] != sender:
            invocation.return_dbus_error(INVALID, "no such session")
            return
        if session["shortcuts"] is not None:
            # Version 1 of the interface binds a session's shortcuts once.
            record("bound-twice", session=session_path)
            invocation.return_dbus_error(FAILED, "this session's shortcuts are bound already")
            return
        bound = []
        for shortcut_id, properties in shortcuts:
            if shortcut_id in self.refused:
                continue
            trigger = plain(properties.get("preferred_trigger", ""))
            bound.append((shortcut_id, {
                "description": GLib.Variant("s", plain(properties.get("description", ""))),
                "trigger_description": GLib.Variant("s", trigger)}))
        session["shortcuts"] = bound
        self.newest_bound = session_path
        self.respond(invocation, options.get("handle_token"), 0,
                     {"shortcuts": GLib.Variant("a(sa{sv})", bound)})

    def on_session_call(self, _connection, sender, path, _interface, method, _parameters,
                        invocation):
        session = self.sessions.pop(path, None)
        record("SessionClose", session=path, known=session is not None)
        if session is not None:
            self.connection.unregister_object(session["registration"])
            if self.newest_bound == path:
                self.newest_bound = None
        invocation.return_value(None)

    # Commands of the test.

    def signal(self, name, session_path, shortcut_id):
        if session_path is None:
            record("no-session", command=name)
            return
        stamp = int(time.monotonic() * 1000)
        self.connection.emit_signal(None, PORTAL_PATH, SHORTCUTS, name,
                                    GLib.Variant("(osta{sv})",
                                                 (session_path, shortcut_id, stamp, {})))
        record("sent", signal=name, session=session_path, id=shortcut_id)

    def command(self, line, loop):
        words = line.split()
        if not words:
            return
        verb, argument = words[0], (words[1] if len(words) > 1 else "")
        if verb == "activate":
            self.signal("Activated", self.newest_bound, argument)
        elif verb == "deactivate":
            self.signal("Deactivated", self.newest_bound, argument)
        elif verb == "press":
            self.signal("Activated", self.newest_bound, argument)
            self.signal("Deactivated", self.newest_bound, argument)
        elif verb == "activate-foreign":
            self.signal("Activated", f"{PORTAL_PATH}/session/1_9999/someone_else", argument)
        elif verb == "vanish":
            record("vanishing")
            loop.quit()
        else:
            record("unknown-command", line=line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--without-shortcuts", action="store_true")
    parser.add_argument("--silent", action="store_true")
    options = parser.parse_args()

    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    if options.silent:
        # Dropped as they arrive: no reply, no error, as from a portal that hangs.
        def unanswered(_connection, message, incoming):
            if incoming and message.get_path() == PORTAL_PATH:
                print(json.dumps({"event": "unanswered", "member": message.get_member()}),
                      flush=True)
                return None
            return message
        connection.add_filter(unanswered)
    portal = Portal(connection, options.refuse)
    if not options.without_shortcuts:
        connection.register_object(PORTAL_PATH, INTERFACES.lookup_interface(SHORTCUTS),
                                   portal.on_portal_call, portal.on_portal_property, None)
    loop = GLib.MainLoop()

    def owned(*_):
        record("ready")

    def lost(*_):
        record("name-lost")
        loop.quit()

    Gio.bus_own_name_on_connection(connection, BUS_NAME, Gio.BusNameOwnerFlags.NONE, owned, lost)

    def on_input(channel, condition):
        if condition & (GLib.IO_HUP | GLib.IO_ERR):
            loop.quit()
            return False
        line = channel.readline()
        if not line:
            loop.quit()
            return False
        portal.command(line.strip(), loop)
        return True

    channel = GLib.IOChannel.unix_new(sys.stdin.fileno())
    GLib.io_add_watch(channel, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP | GLib.IO_ERR,
                      on_input)
    loop.run()
    connection.flush_sync(None)


if __name__ == "__main__":
    main()
