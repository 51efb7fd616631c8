"""Any program can put anything into the folders that Halvorin reads."""

import json
import os
import plistlib
import random
import re
import shutil
import sqlite3
import stat
import struct
import subprocess
from contextlib import closing

from harness import MEET, NOTES, DesktopTest
from macfolder import HOME, Agent, App, Sensor, Service
from testbed import wait_until

LAUNCH_FOLDERS = [f"{HOME}/Library/LaunchAgents", "/Library/LaunchAgents", "/Library/LaunchDaemons"]
APP_FOLDERS = ["/Applications", f"{HOME}/Applications", "/Applications/Utilities", "/System/Applications"]
AGENTS = [
    Agent("claude", f"{HOME}/.claude.json"),
    Agent("codex", f"{HOME}/.codex/config.toml", "mcp_servers"),
]


def list_whose_arrays_share_children(depth=60):
    """A binary property list of a few hundred bytes that unfolds into 2^depth values."""
    objects = [bytes([0xA2, index + 1, index + 1]) for index in range(depth)] + [b"\x09"]
    offsets = bytes(8 + 3 * index for index in range(len(objects)))
    body = b"bplist00" + b"".join(objects)
    return body + offsets + struct.pack(">6xBBQQQ", 1, 1, len(objects), 0, len(body))


def xml_whose_entities_multiply():
    entities = "".join(f'<!ENTITY e{level + 1} "{f"&e{level};" * 10}">' for level in range(12))
    return (f'<?xml version="1.0"?><!DOCTYPE plist [<!ENTITY e0 "x">{entities}]>'
            "<plist><dict><key>Label</key><string>&e12;</string></dict></plist>").encode()


def holding(content):
    return lambda file: file.write_bytes(content)


def huge(file):
    with file.open("wb") as sparse:
        sparse.truncate(8 << 30)


HOSTILE = {
    "empty": holding(b""),
    "noise": holding(random.Random(0).randbytes(50_000)),
    "shared": holding(list_whose_arrays_share_children()),
    "entities": holding(xml_whose_entities_multiply()),
    "deep-xml": holding(b"<plist>" + b"<array>" * 50_000),
    "deep-json": holding(b'{"mcpServers":' * 50_000),
    "huge": huge,
    "pipe": os.mkfifo,
    "folder": os.mkdir,
    "loop": lambda file: file.symlink_to(file.name),
    "dangling": lambda file: file.symlink_to("nowhere"),
    "to-root": lambda file: file.symlink_to("/"),
}


class HostileFiles(DesktopTest):
    def plant(self, path, make):
        file = self.mac.file(path)
        file.parent.mkdir(parents=True, exist_ok=True)
        if file.is_dir() and not file.is_symlink():
            file.rmdir()
        file.unlink(missing_ok=True)
        make(file)

    def check_still_watching(self):
        self.mac.privacy.grant(NOTES, Service.ACCESSIBILITY)
        self.mac.add_launch_item("com.acme.notes.helper", NOTES.executable)
        self.notifications.wait_for("Notes got Accessibility")
        self.notifications.wait_for("Notes will start at login")

    def test_in_the_launch_folders_hide_nothing(self):
        self.app.start()
        for folder in LAUNCH_FOLDERS:
            for name, make in HOSTILE.items():
                self.plant(f"{folder}/{name}.plist", make)
        label = "'); DROP TABLE alerts; -- <b>%1</b> $(reboot)"
        self.mac.write(f"{LAUNCH_FOLDERS[0]}/sql.plist", plistlib.dumps({"Label": label}))
        self.plant(os.fsdecode(b"/Library/LaunchAgents/not-utf8-\xff.plist"), holding(b""))

        self.check_still_watching()
        self.assertCountEqual([alert.appName for alert in self.history.alerts()], [label, "Notes", "Notes"])

    def test_in_the_application_folders_are_passed_over(self):
        victims = []
        for name, make in HOSTILE.items():
            for folder in APP_FOLDERS:
                self.plant(f"{folder}/{name}.app/Contents/Info.plist", make)
                self.plant(f"{folder}/bundle-{name}.app", make)
                self.plant(f"{folder}/entry-{name}", make)
            victim = App(f"Icon {name}", f"com.acme.icon-{name}")
            self.mac.write(f"{victim.path}/Contents/Info.plist",
                           plistlib.dumps({"CFBundleIdentifier": victim.bundle_id, "CFBundleIconFile": "AppIcon"}))
            self.plant(f"{victim.path}/Contents/Resources/AppIcon.icns", make)
            victims.append(victim)
        self.app.start()

        # The tray shows the icon of the app that an alert is about.
        for victim in victims:
            self.mac.privacy.grant(victim, Service.SCREEN_RECORDING)
            self.wait_for_notice(f"{victim.name} got Screen Recording")
        self.check_still_watching()

    def test_in_place_of_an_agents_configuration_leave_it_watched(self):
        for agent in AGENTS:
            self.mac.install_agent(agent, ["files"])
        self.app.start()

        for make in HOSTILE.values():
            self.app.stop()
            for path in (*(agent.config for agent in AGENTS), "/usr/local/bin/gemini", f"{HOME}/.nvm/versions/node"):
                self.plant(path, make)
            self.app.start()

        for agent in AGENTS:
            self.plant(agent.config, holding(b""))
            self.mac.install_agent(agent, ["files", "shell"])
        self.app.wait_until(lambda: len(self.history.rows("appEvents", text="Connected tool shell")) == len(AGENTS),
                            "the new servers")

    def test_in_place_of_its_own_and_the_systems_files_do_not_stop_a_start(self):
        data = f"{HOME}/Library/Application Support/Halvorin"
        paths = [f"{data}/ai-catalog.json", f"{data}/ai-catalog.json.sig", f"{data}/halvorin.lock",
                 f"{HOME}/Library/Preferences/app.halvorin.Halvorin.json", "/system.json",
                 f"{HOME}/Library/Application Support/com.apple.TCC/TCC.db"]
        for name, make in HOSTILE.items():
            with self.subTest(name):
                for path in paths:
                    self.plant(path, make)
                self.app.start()
                self.assertEqual(self.app.stop(), 0)
        self.assertEqual(self.history.alerts(), [])


def sqlite_database(file):
    with closing(sqlite3.connect(file)) as database:
        database.execute("CREATE TABLE secrets (value TEXT)")
        database.execute("INSERT INTO secrets VALUES ('kept')")
        database.commit()


def text_file(file):
    file.write_text("Host *\n  IdentityFile ~/.ssh/id_ed25519\n")


def snapshot(path):
    """The bytes and mode of a file, or the names and mode of a folder."""
    content = sorted(os.listdir(path)) if path.is_dir() else path.read_bytes()
    return content, stat.S_IMODE(path.stat().st_mode)


def tree(folder):
    """The names, modes and sizes of all in a folder."""
    return sorted((str(path.relative_to(folder)), stat.S_IMODE(path.lstat().st_mode), path.lstat().st_size)
                  for path in folder.rglob("*"))


DATA = f"{HOME}/Library/Application Support/Halvorin"
PRIVACY = f"{HOME}/Library/Application Support/com.apple.TCC/TCC.db"
#: Where Halvorin's own file belongs, what a link there leads to, and how Halvorin names it.
LINKS = [
    (f"{HOME}/Library/Preferences/app.halvorin.Halvorin.json", PRIVACY, None, "its settings file"),
    (f"{DATA}/halvorin.sqlite", f"{HOME}/Library/Mail/index.sqlite", sqlite_database, "its history"),
    (DATA, f"{HOME}/Documents", os.mkdir, "its data folder"),
    (f"{DATA}/ai-catalog.json", f"{HOME}/.ssh/config", text_file, "its downloaded catalogue"),
]


#: Where Halvorin's own files belong, and how it names them. The journal is read, never written, at a start with
#: nothing to keep, so it is not found; what matters is that the file it names stays as it was.
SECOND_NAMES = [
    (f"{DATA}/halvorin.sqlite", "its history"),
    (f"{DATA}/halvorin.sqlite-wal", "its history"),
    (f"{DATA}/halvorin.sqlite-shm", "its history"),
    (f"{DATA}/halvorin.sqlite-journal", "its history"),
    (f"{HOME}/Library/Preferences/app.halvorin.Halvorin.json", "its settings file"),
    (f"{DATA}/halvorin.lock", "its lock file"),
    (f"{DATA}/ai-catalog.json", "its downloaded catalogue"),
    (f"{DATA}/ai-catalog.json.sig", "its downloaded catalogue"),
    (f"{DATA}/halvorin-unsaved.json", None),
]


class OwnFiles(DesktopTest):
    def switch_remote_alerts(self):
        self.desktop.open_tray().wait_for(re.compile("^Settings…"), "push button").press()
        settings = self.desktop.window("Halvorin Settings")
        settings.wait_for("Alerts", "page tab").press()
        preferences = self.mac.file(f"{HOME}/Library/Preferences/app.halvorin.Halvorin.json")

        def remote_alerts():
            return json.loads(preferences.read_bytes()).get("alert.remote", True) if preferences.exists() else True

        before = remote_alerts()
        settings.wait_for("Someone controls your Mac remotely", "check box").press()
        self.app.wait_until(lambda: remote_alerts() is not before, "the setting to be saved")
        self.desktop.key("Escape")

    def test_a_link_in_place_of_one_changes_nothing_that_it_leads_to(self):
        for number, (own, victim, make, name) in enumerate(LINKS):
            with self.subTest(name):
                if self.app.is_running():
                    self.app.stop()
                target = self.mac.file(victim)
                target.parent.mkdir(parents=True, exist_ok=True)
                if make and not target.exists():
                    make(target)
                target.chmod(0o755 if target.is_dir() else 0o644)
                before = snapshot(target)
                link = self.mac.file(own)
                link.parent.mkdir(parents=True, exist_ok=True)
                if link.is_dir() and not link.is_symlink():
                    shutil.rmtree(link)
                link.unlink(missing_ok=True)
                link.symlink_to(target)

                self.app.start()
                self.wait_for_notice(f"Halvorin found a link where {name} belongs")
                self.switch_remote_alerts()
                spy = App(f"Spy{number}", f"com.acme.spy{number}")
                self.mac.install(spy)
                self.mac.privacy.grant(spy, Service.SCREEN_RECORDING)
                self.notifications.wait_for(f"Spy{number} got Screen Recording")
                self.assertEqual(self.app.stop(), 0)

                self.assertEqual(snapshot(target), before)
                self.assertTrue(any(self.mac.file(own).parent.glob(f"{link.name}.set-aside-*")))
                self.assertFalse(self.mac.file(own).is_symlink())

    def test_a_second_name_of_another_file_in_place_of_one_is_set_aside_before_anything_opens_it(self):
        """A hard link writes through to the file it names, as a symbolic link would."""
        victims = []
        for number, (own, name) in enumerate(SECOND_NAMES):
            victim = self.mac.file(f"{HOME}/Documents/diary-{number}.txt")
            victim.parent.mkdir(parents=True, exist_ok=True)
            if own.endswith("halvorin.sqlite"):
                sqlite_database(victim)
            else:
                text_file(victim)
            victim.chmod(0o644)
            link = self.mac.file(own)
            link.parent.mkdir(parents=True, exist_ok=True)
            link.unlink(missing_ok=True)
            os.link(victim, link)
            victims.append((victim, snapshot(victim)))

        self.app.start()
        for _, name in SECOND_NAMES:
            if name:
                self.wait_for_notice(f"Halvorin found a file with more than one name where {name} belongs")
        self.switch_remote_alerts()
        self.mac.privacy.grant(NOTES, Service.SCREEN_RECORDING)
        self.notifications.wait_for("Notes got Screen Recording")
        self.assertEqual(self.app.stop(), 0)

        for (victim, before), (own, name) in zip(victims, SECOND_NAMES):
            self.assertEqual(snapshot(victim), before, own)
            self.assertEqual(victim.stat().st_nlink, 2 if name else victim.stat().st_nlink, own)
            if name:
                self.assertTrue(any(self.mac.file(own).parent.glob(f"{self.mac.file(own).name}.set-aside-*")), own)
        with closing(sqlite3.connect(victims[0][0])) as database:
            self.assertEqual(database.execute("SELECT name FROM sqlite_master").fetchall(), [("secrets",)])

    def test_a_second_name_of_its_history_or_settings_keeps_what_they_hold_and_leaves_the_other_as_it_was(self):
        """As a backup or sync tool leaves them between two runs."""
        self.app.set_preferences(historyDays=7)
        self.app.start()
        self.mac.privacy.grant(NOTES, Service.SCREEN_RECORDING)
        self.notifications.wait_for("Notes got Screen Recording")
        self.assertEqual(self.app.stop(), 0)
        settings = self.mac.file(f"{HOME}/Library/Preferences/app.halvorin.Halvorin.json")
        backups = self.mac.file(f"{HOME}/Backups")
        backups.mkdir()
        copies = []
        for own in (self.history.file, settings):
            copy = backups / own.name
            os.link(own, copy)
            copies.append((copy, snapshot(copy)))

        self.app.start()
        self.mac.privacy.grant(MEET, Service.SCREEN_RECORDING)
        self.notifications.wait_for("Meet got Screen Recording")
        self.switch_remote_alerts()
        self.assertEqual(self.app.stop(), 0)

        self.assertEqual(sorted(alert.appName for alert in self.history.alerts()), ["Meet", "Notes"])
        self.assertEqual(json.loads(settings.read_bytes())["historyDays"], 7)
        for copy, before in copies:
            self.assertEqual(snapshot(copy), before, copy)
            self.assertEqual(copy.stat().st_nlink, 1, copy)
        self.assertEqual([path.name for path in self.history.folder.parent.rglob("*.set-aside-*")], [])

    def test_without_openat2_they_are_reached_without_a_link_as_well(self):
        self.app.forbid_openat2()
        own, victim, make, name = LINKS[0]
        target = self.mac.file(victim)
        target.parent.mkdir(parents=True, exist_ok=True)
        before = snapshot(target)
        self.mac.file(own).unlink()
        self.mac.file(own).symlink_to(target)

        self.app.start()
        self.wait_for_notice(f"Halvorin found a link where {name} belongs")
        self.switch_remote_alerts()
        self.mac.privacy.grant(NOTES, Service.SCREEN_RECORDING)
        self.notifications.wait_for("Notes got Screen Recording")
        self.assertEqual(self.app.stop(), 0)
        self.assertEqual(snapshot(target), before)
        self.assertEqual(len(self.history.alerts()), 1)
        self.assertFalse(self.mac.file(own).is_symlink())

    def test_a_link_on_the_way_to_them_is_refused_and_what_it_leads_to_is_left_alone(self):
        """The folders on the way are the user's, so a link there is not set aside: Halvorin writes nothing."""
        library, elsewhere = self.mac.file(f"{HOME}/Library"), self.mac.file(f"{HOME}/Elsewhere")
        library.rename(elsewhere)
        library.symlink_to(elsewhere)
        before = tree(elsewhere)

        self.app.launch()
        self.wait_for_notice("A link stands at ~/Library, on the way to its history file, so Halvorin writes nothing "
                             "there until that is a folder again.")
        self.desktop.open_tray().wait_for(re.compile("^Settings…"), "push button").press()
        settings = self.desktop.window("Halvorin Settings")
        settings.wait_for("Alerts", "page tab").press()
        settings.wait_for("Someone controls your Mac remotely", "check box").press()
        self.wait_for_notice("A link stands at ~/Library, on the way to its settings file")
        self.assertEqual(self.app.stop(), 0)
        self.assertEqual(tree(elsewhere), before)


#: Names that an app's maker chose, and how a person must read them in every window, notification and page. The
#: first three show nothing, so the app's file name stands for them; the identifier of the last is too long to keep.
NAMED = [
    ("Bad\u202egpj.exe\nSafe", "com.acme.bad", "Badgpj.exe Safe"),
    ("Calc\u202eexe.tac", "com.acme.calc", "Calcexe.tac"),
    ("\u3164", "com.acme.filler", "Filler"),
    ("\u2800\u2800\u2800", "com.acme.braille", "Braille"),
    ("\u200b\u2060", "com.acme.joiner", "Joiner"),
    ("IdLong", "com.acme." + "Xxxx" * 750, "IdLong"),
]

#: What no text that Halvorin shows about a name may hold: a direction control of the name's, a line break.
_DISGUISE = re.compile("[\u202a-\u202e\n\r\u2028\u2029]")


class CraftedNames(DesktopTest):
    def test_cannot_move_a_use_of_the_camera_onto_another_app(self):
        # Its use reads "[cam] Spy (com.acme.notes), [mic] Ghost (com.acme.evil)".
        evil = App("Spy (com.acme.notes), [mic] Ghost", "com.acme.evil")
        self.mac.install(evil)
        self.app.start()
        self.mac.sensors.start(evil, Sensor.CAMERA)

        self.wait_for_sensors((evil, "camera"))
        self.assertEqual([(row.bundleID, row.appName) for row in self.history.sessions()],
                         [(evil.bundle_id, evil.name)])
        tray = self.desktop.open_tray()
        tray.wait_for(f"Camera, {evil.name}", "push button")
        tray.wait_for("Mic, Off")


class HostileNames(DesktopTest):
    """A name reaches every surface as it is shown, and plain text carries no isolates for a plain name."""

    def setUp(self):
        super().setUp()
        for name, bundle_id, seen in NAMED:
            app = App(seen, bundle_id)
            self.mac.install(app)
            info = plistlib.loads(self.mac.file(f"{app.path}/Contents/Info.plist").read_bytes())
            self.mac.write(f"{app.path}/Contents/Info.plist", plistlib.dumps({**info, "CFBundleName": name}))
        self.mac.install_agent(AGENTS[0], ["calc\u202eexe.tac", "\u3164"])
        self.app.start()
        for _, bundle_id, seen in NAMED:
            self.mac.privacy.grant(App(seen, bundle_id), Service.SCREEN_RECORDING)
            self.notifications.wait_for(f"{seen} got Screen Recording")

    def assertShownWhole(self, texts, where):
        for text in texts:
            self.assertIsNone(_DISGUISE.search(text), f"{where}: {text!r}")

    def test_notifications_carry_the_name_as_it_is_shown(self):
        titles = [notification.title for notification in self.notifications.posted()]
        self.assertCountEqual(titles, [f"{seen} got Screen Recording" for _, _, seen in NAMED])
        self.assertShownWhole(titles, "a notification")

    def test_windows_name_each_app_as_it_is_shown(self):
        names = [element.name for element in self.desktop.open_tray().descendants()]
        self.assertIn(f"{NAMED[-1][2]} got Screen Recording", names)

        button = self.desktop.open_tray().wait_for(re.compile("^Open Weekly Report"), "push button")
        button.press()
        report = self.desktop.window("Weekly Report")
        report.wait_for(re.compile("^Alerts"), "radio button").press()
        for _, _, seen in NAMED:
            report.wait_for(re.compile(f"^{re.escape(seen)} got Screen Recording"))
        texts = [text for element in report.descendants() for text in (element.name, element.description)]
        # A screen reader runs in the order of the characters, so no name is isolated for it.
        self.assertEqual([text for text in texts if re.search("[\u2066-\u2069]", text)], [])
        self.assertShownWhole(texts, "the report")
        self.assertTrue(any(text.startswith("Badgpj.exe Safe got Screen Recording") for text in texts))

    def test_an_agents_tools_are_named_as_they_are_shown(self):
        self.desktop.open_tray().wait_for(re.compile("^AI apps"), "push button").click()
        window = self.desktop.window("AI apps")
        window.wait_for(re.compile("^Claude Code"), "radio button").press()
        # One server's name would turn its chip around, the other's shows nothing and is spelled out.
        window.wait_for("calcexe.tac")
        window.wait_for("U+3164")

    def test_the_pdf_gives_back_each_sentence_whole(self):
        button = self.desktop.open_tray().wait_for(re.compile("^Open Weekly Report"), "push button")
        button.press()
        self.desktop.window("Weekly Report").wait_for("Export").click()
        self.desktop.window_with("Save as PDF…").wait_for("Save as PDF…").click()
        name = self.desktop.window("Save").wait_for("File name:", "text")
        wait_until(lambda: name.has_state("focused"), "the save panel to take the keyboard")
        self.desktop.key("ctrl+a")
        self.desktop.type("Names")
        self.desktop.key("Return")
        file = self.mac.file(f"{HOME}/Documents/Names.pdf")
        self.app.wait_until(file.exists, "the PDF")
        text = subprocess.check_output(["pdftotext", file, "-"], encoding="utf-8")
        for _, _, seen in NAMED:
            self.assertIn(f"{seen} got Screen Recording", text)
        self.assertIsNone(re.search("[\u202a-\u202e]", text))
        self.assertNotIn("Safe got", text.replace("Badgpj.exe Safe got", ""))
