import argparse
import os
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path
from tempfile import TemporaryDirectory

from . import idle, inprocess, launch
from .figure import HEADING
from .lab import Lab

#: These time things, so each has the machine to itself.
_ALONE = [launch.launch, inprocess.model, inprocess.report]
#: These count things, and are done before the first has idled long enough to time its notifications.
_TOGETHER = [idle.idle, idle.writes, inprocess.days, inprocess.openings]


def _measure(groups, new_lab):
    """Each group has a desktop of its own, since one program's windows wake all the others on a screen."""

    def make_mac(size):
        with new_lab() as lab:
            lab.make_mac(size)

    def figures_of(group):
        with new_lab() as lab:
            return list(group(lab))

    with ThreadPoolExecutor(len(_TOGETHER)) as pool:
        list(pool.map(make_mac, ["typical", "heavy"] + ["tenfold"] * (inprocess.model in groups)))
        for run, kind in ((map, _ALONE), (pool.map, _TOGETHER)):
            for figures in run(figures_of, filter(groups.__contains__, kind)):
                yield from figures


def main():
    known = {group.__name__: group for group in _ALONE + _TOGETHER}
    parser = argparse.ArgumentParser(prog="scripts/bench", usage="%(prog)s [group...]",
                                     description="Prints each performance figure beside its budget, and ends with "
                                                 "status 1 when one is missed. Times are medians.")
    parser.add_argument("build", type=Path, help=argparse.SUPPRESS)
    parser.add_argument("groups", nargs="*", metavar="group", help=f"only these of {', '.join(known)}")
    arguments = parser.parse_args()
    if unknown := set(arguments.groups) - set(known):
        parser.error(f"there is no group {unknown.pop()}")
    groups = [known[name] for name in arguments.groups or known]

    print(f"Measuring takes about four minutes. The load is {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores.")
    print(f"\n{HEADING}", flush=True)
    missed = 0
    # Beside the build, so that the files are on a real disk.
    with TemporaryDirectory(prefix="macs-", dir=arguments.build / "bench") as folder:
        for figure in _measure(groups, lambda: Lab(arguments.build, Path(folder))):
            print(figure, flush=True)
            missed += not figure.holds()
    print(f"\n{f'{missed} MISSED' if missed else 'Every budget holds'}. The load is {os.getloadavg()[0]:.1f}.")
    return 1 if missed else 0


sys.exit(main())
