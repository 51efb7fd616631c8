"""The sample Mac, and the command that starts Halvorin on it."""

import tempfile
import unittest
from datetime import datetime
from pathlib import Path

from harness import BUILD
from macfolder import Mac
from sample import past
from testbed import Application

ALERT_TYPES = {"permission", "agent", "keyboard", "remote", "mic", "startup", "sleeper"}


class SampleMac(unittest.TestCase):
    def setUp(self):
        self.folder = Path(self.enterContext(tempfile.TemporaryDirectory()))

    def test_has_two_full_weeks_whenever_it_is_made(self):
        for now in (datetime(2026, 3, 2, 7, 30), datetime(2026, 3, 8, 22)):
            with self.subTest(now):
                application = Application(Mac.create(self.folder / f"{now:%A}"), {})
                application.install(BUILD / "Halvorin.app")
                past.live_through(application, BUILD / "tools/replay/halvorin-replay", now)

                alerts = application.history.alerts()
                self.assertEqual(len(alerts), 2 * len(ALERT_TYPES))
                for week in (alerts[:len(ALERT_TYPES)], alerts[len(ALERT_TYPES):]):
                    self.assertEqual({alert.type for alert in week}, ALERT_TYPES)
                self.assertEqual({alert.state for alert in alerts}, {"new", "reviewed", "fine"})
                days = application.history.query(
                    "SELECT DISTINCT date(started, 'localtime') AS day FROM sensorSessions ORDER BY day")
                self.assertEqual((len(days), days[-1].day), (15, f"{now:%Y-%m-%d}"))
                self.assertEqual(application.history.sessions(ended=None), [])
