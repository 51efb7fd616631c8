import argparse
import os
import random
import shutil
import signal
import sys
import time
from contextlib import closing
from datetime import datetime
from pathlib import Path

from macfolder import HOME, Mac
from testbed import Application, Desktop, processes

from . import live, past, tour
from .live import say

_BUILD = Path(__file__).parents[2] / "build"


class Ticker:
    """Prints the alerts that Halvorin raises and the links that it opens."""

    def __init__(self, application):
        self._application = application
        self._last_alert = max((alert.id for alert in application.history.alerts()), default=0)
        self._links = 0

    def __call__(self):
        if not self._application.is_running():
            raise SystemExit(self._application.process.returncode)
        for alert in self._application.history.alerts_after(self._last_alert):
            say(f"  Alert: {alert.title}. {alert.body}")
            self._last_alert = alert.id
        for arguments in self._application.mac.opened()[self._links:]:
            say(f"  Halvorin {'reveals' if arguments[0] == '-R' else 'opens'} {arguments[-1]}")
            self._links += 1


def _lay_out(options, environment):
    if processes.running_from(options.mac):
        sys.exit(f"Halvorin is still running on {options.mac}. Quit it first.")
    if options.mac.exists():
        if not (options.mac / "system.json").exists():
            sys.exit(f"{options.mac} is in the way: it is not a Mac folder.")
        shutil.rmtree(options.mac)

    say(f"Living through two weeks on the sample Mac, {options.mac}")
    mac = Mac.create(options.mac)
    mac.set(darkAppearance=options.dark)
    application = Application(mac, environment)
    application.install(options.build / "Halvorin.app")
    past.live_through(application, options.build / "tools/replay/halvorin-replay", datetime.now())
    return application


def _run_on_this_desktop(options):
    own_home = {"XAUTHORITY": str(Path.home() / ".Xauthority")} | os.environ | {"HOME": f"{options.mac}{HOME}"}
    with closing(_lay_out(options, own_home)) as application:
        application.set_preferences(onboardingDone=True)
        ticker = Ticker(application)
        application.start()
        # A second launch asks the first to show its report.
        application.spawn()
        say("Halvorin runs: its mark is in the system tray. Ctrl-C ends it.")
        live.perform(live.first_minute(application.mac), ticker)
        say(f"To make one more thing happen: scripts/happen [{'|'.join(live.SCENES)}]")
        while True:
            ticker()
            time.sleep(0.5)


def _run_on_a_virtual_desktop(options):
    pictures = options.mac.with_name(f"{options.mac.name}-screenshots")
    with Desktop() as desktop:
        desktop.start()
        application = desktop.enter_context(closing(_lay_out(options, desktop.environment)))
        ticker = Ticker(application)
        application.start()
        say("Halvorin runs on a virtual display, for about a minute.")
        tour.photograph_setup(desktop, pictures)
        live.perform(live.first_minute(application.mac), ticker)
        ticker()
        tour.photograph_windows(desktop, pictures)
        status = application.stop()
    say(f"A screenshot of each window is in {pictures}")
    sys.exit(status)


def run(options):
    if options.no_start:
        application = _lay_out(options, {})
        application.set_preferences(onboardingDone=True)
        say(f"To start Halvorin on it: HALVORIN_ROOT={options.mac} {application.executable}")
    elif options.headless or not (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")):
        _run_on_a_virtual_desktop(options)
    else:
        _run_on_this_desktop(options)


def happen(options):
    if not (options.mac / "system.json").exists():
        sys.exit(f"There is no sample Mac in {options.mac}. Start scripts/run first.")
    scene = live.SCENES[options.what or random.choice(list(live.SCENES))]
    live.perform([(0, scene(Mac(options.mac)))])


def _options():
    def path(text):
        return Path(text).resolve()

    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(required=True)

    runner = commands.add_parser("run", prog="scripts/run [preset]", description="Starts Halvorin on the sample Mac.")
    runner.set_defaults(command=run)
    runner.add_argument("build", type=path, help=argparse.SUPPRESS)
    runner.add_argument("--headless", action="store_true", help="use a virtual display even if there is a real one")
    runner.add_argument("--no-start", action="store_true", help="only lay out the sample Mac")
    runner.add_argument("--dark", action="store_true", help="use the dark appearance")

    changer = commands.add_parser("happen", prog="scripts/happen", description="Makes one more thing happen.")
    changer.set_defaults(command=happen)
    changer.add_argument("what", nargs="?", choices=live.SCENES, help="one at random when left out")

    for command in (runner, changer):
        command.add_argument("--mac", type=path, default=path(_BUILD / "sample-mac"), metavar="FOLDER",
                             help="where the sample Mac is (default: build/sample-mac)")
    return parser.parse_args()


def main():
    options = _options()
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    try:
        options.command(options)
    except KeyboardInterrupt:
        sys.exit(128 + signal.SIGINT)


main()
