import json
import re
import subprocess
import tempfile
from contextlib import ExitStack, closing, contextmanager

from macfolder import Mac
from testbed import Application, Desktop, processes


class Lab(ExitStack):
    """A desktop to measure on, which goes when this closes. The Macs are in `folder`."""

    def __init__(self, build, folder):
        super().__init__()
        self._build = build
        self._folder = folder
        self.desktop = self.enter_context(Desktop())
        # Most people run no screen reader, and live where the clocks change.
        self.desktop.start(accessibility=False)
        self.environment = self.desktop.environment | {"TZ": "Europe/Berlin"}
        self.empty_program = build / "bench/empty/halvorin-empty-tray"

    def make_mac(self, size):
        """Lays out the Mac of that size and makes its history. Each measurement then gets a copy."""
        mac = Mac.create(self._folder / size)
        Application(mac, self.environment).install(self._build / "Halvorin.app")
        self._run([self._build / "bench/macs/halvorin-bench-mac", mac.root, size])

    @contextmanager
    def application(self, size, clock=None):
        """Halvorin, not yet started, on a copy of a Mac."""
        with closing(Application(self._copy(size), self.environment, clock)) as application:
            yield application

    def benchmarks(self, size, pattern, **variables):
        """The results of those in-process benchmarks, by name; a build from before a benchmark has none of it."""
        program = self._build / "bench/model/halvorin-bench"
        if not re.search(f"^({pattern})/", self._run([program, "--benchmark_list_tests"]), re.MULTILINE):
            return {}
        command = [program, f"--benchmark_filter=^({pattern})/", "--benchmark_format=json"]
        output = self._run(command, HALVORIN_ROOT=str(self._copy(size).root), **variables)
        results = json.loads(output)["benchmarks"]
        return {result["name"].partition("/iterations")[0]: result for result in results}

    def _copy(self, size):
        root = tempfile.mkdtemp(prefix=f"{size}-", dir=self._folder)
        subprocess.run(["cp", "--archive", "--no-target-directory", self._folder / size, root], check=True)
        return Mac(root)

    def _run(self, command, **variables):
        process = processes.spawn(command, self.environment | variables, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True)
        output, errors = process.communicate()
        if process.returncode != 0:
            raise RuntimeError(f"{command[0].name} ended with status {process.returncode}: {errors}")
        return output
