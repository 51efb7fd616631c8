"""Windows and controls as a screen reader finds them. Nothing is cached: every question goes to the application."""

import re
from contextlib import suppress

from .bus import BusError
from .seen import as_seen
from .waiting import wait_until

_STATES = {"checked": 4, "enabled": 8, "focusable": 11, "focused": 12, "selected": 23, "showing": 25}
_SCREEN_COORDINATES = 0
_APPLICATION = "/org/a11y/atspi/accessible/root"


class Element:
    """A `name` to look for is a whole text or a compiled pattern, matched as it is seen; a `role` is AT-SPI's, such as
    "push button"."""

    def __init__(self, desktop, owner="org.a11y.atspi.Registry", path=_APPLICATION, window=None):
        """Without an address it is the root, whose children are the applications, whose children are windows."""
        self._desktop = desktop
        self._address = (owner, path)
        self._window = window or (None if path == _APPLICATION else self)

    @property
    def name(self):
        return self._property("Name")

    @property
    def description(self):
        """The element's value and its hint."""
        return self._property("Description")

    @property
    def role(self):
        return self._call("Accessible.GetRoleName")

    @property
    def text(self):
        """The content of a text field."""
        return self._call("Text.GetText", "ii", 0, -1)

    @property
    def frame(self):
        """x, y, width and height on the screen."""
        wait_until(self._window._is_in_place, "the window to be in its place")
        return self._extents()

    def has_state(self, state):
        return bool(self._call("Accessible.GetState")[0] >> _STATES[state] & 1)

    def children(self):
        return [Element(self._desktop, *address, self._window) for address in self._call("Accessible.GetChildren")]

    def is_showing(self):
        """False also for an element that no longer exists."""
        with suppress(BusError):
            return self.has_state("showing")
        return False

    def is_focused(self):
        """False also for an element that no longer exists."""
        with suppress(BusError):
            return self.has_state("focused")
        return False

    def descendants(self):
        """In reading order, with those that are scrolled out of view. One that goes away meanwhile is left out."""
        with suppress(BusError):
            for child in self.children():
                yield child
                yield from child.descendants()

    def matches(self, name, role=None):
        """Any name matches None."""
        with suppress(BusError):
            seen = as_seen(self.name)
            named = name.search(seen) if isinstance(name, re.Pattern) else name is None or as_seen(name) == seen
            return bool(named) and role in (None, self.role)
        return False

    def find(self, name, role=None):
        """The first such descendant that is there now, or None."""
        return next((element for element in self.descendants() if element.matches(name, role)), None)

    def wait_for(self, name, role=None):
        try:
            return wait_until(lambda: self.find(name, role), f"{role or 'element'} {name!r}")
        except AssertionError as error:
            raise AssertionError(f"{error} in\n{self.outline()}") from None

    def wait_for_no(self, name, role=None):
        wait_until(lambda: not self.find(name, role), f"{name!r} to go away")

    def press(self):
        """Performs the element's first action, which works also when it is scrolled out of view."""
        self._call("Action.DoAction", "i", 0)

    def click(self):
        """Clicks the element's middle with the pointer."""
        x, y, width, height = self.frame
        self._desktop.click(x + width // 2, y + height // 2)

    def screenshot(self, file):
        self._desktop.screenshot(file, self.frame)

    def outline(self, indent=""):
        """A line for each element, to see what a window offers."""
        with suppress(BusError):
            line = f"{indent}{self.role} {self.name!r} {self.description}".rstrip()
            return line + "\n" + "".join(child.outline(indent + "  ") for child in self.children())
        return ""

    def _is_in_place(self):
        """Whether the window is on the screen, and the application has heard where the window manager put it."""
        x, y, *size = self._extents()
        return self._desktop.window_origin(*size) == (x, y)

    def _extents(self):
        # In a dialog's own coordinates Qt 6.4 gives wrong sizes.
        return self._call("Component.GetExtents", "u", _SCREEN_COORDINATES)

    def _call(self, method, signature="", *arguments):
        return self._desktop.accessibility_bus.call(*self._address, f"org.a11y.atspi.{method}", signature, *arguments)

    def _property(self, key):
        return self._desktop.accessibility_bus.property(*self._address, "org.a11y.atspi.Accessible", key)
