"""What every end-to-end test starts from. Run one with: ctest --preset debug -R e2e.<class>.<name without test_>"""

import os
import re
import sys
import unittest
from contextlib import closing
from datetime import datetime
from pathlib import Path

from macfolder import App, Mac
from testbed import Application, Desktop, FastClock, processes, wait_until

BUILD = Path(os.environ["HALVORIN_BUILD"])
#: A build of the version before, for the tests that go back and forth between the two.
PREVIOUS = Path(os.environ["HALVORIN_PREVIOUS_BUILD"]) if os.environ.get("HALVORIN_PREVIOUS_BUILD") else None

#: A Wednesday morning, far from a midnight and from the weekly notice.
START = datetime(2026, 3, 4, 10)

NOTES = App("Notes", "com.acme.notes")
MEET = App("Meet", "com.acme.meet")
REMOTE = App("Screen Sharing", "com.apple.screensharing.agent")

_SANITIZER_REPORT = re.compile(r"(ERROR|SUMMARY): \w+Sanitizer|runtime error:")


class OffscreenTest(unittest.TestCase):
    """Halvorin installed on a Mac folder, set up but not started, with neither a display nor D-Bus."""

    #: How many times as fast Halvorin's clocks run. At 20 a heartbeat comes every three seconds.
    speed = 20

    maxDiff = None

    def setUp(self):
        self.desktop = self.enterContext(Desktop())
        self.addCleanup(self._check_that_nothing_is_left)
        self.start_desktop()

        self.mac = Mac.create(self.desktop.folder / "mac")
        self.mac.install(NOTES)
        self.mac.install(MEET)
        self.clock = self.enterContext(FastClock(START, self.speed))
        self.app = Application(self.mac, self.desktop.environment, self.clock)
        self.app.install(BUILD / "Halvorin.app")
        self.app.set_preferences(onboardingDone=True)
        self.history = self.app.history
        self.addCleanup(self._end_application)

    def start_desktop(self):
        pass

    def wait_for_alert(self, **columns):
        """The one alert with these values."""
        alerts = self.app.wait_until(lambda: self.history.alerts(**columns), f"an alert with {columns}")
        self.assertEqual(len(alerts), 1, alerts)
        return alerts[0]

    def wait_for_sensors(self, *uses):
        """Until the open sessions are exactly these (app, sensor name) pairs."""
        wanted = sorted((app.bundle_id, sensor) for app, sensor in uses)
        self.app.wait_until(
            lambda: sorted((row.bundleID, row.sensor) for row in self.history.sessions(ended=None)) == wanted,
            f"the open sessions to be {wanted}")

    def alert_summary(self):
        """The type and the app's name of every alert."""
        return sorted((alert.type, alert.appName) for alert in self.history.alerts())

    def _end_application(self):
        # Ending it in good order is a test of its own, and the moment at which leaks are reported.
        with closing(self.app):
            status = self.app.stop() if self.app.is_running() else 0
        print(*dict.fromkeys(self.app.log), sep="\n", file=sys.stderr)
        self.assertEqual(status, 0)
        self.assertEqual(list(filter(_SANITIZER_REPORT.search, self.app.log)), [])

    def _check_that_nothing_is_left(self):
        wait_until(lambda: not processes.running_from(self.desktop.folder / "mac"), "Halvorin's processes to end")


class DesktopTest(OffscreenTest):
    """The same on a real desktop: a screen, a window manager, a system tray, notifications and accessibility."""

    def start_desktop(self):
        self.desktop.start()
        self.notifications = self.desktop.notifications

    def wait_for_notice(self, text):
        """Until the tray shows a text with these words in it."""
        return self.desktop.open_tray().wait_for(re.compile(re.escape(text)))

    def wait_for_no_notice(self, text):
        tray = self.desktop.open_tray()
        tray.wait_for_no(re.compile(re.escape(text)))
        self.assertTrue(tray.is_showing())
