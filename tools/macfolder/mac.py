import fcntl
import json
import os
import plistlib
from contextlib import contextmanager
from dataclasses import dataclass
from datetime import timezone
from pathlib import Path

from .icons import Icon
from .privacy import Privacy
from .sensors import Sensors

HOME = "/Users/me"

_PRIVACY = "/Library/Application Support/com.apple.TCC/TCC.db"
_OPENED = "/var/log/open.ndjson"
_KEY_DOWN_AND_UP = 0xC00


@dataclass(frozen=True)
class App:
    name: str
    bundle_id: str
    icon: Icon | None = None
    #: Who signed it: "Apple" for a part of the system, None for nobody.
    maker: str | None = None
    folder: str = "/Applications"

    def __str__(self):
        return self.bundle_id

    @property
    def path(self):
        return f"{self.folder}/{self.name.replace('/', ':')}.app"

    @property
    def executable(self):
        return f"{self.path}/Contents/MacOS/{Path(self.path).stem}"


@dataclass(frozen=True)
class Agent:
    """A command-line AI agent, with the file and the key under which it lists its MCP servers."""

    command: str
    config: str
    key: str = "mcpServers"

    @property
    def executable(self):
        return f"/opt/homebrew/bin/{self.command}"


class Mac:
    """All state is in the folder, so several programs can change one Mac at once. A `path` is a Mac path."""

    def __init__(self, root):
        self.root = Path(root).resolve()
        self.privacy = Privacy(self.file(_PRIVACY), self.file(HOME + _PRIVACY))
        self.sensors = Sensors(self)

    @classmethod
    def create(cls, root):
        """A Mac on which everything can be read and nothing is installed or granted."""
        mac = cls(root)
        for folder in ("/Applications", "/Library/LaunchAgents", "/Library/LaunchDaemons",
                       f"{HOME}/Library/LaunchAgents", f"{HOME}/Documents"):
            mac.file(folder).mkdir(parents=True)
        for tool in ("log", "open"):
            mac.write(f"/usr/bin/{tool}", (Path(__file__).parent / "bin" / tool).read_bytes(), mode=0o755)
        mac.write(_OPENED, b"")
        mac.set(osVersion="Version 14.5 (Build 23F79)", processes=[], eventTaps=[], signatures={}, lastUsed={})
        mac.privacy.create()
        mac.sensors.create()
        return mac

    # Files

    def file(self, path):
        return self.root / path.lstrip("/")

    def write(self, path, content, mode=0o644):
        """Replaces the file at once: no reader sees half of it."""
        file = self.file(path)
        file.parent.mkdir(parents=True, exist_ok=True)
        draft = self.root / f".draft-{os.getpid()}"
        draft.write_bytes(content)
        draft.chmod(mode)
        draft.replace(file)

    @contextmanager
    def editing(self, path):
        """Yields the JSON object in a file, and stores what has become of it."""
        with (self.root / ".lock").open("w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            content = json.loads(self.file(path).read_bytes()) if self.file(path).exists() else {}
            yield content
            self.write(path, json.dumps(content, indent=2).encode())

    def opened(self):
        """The arguments of each call of /usr/bin/open so far."""
        return [json.loads(line) for line in self.file(_OPENED).read_text().split("\n")[:-1]]

    # The session

    def set(self, **members):
        """Sets members of system.json, such as screenLocked, asleep or darkAppearance."""
        with self._system() as system:
            system.update(members)

    def _system(self):
        return self.editing("/system.json")

    # Apps

    def install(self, app, last_used=None):
        info = {"CFBundleIdentifier": app.bundle_id, "CFBundleName": app.name, "CFBundlePackageType": "APPL",
                "CFBundleExecutable": Path(app.executable).name, "CFBundleShortVersionString": "1.0"}
        if app.icon:
            info["CFBundleIconFile"] = "AppIcon"
            self.write(f"{app.path}/Contents/Resources/AppIcon.icns", app.icon.icns())
        self.write(app.executable, b"", mode=0o755)
        self.write(f"{app.path}/Contents/Info.plist", plistlib.dumps(info))
        with self._system() as system:
            if app.maker == "Apple":
                system["signatures"][app.path] = {"apple": True}
            elif app.maker:
                system["signatures"][app.path] = {"commonName": f"Developer ID Application: {app.maker} (A1B2C3D4E5)"}
            if last_used:
                system["lastUsed"][app.path] = last_used.astimezone(timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")

    def activate(self, app):
        """Opens the app, if need be, and brings it to the front."""
        with self._system() as system:
            system["frontmost"] = _run(system, app)

    def tap_keyboard(self, app):
        with self._system() as system:
            system["eventTaps"].append({"pid": _run(system, app), "enabled": True, "mask": _KEY_DOWN_AND_UP})

    def quit(self, program):
        """Ends an app or an agent, and its keyboard taps with it."""
        with self._system() as system:
            pids = {process["pid"] for process in system["processes"] if process["path"] == program.executable}
            for table in ("processes", "eventTaps"):
                system[table] = [row for row in system[table] if row["pid"] not in pids]

    # Launch items

    def add_launch_item(self, label, *command, folder=f"{HOME}/Library/LaunchAgents"):
        """Writes or rewrites the item, and returns its path."""
        path = f"{folder}/{label}.plist"
        form = plistlib.FMT_XML if folder.startswith(HOME) else plistlib.FMT_BINARY
        self.write(path, plistlib.dumps({"Label": label, "ProgramArguments": command, "RunAtLoad": True}, fmt=form))
        return path

    # Command-line agents

    def install_agent(self, agent, servers=()):
        """Installs the agent, or gives it other MCP servers."""
        self.write(agent.executable, b"", mode=0o755)
        if agent.config.endswith(".toml"):
            config = "".join(f'[{agent.key}.{name}]\ncommand = "mcp-{name}"\n\n' for name in servers)
        else:
            config = json.dumps({agent.key: {name: {"command": f"mcp-{name}"} for name in servers}}, indent=2)
        self.write(agent.config, config.encode())

    def run_agent(self, agent, host):
        """Starts the agent from a shell inside the app `host`."""
        with self._system() as system:
            _spawn(system, agent.executable, parent=_spawn(system, "/bin/zsh", parent=_run(system, host)))


def _spawn(system, executable, parent, **members):
    """The id of the process that runs `executable` under `parent`, started unless there is one."""
    processes = system["processes"]
    for process in processes:
        if (process["path"], process["parent"]) == (executable, parent):
            return process["pid"]
    # Beyond the ids that Linux gives out, so that Halvorin takes none of them for its own.
    pid = max((process["pid"] for process in processes), default=5_000_000) + 1
    processes.append({"pid": pid, "parent": parent, "name": Path(executable).name[:16], "path": executable, **members})
    return pid


def _run(system, app):
    return _spawn(system, app.executable, parent=1, app={"bundleID": app.bundle_id, "name": app.name, "regular": True})
