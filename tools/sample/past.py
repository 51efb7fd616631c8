"""The past two weeks. They really happen to the folder, while the real engine watches under a driven clock."""

import random
import subprocess
from datetime import datetime, time, timedelta

from macfolder import HOME, Sensor, Service
from testbed import wait_until

from . import cast
from .scenes import in_background, in_front, play, remote_session, while_locked

MINUTE, HOUR = 60, 3600
_MORNING, _EVENING = 9, 18

_VIDEO = (Sensor.CAMERA, Sensor.MICROPHONE)

# hour, app, sensors, the shortest and the longest in minutes, the chance on a working day and at the weekend
_HABITS = [
    (9.0, cast.CALLS, _VIDEO, (12, 25), 1, 0),
    (10.0, cast.CHAT, _VIDEO, (15, 45), 0.3, 1),
    (11.0, cast.CALLS, _VIDEO, (25, 50), 0.7, 0),
    (11.2, cast.CALLS, [Sensor.SCREEN], (5, 12), 0.6, 0),
    (11.5, cast.MEMOS, [Sensor.MICROPHONE], (3, 15), 0.4, 0.9),
    (13.5, cast.CHATGPT, [Sensor.MICROPHONE], (2, 9), 0.7, 0.8),
    (14.0, cast.RECORDER, [Sensor.SCREEN, Sensor.MICROPHONE], (8, 35), 0.5, 0.8),
    (15.0, cast.BROWSER, _VIDEO, (20, 50), 0.5, 0.6),
    (16.5, cast.CHAT, [Sensor.MICROPHONE], (4, 20), 0.8, 0.5),
]


class Replay:
    """halvorin-replay, which runs the engine."""

    def __init__(self, tool, application, start):
        self._mac = application.mac
        self._process = subprocess.Popen([tool, self._mac.root, application.executable, str(start)],
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def __enter__(self):
        wait_until(self._mac.sensors.stream_pid, "the engine to follow the sensors")
        return self

    def __exit__(self, *_):
        self._process.communicate()
        if self._process.returncode != 0:
            raise RuntimeError(f"halvorin-replay ended with status {self._process.returncode}")

    def skip_to(self, moment):
        self._send("at", moment)

    def watch(self):
        self._mac.sensors.announce()
        self._send("watch", self._mac.sensors.latest_line().decode().strip())

    def answer(self, state):
        self._send("answer", state)

    def _send(self, *words):
        print(*words, file=self._process.stdin)
        if not self._process.stdout.readline():
            raise RuntimeError(f"halvorin-replay ended at {words}")


def _step(change, *arguments, **options):
    change(*arguments, **options)
    yield MINUTE


def _incidents(mac, replay):
    """What happened last week and what this week, each as (hour, scene). No habit starts in the locked hour."""

    def answered(state, scene):
        yield from scene
        yield 2 * MINUTE
        replay.answer(state)

    def arrives(app, change, *arguments):
        mac.install(app)
        mac.activate(app)
        yield 3 * MINUTE
        yield from _step(change, *arguments)

    def gains(app, service):
        return arrives(app, mac.privacy.grant, app, service)

    def regretted(app, service):
        yield from gains(app, service)
        yield 40 * MINUTE
        mac.privacy.revoke(app, service)

    def controls(app, target):
        mac.activate(app)
        yield from _step(mac.privacy.grant, app, Service.AUTOMATION, target=target)

    def runs(agent, host):
        yield from _step(mac.run_agent, agent, host)
        yield 45 * MINUTE
        mac.quit(agent)

    last_week = [
        (9.6, answered("fine", gains(cast.SHOTS, Service.SCREEN_RECORDING))),
        (10.4, runs(cast.CODEX, cast.EDITOR)),
        (10.8, answered("fine", _step(mac.privacy.grant, cast.CURSOR, Service.ACCESSIBILITY))),
        (11.7, answered("fine", arrives(cast.CLIPBOARD, mac.tap_keyboard, cast.CLIPBOARD))),
        (12.4, answered("reviewed", while_locked(mac, cast.CHAT, 4 * MINUTE, Sensor.MICROPHONE))),
        (13.2, answered("fine", arrives(cast.SYNC, mac.add_launch_item, "com.ferrymere.sync", cast.SYNC.executable))),
        (14.3, _step(mac.install_agent, cast.CLAUDE_CODE, ["filesystem", "postgres", "tickets"])),
        (15.2, answered("fine", remote_session(mac, 24 * MINUTE))),
        (16.2, answered("fine", in_background(mac, cast.TUNER, 6 * MINUTE, Sensor.MICROPHONE))),
        (17.0, _step(mac.privacy.revoke, cast.WINDOWS, Service.POST_EVENTS)),
    ]
    this_week = [
        (9.3, regretted(cast.CLEANER, Service.FULL_DISK_ACCESS)),
        (10.3, answered("fine", remote_session(mac, 11 * MINUTE))),
        (10.9, runs(cast.GEMINI, cast.TERMINAL)),
        (11.1, answered("reviewed", _step(mac.add_launch_item, "net.updsvc.helper", f"{HOME}/.updsvc/run", "--quiet"))),
        (11.6, _step(mac.privacy.grant, cast.CLAUDE, Service.MICROPHONE)),
        (12.4, answered("reviewed", while_locked(mac, cast.MEMOS, 7 * MINUTE, Sensor.MICROPHONE))),
        (13.3, answered("fine", in_background(mac, cast.SCANNER, 2 * MINUTE, Sensor.CAMERA))),
        (14.2, _step(mac.install_agent, cast.CLAUDE_CODE, ["browser", "filesystem", "postgres"])),
        (14.8, in_front(mac, cast.CLAUDE, 5 * MINUTE, Sensor.MICROPHONE)),
        (15.6, arrives(cast.TYPING, mac.tap_keyboard, cast.TYPING)),
        (16.9, controls(cast.CLAUDE, cast.FINDER)),
    ]
    return last_week, this_week


def _habits(mac, day, dice):
    for hour, app, sensors, minutes, *chances in _HABITS:
        if dice.random() < chances[day.weekday() >= 5]:
            yield hour + dice.uniform(0, 0.15), in_front(mac, app, dice.uniform(*minutes) * MINUTE, *sensors)


def _spread(incidents, days):
    """Deals the incidents out in order, the last one to the last day."""
    for index, incident in enumerate(incidents, 1):
        yield days[(index * len(days) - 1) // len(incidents)], incident


def _on_day(day, scenes, now):
    """Gives scenes their times. Today's are moved, and in the small hours hurried, so that they are over by now."""
    midnight = datetime.combine(day, time()).timestamp()
    end = min(midnight + _EVENING * HOUR, now.timestamp() - 10 * MINUTE)
    start = max(end - (_EVENING - _MORNING) * HOUR, midnight)
    pace = (end - start) / ((_EVENING - _MORNING) * HOUR)
    if end - start < HOUR:
        return []
    return [(start + (hour - _MORNING) * HOUR * pace, (pause * pace for pause in scene)) for hour, scene in scenes]


def live_through(application, tool, now):
    """Furnishes the application's Mac and fills its history up to `now`, a local time."""
    mac = application.mac
    days = [now.date() - timedelta(days=ago) for ago in range(14, -1, -1)]
    monday = len(days) - 1 - now.weekday()
    start = datetime.combine(days[0], time(8, 40))
    cast.furnish(mac, start)

    with Replay(tool, application, start.timestamp()) as replay:
        dice = random.Random(1)
        scenes = {day: list(_habits(mac, day, dice)) for day in days}
        last_week, this_week = _incidents(mac, replay)
        for day, incident in (*_spread(last_week, days[monday - 7:monday]), *_spread(this_week, days[monday:])):
            scenes[day].append(incident)

        mac.run_agent(cast.CLAUDE_CODE, cast.TERMINAL)
        replay.watch()
        play([entry for day in days for entry in _on_day(day, scenes[day], now)], replay.skip_to, replay.watch)
        replay.skip_to(now.timestamp() - MINUTE)
        replay.watch()
