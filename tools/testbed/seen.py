"""Texts as a person sees them."""

import re

# Halvorin puts each app's name between these, so that no name can reorder the sentence around it. They are not drawn.
_ISOLATES = re.compile("[\u2066-\u2069]")


def as_seen(text):
    return _ISOLATES.sub("", text)
