"""Whatever breaks around Halvorin, it loses nothing and claims nothing falsely."""

import fcntl
import json
import os
import random
import re
import sqlite3
import struct
import subprocess
import sys
import time
import unittest
from contextlib import closing, contextmanager
from datetime import timedelta

from harness import BUILD, MEET, NOTES, PREVIOUS, REMOTE, START, DesktopTest, OffscreenTest
from macfolder import HOME, App, Sensor, Service
from testbed import History, SettableClock, wait_until


def make_changes(mac, name):
    """A grant, a launch item and a listener, of a new app. Returns the alerts that they deserve."""
    app = App(name, f"com.acme.{name.lower()}")
    mac.install(app)
    mac.privacy.grant(app, Service.SCREEN_RECORDING)
    mac.add_launch_item(f"{app}.helper", app.executable)
    mac.tap_keyboard(app)
    return [("keyboard", name), ("permission", name), ("startup", name)]


class Killing(OffscreenTest):
    def test_at_random_moments_neither_loses_nor_repeats_an_alert(self):
        seed = int(os.environ.get("HALVORIN_SEED", random.randrange(1 << 32)))
        print(f"HALVORIN_SEED={seed}", file=sys.stderr)
        dice = random.Random(seed)
        self.app.start()
        self.app.kill()

        expected = []
        for run in range(16):
            if run % 4 == 0:
                # Anywhere in a start, the opening of the history included.
                expected += make_changes(self.mac, f"Before{run}")
                self.app.launch()
                time.sleep(dice.uniform(0, 0.3))
            else:
                # Among the writes, just after one of the new alerts. More than ten new grants would pass for a backup.
                self.app.start()
                first = len(expected)
                for index in range(5):
                    expected += make_changes(self.mac, f"During{run}x{index}")
                last_before_kill = dice.randrange(first, len(expected))
                self.app.wait_until(lambda: self.history.alerts_after(last_before_kill), "alerts", interval=0)
            self.app.kill()
            self.assertTrue(self.history.is_sound())

        self.app.start()
        self.assertEqual(self.alert_summary(), sorted(expected))
        self.assertEqual({alert.state for alert in self.history.alerts()}, {"new"})
        for table in ("permissions", "loginItems", "keyboardApps"):
            self.assertEqual(len(self.history.rows(table, baseline=False)), len(expected) // 3, table)


    def test_in_a_start_that_stores_a_journal_neither_loses_nor_doubles_what_it_holds(self):
        seed = int(os.environ.get("HALVORIN_SEED", random.randrange(1 << 32)))
        print(f"HALVORIN_SEED={seed}", file=sys.stderr)
        dice = random.Random(seed)
        self.app.start()
        self.assertEqual(self.app.stop(), 0)

        # What a run that could not store anything for a while leaves: its alerts, and a camera session still open.
        stamp = lambda date: date.strftime("%Y-%m-%d %H:%M:%S.000")
        seen = self.clock.now()
        alerts = [{"type": "sleeper", "dedupeKey": f"sleeper|com.acme.flood|camera|{n}", "bundleID": "com.acme.flood",
                   "appName": "Flood", "title": "A sleeping app turned on your camera", "body": f"Flood {n}.",
                   "detail": "turned on your camera.", "at": stamp(seen - timedelta(minutes=5))} for n in range(3000)]
        session = {"sensor": "camera", "bundleID": MEET.bundle_id, "name": MEET.name,
                   "at": stamp(seen - timedelta(minutes=10)), "start": True, "locked": False}
        journal = self.history.folder / "halvorin-unsaved.json"
        journal.write_text(json.dumps({"version": 2, "from": stamp(seen - timedelta(minutes=10)), "to": stamp(seen),
                                       "endedOnPurpose": False, "alerts": alerts, "sessions": [session]}))
        journal.chmod(0o600)

        for _ in range(8):
            self.app.launch()
            time.sleep(dice.uniform(0.1, 1))
            self.app.kill()
            self.assertTrue(self.history.is_sound())

        self.app.start()
        self.app.wait_until(lambda: not journal.exists(), "the journal to be stored")
        count = lambda statement: self.history.query(statement)[0].n
        self.assertEqual(count("SELECT count(*) AS n FROM alerts WHERE bundleID = 'com.acme.flood'"), 3000)
        self.assertEqual(count("SELECT count(*) AS n FROM appEvents WHERE bundleID = 'com.acme.flood'"), 3000)
        [stored] = self.history.sessions(bundleID=MEET.bundle_id)
        self.assertEqual((stored.started, stored.ended), (session["at"], stamp(seen)))


class AfterACrash(DesktopTest):
    def test_the_unwatched_time_is_admitted(self):
        self.app.start()
        self.mac.sensors.start(MEET, Sensor.CAMERA)
        self.wait_for_sensors((MEET, "camera"))
        self.app.wait_for_heartbeat()
        self.app.kill()
        last_alive = self.history.meta("heartbeat")
        wait_until(lambda: not self.mac.sensors.stream_pid(), "the log tool to end with Halvorin")

        self.mac.sensors.stop(MEET)
        self.clock.skip(timedelta(hours=2))
        self.app.start()
        [session] = self.history.sessions()
        self.assertEqual(session.ended[11:19], last_alive[11:19])
        self.wait_for_notice("stopped unexpectedly and was not running from Today " + last_alive[11:16])


class FullDisk(DesktopTest):
    def test_is_admitted_and_what_happened_meanwhile_is_kept(self):
        self.app.start()
        self.app.fill_disk()
        expected = make_changes(self.mac, "Spy") + [("remote", REMOTE.name)]
        self.mac.sensors.start(REMOTE, Sensor.SCREEN)
        # The tile names the apps behind it after its own name.
        self.desktop.open_tray().wait_for(re.compile(rf"^Remote, .*{re.escape(REMOTE.name)}"), "push button")
        self.mac.sensors.stop(REMOTE)

        self.wait_for_notice("cannot save its history")
        self.assertEqual(self.history.alerts(), [])

        self.app.free_disk()
        self.wait_for_no_notice("cannot save its history")
        self.app.wait_for_heartbeat()
        self.assertEqual(self.alert_summary(), sorted(expected))
        self.app.wait_until(lambda: len(self.notifications.posted()) == len(expected), "a notification for each")
        [session] = self.history.sessions()
        self.assertLess(session.started, session.ended)
        self.assertTrue(self.history.is_sound())


    def test_across_a_quit_is_admitted_at_the_next_start(self):
        self.app.start()
        self.app.fill_disk()
        self.mac.sensors.start(REMOTE, Sensor.SCREEN)
        self.wait_for_notice("cannot save its history. Check that your disk has free space.")
        self.mac.sensors.stop(REMOTE)
        self.assertEqual(self.app.stop(), 0)
        self.assertEqual(self.history.alerts(), [])

        self.clock.skip(timedelta(hours=1))
        self.app.start()
        self.wait_for_notice("Halvorin could not save what it saw from Today")
        self.wait_for_no_notice("stopped unexpectedly")

    def test_a_setting_changed_meanwhile_holds_and_is_saved_once_there_is_room(self):
        self.app.start()
        self.app.fill_disk()
        self.desktop.open_tray().wait_for(re.compile("^Settings…"), "push button").press()
        settings = self.desktop.window("Halvorin Settings")
        settings.wait_for("Alerts", "page tab").press()
        settings.wait_for("Someone controls your Mac remotely", "check box").press()
        self.desktop.key("Escape")
        self.wait_for_notice("Halvorin cannot save its settings. Check that your disk has free space.")
        self.wait_for_notice("1 alert type is switched off.")

        self.app.free_disk()
        self.wait_for_no_notice("cannot save its settings")
        preferences = self.mac.file(f"{HOME}/Library/Preferences/app.halvorin.Halvorin.json")
        saved = json.loads(preferences.read_bytes())
        self.assertEqual((saved["onboardingDone"], saved["alert.remote"]), (True, False))


class FailingDisk(DesktopTest):
    """The data folder on a disk of its own, which then fails as a dying disk does: each read and write is an I/O
    error. Taken from the kernel itself (ext4's shutdown), so SQLite meets the errors that it would meet on a Mac."""

    def setUp(self):
        super().setUp()
        if os.geteuid() != 0:
            self.skipTest("only root can mount a disk")
        image = self.desktop.folder / "disk.img"
        with image.open("wb") as disk:
            disk.truncate(64 << 20)
        self.data = self.mac.file(f"{HOME}/Library/Application Support/Halvorin")
        self.data.mkdir(parents=True)
        try:
            subprocess.run(["mkfs.ext4", "-q", image], check=True, capture_output=True)
            subprocess.run(["mount", "-o", "loop", image, self.data], check=True, capture_output=True)
        except (OSError, subprocess.CalledProcessError) as error:
            self.skipTest(f"no disk of its own: {error}")
        # Lazily, since it runs before Halvorin has ended.
        self.addCleanup(lambda: os.path.ismount(self.data) and self.unmount())

    def unmount(self):
        subprocess.run(["umount", "--lazy", self.data], check=True)

    def fail_disk(self):
        shutdown, without_flushing_the_log = 0x8004587D, 2
        folder = os.open(self.data, os.O_RDONLY)
        try:
            fcntl.ioctl(folder, shutdown, struct.pack("I", without_flushing_the_log))
        finally:
            os.close(folder)

    def test_is_told_as_an_error_of_the_disk_and_never_as_quiet(self):
        self.app.start()
        self.fail_disk()
        self.mac.privacy.grant(NOTES, Service.SCREEN_RECORDING)
        self.wait_for_notice("Halvorin cannot save its history. The disk that holds its history file reports an error. "
                             "Check the disk with First Aid in Disk Utility.")
        self.assertIsNone(self.desktop.open_tray().find("All quiet"))
        self.assertIsNone(self.desktop.open_tray().find(re.compile("free space")))

    def test_unmounted_while_running_is_told_and_written_no_more(self):
        self.app.start()
        self.unmount()
        self.mac.privacy.grant(NOTES, Service.SCREEN_RECORDING)
        self.wait_for_notice("Its history file was moved away from ~/Library/Application Support/Halvorin, or the disk "
                             "that holds it was removed.")
        self.assertIsNone(self.desktop.open_tray().find("All quiet"))
        self.assertEqual(self.notifications.posted(), [])

    def test_at_the_start_is_told_as_an_error_of_the_disk(self):
        self.app.start()
        self.assertEqual(self.app.stop(), 0)
        self.fail_disk()
        self.app.launch()
        self.wait_for_notice("could not open or replace its history file, so it is not watching. The disk that holds "
                             "its history file reports an error.")


class FailingHistoryFile(DesktopTest):
    """The history's own writes fail with an I/O error while the rest of its folder can still be written, as where the
    file lies on bad sectors of a disk."""

    def setUp(self):
        super().setUp()
        self.fault = self.desktop.folder / "fault"
        self.app.preload(BUILD / "tests/e2e/libfailing-history-writes.so")
        self.app.environment["FAILING_HISTORY_WRITES"] = str(self.fault)

    def test_is_told_as_an_error_of_the_disk_whether_or_not_the_disk_can_be_asked_and_loses_nothing(self):
        self.app.start()
        # Whether a nameless file can be made beside it, by which the disk is asked whether it is full.
        for number, fault in enumerate(["nameless files can be made", "no-nameless-files"]):
            app = App(f"Spy{number}", f"com.acme.spy{number}")
            self.mac.install(app)
            self.fault.write_text(fault)
            self.mac.privacy.grant(app, Service.SCREEN_RECORDING)
            self.wait_for_notice("Halvorin cannot save its history. The disk that holds its history file reports an "
                                 "error. Check the disk with First Aid in Disk Utility.")
            tray = self.desktop.open_tray()
            self.assertIsNone(tray.find("All quiet"), fault)
            self.assertIsNone(tray.find(re.compile("free space")), fault)
            self.assertIsNotNone(tray.find("Nothing new is being saved"), fault)
            self.assertEqual(self.history.alerts(appName=app.name), [], fault)

            self.fault.unlink()
            self.wait_for_no_notice("cannot save its history")
            self.notifications.wait_for(f"{app.name} got Screen Recording")
            self.assertEqual(len(self.history.alerts(appName=app.name)), 1, fault)
        self.assertTrue(self.history.is_sound())

    def test_moved_away_while_running_is_told_and_what_came_meanwhile_is_stored_once_it_is_back(self):
        self.app.start()
        aside = self.history.file.with_name("moved.sqlite")
        self.history.file.rename(aside)
        self.mac.privacy.grant(NOTES, Service.SCREEN_RECORDING)
        self.mac.sensors.start(REMOTE, Sensor.SCREEN)
        self.wait_for_notice("Its history file was moved away from ~/Library/Application Support/Halvorin, or the disk "
                             "that holds it was removed.")
        self.assertIsNone(self.desktop.open_tray().find("All quiet"))
        self.mac.sensors.stop(REMOTE)

        aside.rename(self.history.file)
        self.wait_for_no_notice("cannot save its history")
        self.notifications.wait_for("Notes got Screen Recording")
        self.app.wait_until(lambda: self.history.sessions(ended=None) == [] and self.history.sessions(), "the session")
        self.assertEqual(self.alert_summary(), [("permission", NOTES.name), ("remote", REMOTE.name)])
        self.assertTrue(self.history.is_sound())


class HistoryFile(DesktopTest):
    def test_held_by_another_program_at_the_start_is_waited_out(self):
        self.app.start()
        self.assertEqual(self.app.stop(), 0)
        with closing(sqlite3.connect(self.history.file, isolation_level=None)) as holder:
            holder.execute("BEGIN EXCLUSIVE")
            self.app.launch()
            self.wait_for_notice("Another program holds its history file. Halvorin waits until it lets go.")
            time.sleep(2)
        self.app.wait_for_stream()
        self.wait_for_no_notice("Another program holds its history file")
        self.mac.privacy.grant(NOTES, Service.SCREEN_RECORDING)
        self.notifications.wait_for("Notes got Screen Recording")
        self.wait_for_alert(type="permission")

    def test_that_can_only_be_read_is_written_as_soon_as_it_can_be(self):
        if os.geteuid() != 0:
            self.skipTest("only root can give a file away")
        self.app.start()
        self.assertEqual(self.app.stop(), 0)
        # Another user's file, whose mode Halvorin cannot change as it does that of its own.
        owner = self.history.file.stat().st_uid
        os.chown(self.history.file, 65534, -1)
        self.history.file.chmod(0o644)
        self.app.heed_file_modes()
        self.app.launch()
        self.app.wait_for_stream()
        self.mac.sensors.start(REMOTE, Sensor.SCREEN)
        self.wait_for_notice("Its history file can only be read.")

        os.chown(self.history.file, owner, -1)
        self.wait_for_alert(type="remote")
        self.wait_for_no_notice("cannot save its history")
        self.mac.sensors.stop(REMOTE)
        self.app.wait_until(lambda: self.history.sessions(ended=None) == [] and self.history.sessions(), "the session")

    def test_in_a_folder_of_another_user_is_told_as_that_and_opened_once_it_may_be(self):
        if os.geteuid() != 0:
            self.skipTest("only root can give a folder away")
        self.app.start()
        self.assertEqual(self.app.stop(), 0)
        owner = self.history.folder.stat().st_uid
        os.chown(self.history.folder, 65534, -1)
        self.app.heed_file_modes()
        self.app.launch()
        self.wait_for_notice("so it is not watching. It may not write in ~/Library/Application Support/Halvorin, which "
                             "holds its history file. Give your account Read & Write access to that folder in its Get "
                             "Info window.")

        os.chown(self.history.folder, owner, -1)
        self.app.wait_for_stream()
        self.wait_for_no_notice("It may not write in")
        self.mac.privacy.grant(NOTES, Service.SCREEN_RECORDING)
        self.notifications.wait_for("Notes got Screen Recording")

    def test_of_a_newer_version_is_kept_as_it_was(self):
        self.app.start()
        self.assertEqual(self.app.stop(), 0)
        with closing(sqlite3.connect(self.history.file)) as database:
            database.execute("INSERT INTO migrations VALUES ('v7')")
            database.execute("ALTER TABLE alerts RENAME COLUMN body TO text")
            database.commit()
            database.execute("PRAGMA wal_checkpoint(TRUNCATE)")
        newer = {file.name: file.read_bytes() for file in self.history.folder.glob("halvorin.sqlite*")}

        self.app.launch()
        self.app.wait_for_stream()
        self.wait_for_notice("A newer version of Halvorin wrote the history on this Mac.")
        self.mac.privacy.grant(NOTES, Service.SCREEN_RECORDING)
        self.notifications.wait_for("Notes got Screen Recording")
        self.assertEqual(self.app.stop(), 0)

        self.assertEqual({file.name: file.read_bytes() for file in self.history.folder.glob("halvorin.sqlite*")}, newer)
        with closing(sqlite3.connect(self.history.folder / "halvorin-v6.sqlite")) as beside:
            self.assertEqual(beside.execute("SELECT appName FROM alerts").fetchall(), [("Notes",)])


    @unittest.skipUnless(PREVIOUS, "HALVORIN_PREVIOUS_BUILD names no build of the version before")
    def test_back_and_forth_with_the_version_before_loses_and_repeats_nothing(self):
        self.app.start()
        self.assertEqual(self.app.stop(), 0)

        # It keeps a history of its own beside this version's.
        self.app.reinstall(PREVIOUS / "Halvorin.app")
        beside = History(self.mac, "halvorin-v5.sqlite")
        self.app.launch()
        self.app.wait_for_stream()
        self.app.wait_until(lambda: beside.file.exists() and beside.meta("baseline_tcc"), "a baseline beside")
        spies = [App(f"Spy{n}", f"com.acme.spy{n}") for n in range(3)]
        for spy in spies:
            self.mac.install(spy)
            self.mac.privacy.grant(spy, Service.SCREEN_RECORDING)
            self.notifications.wait_for(f"{spy.name} got Screen Recording")
        self.mac.sensors.start(MEET, Sensor.CAMERA)
        self.app.wait_until(lambda: beside.sessions(), "a session beside")
        self.mac.sensors.stop(MEET)
        self.app.wait_until(lambda: beside.sessions()[0].ended, "the session to end")
        self.assertEqual(self.app.stop(), 0)
        notified = len(self.notifications.posted())
        [session] = beside.sessions()

        self.app.reinstall(BUILD / "Halvorin.app")
        self.app.start()
        self.app.wait_for_heartbeat()
        self.assertEqual(len(self.notifications.posted()), notified)
        self.assertEqual(sorted(alert.appName for alert in self.history.alerts()), [spy.name for spy in spies])
        self.assertEqual([(row.started, row.ended) for row in self.history.sessions()],
                         [(session.started, session.ended)])
        self.assertEqual(sum("Took over what an older version" in line for line in self.app.log), 1)

        self.assertEqual(self.app.stop(), 0)
        self.app.start()
        self.assertEqual(sum("Took over what an older version" in line for line in self.app.log), 1)


class SettingTheClock(DesktopTest):
    def test_forward_and_back_changes_no_length_of_use_wakes_no_sleeper_and_repeats_no_weekly_notice(self):
        clock = self.app.clock = SettableClock(START, self.desktop.folder)
        diary = App("Diary", "com.acme.diary")
        self.mac.install(diary, last_used=START - timedelta(days=2))
        self.app.start()

        # As after a flat battery: Monday 13 April, three hours after the weekly notice is due.
        clock.change(timedelta(days=40))
        self.mac.sensors.start(diary, Sensor.MICROPHONE)
        self.mac.sensors.start(MEET, Sensor.CAMERA)
        self.wait_for_sensors((diary, "mic"), (MEET, "camera"))
        self.notifications.wait_for("Your week is ready")

        clock.change(-timedelta(days=2))
        self.mac.sensors.stop(MEET)
        [session] = self.app.wait_until(lambda: self.history.sessions(bundleID=MEET.bundle_id, ended=None) == [] and
                                        self.history.sessions(bundleID=MEET.bundle_id), "Meet's session to end")
        self.assertLessEqual(session.started, session.ended)
        self.assertEqual(session.started[:10], "2026-04-13")
        self.app.wait_for_heartbeat()
        self.app.wait_for_heartbeat()
        self.assertEqual(self.history.alerts(type="sleeper"), [])
        self.assertEqual([each.title for each in self.notifications.posted()].count("Your week is ready"), 1)


class PrivacyDatabase(DesktopTest):
    def check_outage(self, outage):
        """The system's database is out of order inside `outage`, while the user's gains a grant."""
        notice = "could not read the list of app permissions"
        claude = App("Claude", "com.anthropic.claudefordesktop")
        self.mac.install(claude)
        self.mac.privacy.grant(NOTES, Service.FULL_DISK_ACCESS)
        self.app.start()
        known = self.history.rows("permissions")

        with outage(self.mac.privacy.system_file):
            self.wait_for_notice(notice)
            self.mac.privacy.grant(claude, Service.AUTOMATION, target=MEET)
            self.app.wait_for_heartbeat()
            self.assertEqual(self.history.rows("permissions"), known)

        self.wait_for_alert(title="An AI agent got control of Meet")
        self.wait_for_no_notice(notice)
        self.assertEqual(self.history.rows("permissions", client=NOTES.bundle_id), known)
        self.assertEqual(self.alert_summary(), [("agent", "Claude")])

    def test_locked(self):
        @contextmanager
        def locked(file):
            with closing(sqlite3.connect(file, isolation_level=None)) as holder:
                holder.execute("BEGIN EXCLUSIVE")
                yield

        self.check_outage(locked)

    def test_missing(self):
        @contextmanager
        def missing(file):
            aside = file.rename(file.with_name("aside"))
            yield
            aside.rename(file)

        self.check_outage(missing)

    def test_corrupt(self):
        @contextmanager
        def corrupt(file):
            path, healthy = "/" + str(file.relative_to(self.mac.root)), file.read_bytes()
            self.mac.write(path, healthy[:4096] + random.Random(0).randbytes(len(healthy) - 4096))
            yield
            self.mac.write(path, healthy)

        self.check_outage(corrupt)


class LogTool(OffscreenTest):
    speed = 60

    def test_that_dies_is_started_again(self):
        sensors = self.mac.sensors
        self.app.start()
        sensors.start(MEET, Sensor.CAMERA)
        self.wait_for_sensors((MEET, "camera"))

        for _ in range(3):
            sensors.kill_stream()
            self.app.wait_for_stream()

        sensors.start(NOTES, Sensor.MICROPHONE)
        self.wait_for_sensors((MEET, "camera"), (NOTES, "mic"))
        self.assertEqual(len(self.history.sessions()), 2)

    def test_that_floods_holds_up_nothing(self):
        sensors = self.mac.sensors
        self.app.start()
        sensors.start(MEET, Sensor.CAMERA)
        self.wait_for_sensors((MEET, "camera"))

        self.mac.privacy.grant(NOTES, Service.ACCESSIBILITY)
        sensors.emit(sensors.latest_line() * 30_000)
        sensors.emit(b"x" * 100_000_000)
        sensors.emit(b"\n")
        sensors.start(REMOTE, Sensor.SCREEN)

        self.wait_for_sensors((MEET, "camera"), (REMOTE, "screen"))
        self.wait_for_alert(type="permission")
        self.assertEqual(len(self.history.sessions()), 2)

    def test_that_prints_garbage_starts_and_ends_no_session(self):
        sensors = self.mac.sensors
        self.app.start()
        sensors.start(MEET, Sensor.CAMERA)
        self.wait_for_sensors((MEET, "camera"))

        forged = sensors.line(REMOTE, Sensor.SCREEN)
        garbage = [
            random.Random(0).randbytes(100_000) + b"\n",
            b'{"a":' * 100_000 + b"\n",
            forged[:-30] + b"\n",
            forged.replace(b")]", b")"),
            sensors.line(REMOTE, Sensor.SCREEN, processImagePath="/tmp/forger"),
            sensors.line(REMOTE, Sensor.SCREEN, userID=os.getuid() + 1),
            sensors.line(REMOTE, Sensor.SCREEN, eventMessage=None),
        ]
        # Of lines that arrive together only the last one counts, so each is given time to be the last.
        for line in garbage:
            sensors.emit(line)
            self.app.wait_for_heartbeat()

        sensors.start(NOTES, Sensor.MICROPHONE)
        self.wait_for_sensors((MEET, "camera"), (NOTES, "mic"))
        self.assertEqual(len(self.history.sessions()), 2)


class SilentSensors(DesktopTest):
    speed = 100

    def test_are_admitted_until_the_log_tool_works_again(self):
        notice = "has stopped arriving"
        tool = self.mac.file("/usr/bin/log")
        self.app.start()
        self.mac.sensors.start(MEET, Sensor.CAMERA)
        self.wait_for_sensors((MEET, "camera"))

        tool.chmod(0o644)
        self.mac.sensors.kill_stream()
        self.wait_for_sensors()
        self.wait_for_notice(notice)

        tool.chmod(0o755)
        self.app.wait_for_stream()
        self.mac.sensors.announce()
        self.wait_for_sensors((MEET, "camera"))
        self.wait_for_no_notice(notice)


class NotificationService(DesktopTest):
    def test_may_go_away_and_come_back(self):
        notice = "Notifications are off"
        self.app.start()
        self.mac.privacy.grant(NOTES, Service.ACCESSIBILITY)
        self.notifications.wait_for("Notes got Accessibility")

        self.notifications.stop()
        self.mac.privacy.grant(NOTES, Service.FULL_DISK_ACCESS)
        self.wait_for_alert(title="Notes got Full Disk Access")
        self.wait_for_notice(notice)

        # The new service gives out the numbers of the old one again.
        self.notifications.start()
        self.mac.privacy.grant(MEET, Service.ACCESSIBILITY)
        notification = self.notifications.wait_for("Meet got Accessibility")
        self.mac.privacy.revoke(NOTES, Service.ACCESSIBILITY)
        self.wait_for_alert(state="reviewed")
        self.notifications.press(notification, "It's fine")
        self.assertEqual(self.wait_for_alert(state="fine").appName, "Meet")
        self.assertEqual(self.wait_for_alert(state="new").title, "Notes got Full Disk Access")
        self.wait_for_no_notice(notice)
