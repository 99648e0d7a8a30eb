"""Kelvane's window as a user meets it: read through the accessibility tree (what a screen
reader says), worked through the accessibility actions and the X keyboard and mouse."""

import os
import re
import time

from harness import run_tool

pyatspi = None  # imported by connect(), once the lane's buses are in the environment


def connect():
    """Joins the accessibility bus of the session named in the environment."""
    global pyatspi
    import pyatspi as module  # noqa: E402 (reads the bus address from the environment)
    pyatspi = module


class WindowError(Exception):
    """The window or what was looked for in it is not there."""


# ---------------------------------------------------------------- reading one accessible

def role(acc):
    return acc.getRoleName()


def text_of(acc):
    text = acc.queryText()
    return text.getText(0, text.characterCount)


def weight_of(acc):
    """The font weight at the start of the text, as Pango markup sets it."""
    attributes, _, _ = acc.queryText().getAttributeRun(0, True)
    for attribute in attributes:
        if attribute.startswith("weight:"):
            return int(attribute.split(":", 1)[1])
    return None


def has_state(acc, state):
    return acc.getState().contains(state)


def extents(acc):
    """(x, y, width, height) inside the window."""
    box = acc.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    return box.x, box.y, box.width, box.height


def _a11y_bus_address():
    """The accessibility bus of the lane's session, where the programs answer screen readers."""
    from gi.repository import Gio
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, None,
                              Gio.DBusCallFlags.NONE, 5000, None)
    return reply.unpack()[0]


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def descendants(acc):
    for child in children(acc):
        if child is None:
            continue
        yield child
        yield from descendants(child)


def button_text(button):
    """What a button says: its label, or its name when it has no label of its own."""
    labels = [c.name for c in children(button) if c is not None and role(c) == "label"]
    return labels[0] if labels else button.name


def do_action(acc, name):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if name not in names:
        raise WindowError(f"{role(acc)} {acc.name!r} has no action {name!r} (it has {names})")
    action.doAction(names.index(name))


# ---------------------------------------------------------------- what the main window shows

class Line:
    """A label as shown: its text, whether it is bold, and where it stands."""

    def __init__(self, acc):
        self.text = text_of(acc)
        weight = weight_of(acc)
        self.weight = weight
        self.bold = weight is not None and weight >= 700
        self.rect = extents(acc)

    @property
    def middle(self):
        return self.rect[1] + self.rect[3] / 2


class Row:
    def __init__(self, item):
        labels = [c for c in descendants(item) if role(c) == "label"]
        self.texts = [text_of(label) for label in labels]
        self.text = self.texts[0] if len(self.texts) == 1 else "|".join(self.texts)
        self.bold = bool(labels) and all(Line(label).bold for label in labels)
        self.selected = has_state(item, pyatspi.STATE_SELECTED)
        self.rect = extents(item)


class View:
    """One reading of the main window."""

    def __init__(self, frame, countdown_name="Countdown"):
        self.title = frame.name
        self.countdown_name = countdown_name
        self.lines = []
        self.rows = []
        self.lists = []
        self.buttons = {}
        self.button_rects = {}
        self.countdown = None
        self.countdown_found = False
        self._walk(frame)

    def _walk(self, acc):
        for child in children(acc):
            if child is None:
                continue
            kind = role(child)
            if child.name == self.countdown_name:
                self.countdown_found = True
                if has_state(child, pyatspi.STATE_VISIBLE):
                    target = child if kind == "label" else next(
                        (c for c in descendants(child) if role(c) == "label"), None)
                    self.countdown = Line(target) if target is not None else None
                continue
            if kind in ("list", "list box", "table", "tree table"):
                self.lists.append(child.name)
                self.rows = [Row(item) for item in children(child)
                             if item is not None and role(item) in ("list item", "table row")]
                continue
            if kind in ("push button", "toggle button"):
                self.buttons[button_text(child)] = has_state(child, pyatspi.STATE_SENSITIVE)
                self.button_rects[button_text(child)] = extents(child)
                continue
            if kind == "label" and has_state(child, pyatspi.STATE_VISIBLE):
                self.lines.append(Line(child))
            self._walk(child)

    def line_starting(self, prefix):
        found = [line for line in self.lines if line.text.startswith(prefix)]
        return found[0] if len(found) == 1 else None

    def step(self, number):
        return self.line_starting(f"{number}. ")

    @property
    def seconds(self):
        return self.line_starting("You have ")

    @property
    def row_texts(self):
        return [row.text for row in self.rows]

    @property
    def selected_rows(self):
        return [i for i, row in enumerate(self.rows) if row.selected]


class Dialog:
    """A window of the program other than the main one: its title, texts and buttons."""

    def __init__(self, acc):
        self.acc = acc
        self.title = acc.name
        self.role = role(acc)
        self.texts = [text_of(c) for c in descendants(acc)
                      if role(c) == "label" and not _inside_button(c, acc) and text_of(c)]
        self.buttons = {button_text(c): c for c in descendants(acc) if role(c) == "push button"}
        self.image_sizes = [extents(c)[2:] for c in descendants(acc) if role(c) in ("image", "icon")]

    def press(self, name):
        if name not in self.buttons:
            raise WindowError(f"no button {name!r} in {self.title!r} (buttons {sorted(self.buttons)})")
        do_action(self.buttons[name], "click")


def _inside_button(acc, top):
    parent = acc.parent
    while parent is not None and parent != top:
        if role(parent) in ("push button", "toggle button", "menu item"):
            return True
        parent = parent.parent
    return False


class Node:
    """One accessible as a screen reader meets it: role, name, description, text and states."""

    def __init__(self, acc, window_title):
        self.role = role(acc)
        self.name = acc.name
        self.description = acc.description
        states = acc.getState()
        self.focused = states.contains(pyatspi.STATE_FOCUSED)
        self.sensitive = states.contains(pyatspi.STATE_SENSITIVE)
        self.visible = states.contains(pyatspi.STATE_VISIBLE)
        self.selected = states.contains(pyatspi.STATE_SELECTED)
        self.window = window_title
        try:
            self.text = text_of(acc)
        except NotImplementedError:
            self.text = None

    def __repr__(self):
        return f"{self.role} {self.name!r}" + (f" ({self.description!r})" if self.description else "")


def nodes_of(top):
    found = []
    for acc in [top] + list(descendants(top)):
        try:
            found.append(Node(acc, top.name))
        except Exception:  # an accessible that went while it was read
            continue
    return found


# ---------------------------------------------------------------- the program's windows

class KelvaneWindow:
    """The running program, found in the accessibility tree by its process id."""

    def __init__(self, pid, title):
        self.pid = pid
        self.title = title
        self.countdown_name = "Countdown"  # the box's accessible name, in the program's language
        self._app = None
        self._frame = None
        self._xid = None

    # -- finding it

    def app(self):
        if self._app is None:
            for app in pyatspi.Registry.getDesktop(0):
                try:
                    if app is not None and app.get_process_id() == self.pid:
                        self._app = app
                        break
                except Exception:  # an application that went away while being listed
                    continue
        if self._app is None:
            raise WindowError(f"no application with process id {self.pid} on the accessibility bus")
        return self._app

    def frame(self):
        if self._frame is None:
            for top in children(self.app()):
                if top is not None and role(top) == "frame" and top.name == self.title:
                    self._frame = top
        if self._frame is None:
            raise WindowError(f"no window {self.title!r} (top-levels: {self.toplevel_names()})")
        return self._frame

    def wait_open(self, seconds):
        deadline = time.monotonic() + seconds
        while True:
            try:
                if has_state(self.frame(), pyatspi.STATE_VISIBLE):
                    return
            except Exception:
                self._app = self._frame = None
                if time.monotonic() > deadline:
                    raise
            if time.monotonic() > deadline:
                raise WindowError(f"the window {self.title!r} did not become visible within {seconds} s")
            time.sleep(0.1)

    def toplevels(self):
        return [top for top in children(self.app()) if top is not None]

    def ask_past_the_last_window(self):
        """Asks the program, straight over the accessibility bus, for the top-level window just
        past the last one it shows, as a screen reader does when a window closes between its
        count and its question. Returns the answer; raises when the program gave none."""
        from gi.repository import Gio, GLib
        bus = Gio.DBusConnection.new_for_address_sync(
            _a11y_bus_address(),
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

        def call(name, path, interface, method, arguments=None):
            return bus.call_sync(name, path, interface, method, arguments, None, Gio.DBusCallFlags.NONE, 5000,
                                 None).unpack()

        try:
            root = "/org/a11y/atspi/accessible/root"
            names = [name for name, _ in call("org.a11y.atspi.Registry", root, "org.a11y.atspi.Accessible",
                                              "GetChildren")[0]]
            program = next(name for name in names
                           if call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                   "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)))[0] == self.pid)
            count = call(program, root, "org.freedesktop.DBus.Properties", "Get",
                         GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "ChildCount")))[0]
            return call(program, root, "org.a11y.atspi.Accessible", "GetChildAtIndex", GLib.Variant("(i)", (count,)))
        finally:
            bus.close_sync(None)

    def toplevel_names(self):
        try:
            return [(role(t), t.name) for t in self.toplevels()]
        except Exception as error:  # only for messages
            return f"unreadable: {error}"

    # -- reading

    def view(self):
        """The main window now; read again when a part changed while it was being read."""
        for attempt in range(4):
            try:
                return View(self.frame(), self.countdown_name)
            except Exception:
                if attempt == 3:
                    raise
                time.sleep(0.1)

    def dialogs(self, title=None):
        """The program's other windows (messages, About), or those with the title given."""
        for attempt in range(4):
            try:
                found = []
                for top in self.toplevels():
                    if top.name == self.title and role(top) == "frame":
                        continue
                    if title is not None and top.name != title:
                        continue
                    if not has_state(top, pyatspi.STATE_VISIBLE):
                        continue
                    found.append(Dialog(top))
                return found
            except Exception:
                if attempt == 3:
                    raise
                time.sleep(0.1)

    def nodes(self):
        """Every accessible of the main window, itself included."""
        return nodes_of(self.frame())

    def focus(self):
        """The accessible that has the keyboard focus in any of the program's windows, or None."""
        for top in self.toplevels():
            for node in nodes_of(top):
                if node.focused:
                    return node
        return None

    # -- acting

    def open_menu_item(self, menu, item):
        """Opens the window's menu button and chooses an item of it."""
        buttons = [acc for acc in descendants(self.frame())
                   if acc.name == menu and role(acc) in ("push button", "toggle button")]
        clickable = [b for b in buttons if "click" in _action_names(b)]
        if not clickable:
            raise WindowError(f"no menu button {menu!r} with a click action")
        do_action(clickable[-1], "click")
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            for top in self.toplevels():
                for acc in [top] + list(descendants(top)):
                    if role(acc) in ("menu item", "check menu item") and acc.name == item:
                        do_action(acc, "click")
                        return
            time.sleep(0.1)
        raise WindowError(f"menu {menu!r} has no item {item!r}")

    def click(self, name):
        """Clicks a button of the main window with the mouse, which also gives it the focus."""
        for acc in descendants(self.frame()):
            if role(acc) == "push button" and button_text(acc) == name:
                x, y, width, height = extents(acc)
                self._click_at(x + width // 2, y + height // 2)
                return
        raise WindowError(f"no button {name!r}")

    def click_row(self, index):
        """Clicks a row of the drive list with the mouse."""
        frame = self.frame()
        lists = [acc for acc in descendants(frame) if role(acc) in ("list", "list box")]
        if len(lists) != 1:
            raise WindowError(f"{len(lists)} lists in the window")
        rows = [c for c in children(lists[0]) if c is not None and role(c) == "list item"]
        if index >= len(rows):
            raise WindowError(f"no row {index}: the list has {len(rows)}")
        x, y, width, height = extents(rows[index])
        self._click_at(x + min(width // 2, 40), y + height // 2)

    def click_list_space(self):
        """Clicks the drive list below its last row (in its middle when it has none)."""
        frame = self.frame()
        lists = [acc for acc in descendants(frame) if role(acc) in ("list", "list box")]
        if len(lists) != 1:
            raise WindowError(f"{len(lists)} lists in the window")
        x, y, width, height = extents(lists[0])
        rows = [c for c in children(lists[0]) if c is not None and role(c) == "list item"]
        below = max((extents(row)[1] + extents(row)[3] for row in rows), default=y)
        if below >= y + height - 4:
            raise WindowError("the list has no room below its rows")
        self._click_at(x + width // 2, (below + y + height) // 2 if rows else y + height // 2)

    def _click_at(self, x, y):
        left, top = self._content_origin()
        xdotool("mousemove", "--sync", str(left + x), str(top + y), "click", "1")

    def key(self, name):
        """Presses a key on the keyboard while the window has the focus."""
        xdotool("windowfocus", "--sync", self.xid())
        xdotool("key", "--clearmodifiers", name)

    def key_to(self, title, name):
        """Presses a key in the program's visible X window with the title given (a message)."""
        # xdotool matches names whatever their case: the main window ("Kelvane") is left out.
        found = [xid for xid in xdotool("search", "--onlyvisible", "--pid", str(self.pid), "--name",
                                        f"^{re.escape(title)}$").split() if xid != self.xid()]
        if not found:
            raise WindowError(f"no visible X window named {title!r}")
        xdotool("windowfocus", "--sync", found[-1])
        xdotool("key", "--clearmodifiers", name)

    def x_window_names(self):
        """The names of the program's visible X windows, as the X server has them: what shows
        whatever the accessibility tree says."""
        try:
            found = xdotool("search", "--onlyvisible", "--pid", str(self.pid), "--name", "").split()
            names = [xdotool("getwindowname", xid).strip() for xid in found]
        except WindowError:  # none at all, or one that went while it was asked about
            return []
        return [name for name in names if name]

    def xid(self):
        if self._xid is None:
            found = xdotool("search", "--onlyvisible", "--name", f"^{re.escape(self.title)}$").split()
            if not found:
                raise WindowError(f"no visible X window named {self.title!r}")
            self._xid = found[0]
        return self._xid

    def icon_images(self):
        """The window's icon as a window manager reads it (_NET_WM_ICON): {(width, height):
        pixels as (r, g, b, a), top row first}."""
        found = run_tool(["xprop", "-id", self.xid(), "-notype", "-f", "_NET_WM_ICON", "32c",
                          "_NET_WM_ICON"], capture_output=True, text=True).stdout
        numbers = [int(n) for n in re.findall(r"\d+", found.split("=", 1)[1])] if "=" in found else []
        images = {}
        while len(numbers) >= 2:
            width, height = numbers[:2]
            pixels = numbers[2:2 + width * height]
            images[(width, height)] = [((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, v >> 24) for v in pixels]
            numbers = numbers[2 + width * height:]
        return images

    def _content_origin(self):
        """Where the window's content starts on the screen: GTK draws its own frame and
        shadow inside the X window, and reports the content's coordinates."""
        shell = dict(line.split("=", 1) for line in
                     xdotool("getwindowgeometry", "--shell", self.xid()).split() if "=" in line)
        left, top = int(shell["X"]), int(shell["Y"])
        frame = run_tool(["xprop", "-id", self.xid(), "_GTK_FRAME_EXTENTS"],
                         capture_output=True, text=True).stdout
        numbers = [int(n) for n in re.findall(r"\d+", frame.split("=", 1)[-1])] if "=" in frame else []
        if len(numbers) == 4:
            left += numbers[0]
            top += numbers[2]
        return left, top


def _action_names(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def xdotool(*args):
    result = run_tool(["xdotool"] + list(args), capture_output=True, text=True, timeout=20,
                      env=os.environ)
    if result.returncode != 0:
        raise WindowError(f"xdotool {' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout
