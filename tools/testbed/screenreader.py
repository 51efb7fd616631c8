"""The screen reader Orca on the test's desktop, and what it says as real keys are pressed."""

import re
import sys
import time
from contextlib import suppress
from pathlib import Path

from . import processes
from .seen import as_seen
from .waiting import PATIENCE, wait_until

_MAIN = Path(__file__).with_name("orca_main.py")
_GREETING = "Screen reader on."

# "12:04:26.366747 - SPEECH OUTPUT: 'Review push button.'{'established': False}": the voice and its settings follow,
# as a list of them for what the review of a window reads.
_UTTERANCE = re.compile(r"^[\d:.]+ - SPEECH OUTPUT: '(.*)'(?: voice=\w+)? ?(?:\[?\{.*\}\]?)?$", re.DOTALL)
_UTTERANCE_START = re.compile(r"^[\d:.]+ - SPEECH OUTPUT: '")
_FURTHER_LINE = " " * 18

#: How long Orca says nothing new before we take it that it has said all it will about a key.
QUIET = 0.8


class ScreenReader:
    """Orca, started on a desktop's display and buses. It speaks to nothing, but logs each utterance."""

    def __init__(self, desktop):
        self._desktop = desktop
        folder = desktop.folder / "orca"
        folder.mkdir()
        self._log = folder / "debug.txt"
        self._settings = folder / "settings"
        self._errors = folder / "errors.txt"
        self._process = None
        self._read = 0
        self._said = []
        self._pending = None
        #: When Orca last said something.
        self._spoken = time.monotonic()

    def start(self):
        with self._errors.open("w") as errors:
            self._process = processes.spawn(["/usr/bin/python3", "-B", _MAIN, self._log, self._settings],
                                            self._desktop.environment, stderr=errors)
        self._desktop.callback(self.stop)
        wait_until(lambda: _GREETING in self.speech() or self._process.poll() is not None, "the screen reader to start")
        if self._process.poll() is not None:
            self._process = None
            raise RuntimeError(f"Orca did not start:\n{self._errors.read_text()}")

    def stop(self):
        """Orca leaves in good order on SIGTERM; anything it started goes with it."""
        if self._process:
            process, self._process = self._process, None
            processes.end(process)
            if process.returncode != 0:
                raise AssertionError(f"Orca ended with status {process.returncode}")

    def speech(self):
        """All that Orca has said so far, one utterance an item."""
        self._read_on()
        return list(self._said)

    def _read_on(self):
        with suppress(FileNotFoundError), self._log.open("rb") as log:
            log.seek(self._read)
            lines = log.read().split(b"\n")
            # A line that Orca is still writing waits for the next look.
            self._read += sum(len(line) + 1 for line in lines[:-1])
            for line in lines[:-1]:
                self._take(line.decode(errors="replace"))

    def _take(self, line):
        # Orca indents the further lines of an utterance that has several.
        if self._pending is not None and line.startswith(_FURTHER_LINE):
            line = self._pending + "\n" + line[len(_FURTHER_LINE):]
        self._pending = None
        if match := _UTTERANCE.match(line):
            # The isolates around an app's name are default-ignorable characters, which are not pronounced.
            self._said.append(as_seen(match[1]))
            self._spoken = time.monotonic()
        elif _UTTERANCE_START.match(line):
            self._pending = line

    def press(self, keys, *expected, then=None, timeout=PATIENCE):
        """Presses keys as xdotool names them, and returns what Orca says about it, as `hear` does."""
        return self.hear(lambda: self._desktop.key(keys), keys, *expected, then=then, timeout=timeout)

    def hear(self, action, what, *expected, then=None, timeout=PATIENCE):
        """Does `action`, and waits until Orca has said what matches each of the patterns `expected`, in that order
        (or anything, if none are given), then for `then()` to return, if given (for what the action set going to
        end), and then for Orca to go quiet. Returns all it said since the action, one utterance an item. `what` names
        the action in the test's log."""
        self._wait_for_quiet()
        before = len(self.speech())
        started = time.monotonic()
        action()

        def heard():
            said = self.speech()[before:]
            return said and _in_order(said, expected)

        try:
            wait_until(heard, f"Orca to say {[pattern.pattern for pattern in expected]} after {what}", timeout)
        except AssertionError as error:
            said = self.speech()[before:]
            self._tell(what, said, time.monotonic() - started)
            raise AssertionError(f"{error}; it said {said}") from None
        if then:
            then()
            # What that end brings is said after it, so the quiet counts from there.
            self._spoken = max(self._spoken, time.monotonic())
        self._wait_for_quiet()
        said = self.speech()[before:]
        self._tell(what, said, self._spoken - started)
        return said

    def _wait_for_quiet(self):
        """Until Orca has said nothing new for a while."""
        def quiet():
            self._read_on()
            return time.monotonic() - self._spoken >= QUIET

        wait_until(quiet, "Orca to go quiet")

    @staticmethod
    def _tell(what, said, seconds):
        """Every step's speech goes to the test's log, which is what a failure is judged by."""
        lines = [f"SPEECH OUTPUT: '{utterance}'" for utterance in said] or ["(nothing)"]
        print(f"Orca after {what} ({seconds:.2f} s):", *lines, sep="\n    ", file=sys.stderr)


def _in_order(said, patterns):
    speech, position = "\n".join(said), 0
    for pattern in patterns:
        if not (found := pattern.search(speech, position)):
            return False
        position = found.end()
    return True
