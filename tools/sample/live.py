"""What happens while Halvorin runs. Each scene says on the terminal what it does."""

import itertools
import time
from datetime import datetime, timedelta

from macfolder import App, Icon, Sensor, Service

from . import cast
from .scenes import in_background, in_front, play, remote_session, while_locked


def say(text):
    print(f"{datetime.now():%H:%M:%S}  {text}", flush=True)


def _newcomer(mac, last_used=None):
    """Installs an app that the Mac has not seen, since Halvorin tells of each change only once."""
    names = itertools.product(["view", "desk", "deck", "pilot", "forge"], ["Lumo", "Brisk", "Otter", "Vanta", "Plume"])
    for number, (ending, stem) in enumerate(itertools.cycle(names)):
        name = stem + ending + (f" {number // 25 + 1}" if number >= 25 else "")
        app = App(name, f"com.{name.lower().replace(' ', '')}.mac", Icon("lens", number * 67 % 360), f"{stem} Software")
        if not mac.file(app.path).exists():
            mac.install(app, last_used)
            return app


def camera(mac):
    say(f"{cast.CALLS.name} turns on the camera and the microphone for 40 seconds. That is no cause for an alert.")
    yield from in_front(mac, cast.CALLS, 40, Sensor.CAMERA, Sensor.MICROPHONE)
    say("The call ends.")


def grant(mac):
    app = _newcomer(mac)
    say(f"{app.name} is given Screen Recording. Halvorin looks every 10 seconds.")
    mac.privacy.grant(app, Service.SCREEN_RECORDING)
    yield 0


def agent(mac):
    app = _newcomer(mac)
    say(f"{cast.CLAUDE.name} is given control of {app.name}. Halvorin looks every 10 seconds.")
    mac.privacy.grant(cast.CLAUDE, Service.AUTOMATION, target=app)
    yield 0


def keyboard(mac):
    app = _newcomer(mac)
    say(f"{app.name} starts reading keystrokes. Halvorin looks every 15 seconds.")
    mac.tap_keyboard(app)
    yield 0


def remote(mac):
    say("Someone connects through Screen Sharing for 20 seconds.")
    yield from remote_session(mac, 20)
    say("The remote session ends.")


def mic(mac):
    say(f"The screen locks, and {cast.MEMOS.name} listens for 8 seconds.")
    yield from while_locked(mac, cast.MEMOS, 8, Sensor.MICROPHONE)
    say("The screen is unlocked.")


def startup(mac):
    app = _newcomer(mac)
    say(f"{app.name} sets itself to start at login. Halvorin looks every 30 seconds.")
    mac.add_launch_item(f"{app}.helper", app.executable, "--background")
    yield 0


def sleeper(mac):
    app = _newcomer(mac, last_used=datetime.now() - timedelta(days=73))
    yield 1
    say(f"{app.name}, not opened for 73 days, turns on the camera for 5 seconds.")
    yield from in_background(mac, app, 5, Sensor.CAMERA)


SCENES = {scene.__name__: scene for scene in (camera, grant, agent, keyboard, remote, mic, startup, sleeper)}


def first_minute(mac):
    return [(4, camera(mac)), (12, grant(mac)), (33, remote(mac))]


def perform(schedule, meanwhile=lambda: None):
    """Plays (seconds from now, scene) pairs in real time, and calls `meanwhile` often."""
    start = time.monotonic()

    def wait_for(moment):
        while time.monotonic() < start + moment:
            meanwhile()
            time.sleep(0.1)

    play(schedule, wait_for)
