from dataclasses import dataclass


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
