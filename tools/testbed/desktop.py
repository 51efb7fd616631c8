import re
import struct
import subprocess
import tempfile
from contextlib import ExitStack, suppress
from pathlib import Path

from macfolder import png

from . import processes
from .accessibility import Element
from .bus import Bus, BusError
from .notifications import NotificationService
from .waiting import PATIENCE, wait_until

_WIDTH, _HEIGHT = 1600, 1100
_TRAY_HEIGHT = 28
_IN_THE_TRAY = re.compile("^Open Weekly Report")

# No service folders: nothing starts on this bus unless we start it.
_BUS_CONFIGURATION = """<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <policy context="default"><allow own="*"/><allow send_destination="*"/><allow receive_sender="*"/></policy>
</busconfig>"""


class Desktop(ExitStack):
    """A private home folder and, as far as they are started, the parts of a desktop session. Closing ends them.

    With nothing started, `environment` is that of a machine without a display and without D-Bus.
    """

    def __init__(self):
        super().__init__()
        self.folder = Path(self.enter_context(tempfile.TemporaryDirectory(prefix="halvorin-")))
        self.environment = {
            "PATH": "/usr/bin:/bin", "HOME": str(self.folder), "XDG_RUNTIME_DIR": str(self.folder), "LC_ALL": "C.UTF-8",
            "QT_QPA_PLATFORM": "offscreen", "DBUS_SESSION_BUS_ADDRESS": "disabled:", "GSETTINGS_BACKEND": "memory",
        }
        self.notifications = None
        self.accessibility_bus = None
        self._session_bus = None

    def start(self, accessibility=True):
        """Starts a screen with a window manager and a system tray, the notification service and accessibility."""
        self._start_screen()
        self._start_session_bus()
        if accessibility:
            self._start_accessibility()
        self._start_window_manager()
        self.notifications = NotificationService(self.folder / "dunst", self.environment, self._session_bus)
        self.callback(self.notifications.stop)
        self.notifications.start()

    # Windows

    def windows(self):
        """The windows that are shown, popups and dialogs among them."""
        shown = []
        for application in Element(self).children():
            with suppress(BusError):
                shown += filter(Element.is_showing, application.children())
        return shown

    def window_titles(self):
        """Sorted. A window that goes away meanwhile is left out."""
        titles = []
        for window in self.windows():
            with suppress(BusError):
                titles.append(window.name)
        return sorted(titles)

    def focused(self):
        """Every element of a shown window, the window itself among them, that says it has the focus."""
        return [element for window in self.windows() for element in (window, *window.descendants())
                if element.is_focused()]

    def find_window(self, title):
        return next((window for window in self.windows() if window.matches(title)), None)

    def window(self, title):
        return wait_until(lambda: self.find_window(title), f"the window {title!r}")

    def find_window_with(self, name):
        """The window that shows this element: for popups and dialogs, which need have no title."""
        return next((window for window in self.windows() if window.find(name)), None)

    def window_with(self, name):
        return wait_until(lambda: self.find_window_with(name), f"a window with {name!r}")

    def open_tray(self):
        """Halvorin's tray, opened from its icon unless it is open."""
        if not self.find_window_with(_IN_THE_TRAY):
            self.click_tray_icon()
        return self.window_with(_IN_THE_TRAY)

    def window_origin(self, width, height):
        """Where on the screen the content of the window of this size begins."""
        window = self._x_window(lambda *size: size == (width, height), f"a window of {width} by {height}")
        # xdotool's own figures for a window count its decorations twice.
        place = self._xdotool("mousemove", "--window", window, 0, 0, "getmouselocation")
        return tuple(map(int, re.match(r"x:(\d+) y:(\d+)", place).groups()))

    # The pointer, the keyboard and the screen

    def click(self, x, y):
        self._xdotool("mousemove", x, y, "click", 1)

    def click_tray_icon(self):
        icon = self._x_window(lambda _, height: 1 < height <= _TRAY_HEIGHT, "an icon in the system tray")
        self._xdotool("mousemove", "--window", icon, _TRAY_HEIGHT // 2, _TRAY_HEIGHT // 2, "click", 1)

    def key(self, keys):
        """Presses keys as xdotool names them: "Return", "ctrl+comma"."""
        self._xdotool("key", keys)

    def type(self, text):
        self._xdotool("type", "--", text)

    def screenshot(self, file, frame=(0, 0, _WIDTH, _HEIGHT)):
        """Saves a part of the screen as PNG, once it has come to rest."""
        pictures = []

        def rests():
            pictures.append(self._picture(*frame))
            del pictures[:-6]
            return pictures.count(pictures[-1]) == 6

        # Something may move for ever, and is still worth a picture.
        with suppress(AssertionError):
            wait_until(rests, "a still picture", timeout=3)
        Path(file).parent.mkdir(parents=True, exist_ok=True)
        Path(file).write_bytes(png.encode(len(pictures[-1][0]) // 3, pictures[-1]))

    def _picture(self, x, y, width, height):
        """Rows of RGB pixels, from the XWD file in which Xvfb keeps its screen."""
        dump = (self.folder / "Xvfb_screen0").read_bytes()
        header = struct.unpack_from(">25I", dump)
        start, stride = header[0] + 12 * header[19], header[12]
        left, right = 4 * max(x, 0), 4 * min(x + width, _WIDTH)
        rows = []
        for line in range(max(y, 0), min(y + height, _HEIGHT)):
            bgrx = dump[start + line * stride + left:start + line * stride + right]
            rgb = bytearray(len(bgrx) // 4 * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = bgrx[2::4], bgrx[1::4], bgrx[0::4]
            rows.append(bytes(rgb))
        return rows

    def _x_window(self, has_size, what):
        """The X window of Halvorin's for whose width and height `has_size` holds."""

        def find():
            for window in self._xdotool("search", "--onlyvisible", "--classname", "Halvorin", check=False).split():
                size = re.search(r"Geometry: (\d+)x(\d+)", self._xdotool("getwindowgeometry", window, check=False))
                if size and has_size(int(size[1]), int(size[2])):
                    return window
            return None

        return wait_until(find, what)

    def _xdotool(self, *arguments, check=True):
        return subprocess.run(["xdotool", *map(str, arguments)], env=self.environment, check=check, text=True,
                              capture_output=True, timeout=PATIENCE).stdout

    # Starting

    def _spawn(self, *command, **options):
        process = processes.spawn(command, self.environment, **options)
        self.callback(processes.end, process)
        return process

    def _spawn_until_ready(self, *command):
        """For a program that prints one line when it is ready. Returns that line."""
        output = self.enter_context(self._spawn(*command, stdout=subprocess.PIPE, text=True).stdout)
        if not (line := output.readline().strip()):
            raise RuntimeError(f"{command[0]} did not start")
        return line

    def _connect(self, address):
        bus = Bus(address)
        self.callback(bus.close)
        return bus

    def _start_screen(self):
        number = self._spawn_until_ready("Xvfb", "-displayfd", 1, "-screen", 0, f"{_WIDTH}x{_HEIGHT}x24", "-dpi", 96,
                                         "-fbdir", self.folder, "-nolisten", "tcp", "-noreset", "-nocursor")
        self.environment.update(DISPLAY=f":{number}", QT_QPA_PLATFORM="xcb")

    def _start_session_bus(self):
        configuration = self.folder / "bus.conf"
        configuration.write_text(_BUS_CONFIGURATION.format(socket=self.folder / "bus"))
        address = self._spawn_until_ready("dbus-daemon", "--nofork", "--print-address", "--config-file", configuration)
        self.environment["DBUS_SESSION_BUS_ADDRESS"] = address
        self._session_bus = self._connect(address)

    def _start_accessibility(self):
        self._spawn("/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1")
        wait_until(lambda: self._session_bus.has("org.a11y.Bus"), "the accessibility bus")
        self.accessibility_bus = self._connect(
            self._session_bus.call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"))
        self._spawn("/usr/libexec/at-spi2-registryd")
        wait_until(lambda: self.accessibility_bus.has("org.a11y.atspi.Registry"), "the accessibility registry")
        self.environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    def _start_window_manager(self):
        self._spawn_until_ready("openbox", "--sm-disable", "--startup", "echo ready")
        self._spawn("trayer", "--edge", "top", "--align", "right", "--height", _TRAY_HEIGHT,
                    "--SetPartialStrut", "true")
        wait_until(lambda: self._xdotool("search", "--onlyvisible", "--class", "trayer", check=False), "the panel")
