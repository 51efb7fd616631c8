import argparse
import os
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path
from tempfile import TemporaryDirectory

from . import idle, inprocess, launch
from .figure import HEADING, Beside
from .lab import Lab

#: These time things, so each has the machine to itself.
_ALONE = [launch.launch, inprocess.model, inprocess.report, inprocess.sensors]
#: These count things, and are done before the first has idled long enough to time its notifications.
_TOGETHER = [idle.idle, idle.writes, inprocess.days, inprocess.openings]
#: How often each build measures in turn beside another.
_ROUNDS = 5


def _make_macs(groups, new_lab):
    def make_mac(size):
        with new_lab() as lab:
            lab.make_mac(size)

    with ThreadPoolExecutor(len(_TOGETHER)) as pool:
        list(pool.map(make_mac, ["typical", "heavy"] + ["tenfold"] * (inprocess.model in groups)))


def _measure(groups, new_lab):
    """Each group has a desktop of its own, since one program's windows wake all the others on a screen."""

    def figures_of(group):
        with new_lab() as lab:
            return list(group(lab))

    with ThreadPoolExecutor(len(_TOGETHER)) as pool:
        for run, kind in ((map, _ALONE), (pool.map, _TOGETHER)):
            for figures in run(figures_of, filter(groups.__contains__, kind)):
                yield from figures


def _alone(groups, build, folder):
    new_lab = lambda: Lab(build, folder)
    _make_macs(groups, new_lab)
    missed = 0
    for figure in _measure(groups, new_lab):
        print(figure, flush=True)
        missed += not figure.holds()
    return missed


def _beside(groups, builds, folder):
    """Measures the builds in turns, round after round, so that both meet the same load."""
    for name in builds:
        (folder / name).mkdir()
    labs = {name: (lambda build=build, name=name: Lab(build, folder / name)) for name, build in builds.items()}
    with ThreadPoolExecutor(len(labs)) as pool:
        list(pool.map(lambda new_lab: _make_macs(groups, new_lab), labs.values()))
    rounds = {name: [] for name in labs}
    for round in range(1, _ROUNDS + 1):
        for name, new_lab in labs.items():
            print(f"Round {round} of {_ROUNDS}: {name}", file=sys.stderr, flush=True)
            rounds[name].append(list(_measure(groups, new_lab)))
    old, new = rounds.values()
    figures = Beside.of(old, new)
    for figure in figures:
        print(figure, flush=True)
    slower = sum(figure.slower() for figure in figures)
    print(f"\n{slower} of {len(figures)} figures are above {next(iter(builds))}'s.")
    return sum(not figure.holds() for figure in figures)


def main():
    known = {group.__name__: group for group in _ALONE + _TOGETHER}
    parser = argparse.ArgumentParser(prog="scripts/bench", usage="%(prog)s [--against REV] [group...]",
                                     description="Prints each performance figure beside its budget, and ends with "
                                                 "status 1 when one is missed. Times are medians.")
    parser.add_argument("build", type=Path, help=argparse.SUPPRESS)
    parser.add_argument("--against", nargs=2, metavar=("REV", "BUILD"), help=argparse.SUPPRESS)
    parser.add_argument("groups", nargs="*", metavar="group", help=f"only these of {', '.join(known)}")
    parser.epilog = (f"With --against REV, REV is built in a folder of its own and both builds measure in turns, "
                     f"{_ROUNDS} rounds each; each figure is then the median of its rounds, beside REV's and the "
                     f"median ratio of the two.")
    arguments = parser.parse_args()
    if unknown := set(arguments.groups) - set(known):
        parser.error(f"there is no group {unknown.pop()}")
    groups = [known[name] for name in arguments.groups or known]

    times = f", {2 * _ROUNDS} times over" if arguments.against else ""
    print(f"Measuring every group takes about four minutes{times}. The load is {os.getloadavg()[0]:.1f} on "
          f"{os.cpu_count()} cores.")
    # Beside the build, so that the files are on a real disk.
    with TemporaryDirectory(prefix="macs-", dir=arguments.build / "bench") as folder:
        if arguments.against:
            revision, other = arguments.against
            print(f"\n{Beside.heading(revision)}", flush=True)
            missed = _beside(groups, {revision: Path(other), "this tree": arguments.build}, Path(folder))
        else:
            print(f"\n{HEADING}", flush=True)
            missed = _alone(groups, arguments.build, Path(folder))
    print(f"\n{f'{missed} MISSED' if missed else 'Every budget holds'}. The load is {os.getloadavg()[0]:.1f}.")
    return 1 if missed else 0


sys.exit(main())
