"""Checks of what a scenario sees, and the mark of a scenario."""


class Failed(Exception):
    """A scenario cannot go on; the message says why."""


class Check:
    """Collects the differences between what the program shows and what it should show."""

    def __init__(self):
        self.failures = []

    def equal(self, what, actual, expected):
        if actual != expected:
            self.failures.append(f"{what}: got {actual!r}, expected {expected!r}")
        return actual == expected

    def true(self, what, condition, detail=""):
        if not condition:
            self.failures.append(what + (f" ({detail})" if detail != "" else ""))
        return bool(condition)

    def extend(self, what, problems):
        for problem in problems:
            self.failures.append(f"{what}: {problem}")
        return not problems

    def require(self, what, condition, detail=""):
        """A check that the rest of the scenario depends on."""
        if not self.true(what, condition, detail):
            raise Failed()


def scenario(title):
    def mark(function):
        function.title = title
        return function
    return mark
