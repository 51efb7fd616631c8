from gi.repository import Gio, GLib

from .waiting import PATIENCE

BusError = GLib.Error


class Bus:
    """A connection to a D-Bus daemon."""

    def __init__(self, address):
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        self._connection = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)

    def call(self, name, path, method, signature="", *arguments):
        """Calls "interface.Method", and returns its first result."""
        interface, _, member = method.rpartition(".")
        results = self._connection.call_sync(name, path, interface, member, GLib.Variant(f"({signature})", arguments),
                                             None, Gio.DBusCallFlags.NONE, PATIENCE * 1000, None).unpack()
        return results[0] if results else None

    def property(self, name, path, interface, key):
        return self.call(name, path, "org.freedesktop.DBus.Properties.Get", "ss", interface, key)

    def has(self, name):
        return self.call("org.freedesktop.DBus", "/", "org.freedesktop.DBus.NameHasOwner", "s", name)

    def close(self):
        self._connection.close_sync(None)
