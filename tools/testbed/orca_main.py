"""Runs the screen reader Orca with nothing to speak through, writing what it says to a file.

Usage: python3 orca_main.py DEBUG_FILE SETTINGS_FOLDER

Unlike Orca's own launcher this leaves other Orcas of the same user alone, and it keeps the name python3, so that
theirs leave this one alone too.
"""

import sys

from gi.repository import GLib
from orca import debug, settings

_QUIET_SETTINGS = {
    # Each utterance is logged before it would go to a speech server; a server without a sound card hangs Orca.
    "speechServerFactory": None,
    "speechFactoryModules": [],
    "enableBraille": False,
    "enableSound": False,
    # What it says about the focus and the content, without the names of the keys pressed.
    "enableKeyEcho": False,
}


def main(debug_file, settings_folder):
    # Line by line, so that what it says can be read while it runs.
    debug.debugFile = open(debug_file, "w", buffering=1, encoding="utf-8")
    debug.debugLevel = debug.LEVEL_INFO
    debug.eventDebugLevel = debug.LEVEL_OFF

    from orca import orca

    manager = orca.getSettingsManager()
    manager.activate(settings_folder, dict(_QUIET_SETTINGS))
    for key, value in _QUIET_SETTINGS.items():
        setattr(settings, key, value)
    sys.path.insert(0, manager.getPrefsDir())

    # Python's signal handlers run only when the main loop gives it a turn.
    GLib.timeout_add(100, lambda: True)
    return orca.main()


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
