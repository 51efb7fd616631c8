"""Starting, alerting, handing over and stopping."""

import sqlite3
from contextlib import closing

from harness import MEET, NOTES, DesktopTest, OffscreenTest
from macfolder import App, Sensor, Service
from testbed import PATIENCE, processes


class Alerts(DesktopTest):
    def test_a_new_grant_is_stored_notified_and_marked_fine(self):
        self.mac.privacy.grant(MEET, Service.SCREEN_RECORDING)
        self.app.start()
        self.mac.privacy.grant(NOTES, Service.ACCESSIBILITY)

        notification = self.notifications.wait_for("Notes got Accessibility")
        self.assertEqual(notification.body, "It can now control your Mac and see what is on screen.")
        self.assertEqual([(alert.bundleID, alert.state) for alert in self.history.alerts()], [(NOTES.bundle_id, "new")])

        self.notifications.press(notification, "It's fine")
        self.wait_for_alert(state="fine")
        self.assertEqual(self.notifications.posted(), [notification])
        self.assertEqual(self.desktop.windows(), [])

    def test_reviewing_opens_system_settings_and_revoking_withdraws(self):
        self.app.start()
        self.mac.privacy.grant(NOTES, Service.FULL_DISK_ACCESS)
        self.mac.privacy.grant(MEET, Service.SCREEN_RECORDING)

        self.notifications.press(self.notifications.wait_for("Notes got Full Disk Access"), "Review access")
        self.assertEqual(self.app.wait_until(self.mac.opened, "a link"),
                         [["x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"]])

        self.notifications.wait_for("Meet got Screen Recording")
        self.mac.privacy.revoke(MEET, Service.SCREEN_RECORDING)
        self.app.wait_until(lambda: not self.notifications.showing(), "the notification to be withdrawn")
        self.assertEqual({alert.appName: alert.state for alert in self.history.alerts()},
                         {"Notes": "new", "Meet": "reviewed"})

    def test_a_name_is_never_markup(self):
        spy = App('<a href="x">%1 &amp; <b>', "com.acme.spy")
        self.mac.install(spy)
        self.app.start()
        self.mac.tap_keyboard(spy)

        notification = self.notifications.wait_for("A new app is reading your keystrokes")
        self.assertEqual(notification.body, f"{spy.name} started listening to everything you type.")
        self.assertNotIn("<", notification.markup)


class SecondLaunch(DesktopTest):
    def test_hands_over_to_the_running_copy(self):
        self.app.start()
        stream = self.mac.sensors.stream_pid()

        self.assertEqual(self.app.spawn().wait(PATIENCE), 0)
        self.desktop.window("Weekly Report")
        self.assertEqual(self.history.meta("clean_exit"), "0")
        self.assertEqual(self.mac.sensors.stream_pid(), stream)


class Lifecycle(OffscreenTest):
    def test_watches_without_a_display_and_without_dbus(self):
        self.mac.sensors.start(MEET, Sensor.CAMERA)
        self.app.start()
        self.wait_for_sensors((MEET, "camera"))
        self.mac.privacy.grant(NOTES, Service.ACCESSIBILITY)
        self.wait_for_alert(title="Notes got Accessibility", state="new")
        self.assertEqual(self.app.spawn().wait(PATIENCE), 0)

    def test_sigterm_leaves_a_clean_exit_and_no_child(self):
        self.app.start()
        self.assertEqual(self.history.meta("clean_exit"), "0")
        self.assertIn(self.mac.sensors.stream_pid(), processes.running_from(self.mac.root))

        self.assertEqual(self.app.stop(), 0)
        self.assertEqual(self.history.meta("clean_exit"), "1")
        self.assertEqual(processes.running_from(self.mac.root), [])

    def test_a_root_that_is_no_folder_ends_the_start(self):
        roots = ["", str(self.mac.file("/nowhere")), str(self.mac.file("/system.json"))]
        for root in roots:
            self.assertEqual(self.app.spawn(HALVORIN_ROOT=root).wait(PATIENCE), 2, root)
        self.app.close()
        self.assertCountEqual(self.app.log, [f"HALVORIN_ROOT is not a folder: {root}" for root in roots])
        self.assertEqual(list(self.desktop.folder.iterdir()), [self.mac.root])


class OpeningTheHistory(DesktopTest):
    def setUp(self):
        super().setUp()
        self.app.start()
        self.mac.privacy.grant(NOTES, Service.ACCESSIBILITY)
        self.wait_for_alert()
        self.app.stop()

    def set_aside(self):
        return list(self.history.folder.glob("halvorin-damaged-*.sqlite"))

    def test_a_damaged_one_is_set_aside(self):
        healthy = self.history.file.read_bytes()
        damaged = healthy[:4096] + b"\xff" * (len(healthy) - 4096)
        self.history.file.write_bytes(damaged)

        self.app.start()
        self.assertEqual([file.read_bytes() for file in self.set_aside()], [damaged])
        self.mac.privacy.grant(MEET, Service.ACCESSIBILITY)
        self.assertEqual(self.wait_for_alert().appName, "Meet")
        self.wait_for_notice("history file was damaged")

    def test_a_locked_one_stays(self):
        with closing(sqlite3.connect(self.history.file, isolation_level=None)) as holder:
            holder.executescript("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE")
            self.app.launch()
            self.wait_for_notice("so it is not watching")
            self.app.stop()

        self.app.start()
        self.assertEqual(self.set_aside(), [])
        self.assertEqual(self.alert_summary(), [("permission", "Notes")])
