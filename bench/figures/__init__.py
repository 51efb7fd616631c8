"""Measures Halvorin's performance figures, and prints each beside its budget."""
