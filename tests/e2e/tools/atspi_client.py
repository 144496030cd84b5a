#!/usr/bin/python3
"""What a screen reader gets from the programs on the accessibility bus, for the end-to-end
tests: the tree of each window with its roles, names, texts, states, actions and relations,
the actions done, and the events sent. It reads them through pyatspi (Debian's
python3-pyatspi), as Orca does, on the bus that DBUS_SESSION_BUS_ADDRESS leads to.

Requests come as one JSON object a line on standard input; each gets one answer, a JSON
object on a line of standard output, {"error": text} where it failed:

  {"op": "apps"}                   {"apps": [the names of the programs on the bus]}
  {"op": "tree", "app": NAME}      {"tree": the program's node, with its windows as children}
  {"op": "act", "app": NAME, "path": [...], "action": NAME}    {"done": true or false}
  {"op": "listen"}                 {}; from now on every event of every program is kept
  {"op": "events"}                 {"events": the events kept since the last such request,
                                   each {"type", "app", and the source's "role", "name",
                                   "states"}}

A node is {"role", "name", "description", "text" (or null), "states", "actions",
"relations": [[relation, the other's name], ...], "path", "children"}; a path is the child
indexes from the program down to the node.
"""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    raise LookupError(f"no program {name} on the bus")


def node(accessible, path):
    interfaces = pyatspi.utils.listInterfaces(accessible)
    text = None
    if "Text" in interfaces:
        reader = accessible.queryText()
        text = reader.getText(0, reader.characterCount)
    actions = []
    if "Action" in interfaces:
        action = accessible.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
    relations = []
    for relation in accessible.getRelationSet():
        for i in range(relation.getNTargets()):
            target = relation.getTarget(i)
            relations.append([pyatspi.relationToString(relation.getRelationType()).lower(),
                              target.name if target is not None else None])
    children = []
    for index, child in enumerate(accessible):
        if child is not None:
            children.append(node(child, path + [index]))
    return {
        "role": accessible.getRoleName(),
        "name": accessible.name,
        "description": accessible.description,
        "text": text,
        "states": sorted(pyatspi.stateToString(s).lower()
                         for s in accessible.getState().getStates()),
        "actions": actions,
        "relations": relations,
        "path": path,
        "children": children,
    }


def act(app, path, name):
    accessible = application(app)
    for index in path:
        accessible = accessible.getChildAtIndex(index)
    action = accessible.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            return action.doAction(i)
    raise LookupError(f"no action {name} on {accessible.name}")


class Events:
    def __init__(self):
        self.kept = []
        self.listening = False

    def listen(self):
        if not self.listening:
            pyatspi.Registry.registerEventListener(self.keep, "object", "window", "focus")
            self.listening = True

    def keep(self, event):
        try:
            source = event.source
            app = event.host_application.name if event.host_application else None
            self.kept.append({"type": event.type, "app": app, "role": source.getRoleName(),
                              "name": source.name, "states": sorted(
                                  pyatspi.stateToString(s).lower()
                                  for s in source.getState().getStates())})
        except Exception as error:  # an object gone by now
            self.kept.append({"type": event.type, "app": None, "role": None,
                              "name": None, "error": str(error)})

    def take(self):
        taken, self.kept = self.kept, []
        return taken


def answer(request, events):
    op = request["op"]
    if op == "apps":
        return {"apps": [app.name for app in pyatspi.Registry.getDesktop(0) if app is not None]}
    if op == "tree":
        return {"tree": node(application(request["app"]), [])}
    if op == "act":
        return {"done": bool(act(request["app"], request["path"], request["action"]))}
    if op == "listen":
        events.listen()
        return {}
    if op == "events":
        return {"events": events.take()}
    raise ValueError(f"no request {op}")


def main():
    events = Events()
    loop = GLib.MainLoop()

    def on_request(channel, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        try:
            reply = answer(json.loads(line), events)
        except Exception as error:
            reply = {"error": f"{type(error).__name__}: {error}"}
        sys.stdout.write(json.dumps(reply) + "\n")
        sys.stdout.flush()
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IO_IN | GLib.IO_HUP, on_request)
    loop.run()


if __name__ == "__main__":
    main()
