"""Runs the built application on a Mac folder and on a desktop of its own, and looks at what it does."""

from .application import Application, FastClock, SettableClock
from .desktop import Desktop
from .history import History
from .waiting import PATIENCE, wait_until

__all__ = ["PATIENCE", "Application", "Desktop", "FastClock", "History", "SettableClock", "wait_until"]
