"""Child processes that are never left behind."""

import os
import signal
import subprocess
from contextlib import suppress
from pathlib import Path


def spawn(command, environment, **options):
    """Starts a program in a session of its own. It is told to end when we end, however we do."""
    options = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL} | options
    return subprocess.Popen(["setpriv", "--pdeathsig", "TERM", *map(str, command)], env=environment,
                            start_new_session=True, **options)


def end(process):
    """Ends a spawned program and all that it started."""
    process.terminate()
    with suppress(subprocess.TimeoutExpired):
        process.wait(5)
    with suppress(ProcessLookupError):
        os.killpg(process.pid, signal.SIGKILL)
    process.wait()


def running_from(folder):
    """The ids of the processes whose command line names something inside `folder`."""
    pids = []
    # A process may end between listing /proc and reading its line, so each one is read on its own and one that is
    # gone is simply not counted.
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        with suppress(OSError):
            if bytes(folder) + b"/" in (Path("/proc") / entry / "cmdline").read_bytes():
                pids.append(int(entry))
    return pids
