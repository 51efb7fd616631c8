"""What is on the sample Mac. The apps are invented, but for the system's own and the catalogue's."""

from datetime import timedelta

from macfolder import HOME, Agent, App, Icon, Service

_SYSTEM = "/System/Library/CoreServices"

FINDER = App("Finder", "com.apple.finder", Icon("window", 205), "Apple", _SYSTEM)
SCREEN_SHARING = App("Screen Sharing", "com.apple.screensharing.agent", Icon("window", 225, 0.45), "Apple", _SYSTEM)

CALLS = App("Huddlewick", "com.huddlewick.meet", Icon("camera", 215), "Huddlewick Ltd")
CHAT = App("Nattervale", "com.nattervale.chat", Icon("dots", 285), "Nattervale Inc.")
BROWSER = App("Farlight", "org.farlight.browser", Icon("ring", 25), "Farlight Foundation")
RECORDER = App("Reelwright", "com.reelwright.studio", Icon("play", 350), "Reelwright AB")
MEMOS = App("Murmurly", "com.pinefold.murmurly", Icon("wave", 160), "Pinefold Software")
NOTES = App("Quillbank", "com.pinefold.quillbank", Icon("lines", 42), "Pinefold Software")
TERMINAL = App("Shellfort", "dev.shellfort.terminal", Icon("prompt", 220, 0.1), "Shellfort Project")
EDITOR = App("Codeloft", "dev.codeloft.editor", Icon("prompt", 250), "Codeloft GmbH")
BACKUP = App("Stowkeep", "com.stowkeep.backup", Icon("diamond", 135), "Stowkeep Oy")
WINDOWS = App("Tilemark", "com.tilemark.mac", Icon("window", 190), "Ada Brennan")
SNIPPETS = App("Keyfern", "com.keyfern.mac", Icon("lines", 100), "Keyfern LLC")

CLAUDE = App("Claude", "com.anthropic.claudefordesktop", Icon("diamond", 18, 0.6), "Anthropic PBC")
CHATGPT = App("ChatGPT", "com.openai.chat", Icon("ring", 165, 0.5), "OpenAI, L.L.C.")
CURSOR = App("Cursor", "com.todesktop.230313mzl4w4u92", Icon("play", 230, 0.12), "Anysphere Inc.")

# Not opened for months
SCANNER = App("Snapfolio", "com.snapfolio.scan", Icon("lens", 320), "Snapfolio s.r.o.")
TUNER = App("Pitchling", "com.pitchling.tuner", Icon("wave", 5), "Jonas Weil")

# Arrive during the two weeks
CLEANER = App("Dustwhisk Pro", "com.dustwhisk.pro", Icon("diamond", 55))
CLIPBOARD = App("Clipnest", "com.clipnest.mac", Icon("dots", 175), "Clipnest Labs")
SYNC = App("Ferrymere Sync", "com.ferrymere.sync", Icon("ring", 200), "Ferrymere Inc.")
SHOTS = App("Framecatch", "com.framecatch.mac", Icon("lens", 265), "Framecatch Pty")
TYPING = App("Keystride Coach", "com.keystridecoach.mac", Icon("lines", 335), folder=f"{HOME}/Applications")

CLAUDE_CODE = Agent("claude", f"{HOME}/.claude.json")
CODEX = Agent("codex", f"{HOME}/.codex/config.toml", "mcp_servers")
GEMINI = Agent("gemini", f"{HOME}/.gemini/settings.json")

_GRANTS = {
    "app.halvorin.Halvorin": [Service.FULL_DISK_ACCESS],
    CALLS: [Service.CAMERA, Service.MICROPHONE, Service.SCREEN_RECORDING],
    CHAT: [Service.CAMERA, Service.MICROPHONE, Service.CONTACTS],
    BROWSER: [Service.CAMERA, Service.MICROPHONE],
    RECORDER: [Service.SCREEN_RECORDING, Service.MICROPHONE],
    MEMOS: [Service.MICROPHONE],
    TERMINAL: [Service.FULL_DISK_ACCESS],
    BACKUP: [Service.FULL_DISK_ACCESS],
    WINDOWS: [Service.ACCESSIBILITY, Service.POST_EVENTS],
    SNIPPETS: [Service.INPUT_MONITORING, Service.ACCESSIBILITY],
    CHATGPT: [Service.MICROPHONE],
    SCANNER: [Service.CAMERA],
    TUNER: [Service.MICROPHONE],
    "/usr/libexec/sshd-keygen-wrapper": [Service.FULL_DISK_ACCESS],
}


def furnish(mac, first_day):
    """The Mac as Halvorin first finds it."""
    for app in (FINDER, SCREEN_SHARING, CALLS, CHAT, BROWSER, RECORDER, MEMOS, NOTES, TERMINAL, EDITOR, BACKUP, WINDOWS,
                SNIPPETS, CLAUDE, CHATGPT, CURSOR):
        mac.install(app)
    mac.install(SCANNER, last_used=first_day - timedelta(days=61))
    mac.install(TUNER, last_used=first_day - timedelta(days=34))

    for client, services in _GRANTS.items():
        mac.privacy.grant(client, *services)
    mac.privacy.grant(NOTES, Service.AUTOMATION, target=BROWSER)

    mac.add_launch_item("com.stowkeep.backup.daemon", BACKUP.executable, "--daemon", folder="/Library/LaunchDaemons")
    mac.add_launch_item("com.huddlewick.updater", CALLS.executable, "--update", folder="/Library/LaunchAgents")
    mac.add_launch_item("com.keyfern.mac.agent", SNIPPETS.executable)
    mac.add_launch_item("org.farlight.updater", BROWSER.executable, "--update")

    mac.install_agent(CLAUDE_CODE, ["filesystem", "tickets"])
    mac.install_agent(CODEX, ["docs"])
    mac.install_agent(GEMINI)

    mac.tap_keyboard(SNIPPETS)
    for app in (FINDER, NOTES, EDITOR, TERMINAL, BROWSER):
        mac.activate(app)
