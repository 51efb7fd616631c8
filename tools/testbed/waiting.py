import time

#: Long enough for a machine that is busy with many other things; only a failure takes this long.
PATIENCE = 60


def wait_until(condition, what, timeout=PATIENCE, interval=0.05):
    """Returns the first true value of `condition()`. `what` completes "waited in vain for"."""
    deadline = time.monotonic() + timeout
    while not (value := condition()):
        if time.monotonic() > deadline:
            raise AssertionError(f"Waited {timeout} s in vain for {what}")
        time.sleep(interval)
    return value
