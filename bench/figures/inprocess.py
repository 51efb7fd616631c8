"""The figures that bench/model measures on the real model and windows."""

from .figure import Figure

#: What counts as flat. Leaking 100 bytes an hour, or 700 at each opening, goes beyond it.
_FLAT_KILOBYTES = 64
#: Where each event of an older history was looked up among all of its app's, 50,000 took 205 s.
_TAKEOVER_MILLISECONDS = 1000
#: The heavy week's PDF: a tenth above the 148 KB that it took before its unseen text was laid a character to a code.
_PDF_KILOBYTES = 163


def _timing(name, result, budget):
    return Figure(name, result["median"], budget, "ms", f"the first time {result['first']:.1f} ms")


def _each(results, benchmark):
    return [(name.partition("/")[2], result) for name, result in results.items() if name.startswith(f"{benchmark}/")]


def model(lab):
    heavy = lab.benchmarks("heavy", "refresh|gatherWeek|takeOver")
    yield _timing("model refresh, heavy", heavy["refresh"], 16)
    yield _timing("gathering a week, heavy", heavy["gatherWeek"], 50)
    tenfold = lab.benchmarks("tenfold", "gatherWeek")["gatherWeek"]["median"]
    yield Figure("gathering a week, ten times the history", tenfold / heavy["gatherWeek"]["median"], 12, "x",
                 f"{tenfold:.0f} ms")
    # A build from before the takeover went in steps has no such benchmark.
    if "takeOver/50000" in heavy:
        small, large = heavy["takeOver/50000"], heavy["takeOver/200000"]
        yield _timing("taking over an older history of 50,000 events, heavy", small, _TAKEOVER_MILLISECONDS)
        yield Figure("taking over four times the events", large["median"] / small["median"], 6, "x",
                     f"{large['median']:.0f} ms")
    idle = lab.benchmarks("typical", "idle")["idle"]
    yield Figure("idle CPU, typical, driven through every poll", idle["cpu_time"] / 10 / idle["seconds"], 0.1, "%",
                 f"{idle['cpu_time']:.0f} ms in {idle['seconds']:.0f} s")


def sensors(lab):
    # A build from before the line was read piece by piece, or before the flood was measured, has no such benchmark.
    results = lab.benchmarks("typical", "hostileLine|alertBehindHostileLines")
    if "hostileLine" in results:
        yield _timing("reading a hostile sensor line of 250 KB", results["hostileLine"], 20)
    if "alertBehindHostileLines" in results:
        yield _timing("an alert behind forty hostile sensor lines of 8,000 pieces", results["alertBehindHostileLines"],
                      1000)


def report(lab):
    results = lab.benchmarks("heavy", "showSection|keystroke|savePDF")
    for section, result in _each(results, "showSection"):
        yield _timing(f"showing the section {section}, heavy", result, 50)
    # Half a frame, so that typing keeps up even on a busy machine.
    for section, result in _each(results, "keystroke"):
        yield _timing(f"one keystroke in the filter of {section}, heavy", result, 8)
    yield _timing("Save as PDF… to the save panel, heavy week", results["savePDF"], 1000)
    # A build from before the PDF was weighed, measured beside this one, has no such count.
    if "kilobytes" in results["savePDF"]:
        yield Figure("the PDF of the heavy week", results["savePDF"]["kilobytes"], _PDF_KILOBYTES, "KB")


def _growth(name, result):
    return Figure(name, result["heap"], _FLAT_KILOBYTES, "KB",
                  f"of heap, {result['sqlite']:.0f} of them SQLite's; resident {result['resident']:+.0f} KB")


def _memory_benchmarks(lab, pattern):
    # What the allocator keeps at hand for each thread would count as in use.
    return lab.benchmarks("typical", pattern, GLIBC_TUNABLES="glibc.malloc.tcache_count=0")


def days(lab):
    yield _growth("memory gained over 30 driven days", _memory_benchmarks(lab, "growthOverDays")["growthOverDays"])


def openings(lab):
    for window, result in _each(_memory_benchmarks(lab, "growthOverOpenings"), "growthOverOpenings"):
        yield _growth(f"memory gained over 100 openings: {window}", result)
