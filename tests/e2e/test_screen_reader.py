"""What a screen-reader user hears: Orca on the desktop, Halvorin driven with real keys only."""

import re
import sys
from contextlib import suppress

from harness import BUILD, MEET, NOTES, REMOTE, START, DesktopTest
from macfolder import HOME, App, Sensor, Service
from sample import past
from testbed.bus import BusError
from testbed.screenreader import ScreenReader

CHATGPT = App("ChatGPT", "com.openai.chat")
LOGIN_ITEM = f"{HOME}/.config/autostart/app.halvorin.Halvorin.desktop"
GRANT_TITLE = "Notes got Accessibility"
MEET_ALERT = re.compile("^Meet got Screen Recording, ")
OPEN_REPORT = re.compile("^Open Weekly Report")

# How Orca names a control it comes to: "Review push button.", "Open Halvorin at login check box checked." or, for a
# row that opens, "Notes got Accessibility, To review collapsed push button."
_ROLES = ("push button", "check box", "toggle button", "radio button", "page tab", "menu item", "list item",
          "combo box", "slider", "spin button")
_STATES = ("checked", "not checked", "collapsed", "expanded", "selected", "pressed", "not pressed", "unavailable")
_STATE = rf"(?: (?:{'|'.join(_STATES)}))"
_NAMED_CONTROL = re.compile(rf"^(?P<name>.*?){_STATE}* ?(?P<role>{'|'.join(_ROLES)}){_STATE}*\.?$", re.MULTILINE)

# Orca's words for the AT-SPI roles whose names it does not say as they are.
_SPOKEN_ROLES = {"button menu": "push button"}

ALERT_FACE = ("Review", "It's fine")
REVIEW_FACE = ("Open System Settings", "Back")

REPORT_SECTIONS = ("Overview", "Alerts, 1 to review", "Activity", "AI apps", "Apps, 1", "Permissions")
# The sample Mac's past two weeks end on START, a Wednesday: the report can go back two weeks from this one.
LAST_WEEK, EARLIEST_WEEK = "23 Feb – 1 Mar", "16 – 22 Feb"
DAYS = ("Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun")
# A row of the most active apps: "Meet: camera 2, microphone 2, screen 0, no new access".
APP_ROW = re.compile(r"^(?P<app>[^:\n]+): camera (?P<camera>\d+), microphone (?P<mic>\d+), screen (?P<screen>\d+), "
                     r"(?:no new access|new access [^\n]+) push button", re.MULTILINE)
SETTINGS_TABS = ("General", "Alerts", "History", "About")


# What Orca says of a window and its panel when the focus comes back to them rather than to a control in them.
WINDOW_AROUND = re.compile(r"Weekly Report|\bpanel\b|\bframe\b|days kept on this Mac")


def control(name, role="push button"):
    """What Orca says on reaching a control with this whole name."""
    return re.compile(rf"(^|\. ){re.escape(name)} {role}\b", re.MULTILINE)


def choice(name):
    """What Orca says on reaching one choice of several, such as a section of the report: the name, then the role."""
    return re.compile(rf"^{re.escape(name)}\.\n(not )?selected radio button$", re.MULTILINE)


def starting(name):
    """A name that goes on after its first words, as a row's does with its date and state."""
    return re.compile(f"^{re.escape(name)}", re.MULTILINE)


def alert_row(app, state, shown):
    """What Orca says on reaching the row of an alert about this app: its title, date, text and state. The text is a
    sentence, whose period takes no comma after it."""
    return re.compile(rf"^{re.escape(app)} got [^\n]*[^.,]\. {state} {shown} push button", re.MULTILINE)


def said(text):
    """Words that Orca says within a longer utterance."""
    return re.compile(re.escape(text))


def announced(text):
    """What Orca says of a change that a view declares, which comes as a notification."""
    return re.compile(rf"^notification {re.escape(text)}(?!\w)", re.MULTILINE)


def menu_item(name):
    """What Orca says on reaching an item of a menu: its name alone."""
    return re.compile(rf"^{re.escape(name)}\.?$", re.MULTILINE)


def label(text):
    """What Orca says on reaching a text that Tab stops at, such as a notice."""
    return re.compile(rf"^{re.escape(text)} label\b", re.MULTILINE)


class ScreenReaderJourney(DesktopTest):
    # Slow enough that the line which can undo "It's fine" stays while Orca reads it, also under the sanitizers.
    speed = 2

    def start_desktop(self):
        super().start_desktop()
        # Qt's accessibility bridge keeps a copy of each key until the screen reader has answered for it, and never
        # frees one whose answer comes too late ("QSpiApplication::keyEventError ... NoReply"), as it may when
        # Halvorin ends just after a key. Those are Qt's; every other test checks Halvorin's memory for leaks.
        self.desktop.environment["LSAN_OPTIONS"] = "detect_leaks=0"
        self.reader = ScreenReader(self.desktop)
        self.reader.start()

    def step(self, keys, *says, hidden=(), then=None, focus=None):
        """Presses keys; Orca then says each of `says`, in that order, names no control of those `hidden`, and the
        control it names last is on the screen once `then()`, if given, has returned. With `focus`, a name and an
        AT-SPI role, that element alone has the focus then. Returns what it said."""
        return self.hear(lambda: self.desktop.key(keys), keys, *says, hidden=hidden, then=then, focus=focus)

    def hear(self, action, what, *says, hidden=(), then=None, focus=None):
        """The same for any action, which `what` names."""
        said = self.reader.hear(action, what, *says, then=then)
        speech = "\n".join(said)
        for name in hidden:
            self.assertNotRegex(speech, control(name, "[a-z ]+"), f"After {what} Orca named {name!r}, not on screen")
        named = self._named_controls(said)
        for name, role in named:
            self.assertTrue(name, f"After {what} Orca named a {role} without a name: {said}")
        # A control may go away soon after (a line that can be undone for a moment); the one named last is where
        # the focus rests.
        if named:
            self.assertTrue(self._is_shown(named[-1][0]),
                            f"After {what} Orca last named {named[-1][0]!r}, which is not on screen: {said}")
        if focus:
            self.assertFocus(*focus, after=what)
        return said

    def assertFocus(self, name, role, after):
        """Exactly one element has the focus: neither a window's root beside it nor nothing at all."""
        focused = self.desktop.focused()
        described = [(element.role, element.name) for element in focused]
        print(f"Focus after {after}:", *(f"{role} {name!r}" for role, name in described), file=sys.stderr)
        self.assertEqual(len(focused), 1, f"After {after} the focus is on {described}, not on {role} {name!r} alone")
        self.assertTrue(focused[0].matches(name, role),
                        f"After {after} the focus is on {described}, not on {role} {name!r}")

    def assertSaidOnce(self, said, text):
        self.assertEqual(len([utterance for utterance in said if text in utterance]), 1, said)

    def open_tray(self, focus=(None, None)):
        """With the pointer: nothing on this desktop reaches the tray icon from the keyboard. One control then has the
        focus, `focus` if it names one."""
        # It reads its title, and starts on it the first time, later on what had the focus when it closed.
        self.hear(self.desktop.click_tray_icon, "a click on the tray icon",
                  re.compile(r"^Halvorin( label\.)?$", re.MULTILINE), focus=focus)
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
        # The window starts on its first tab. The tabs are one stop, whose arrow keys choose.
        self.step("ctrl+comma", re.compile("^Halvorin Settings frame", re.MULTILINE),
                  control(SETTINGS_TABS[0], "page tab"))
        self.desktop.window("Halvorin Settings")
        login_item = self.mac.file(LOGIN_ITEM)
        # The panel names itself as the focus enters it, and reads out none of its content.
        entering = self.step("Tab", said("General form"), control("Open Halvorin at login", "check box checked"))
        self.assertNotRegex("\n".join(entering), "Permissions and notifications|App permissions|Stop watching")
        self.step("space", re.compile("^not checked$", re.MULTILINE))
        self.app.wait_until(lambda: not login_item.exists(), "the login item to go")
        self.step("space", re.compile("^checked$", re.MULTILINE))
        self.app.wait_until(login_item.exists, "the login item to come back")
        # What Halvorin can read is read row by row as Tab reaches it.
        self.tab_until(re.compile(r"^App permissions, [^\n]+ label\b", re.MULTILINE), limit=8)

    # Journeys through the other windows, with two alerts, which also puts two apps in the report.

    def raise_two_alerts(self):
        self.app.start()
        self.mac.privacy.grant(MEET, Service.SCREEN_RECORDING)
        self.mac.privacy.grant(NOTES, Service.ACCESSIBILITY)
        self.notifications.wait_for(GRANT_TITLE)
        self.notifications.wait_for("Meet got Screen Recording")

    def open_window(self, action, what, title, start=None):
        """A window that opens reads its title and starts on it, or on `start`, the name and AT-SPI role of its first
        control; never on the window itself."""
        name, role = start or (title, "label")
        self.hear(action, what, said(title), control(name, _SPOKEN_ROLES.get(role, role)), focus=(name, role))
        window = self.desktop.window(title)
        self.assertEqual(window.role, "frame")
        return window

    def open_report(self):
        opener = self.open_tray().wait_for(OPEN_REPORT, "push button")
        report = self.open_window(opener.click, "a click on Open Weekly Report", "Weekly Report")
        self.step("Tab", control("Export"), focus=("Export", "button menu"))
        return report

    def open_settings(self):
        """From the tray, which has to be open."""
        return self.open_window(lambda: self.desktop.key("ctrl+comma"), "ctrl+comma", "Halvorin Settings",
                                ("General", "page tab"))

    def choose_section(self, report, section, passing=()):
        """The sections are one stop for Tab, whose arrow keys move the choice; then on to the section's content,
        past the controls named `passing`."""
        sections = [element.name for element in report.descendants() if element.role == "radio button"]
        self.step("Tab", choice(sections[0]), focus=(sections[0], "radio button"))
        for name in sections[1:sections.index(section) + 1]:
            self.step("Down", choice(name), focus=(name, "radio button"))
        self.assertTrue(report.find(section, "radio button").has_state("checked"))
        self.step("Tab", control("Beta · Send feedback"), focus=("Beta · Send feedback", "push button"))
        for name in passing:
            self.step("Tab", control(name), focus=(name, "push button"))

    def test_an_alert_of_the_report_says_that_it_opens_and_where_it_goes(self):
        self.raise_two_alerts()
        report = self.open_report()
        self.choose_section(report, "Alerts, 2 to review")

        self.step("Tab", alert_row("Meet", "To review", "collapsed"), focus=(MEET_ALERT, "push button"))
        self.step("space", re.compile(r"\bexpanded\b"), focus=(MEET_ALERT, "push button"))
        for name in ("Show in Finder", "Open System Settings", "It's fine"):
            self.step("Tab", control(name), focus=(name, "push button"))
        # The row moves to the list of those marked as fine and keeps the focus, so Orca reads it with its new state.
        self.step("space", alert_row("Meet", "Marked as fine", "expanded"), hidden=("It's fine",),
                  focus=(MEET_ALERT, "push button"))
        self.wait_for_alert(bundleID=MEET.bundle_id, state="fine")
        self.assertTrue(report.find("Marked as fine · 1", "heading"))

        for name in ("Show in Finder", "Open System Settings", "Back to review"):
            self.step("Tab", control(name), focus=(name, "push button"))
        self.step("space", alert_row("Meet", "To review", "expanded"), hidden=("Back to review",),
                  focus=(MEET_ALERT, "push button"))
        self.wait_for_alert(bundleID=MEET.bundle_id, state="new")

    def test_a_filter_says_how_many_apps_it_leaves_and_when_it_leaves_none(self):
        self.raise_two_alerts()
        self.choose_section(self.open_report(), "Apps, 2")
        self.step("Tab", re.compile(r"^Filter apps text\.$", re.MULTILINE), focus=("Filter apps", "text"))
        # The filter keeps the focus while the list narrows to Meet, to nothing, and back to Meet.
        for key, outcome in (("m", "1 app"), ("x", "No app matches the filter."), ("BackSpace", "1 app")):
            self.step(key, said(outcome), focus=("Filter apps", "text"))

    def test_an_apps_page_reads_its_name_and_escape_returns_to_its_row(self):
        self.raise_two_alerts()
        self.choose_section(self.open_report(), "Apps, 2")
        meet, notes = "Meet, Sensitive access, No use recorded yet", "Notes, Sensitive access, No use recorded yet"
        self.step("Tab", re.compile(r"^Filter apps text\.$", re.MULTILINE), focus=("Filter apps", "text"))
        self.step("Tab", control(meet), focus=(meet, "push button"))
        self.step("Tab", control(notes), focus=(notes, "push button"))
        self.step("space", re.compile(r"^Notes\b(?!,)", re.MULTILINE), hidden=(meet, notes), focus=("Notes", None))
        self.step("Escape", control(notes), focus=(notes, "push button"))

    def test_the_acknowledgements_are_read_as_they_open_and_then_line_by_line(self):
        self.app.start()
        self.open_tray()
        self.open_settings()
        for tab in SETTINGS_TABS[1:]:
            self.step("Right", control(tab, "page tab"), focus=(tab, "page tab"))
        for name in ("Copy diagnostics", "Send feedback…", "Acknowledgements…"):
            self.step("Tab", control(name), focus=(name, "push button"))
        # The focus is on their text, which reads as a read-only text view does: the line at its caret, which the
        # arrow keys move by line, and not the whole of it at once.
        text = ("", "text")
        first_line = re.compile(r"^Halvorin is built with the open-source software below\. Thank you to all\.?$", re.M)
        opening = self.step("space", said("Acknowledgements dialog"), said("read only text"), first_line, focus=text)
        self.assertNotRegex("\n".join(opening), "SQLite", "Orca read out the whole of the acknowledgements")
        self.step("Down", re.compile(r"^who make it\.$", re.MULTILINE), focus=text)
        self.step("Up", first_line, focus=text)
        # It gives the focus back to what opened it.
        self.step("Escape", control("Acknowledgements…"), focus=("Acknowledgements…", "push button"))

    def test_each_window_opens_on_its_title_or_its_first_control(self):
        self.app.start()
        self.hear(self.desktop.click_tray_icon, "a click on the tray icon", control("Halvorin", "label"),
                  focus=("Halvorin", "label"))
        self.step("Tab", control("Watching 0 apps"), focus=("Watching 0 apps", "push button"))
        self.open_settings()
        self.open_report()
        # The tray opens again on what had the focus when it closed.
        ai_apps = self.open_tray(focus=("Watching 0 apps", "push button")).wait_for(starting("AI apps"), "push button")
        self.open_window(ai_apps.click, "a click on AI apps", "AI apps")
        self.step("Tab", control("Weekly Report"), focus=("Weekly Report", "push button"))

    # Journeys through a Mac whose past two weeks have happened: days of use, apps and alerts in each week.

    def live_through_two_weeks(self):
        past.live_through(self.app, BUILD / "tools/replay/halvorin-replay", START)
        self.app.start()

    def tab_until(self, pattern, limit=60, keys="Tab"):
        """Tab, or `keys`, until Orca says what matches; returns what it said then."""
        for _ in range(limit):
            said = self.step(keys)
            if pattern.search("\n".join(said)):
                return said
        self.fail(f"Tab never reached {pattern.pattern}")

    def test_changing_week_says_the_week_and_the_earliest_hands_the_focus_on(self):
        self.live_through_two_weeks()
        self.open_report()
        self.step("Tab", control("Previous week"), focus=("Previous week", "push button"))
        self.step("space", announced(LAST_WEEK), focus=("Previous week", "push button"))
        # At the earliest week the button turns disabled and hands the focus on, saying where it is now.
        self.step("space", control("Next week"), announced(EARLIEST_WEEK), focus=("Next week", "push button"))
        self.step("space", announced(LAST_WEEK), focus=("Next week", "push button"))

    def test_a_review_of_the_report_reads_the_days_of_the_chart_in_order_with_their_figures(self):
        self.live_through_two_weeks()
        self.open_report()
        day = r"(\w+), Camera (\d+), microphone (\d+), screen (\d+)"
        chart = re.compile(r"\b" + " ".join([day] * len(DAYS)) + r"\b")
        # Line by line down the window, from the focus: the days are on one line, Monday first.
        for _ in range(30):
            if found := chart.search("\n".join(self.step("KP_Page_Up"))):
                break
        else:
            self.fail("The review of the window never came to the chart")
        figures = [found.groups()[index:index + 4] for index in range(0, len(found.groups()), 4)]
        self.assertEqual([name for name, *_ in figures], list(DAYS))
        sessions = self.history.query(
            "SELECT date(started, 'localtime') AS day, sensor, count(*) AS count FROM sensorSessions "
            "WHERE date(started, 'localtime') BETWEEN '2026-03-02' AND '2026-03-08' GROUP BY day, sensor")
        counted = {(row.day, row.sensor): row.count for row in sessions}
        for offset, (name, camera, mic, screen) in enumerate(figures):
            date = f"2026-03-{2 + offset:02}"
            self.assertEqual((int(camera), int(mic), int(screen)),
                             tuple(counted.get((date, sensor), 0) for sensor in ("camera", "mic", "screen")), name)

    def test_the_most_active_apps_name_their_columns_with_their_figures(self):
        self.live_through_two_weeks()
        self.open_report()
        said = "\n".join(self.tab_until(APP_ROW))
        row = APP_ROW.search(said)
        self.assertNotRegex(said, r", \d+, \d+, ")
        # The figures are the week's sessions of the app, by sensor.
        sessions = self.history.query(
            "SELECT s.sensor, count(*) AS count FROM sensorSessions s JOIN apps a ON a.bundleID = s.bundleID "
            "WHERE a.name = ? AND date(s.started, 'localtime') BETWEEN '2026-03-02' AND '2026-03-08' GROUP BY s.sensor",
            row["app"])
        counted = {session.sensor: session.count for session in sessions}
        self.assertEqual((int(row["camera"]), int(row["mic"]), int(row["screen"])),
                         (counted.get("camera", 0), counted.get("mic", 0), counted.get("screen", 0)))

    def test_a_figure_tile_says_the_section_that_it_opens(self):
        self.live_through_two_weeks()
        self.open_report()
        self.tab_until(re.compile(r"^Camera, \d+.* push button", re.MULTILINE))
        self.step("space", control("Show everything"), announced("Activity. Showing only the camera"),
                  focus=("Show everything", "push button"))

    def test_setup_says_that_full_disk_access_is_on_once_it_is_granted_while_setup_is_open(self):
        self.mac.privacy.system_file.chmod(0)
        self.app.heed_file_modes()
        self.app.set_preferences(onboardingDone=False)
        self.hear(self.app.start, "the start", said("Welcome to Halvorin"))
        setup = self.desktop.window("Welcome to Halvorin")
        setup.wait_for("Open System Settings", "push button")
        self.hear(lambda: self.mac.privacy.system_file.chmod(0o644), "Full Disk Access being granted",
                  announced("Full Disk Access, On"))
        self.assertIsNone(setup.find("Restart Halvorin"))

    def test_the_length_of_history_is_chosen_with_the_arrow_keys_and_its_size_is_read(self):
        self.app.start()
        self.open_tray()
        self.open_settings()
        for tab in SETTINGS_TABS[1:3]:
            self.step("Right", control(tab, "page tab"), focus=(tab, "page tab"))
        preferences = self.mac.file(f"{HOME}/Library/Preferences/app.halvorin.Halvorin.json")
        self.step("Tab", said("History form"), control("Keep history for, 30 days", "combo box"),
                  focus=("Keep history for, 30 days", "combo box"))
        self.step("Down", announced("Keep history for, 90 days"), focus=("Keep history for, 90 days", "combo box"))
        self.app.wait_until(lambda: '"historyDays": 90' in preferences.read_text(), "90 days to be kept")
        # The menu starts on the chosen length, and is known by the control that opens it, inside its window.
        self.step("space", choice("90 days"), focus=("90 days", "radio button"))
        menu = self.desktop.window("Halvorin Settings").find("Keep history for", "popup menu")
        self.assertTrue(menu and menu.find("90 days", "radio button"))
        self.step("Escape", control("Keep history for, 90 days", "combo box"))
        # The size is read with the button beside it.
        self.step("Tab", control("Show in Finder"), re.compile(r"^Stored on this Mac\. \d+ KB\.?$", re.M))

    # What comes by itself, what the user did, and where the keys lead.

    def test_what_comes_into_the_open_tray_is_said_once_and_each_notice_is_a_stop_of_its_own(self):
        self.app.start()
        self.mac.privacy.grant(NOTES, Service.ACCESSIBILITY)
        self.notifications.wait_for(GRANT_TITLE)
        tray = self.open_tray()
        watching = re.compile(r"^Watching \d+ apps?$")
        self.step("Tab", re.compile(r"^Watching \d+ apps? push button", re.MULTILINE), focus=(watching, "push button"))
        # No part of the tray that screen readers could land on is left without a name, its own panel least of all.
        for element in (tray, *tray.descendants()):
            if element.has_state("focusable"):
                self.assertTrue(element.name, f"A focusable {element.role} without a name")

        # The focus stays where it is, and the card's new alert and the pager's count are said, once.
        said = self.hear(lambda: self.mac.privacy.grant(MEET, Service.SCREEN_RECORDING), "a second alert",
                         announced("Meet got Screen Recording. 1 of 2"), focus=(watching, "push button"))
        self.assertEqual(len([line for line in said if "1 of 2" in line]), 1, said)

        notice = "Halvorin does not open at login, so it stops watching when your Mac restarts."
        login_item = self.mac.file(LOGIN_ITEM)
        self.hear(login_item.unlink, "the login item going", announced(notice), focus=(watching, "push button"))
        # Tab reaches the notice itself, and then its button, which says what it is for.
        self.tab_until(label(notice))
        self.step("Tab", control(f"Open Settings, {notice}"))

    def test_the_tray_leads_to_the_first_alert_to_review(self):
        self.raise_two_alerts()
        self.open_tray()
        self.step("Tab")
        self.step("Tab", control("2 to review"))
        self.step("space", said("Weekly Report"), alert_row("Meet", "To review", "collapsed"),
                  focus=(MEET_ALERT, "push button"))
        report = self.desktop.window("Weekly Report")
        self.assertTrue(report.find("Alerts, 2 to review", "radio button").has_state("checked"))

    def test_copying_is_confirmed_and_shift_f10_opens_a_rows_menu(self):
        self.raise_two_alerts()
        self.open_report()
        self.step("space", menu_item("Copy summary"))
        self.step("Return", announced("Copied"), focus=("Export", "button menu"))

        report = self.desktop.window("Weekly Report")
        self.assertTrue(report.find("Copied", "label"))
        # The line that says so stays until it is dismissed, a stop of its own before the section.
        self.choose_section(report, "Apps, 2", passing=("Dismiss",))
        self.step("Tab", re.compile(r"^Filter apps text\.$", re.MULTILINE), focus=("Filter apps", "text"))
        meet = "Meet, Sensitive access, No use recorded yet"
        self.step("Tab", control(meet), focus=(meet, "push button"))
        # The key of the desktop's menus, which laptops have: no Menu key is needed.
        self.step("shift+F10", menu_item("Copy name"), focus=("Copy name", "menu item"))
        # A menu that closes gives the focus back to its row, which is heard alone, before what the menu did.
        back = self.step("Escape", control(meet), focus=(meet, "push button"))
        self.assertNotRegex("\n".join(back), WINDOW_AROUND, back)
        self.step("shift+F10", menu_item("Copy name"), focus=("Copy name", "menu item"))
        self.step("Down", menu_item("Copy identifier"), focus=("Copy identifier", "menu item"))
        back = self.step("Return", control(meet), announced("Copied"), focus=(meet, "push button"))
        self.assertNotRegex("\n".join(back), WINDOW_AROUND, back)

    def test_saving_the_pdf_says_where_it_went(self):
        self.app.start()
        self.open_report()
        self.step("space", menu_item("Copy summary"))
        self.step("Down", menu_item("Save as PDF…"))
        self.step("Return", said("Save"))
        self.desktop.key("ctrl+a")
        self.desktop.type("week")
        self.hear(lambda: self.desktop.key("Return"), "Return in the save panel",
                  announced("Saved to week.pdf in Documents"))
        self.app.wait_until(self.mac.file(f"{HOME}/Documents/week.pdf").exists, "the PDF")

    def test_back_and_forward_return_to_where_the_user_was_and_say_which_page_is_back(self):
        self.raise_two_alerts()
        self.choose_section(self.open_report(), "Apps, 2")
        notes = "Notes, Sensitive access, No use recorded yet"
        self.step("Tab", re.compile(r"^Filter apps text\.$", re.MULTILINE), focus=("Filter apps", "text"))
        self.step("Tab")
        self.step("Tab", control(notes), focus=(notes, "push button"))
        self.step("space", re.compile(r"^Notes\b(?!,)", re.MULTILINE), focus=("Notes", None))
        # The toolbar's buttons, which go out of use at the end of the way and would hand the focus on.
        self.tab_until(control("Back"), keys="shift+Tab")
        self.step("space", control(notes), announced("Apps"), hidden=("Forward",), focus=(notes, "push button"))
        self.tab_until(control("Forward"), keys="shift+Tab")
        self.step("space", announced("Notes"), hidden=("Back",), focus=("Notes", None))
        # The keys do the same from wherever the focus is, and the way there, past the filter, was the last on the page.
        said = self.step("ctrl+bracketleft", re.compile(r"^Filter apps text\.$", re.MULTILINE), announced("Apps"),
                         focus=("Filter apps", "text"))
        self.assertEqual(len([line for line in said if announced("Apps").match(line)]), 1, said)

    def test_each_access_row_says_which_access_it_is_and_its_group_is_a_heading(self):
        self.raise_two_alerts()
        report = self.open_report()
        self.choose_section(report, "Permissions")
        said = "\n".join(self.tab_until(re.compile(r"^Meet\b.* push button", re.MULTILINE)))
        self.assertRegex(said, r"push button\.?\n?.*Screen Recording")
        heading = next(element for element in report.descendants() if element.role == "heading"
                       and element.name.startswith("Screen Recording"))
        self.assertTrue(heading.is_showing())


    def test_a_notification_opens_the_report_on_its_alert_and_the_alert_is_heard(self):
        self.raise_two_alerts()
        notification = self.notifications.wait_for(GRANT_TITLE)
        # The window's title may come before the row or not at all, as the window manager and Orca take their turns.
        self.hear(lambda: self.notifications.click(notification), "a click on the notification",
                  alert_row("Notes", "To review", "expanded"), focus=(re.compile(f"^{GRANT_TITLE}, "), "push button"))

    def test_silencing_an_apps_remote_sessions_and_undoing_it_are_said_naming_the_app(self):
        self.app.start()
        self.mac.sensors.start(REMOTE, Sensor.SCREEN)
        self.wait_for_alert(type="remote")
        self.mac.sensors.stop(REMOTE)
        report = self.open_report()
        self.choose_section(report, "Alerts, 1 to review")
        self.step("Tab", starting("Someone is controlling your Mac"))
        self.step("space", re.compile(r"\bexpanded\b"))
        self.tab_until(control("Do not alert for this app"))
        silenced, again = f"Sessions in {REMOTE.name} do not alert", f"Sessions in {REMOTE.name} alert again"
        for outcome, button in ((silenced, "Alert me again"), (again, "Do not alert for this app")):
            self.assertSaidOnce(self.step("space", announced(outcome), focus=(button, "push button")), outcome)
        self.step("space", announced(silenced))

        # In the settings, the button is read with what it is about, and what it did is said as its row goes, once,
        # though the report behind shows it too.
        self.open_tray()
        self.open_settings()
        self.step("Right", control("Alerts", "page tab"), focus=("Alerts", "page tab"))
        self.tab_until(
            re.compile(r"^Alert me again push button\.\nScreen Sharing\. Remote sessions in it do not alert\.$", re.M))
        self.assertSaidOnce(self.step("space", announced(again)), again)

    def test_an_ai_apps_entry_opens_the_menu_of_its_page_and_its_facts_are_read(self):
        self.mac.install(CHATGPT)
        self.app.start()
        opener = self.open_tray().wait_for(starting("AI apps"), "push button")
        self.open_window(opener.click, "a click on AI apps", "AI apps")
        entry = "ChatGPT, Assistant"
        self.tab_until(choice(entry))
        self.step("shift+F10", menu_item("Show in Finder"), focus=("Show in Finder", "menu item"))
        self.step("Escape", focus=(entry, "radio button"))
        # On into its page, whose facts are read one by one.
        self.tab_until(re.compile(r"^Files, [^\n]+ label", re.M))
        self.tab_until(re.compile(r"^Not recorded in this version\. Network watching comes in a later one\. label", re.M))
