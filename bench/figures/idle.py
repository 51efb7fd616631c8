"""The real executable while nothing happens, and how fast it answers when something then does."""

import re
import sqlite3
import subprocess
import time
from contextlib import ExitStack, closing, contextmanager
from datetime import datetime, timedelta
from pathlib import Path
from statistics import median
from zoneinfo import ZoneInfo

from macfolder import App, Sensor
from testbed import FastClock, processes, wait_until

from .figure import Figure

_SETTLING_SECONDS = 5
_IDLE_SECONDS = 120
_DORMANT_APPS = [App(f"Dormant {number}", f"com.example.dormant{number}") for number in range(15)]
#: In use beside each of them, so that every line names two apps and has to be read against what the Mac knows.
_COMPANION = App("Meet", "com.example.meet")


def _cpu_seconds(process):
    """Of all its threads, also those that have ended."""
    # The clock that clock_getcpuclockid would name, which Python lacks. /proc counts only in hundredths.
    return time.clock_gettime(~process.pid << 3 | 2)


def _megabytes(process, field):
    return int(re.search(rf"{field}:\s*(\d+)", Path(f"/proc/{process.pid}/status").read_text())[1]) / 1024


def _memory(ours, empty):
    resident, floor = (_megabytes(process, "VmRSS") for process in (ours, empty))
    return Figure("memory, typical, no window open", resident / floor, 1.5, "x",
                  f"{resident:.1f} MB resident; the empty program {floor:.1f} MB")


@contextmanager
def _notifications(lab):
    """Yields a function that waits for the next notification, and returns when it crossed the session bus."""
    command = ["dbus-monitor", "--profile", "type=method_call,member=Notify"]
    with processes.spawn(command, lab.environment, stdout=subprocess.PIPE, text=True) as monitor:

        def time_of_next(member):
            return next(float(line.split("\t")[1]) for line in monitor.stdout if line.endswith(f"\t{member}\n"))

        try:
            # A monitor gives up its name as it begins.
            time_of_next("NameLost")
            yield lambda: time_of_next("Notify")
        finally:
            processes.end(monitor)


def _latency(lab, size, application, beside=None):
    """Each line ends one app's session, and starts that of an app which has long been unused."""
    sensors = application.mac.sensors
    milliseconds = []
    with _notifications(lab) as next_notification:
        for count, app in enumerate(_DORMANT_APPS, len(lab.desktop.notifications.posted()) + 1):
            if beside:
                line = sensors.line_of([(beside, Sensor.CAMERA), (app, Sensor.MICROPHONE)])
            else:
                line = sensors.line(app, Sensor.CAMERA)
            start = time.time()
            sensors.emit(line)
            wait_until(lambda: len(lab.desktop.notifications.posted()) == count, "a notification", interval=0.1)
            milliseconds.append(1000 * (next_notification() - start))
            lab.desktop.notifications.dismiss_all()
    name = f"sensor line {'naming two apps ' if beside else ''}to notification, {size}"
    if not beside:
        yield Figure(f"{name}, first after idling", milliseconds[0], 20, "ms")
    yield Figure(name, median(milliseconds), 20, "ms", f"slowest {max(milliseconds):.1f} ms")


def _started(lab, stack, size):
    application = stack.enter_context(lab.application(size))
    for app in _DORMANT_APPS:
        application.mac.install(app, last_used=datetime.now() - timedelta(days=100))
    application.mac.install(_COMPANION, last_used=datetime.now())
    application.start()
    return application


def idle(lab):
    with ExitStack() as stack:
        empty = processes.spawn([lab.empty_program], lab.environment)
        stack.callback(processes.end, empty)
        typical, heavy = (_started(lab, stack, size) for size in ("typical", "heavy"))
        time.sleep(_SETTLING_SECONDS)

        before = _cpu_seconds(typical.process)
        time.sleep(_IDLE_SECONDS)
        used = _cpu_seconds(typical.process) - before
        yield _memory(typical.process, empty)
        yield Figure("idle CPU, typical", 100 * used / _IDLE_SECONDS, 0.1, "%",
                     f"{1000 * used:.0f} ms in {_IDLE_SECONDS} s")
        yield from _latency(lab, "typical", typical)
        yield from _latency(lab, "heavy", heavy)
        yield from _latency(lab, "typical", typical, beside=_COMPANION)


def _log_writes(history):
    """From now on, triggers note each row that is written to any table."""
    with closing(sqlite3.connect(history.file, timeout=30, isolation_level=None)) as database:
        tables = database.execute("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%'")
        script = "CREATE TABLE writes (row TEXT);"
        for (table,) in tables.fetchall():
            key = database.execute("SELECT name FROM pragma_table_info(?)", [table]).fetchone()[0]
            for change, row in (("INSERT", "new"), ("UPDATE", "new"), ("DELETE", "old")):
                script += (f"CREATE TRIGGER {change}_{table} AFTER {change} ON {table} "
                           f"BEGIN INSERT INTO writes VALUES ('{change} {table} ' || {row}.{key}); END;")
        database.executescript(f"BEGIN IMMEDIATE; {script} COMMIT")


def writes(lab):
    """Two hours around midnight, on a clock that runs fast."""
    hours = 2
    # What may be written, and how often for each row.
    allowed = {
        "heartbeats": (r"UPDATE meta heartbeat", 60 * hours + 1),
        "hourly marks": (r"\w+ keyboardApps .*|UPDATE meta cli_hosts.*", hours),
        "daily marks": (r"INSERT coverage .*", 4),
        # Whether this week's notice is due is decided once a week, at the first tick that finds it undecided.
        "weekly marks": (r"(INSERT|UPDATE) meta report_posted(_at)?", 1),
    }
    start = datetime.now(ZoneInfo(lab.environment["TZ"])).replace(hour=23, minute=0, tzinfo=None)
    clock = FastClock(start, speed=300)
    with lab.application("typical", clock) as application:
        application.start()
        _log_writes(application.history)
        end = clock.now() + timedelta(hours=hours)
        while clock.now() < end:
            application.mac.sensors.announce()
            time.sleep(0.2)
        rows = application.history.query("SELECT row, count(*) AS count FROM writes GROUP BY row")

    counts = dict.fromkeys(allowed, 0)
    others = []
    for row in rows:
        kind = next((kind for kind, (pattern, most) in allowed.items()
                     if re.fullmatch(pattern, row.row) and row.count <= most), None)
        if kind:
            counts[kind] += row.count
        else:
            others += [row.row] * row.count
    if not counts["heartbeats"] and not others:
        raise RuntimeError("Not even a heartbeat was written")
    note = ", ".join([f"{count} {kind}" for kind, count in counts.items()] + sorted(set(others))[:5])
    yield Figure("history writes while idle, but for heartbeats and marks", len(others), 0, "", f"in {hours} h: {note}")
