"""The sample Mac, and the command that starts Halvorin on it."""

import subprocess
import sys
import tempfile
import unittest
from datetime import datetime
from pathlib import Path

from harness import BUILD
from macfolder import Mac
from sample import past
from testbed import Application, processes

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

    def test_runs_without_a_display(self):
        run = subprocess.run([sys.executable, "-B", "-m", "sample", "run", BUILD, "--headless", "--mac",
                              self.folder / "mac"], stdout=subprocess.PIPE, text=True, check=True)

        for text in ("Alert: Lumoview got Screen Recording", "Alert: Someone is controlling your Mac"):
            self.assertIn(text, run.stdout)
        pictures = {file.stem for file in Path(run.stdout.split()[-1]).glob("*.png")}
        self.assertLessEqual({"setup", "tray", "report-overview", "ai-apps", "settings-general"}, pictures)
        self.assertEqual(processes.running_from(self.folder), [])
