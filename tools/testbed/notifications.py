"""A real notification service, dunst, and what a user sees of it and does with it."""

import html
from dataclasses import dataclass

from . import processes
from .seen import as_seen
from .waiting import wait_until

_NAME = "org.freedesktop.Notifications"

# dunst runs `record` for each notification that it shows, and `choose` in place of its menu of buttons.
_CONFIGURATION = """
[global]
font = Inter 10
markup = full
origin = bottom-right
notification_limit = 0
stack_duplicates = false
history_length = 0
dmenu = {folder}/choose

[everything]
summary = *
timeout = 0
script = {folder}/record
"""
_SCRIPTS = {
    "record": 'printf "%s\\037%s\\037%s\\036" "$DUNST_ID" "$DUNST_SUMMARY" "$DUNST_BODY" >>shown',
    "choose": 'grep -F -- "$(cat button)" | grep -F -m1 -- "$(cat id)"',
}


@dataclass(frozen=True)
class Notification:
    id: int
    title: str
    #: As it was sent: dunst reads it as markup.
    markup: str

    @property
    def body(self):
        return html.unescape(self.markup)


class NotificationService:
    def __init__(self, folder, environment, bus):
        self._folder = folder
        self._environment = environment
        self._bus = bus
        self._process = None

        folder.mkdir()
        (folder / "dunstrc").write_text(_CONFIGURATION.format(folder=folder))
        for name, script in _SCRIPTS.items():
            (folder / name).write_text(f"#!/bin/sh\n{script}\n")
            (folder / name).chmod(0o755)

    def start(self):
        (self._folder / "shown").write_text("")
        self._process = processes.spawn(["dunst", "-config", "dunstrc"], self._environment, cwd=self._folder)
        wait_until(lambda: self._bus.has(_NAME), "the notification service")

    def stop(self):
        if self._process:
            processes.end(self._process)
            self._process = None
            wait_until(lambda: not self._bus.has(_NAME), "the notification service to go")

    def posted(self):
        """Every notification that has been shown since the service started."""
        records = (self._folder / "shown").read_text(errors="replace").split("\x1e")[:-1]
        return [Notification(int(id), title, body) for id, title, body in (record.split("\x1f") for record in records)]

    def showing(self):
        """Those that are on the screen now. They stay until they are answered or withdrawn."""
        closed = {entry["id"] for entry in self._command("NotificationListHistory")}
        return list({each.id: each for each in self.posted() if each.id not in closed}.values())

    def wait_for(self, title):
        """The one showing whose title is seen as `title`."""
        return wait_until(lambda: next((each for each in self.showing() if as_seen(each.title) == title), None),
                          f"the notification {title!r}")

    def press(self, notification, button):
        """Chooses the button with this title."""
        self._choose(notification, f"#{button} (")

    def click(self, notification):
        self._choose(notification, ",default]")

    def dismiss_all(self):
        self._command("NotificationCloseAll")

    def _choose(self, notification, mark):
        (self._folder / "button").write_text(mark)
        (self._folder / "id").write_text(f" [{notification.id},")
        self._command("ContextMenuCall")
        wait_until(lambda: notification not in self.showing(), f"{notification.title!r} to be answered")

    def _command(self, name):
        return self._bus.call(_NAME, "/org/freedesktop/Notifications", f"org.dunstproject.cmd0.{name}")
