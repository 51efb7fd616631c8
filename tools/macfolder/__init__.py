"""Lays out and changes a Mac folder: what HALVORIN_ROOT names, and Halvorin takes for the Mac's "/"."""

from .icons import Icon
from .mac import HOME, Agent, App, Mac
from .privacy import Service
from .sensors import Sensor

__all__ = ["HOME", "Agent", "App", "Icon", "Mac", "Sensor", "Service"]
