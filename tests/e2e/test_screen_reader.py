"""What a screen-reader user hears: Orca on the desktop, Halvorin driven with real keys only."""

import re
from contextlib import suppress

from harness import NOTES, DesktopTest
from macfolder import HOME, Service
from testbed.bus import BusError
from testbed.screenreader import ScreenReader

LOGIN_ITEM = f"{HOME}/.config/autostart/app.halvorin.Halvorin.desktop"
GRANT_TITLE = "Notes got Accessibility"
OPEN_REPORT = re.compile("^Open Weekly Report")

# How Orca names a control it comes to: "Review push button." or "Open Halvorin at login check box checked."
_ROLES = ("push button", "check box", "toggle button", "radio button", "page tab", "menu item", "list item",
          "combo box", "slider", "spin button")
_STATES = ("checked", "not checked", "collapsed", "expanded", "selected", "pressed", "not pressed", "unavailable")
_NAMED_CONTROL = re.compile(rf"^(?P<name>.*?) ?(?P<role>{'|'.join(_ROLES)})(?: (?:{'|'.join(_STATES)}))*\.?$",
                            re.MULTILINE)

ALERT_FACE = ("Review", "It's fine")
REVIEW_FACE = ("Open System Settings", "Back")

REPORT_SECTIONS = ("Overview", "Alerts, 1 to review", "Activity", "AI apps", "Apps, 1", "Permissions")
SETTINGS_TABS = ("General", "Alerts", "History", "About")


def control(name, role="push button"):
    """What Orca says on reaching a control with this whole name."""
    return re.compile(rf"(^|\. ){re.escape(name)} {role}\b", re.MULTILINE)


def choice(name):
    """What Orca says on reaching one choice of several, such as a section of the report: the name, then the role."""
    return re.compile(rf"^{re.escape(name)}\.\n(not )?selected radio button$", re.MULTILINE)


class ScreenReaderJourney(DesktopTest):
    # Slow enough that the line which can undo "It's fine" stays while Orca reads it, also under the sanitizers.
    speed = 2

    def start_desktop(self):
        super().start_desktop()
        self.reader = ScreenReader(self.desktop)
        self.reader.start()

    def step(self, keys, *says, hidden=(), then=None):
        """Presses keys; Orca then says each of `says`, in that order, names no control of those `hidden`, and the
        control it names last is on the screen once `then()`, if given, has returned. Returns what it said."""
        said = self.reader.press(keys, *says, then=then)
        speech = "\n".join(said)
        for name in hidden:
            self.assertNotRegex(speech, control(name, "[a-z ]+"), f"After {keys} Orca named {name!r}, not on screen")
        named = self._named_controls(said)
        for name, role in named:
            self.assertTrue(name, f"After {keys} Orca named a {role} without a name: {said}")
        # A control may go away soon after (a line that can be undone for a moment); the one named last is where
        # the focus rests.
        if named:
            self.assertTrue(self._is_shown(named[-1][0]),
                            f"After {keys} Orca last named {named[-1][0]!r}, which is not on screen: {said}")
        return said

    def open_tray(self):
        """With the pointer: nothing on this desktop reaches the tray icon from the keyboard."""
        self.reader.hear(self.desktop.click_tray_icon, "a click on the tray icon", re.compile("Halvorin label"))
        return self.desktop.window_with(OPEN_REPORT)

    def _named_controls(self, said):
        """Orca says a radio button's name first and its role apart: "Overview." and "selected radio button"."""
        named = []
        for before, utterance in zip([""] + said, said):
            if match := _NAMED_CONTROL.match(utterance):
                name = match["name"]
                if name in ("selected", "not selected"):
                    name = before.removesuffix(".")
                named.append((name, match["role"]))
        return named

    def _is_shown(self, name):
        """Whether a shown window has a showing element of that name, now that Orca has spoken. Orca's words for
        roles are not all AT-SPI's: a button with a menu is a "push button" to it."""
        for window in self.desktop.windows():
            with suppress(BusError):
                if any(element.is_showing() for element in window.descendants() if element.matches(name)):
                    return True
        return False

    def test_the_report_sidebar_names_each_section_and_says_which_one_is_open(self):
        self.app.start()
        self.mac.privacy.grant(NOTES, Service.ACCESSIBILITY)
        self.notifications.wait_for(GRANT_TITLE)
        opener = self.open_tray().wait_for(OPEN_REPORT, "push button")
        # The new window starts on its title, which Orca reads.
        self.reader.hear(opener.click, "a click on Open Weekly Report", re.compile("^Weekly Report label", re.M))
        report = self.desktop.window("Weekly Report")

        self.step("Tab", control("Export"))
        self.step("Tab", choice(REPORT_SECTIONS[0]))
        # The sections are one stop, whose arrow keys move the choice.
        for section in REPORT_SECTIONS[1:]:
            self.step("Down", choice(section))
        self.assertTrue(report.wait_for("Permissions", "radio button").has_state("checked"))
        # On into the section that it shows, whose filter is heard as the field that it is.
        self.step("Tab", control("Beta · Send feedback"))
        self.step("Tab", re.compile(r"^Filter by app or item text\.$", re.MULTILINE))

    def test_an_alert_is_reviewed_and_marked_fine_from_the_tray(self):
        self.app.start()
        self.mac.privacy.grant(NOTES, Service.ACCESSIBILITY)
        self.notifications.wait_for(GRANT_TITLE)
        tray = self.open_tray()
        tray.wait_for(GRANT_TITLE)

        self.step("Tab", re.compile(r"^Watching \d+ apps? push button", re.MULTILINE), hidden=REVIEW_FACE)
        self.step("Tab", control("1 to review"), hidden=REVIEW_FACE)
        self.step("Tab", control("Review"), hidden=REVIEW_FACE)
        # The turned card is read from its text on.
        self.step("space", re.compile("Notes can now control your Mac"), re.compile("switch it off"), hidden=ALERT_FACE)
        self.step("Tab", control("Open System Settings"), hidden=ALERT_FACE)
        self.step("Tab", control("Back"), hidden=ALERT_FACE)
        self.assertEqual(self.history.alerts(state="fine"), [])
        # Turned back, the card gives the focus to what turned it.
        self.step("space", control("Review"), hidden=REVIEW_FACE)
        self.step("Tab", control("It's fine"), hidden=REVIEW_FACE)
        # Then the focus is on what took the card's place, and Orca says what that is, also once the line that can
        # undo it has gone.
        self.step("space", re.compile("Notes marked as fine"), _NAMED_CONTROL, hidden=ALERT_FACE + REVIEW_FACE,
                  then=lambda: tray.wait_for_no("Undo"))
        self.wait_for_alert(state="fine")

    def test_a_settings_switch_says_whether_it_is_on(self):
        self.app.start()
        self.open_tray()
        # The window starts on its first tab.
        self.step("ctrl+comma", re.compile("^Halvorin Settings frame", re.MULTILINE), control(SETTINGS_TABS[0], "page tab"))
        self.desktop.window("Halvorin Settings")
        for tab in SETTINGS_TABS[1:]:
            self.step("Tab", control(tab, "page tab"))
        login_item = self.mac.file(LOGIN_ITEM)
        self.step("Tab", control("Open Halvorin at login", "check box checked"))
        self.step("space", re.compile("^not checked$", re.MULTILINE))
        self.app.wait_until(lambda: not login_item.exists(), "the login item to go")
        self.step("space", re.compile("^checked$", re.MULTILINE))
        self.app.wait_until(login_item.exists, "the login item to come back")
