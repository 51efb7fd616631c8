"""What a new user does with Halvorin, from the setup to uninstalling it."""

import re
import subprocess

from harness import BUILD, MEET, NOTES, DesktopTest
from macfolder import HOME, Sensor, Service
from testbed import PATIENCE, processes, wait_until

LOGIN_ITEM = f"{HOME}/.config/autostart/app.halvorin.Halvorin.desktop"
GRANT_TITLE = "Notes got Accessibility"


def containing(text):
    return re.compile(re.escape(text))


def button(window, title, role="push button"):
    """A button's name may go on after its title, with a count or a date."""
    return window.wait_for(re.compile(rf"^{re.escape(title)}($|[,.] )"), role)


def section(report, title):
    """The sections of the report are choices of one."""
    return button(report, title, "radio button")


class Journey(DesktopTest):
    def open_settings(self, tab):
        button(self.desktop.open_tray(), "Settings…").press()
        settings = self.desktop.window("Halvorin Settings")
        settings.wait_for(tab, "page tab").press()
        return settings

    def open_report(self):
        button(self.desktop.open_tray(), "Open Weekly Report").press()
        return self.desktop.window("Weekly Report")

    def wait_for_windows(self, *titles):
        wait_until(lambda: self.desktop.window_titles() == sorted(titles), f"the windows to be {titles}")

    def raise_alert(self):
        self.mac.privacy.grant(NOTES, Service.ACCESSIBILITY)
        return self.notifications.wait_for(GRANT_TITLE)

    def test_setup_leads_from_no_full_disk_access_to_watching(self):
        self.mac.privacy.grant(MEET, Service.SCREEN_RECORDING)
        self.mac.privacy.system_file.chmod(0)
        self.app.heed_file_modes()
        self.app.set_preferences(onboardingDone=False)
        self.app.start()

        setup = self.desktop.window("Welcome to Halvorin")
        setup.wait_for("Notifications, Allowed")
        button(setup, "Open System Settings").click()
        self.assertEqual(self.app.wait_until(self.mac.opened, "a link"),
                         [["x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"]])
        self.assertIsNone(setup.find("Full Disk Access, On"))

        button(setup, "Restart Halvorin").click()
        self.assertEqual(self.app.process.wait(PATIENCE), 0)
        setup = self.desktop.window("Welcome to Halvorin")
        button(setup, "Restart Halvorin")
        self.mac.privacy.system_file.chmod(0o644)
        setup.wait_for("Full Disk Access, On")
        button(setup, "Done").click()
        self.wait_for_windows()
        self.assertIn(str(self.app.executable), self.mac.file(LOGIN_ITEM).read_text())

        # What was granted before Halvorin could look is no news.
        self.raise_alert()
        self.assertEqual(self.alert_summary(), [("permission", "Notes")])

        button(self.open_settings("General"), "Quit Halvorin").click()
        wait_until(lambda: not processes.running_from(self.mac.root), "Halvorin to quit")
        self.app.start()
        self.desktop.open_tray()
        self.assertIsNone(self.desktop.find_window("Welcome to Halvorin"))

    def test_the_tray_opens_from_its_icon_and_follows_the_mac(self):
        self.app.start()
        tray = self.desktop.open_tray()
        button(tray, "All quiet")

        self.mac.sensors.start(MEET, Sensor.CAMERA)
        button(tray, "Camera").press()
        tray.wait_for("Camera in use by")
        self.mac.sensors.stop(MEET)
        tray.wait_for_no("Camera in use by")

        self.raise_alert()
        tray.wait_for(GRANT_TITLE)
        button(tray, "It's fine").press()
        self.wait_for_alert(state="fine")
        wait_until(lambda: not self.notifications.showing(), "the notification to be withdrawn")
        button(tray, "All quiet")

        for close in (self.desktop.click_tray_icon, lambda: self.desktop.key("Escape"),
                      lambda: self.desktop.click(100, 900)):
            close()
            self.wait_for_windows()
            self.desktop.open_tray()
        self.desktop.key("ctrl+comma")
        self.wait_for_windows("Halvorin Settings")

    def test_an_alert_leads_from_its_notification_to_the_report_and_is_marked_fine(self):
        self.app.start()
        self.mac.privacy.grant(MEET, Service.SCREEN_RECORDING)
        other = self.notifications.wait_for("Meet got Screen Recording")
        self.notifications.click(self.raise_alert())

        report = self.desktop.window("Weekly Report")
        self.assertTrue(section(report, "Alerts, 2 to review").has_state("checked"))
        report.wait_for(NOTES.path)
        button(report, "It's fine").click()
        self.assertEqual(self.wait_for_alert(state="fine").appName, "Notes")
        report.wait_for(re.compile("Marked as fine · 1", re.IGNORECASE))
        self.assertEqual(self.notifications.showing(), [other])

        tray = self.desktop.open_tray()
        tray.wait_for(other.title)
        self.assertIsNone(tray.find(GRANT_TITLE))

    def save_as_pdf(self, report, name):
        """Saves the week from the report as Documents/<name>.pdf, and gives the name that the panel suggested and the
        file once it is there."""
        report.wait_for("Export").click()
        self.desktop.window_with("Save as PDF…").wait_for("Save as PDF…").click()
        field = self.desktop.window("Save").wait_for("File name:", "text")
        wait_until(lambda: field.has_state("focused"), "the save panel to take the keyboard")
        suggested = field.text
        self.desktop.key("ctrl+a")
        self.desktop.type(name)
        self.desktop.key("Return")
        self.wait_for_windows("Weekly Report")
        file = self.mac.file(f"{HOME}/Documents/{name}.pdf")
        self.app.wait_until(file.exists, "the PDF")
        return suggested, file

    def test_the_report_is_saved_as_pdf(self):
        self.app.start()
        self.raise_alert()
        suggested, file = self.save_as_pdf(self.open_report(), "My week")
        self.assertRegex(suggested, r"^Halvorin 2.*8 Mar.*\.pdf$")
        self.assertEqual(list(file.parent.iterdir()), [file])
        text = subprocess.check_output(["pdftotext", file, "-"], encoding="utf-8")
        self.assertIn("2 – 8 March 2026", text)
        self.assertIn(GRANT_TITLE, text)

    def test_a_pdf_saved_without_its_text_layer_says_so(self):
        module = self.app.bundle / "Contents/Frameworks/libhalvorin-unseen-text.so"
        older = (BUILD / "tests/e2e/libolder-unseen-text.so").read_bytes()
        # The log gives the loader's own reason.
        for content, cause in [(None, "libhalvorin-unseen-text.so is neither in the bundle's Frameworks folder"),
                               (b"not a module", "file too short"),
                               (older, "has version 1 of the interface, and this build needs version 2")]:
            with self.subTest(cause):
                module.unlink(missing_ok=True)
                if content:
                    module.write_bytes(content)
                self.app.start()
                if not self.history.alerts():
                    self.raise_alert()
                report = self.open_report()
                _, file = self.save_as_pdf(report, "Without text")
                report.wait_for(containing("The PDF was saved without its text layer"))
                self.assertIn(GRANT_TITLE, subprocess.check_output(["pdftotext", file, "-"], encoding="utf-8"))
                self.assertTrue(any("Laying the unseen text" in line and cause in line for line in self.app.log),
                                self.app.log)
                file.unlink()
                self.app.stop()

    def test_erasing_forgets_the_history_and_goes_on_watching(self):
        self.app.start()
        self.mac.sensors.start(MEET, Sensor.CAMERA)
        self.wait_for_sensors((MEET, "camera"))
        self.mac.sensors.stop(MEET)
        self.wait_for_sensors()
        self.raise_alert()
        report = self.open_report()
        section(report, "Alerts, 1 to review").press()
        report.wait_for(containing(GRANT_TITLE))

        settings = self.open_settings("History")
        button(settings, "Erase history…").press()
        button(self.desktop.window("Erase history?"), "Cancel").click()
        self.wait_for_windows("Halvorin Settings", "Weekly Report")
        self.assertEqual(len(self.history.sessions()), 1)

        button(settings, "Erase history…").press()
        button(self.desktop.window("Erase history?"), "Erase history").click()
        settings.wait_for(containing("History erased just now"))
        report.wait_for("No alerts this week.")
        wait_until(lambda: not self.notifications.showing(), "the notification to be withdrawn")
        self.assertEqual(self.history.sessions(), [])
        for file in self.history.folder.glob("halvorin.sqlite*"):
            self.assertNotIn(GRANT_TITLE.encode(), file.read_bytes(), file)

        self.mac.privacy.grant(MEET, Service.SCREEN_RECORDING)
        self.notifications.wait_for("Meet got Screen Recording")
        self.assertEqual([alert.appName for alert in self.history.alerts(state="new")], ["Meet"])

    def test_uninstalling_leaves_nothing_but_the_bundle_in_the_trash(self):
        self.app.start()
        self.raise_alert()
        self.open_report()
        self.assertTrue(self.mac.file(LOGIN_ITEM).exists())

        button(self.open_settings("About"), "Uninstall Halvorin…").press()
        button(self.desktop.window("Uninstall Halvorin?"), "Uninstall").click()
        self.assertEqual(self.app.process.wait(PATIENCE), 0)
        wait_until(lambda: not processes.running_from(self.mac.root), "the log tool to end")
        wait_until(lambda: not self.notifications.showing(), "the notification to be withdrawn")

        home = self.mac.file(HOME)
        trashed = home / ".Trash/Halvorin.app"
        self.assertTrue((trashed / self.app.executable.relative_to(self.app.bundle)).is_file())
        self.assertCountEqual(self.app.bundle.parent.iterdir(), [self.mac.file(app.path) for app in (MEET, NOTES)])
        self.assertFalse(self.history.folder.exists())
        self.assertEqual([file for file in home.rglob("*") if not file.is_dir() and trashed not in file.parents],
                         [self.mac.privacy.user_file])
