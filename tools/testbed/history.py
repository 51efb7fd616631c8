import sqlite3
from contextlib import closing, suppress
from types import SimpleNamespace

from macfolder import HOME


class History:
    """Reads Halvorin's history, also while Halvorin writes it. A row has its columns as attributes."""

    def __init__(self, mac, name="halvorin.sqlite"):
        self.folder = mac.file(f"{HOME}/Library/Application Support/Halvorin")
        self.file = self.folder / name

    def query(self, statement, *arguments):
        with closing(sqlite3.connect(f"{self.file.as_uri()}?mode=ro", uri=True, timeout=30)) as database:
            database.row_factory = sqlite3.Row
            return [SimpleNamespace(**row) for row in database.execute(statement, arguments)]

    def rows(self, table, **columns):
        """The rows of a table that have these values, in the order in which they were stored."""
        condition = " AND ".join(f"{column} IS ?" for column in columns) or "1"
        return self.query(f"SELECT * FROM {table} WHERE {condition} ORDER BY rowid", *columns.values())

    def alerts(self, **columns):
        return self.rows("alerts", **columns)

    def alerts_after(self, id):
        """Empty also while there is no history to read."""
        with suppress(sqlite3.DatabaseError):
            return self.query("SELECT * FROM alerts WHERE id > ? ORDER BY id", id)
        return []

    def sessions(self, **columns):
        return self.rows("sensorSessions", **columns)

    def meta(self, key):
        """None also while there is no history to read."""
        with suppress(sqlite3.DatabaseError):
            return next((row.value for row in self.rows("meta", key=key)), None)
        return None

    def is_sound(self):
        return [row.integrity_check for row in self.query("PRAGMA integrity_check")] == ["ok"]
