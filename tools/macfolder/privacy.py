"""The two privacy databases."""

import sqlite3
import time
from contextlib import closing
from enum import Enum
from pathlib import Path


class Service(Enum):
    FULL_DISK_ACCESS = "kTCCServiceSystemPolicyAllFiles"
    ACCESSIBILITY = "kTCCServiceAccessibility"
    SCREEN_RECORDING = "kTCCServiceScreenCapture"
    INPUT_MONITORING = "kTCCServiceListenEvent"
    POST_EVENTS = "kTCCServicePostEvent"
    AUTOMATION = "kTCCServiceAppleEvents"
    CAMERA = "kTCCServiceCamera"
    MICROPHONE = "kTCCServiceMicrophone"
    CONTACTS = "kTCCServiceAddressBook"


_PER_USER = {Service.AUTOMATION, Service.CAMERA, Service.MICROPHONE, Service.CONTACTS}
_ALLOWED, _DENIED = 2, 0

_SCHEMA = (Path(__file__).parent / "tcc-access.sql").read_text()


class Privacy:
    """A client or a target is an app, a bundle identifier or the path of an executable."""

    def __init__(self, system_file, user_file):
        self.system_file = system_file
        self.user_file = user_file

    def create(self):
        for file in (self.system_file, self.user_file):
            file.parent.mkdir(parents=True, exist_ok=True)
            _execute(file, _SCHEMA)

    def grant(self, client, *services, target=None):
        for service in services:
            self._decide(str(client), service, target, _ALLOWED)

    def revoke(self, client, service, target=None):
        """Switches the grant off. Its row stays, as it does in System Settings."""
        self._decide(str(client), service, target, _DENIED)

    def _decide(self, client, service, target, decision):
        _execute(
            self.user_file if service in _PER_USER else self.system_file,
            "INSERT OR REPLACE INTO access (service, client, client_type, auth_value, auth_reason, auth_version,"
            " indirect_object_identifier, last_modified) VALUES (?, ?, ?, ?, 4, 1, ?, ?)",
            (service.value, client, client.startswith("/"), decision, str(target or "UNUSED"), int(time.time())))


def _execute(file, statement, arguments=()):
    with closing(sqlite3.connect(file, timeout=30, isolation_level=None)) as database:
        database.execute("PRAGMA synchronous = OFF")
        database.execute(statement, arguments)
