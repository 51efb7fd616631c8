from dataclasses import dataclass
from math import nan
from statistics import median


@dataclass(frozen=True)
class Figure:
    name: str
    value: float
    #: The most that is allowed.
    budget: float
    unit: str
    #: What the value was made of.
    note: str = ""

    def holds(self):
        return self.value <= self.budget

    def __str__(self):
        value, budget = (f"{_rounded(number)} {self.unit}".strip() for number in (self.value, self.budget))
        return _columns(self.name, value, budget, "ok" if self.holds() else "MISSED", self.note)


def _rounded(number):
    return f"{number:.3g}" if abs(number) < 100 else f"{number:.0f}"


def _columns(name, value, budget, verdict, note):
    return f"{name:<56}{value:>10}{budget:>10}  {verdict:<8}{note}".rstrip()


HEADING = _columns("figure", "measured", "budget", "", "")


@dataclass(frozen=True)
class Beside:
    """A figure measured in turns on two builds: the older one's median, this one's, and the median of their ratios."""
    name: str
    old: float
    new: float
    ratio: float
    budget: float
    unit: str

    @staticmethod
    def of(old_rounds, new_rounds):
        """From the figures of each round of both builds, in the order of the newer build's; a figure that only one
        of them measures stands alone."""
        old_values, new_values = ({} for _ in range(2))
        for rounds, values in ((old_rounds, old_values), (new_rounds, new_values)):
            for figures in rounds:
                for figure in figures:
                    values.setdefault(figure.name, []).append(figure)
        beside = []
        for name, new in new_values.items():
            old = old_values.get(name, [])
            ratios = [n.value / o.value for o, n in zip(old, new) if o.value]
            beside.append(Beside(name, median(f.value for f in old) if old else nan, median(f.value for f in new),
                                 median(ratios) if ratios else nan, new[-1].budget, new[-1].unit))
        return beside

    def holds(self):
        return self.new <= self.budget

    def slower(self):
        return self.ratio > 1

    @staticmethod
    def heading(revision):
        return _beside_columns("figure", revision, "this tree", "ratio", "budget", "")

    def __str__(self):
        old, new, budget = (f"{_rounded(number)} {self.unit}".strip() if number == number else "-"
                            for number in (self.old, self.new, self.budget))
        ratio = f"{self.ratio:.2f}" if self.ratio == self.ratio else "-"
        return _beside_columns(self.name, old, new, ratio, budget, "ok" if self.holds() else "MISSED")


def _beside_columns(name, old, new, ratio, budget, verdict):
    return f"{name:<56}{old:>10}{new:>11}{ratio:>7}{budget:>10}  {verdict}".rstrip()
