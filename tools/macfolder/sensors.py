"""Control Center, which says in the unified log which apps use the camera, the microphone and the screen."""

import json
import os
import signal
from contextlib import suppress
from datetime import datetime
from enum import Enum
from pathlib import Path

# bin/log knows these three as well.
_LOG = "/var/db/diagnostics/log.ndjson"
_LATEST = "/var/db/diagnostics/latest.ndjson"
_STREAM_PID = "/var/run/log.pid"

_ACTIVE = "/var/run/sensors.json"


class Sensor(Enum):
    CAMERA = "cam"
    MICROPHONE = "mic"
    SCREEN = "scr"


def _entry(app, sensor):
    return f"[{sensor.value}] {app.name} ({app.bundle_id})"


def _line(entries, **members):
    record = {
        "timestamp": datetime.now().astimezone().strftime("%Y-%m-%d %H:%M:%S.%f%z"),
        "eventType": "logEvent",
        "messageType": "Default",
        "subsystem": "com.apple.controlcenter",
        "category": "sensor-indicators",
        "processImagePath": "/System/Library/CoreServices/ControlCenter.app/Contents/MacOS/ControlCenter",
        "userID": os.getuid(),
        "eventMessage": f"Sorted active attributions from SystemStatus update: [{', '.join(sorted(entries))}]",
    }
    return json.dumps(record | members).encode() + b"\n"


class Sensors:
    def __init__(self, mac):
        self._mac = mac

    def create(self):
        self._mac.write(_LOG, b"")
        self.announce()

    def start(self, app, *sensors):
        self._change(lambda active: active | {_entry(app, sensor) for sensor in sensors})

    def stop(self, app, *sensors):
        """Stops these sensors, or all that the app uses."""
        self._change(lambda active: active - {_entry(app, sensor) for sensor in sensors or Sensor})

    def announce(self):
        """Says once more what is in use."""
        self._change(lambda active: active)

    def latest_line(self):
        return self._mac.file(_LATEST).read_bytes()

    @staticmethod
    def line(app, sensor, **members):
        """The log line for one app using one sensor, with other values for some of its members."""
        return _line([_entry(app, sensor)], **members)

    @staticmethod
    def line_of(uses, **members):
        """The log line for these (app, sensor) pairs."""
        return _line([_entry(app, sensor) for app, sensor in uses], **members)

    def emit(self, output):
        """Makes the log tool print these bytes, whatever they are and however many."""
        with self._mac.file(_LOG).open("ab") as log:
            log.write(output)

    def stream_pid(self):
        """The process of `log stream`, from the moment at which it misses nothing; otherwise None."""
        with suppress(FileNotFoundError, ProcessLookupError, ValueError):
            pid = int(self._mac.file(_STREAM_PID).read_text())
            if bytes(self._mac.file("/usr/bin/log")) in Path(f"/proc/{pid}/cmdline").read_bytes():
                return pid
        return None

    def kill_stream(self):
        os.kill(self.stream_pid(), signal.SIGKILL)

    def _change(self, change):
        with self._mac.editing(_ACTIVE) as state:
            state["active"] = sorted(change(set(state.get("active", []))))
            line = _line(state["active"])
            self._mac.write(_LATEST, line)
            self.emit(line)
