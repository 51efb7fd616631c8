"""The sample Mac: its apps, its past two weeks, and what happens on it while Halvorin runs."""
