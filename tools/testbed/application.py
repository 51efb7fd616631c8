import os
import resource
import shutil
import signal
import subprocess
import sys
import sysconfig
import threading
import time
from contextlib import suppress
from datetime import datetime, timedelta
from pathlib import Path

from macfolder import HOME

from . import processes
from .history import History
from .waiting import PATIENCE, wait_until

_FAKETIME = f"/usr/lib/{sysconfig.get_config_var('MULTIARCH')}/faketime/libfaketimeMT.so.1"


class _ClockKeeper:
    """A process that holds the semaphore and shared memory through which libfaketime's copies in a family agree.

    libfaketime makes them in the first process of a family that loads it, and removes them when that process ends.
    A process that the first one started, and that loads libfaketime only after the first has ended (a Halvorin that
    restarts itself), finds them gone and exits at once. Kept by a process of its own, they last as long as the test.
    """

    def __init__(self, variables):
        self._process = subprocess.Popen(["sh", "-c", 'echo "$FAKETIME_SHARED"; read -r _'],
                                         env=dict(os.environ, **variables), stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, text=True)
        self.names = self._process.stdout.readline().strip()
        if len(self.names.split()) != 2:
            self._end()
            raise RuntimeError(f"libfaketime made no semaphore and shared memory, but {self.names!r}")

    def close(self):
        self._end()
        # libfaketime leaves them behind when its process ends in some ways; on Linux they are files in /dev/shm.
        semaphore, memory = self.names.split()
        for name in (f"sem.{semaphore[1:]}", memory[1:]):
            with suppress(FileNotFoundError):
                os.unlink(f"/dev/shm/{name}")

    def _end(self):
        with suppress(BrokenPipeError):
            self._process.stdin.close()
        self._process.wait(PATIENCE)
        self._process.stdout.close()


class FastClock:
    """Time that runs `speed` times as fast as the real one, and goes on from one start of a program to the next."""

    def __init__(self, start, speed):
        self._start = start
        self._speed = speed
        self._real_start = time.monotonic()
        self._keeper = _ClockKeeper({"LD_PRELOAD": _FAKETIME, "FAKETIME": f"@{start:%Y-%m-%d %H:%M:%S}"})

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self._keeper.close()

    def now(self):
        return self._start + timedelta(seconds=(time.monotonic() - self._real_start) * self._speed)

    def skip(self, span):
        """Holds for programs that start from now on."""
        self._start += span

    def variables(self):
        return [f"LD_PRELOAD={_FAKETIME}", f"FAKETIME=@{self.now():%Y-%m-%d %H:%M:%S} x{self._speed}",
                f"FAKETIME_SHARED={self._keeper.names}", "NO_FAKE_STAT=1", "FAKETIME_DONT_FAKE_MONOTONIC=0",
                "ASAN_OPTIONS=verify_asan_link_order=0"]


class SettableClock:
    """A wall clock that runs as the real one and that a test sets forward and back while programs run, as a user would.

    The clocks that count from the boot are left alone, as the system leaves them when its wall clock is set."""

    def __init__(self, start, folder):
        self._file = folder / "faketime.rc"
        self._offset = start - datetime.now()
        self._write()

    def now(self):
        return datetime.now() + self._offset

    def change(self, span):
        """Holds at once, for programs that run already too."""
        self._offset += span
        self._write()

    def variables(self):
        return [f"LD_PRELOAD={_FAKETIME}", f"FAKETIME_TIMESTAMP_FILE={self._file}", "FAKETIME_NO_CACHE=1",
                "FAKETIME_DONT_FAKE_MONOTONIC=1", "NO_FAKE_STAT=1", "ASAN_OPTIONS=verify_asan_link_order=0"]

    def _write(self):
        written = self._file.with_suffix(".new")
        written.write_text(f"{self._offset.total_seconds():+.0f}\n")
        written.replace(self._file)


def _link_or_copy(source, target):
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)


class Application:
    """Halvorin, installed in the Applications folder of a Mac folder."""

    def __init__(self, mac, environment, clock=None):
        self.mac = mac
        self.environment = environment | {"HALVORIN_ROOT": str(mac.root)}
        self.clock = clock
        self.history = History(mac)
        self.bundle = mac.file("/Applications/Halvorin.app")
        self.executable = self.bundle / "Contents/MacOS/Halvorin"
        self.process = None
        #: The lines of standard error, of all runs.
        self.log = []
        self._runs = []
        self._confinement = []
        self._preloaded = []
        self._earlier_stream = None

    def install(self, built_bundle):
        # Linked where it can be: a sanitizer's build is hundreds of megabytes, and every test installs one. Halvorin
        # replaces its bundle only by renaming, so nothing it or a test does writes through a link into the build.
        shutil.copytree(built_bundle, self.bundle, copy_function=_link_or_copy)

    def reinstall(self, built_bundle):
        """Replaces the bundle with another build, as an update or a return to an older version would."""
        shutil.rmtree(self.bundle)
        self.install(built_bundle)

    def set_preferences(self, **values):
        """For the next start."""
        with self.mac.editing(f"{HOME}/Library/Preferences/app.halvorin.Halvorin.json") as preferences:
            preferences.update(values)

    def heed_file_modes(self):
        """From the next start on, file modes and owners bind Halvorin even when it runs as root."""
        if os.geteuid() == 0:
            self._confinement += ["setpriv", "--bounding-set=-dac_override,-dac_read_search,-fowner"]

    def forbid_openat2(self):
        """From the next start on, the kernel answers openat2 as one before Linux 5.6 does, or some containers' do."""
        self._confinement += [sys.executable, Path(__file__).with_name("without_openat2.py")]

    def preload(self, library):
        """From the next start on, `library` is loaded before the C library, after the clock's."""
        self._preloaded.append(str(library))

    def spawn(self, **variables):
        """Starts one more copy, and returns its process."""
        settings = self.clock.variables() if self.clock else []
        preloaded = [setting.partition("=")[2] for setting in settings if setting.startswith("LD_PRELOAD=")]
        settings = [setting for setting in settings if not setting.startswith("LD_PRELOAD=")]
        if preloaded or self._preloaded:
            settings.append("LD_PRELOAD=" + " ".join(preloaded + self._preloaded))
            # A build with AddressSanitizer would otherwise refuse to start behind a library loaded before its own.
            if "ASAN_OPTIONS=verify_asan_link_order=0" not in settings:
                settings.append("ASAN_OPTIONS=verify_asan_link_order=0")
        command = ["env", *settings, self.executable]
        process = processes.spawn(self._confinement + command, self.environment | variables, stderr=subprocess.PIPE,
                                  errors="replace")
        reader = threading.Thread(target=self._keep_log, args=[process.stderr], daemon=True)
        reader.start()
        self._runs.append((process, reader))
        return process

    def launch(self):
        """Starts Halvorin and waits for nothing. Reading the history before it is open can keep it from opening."""
        self._earlier_stream = self.mac.sensors.stream_pid()
        self.process = self.spawn()

    def start(self):
        """Starts Halvorin and waits until it has read every source once and follows the sensors."""
        before = self.history.meta("heartbeat")
        self.launch()
        self.wait_for_stream()
        self._wait_for_heartbeat_after(before)

    def wait_for_stream(self):
        """Until a new log tool streams, which is after the history is open."""
        self._earlier_stream = self.wait_until(
            lambda: (pid := self.mac.sensors.stream_pid()) != self._earlier_stream and pid, "a new sensor stream")

    def is_running(self):
        return self.process is not None and self.process.poll() is None

    def wait_until(self, condition, what, **options):
        """Gives up at once when Halvorin has ended."""

        def holds():
            if not self.is_running():
                raise AssertionError(f"Halvorin ended with status {self.process.returncode} before {what}")
            return condition()

        return wait_until(holds, what, **options)

    def wait_for_heartbeat(self):
        """Between two heartbeats, every source but the list of installed apps is read at least twice."""
        self._wait_for_heartbeat_after(self.history.meta("heartbeat"))

    def stop(self):
        """Sends SIGTERM, and returns the exit status."""
        self.process.terminate()
        return self.process.wait(PATIENCE)

    def kill(self):
        self.process.kill()
        self.process.wait()

    def fill_disk(self):
        """From now on the running Halvorin can write to no file. This takes no privileges and binds root too."""
        self._limit_file_size(0)

    def free_disk(self):
        self._limit_file_size(resource.getrlimit(resource.RLIMIT_FSIZE)[0])

    def close(self):
        for process, _ in self._runs:
            processes.end(process)
        # A copy that Halvorin started by restarting itself is no child of ours.
        for pid in processes.running_from(self.bundle):
            with suppress(ProcessLookupError):
                os.kill(pid, signal.SIGKILL)
        for _, reader in self._runs:
            reader.join(PATIENCE)

    def _wait_for_heartbeat_after(self, last):
        self.wait_until(lambda: self.history.meta("heartbeat") not in (None, last), "a heartbeat")

    def _limit_file_size(self, limit):
        resource.prlimit(self.process.pid, resource.RLIMIT_FSIZE, (limit, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))

    def _keep_log(self, stream):
        with stream:
            for line in stream:
                self.log.append(line.rstrip("\n"))
