"""Opens each window as a user would, and saves a picture of it."""

import re

from testbed import wait_until

_REPORT_SECTIONS = ["Overview", "Alerts", "Activity", "AI apps", "Apps", "Permissions"]
_SETTINGS_TABS = ["General", "Alerts", "History", "About"]

# the button in the tray, the window's title, the name of its picture, the role of what chooses a page, its pages
_WINDOWS = [
    ("Open Weekly Report", "Weekly Report", "report", "radio button", _REPORT_SECTIONS),
    ("AI apps", "AI apps", "ai-apps", None, []),
    ("Settings…", "Halvorin Settings", "settings", "page tab", _SETTINGS_TABS),
]


def _beginning(text):
    return re.compile(f"^{re.escape(text)}")


def _close(desktop, window):
    desktop.key("ctrl+w")
    wait_until(lambda: not window.is_showing(), "the window to close")


def photograph_setup(desktop, folder):
    """The setup window opens by itself at a first start."""
    window = desktop.window("Welcome to Halvorin")
    window.screenshot(folder / "setup.png")
    _close(desktop, window)


def photograph_windows(desktop, folder):
    desktop.notifications.dismiss_all()
    desktop.open_tray().screenshot(folder / "tray.png")
    for button, title, name, role, pages in _WINDOWS:
        desktop.open_tray().wait_for(_beginning(button), "push button").press()
        window = desktop.window(title)
        if not pages:
            window.screenshot(folder / f"{name}.png")
        for page in pages:
            window.wait_for(_beginning(page), role).press()
            window.screenshot(folder / f"{name}-{page.lower().replace(' ', '-')}.png")
        _close(desktop, window)
