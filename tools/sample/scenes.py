"""A scene is a generator that changes the Mac and yields the seconds that pass before it goes on."""

import heapq

from macfolder import Sensor

from .cast import SCREEN_SHARING


def play(schedule, wait_for, after_step=lambda: None):
    """Plays (time, scene) pairs side by side. `wait_for(time)` returns when that time has come."""
    queue = sorted((time, order, scene) for order, (time, scene) in enumerate(schedule))
    while queue:
        time, order, scene = heapq.heappop(queue)
        wait_for(time)
        pause = next(scene, None)
        after_step()
        if pause is not None:
            heapq.heappush(queue, (time + pause, order, scene))


def in_background(mac, app, seconds, *sensors):
    mac.sensors.start(app, *sensors)
    try:
        yield seconds
    finally:
        mac.sensors.stop(app, *sensors)


def in_front(mac, app, seconds, *sensors):
    mac.activate(app)
    yield from in_background(mac, app, seconds, *sensors)


def while_locked(mac, app, seconds, sensor):
    mac.set(screenLocked=True)
    try:
        yield seconds / 2
        yield from in_background(mac, app, seconds, sensor)
    finally:
        mac.set(screenLocked=False)


def remote_session(mac, seconds):
    yield from in_background(mac, SCREEN_SHARING, seconds, Sensor.SCREEN)
