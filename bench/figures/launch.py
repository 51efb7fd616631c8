"""From starting the real executable to its first heartbeat, against the start of the empty tray program."""

import sqlite3
import subprocess
import time
from contextlib import closing, contextmanager
from datetime import datetime, timedelta, timezone
from statistics import median

from testbed import processes, wait_until

from .figure import Figure

_RUNS = 11
_BUDGETS = {"typical": 5, "heavy": 10}


@contextmanager
def _launched(executable, environment):
    """Yields the process and the moment of its start, which leaves out what it takes us to start any program."""
    with processes.spawn(["sh", "-c", 'echo; read go; exec "$0"', executable], environment, stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, bufsize=0) as process:
        try:
            process.stdout.readline()
            start = time.perf_counter()
            process.stdin.write(b"\n")
            yield process, start
        finally:
            processes.end(process)


def _time_empty_program(lab):
    with _launched(lab.empty_program, lab.environment) as (process, start):
        if not process.stdout.readline():
            raise RuntimeError("The empty tray program did not start")
        return time.perf_counter() - start


def _time_halvorin(application):
    with closing(sqlite3.connect(application.history.file, isolation_level=None)) as history:
        # Heartbeats are kept to the second, and the last run has only just ended.
        last = f"{datetime.now(timezone.utc) - timedelta(minutes=1):%Y-%m-%dT%H:%M:%SZ}"
        history.execute("UPDATE meta SET value = ? WHERE key = 'heartbeat'", [last])
        with _launched(application.executable, application.environment) as (_, start):
            wait_until(lambda: history.execute("SELECT value FROM meta WHERE key = 'heartbeat'").fetchall() != [(last,)],
                       "the first heartbeat", interval=0.0005)
            return time.perf_counter() - start


def launch(lab):
    for size, budget in _BUDGETS.items():
        with lab.application(size) as application:
            # In turns, so that both meet the same load.
            times = [(_time_empty_program(lab), _time_halvorin(application)) for _ in range(_RUNS)]
        empty, ours = (1000 * median(column) for column in zip(*times))
        yield Figure(f"launch to first heartbeat, {size}", ours / empty, budget, "x",
                     f"{ours:.0f} ms; the empty program {empty:.0f} ms")
