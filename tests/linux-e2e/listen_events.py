"""Listens on the session's accessibility bus, as a screen reader does, and prints one line of
JSON per event: when it came (the steady clock), its type, the process, role and name of its
source, and the event's value (the new description) or detail (1 when a state was set). Runs
until it is stopped."""

import json
import time

import pyatspi

EVENTS = ("object:property-change:accessible-description", "object:state-changed:focused", "window:activate")


def main():
    def heard(event):
        moment = time.monotonic()
        try:
            pid = event.source.get_process_id()
            role, name = event.source.getRoleName(), event.source.name
        except Exception:  # a source gone before it could be asked about (a closed message)
            pid, role, name = None, None, None
        value = event.any_data if isinstance(event.any_data, str) else None
        print(json.dumps({"t": moment, "type": event.type, "pid": pid, "role": role, "name": name, "value": value,
                          "detail": event.detail1}), flush=True)

    pyatspi.Registry.registerEventListener(heard, *EVENTS)
    print(json.dumps({"t": time.monotonic(), "type": "listening"}), flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
