"""The checks of a scenario, and the mark of a scenario."""

from harness import Check, Failed  # noqa: F401 (the suite takes them from here)


def scenario(title):
    def mark(function):
        function.title = title
        return function
    return mark
