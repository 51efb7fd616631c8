#!/usr/bin/env python3
"""Writes the property lists beside it, so that the reader is tested on files that it had no part in."""
import datetime
import pathlib
import plistlib

ITEM = {
    "Label": "com.acme.sync",
    "Program": "/Applications/Café <R&D> 🎥.app/Contents/MacOS/sync",
    "ProgramArguments": ["sync", "", " --every\n5 ", "sync"],
    "Schlüssel": "Wert",
    "Empty": [],
    "Mixed": ["text", 1],
    "KeepAlive": {"Label": "nested", "Paths": [["/tmp"], {}]},
    "RunAtLoad": True,
    "Interval": 2**40,
    "Nice": 0.5,
    "Since": datetime.datetime(2026, 3, 2),
    "Token": b"\x00\xff",
}

LISTS = {
    "item.xml.plist": (ITEM, plistlib.FMT_XML),
    "item.binary.plist": (ITEM, plistlib.FMT_BINARY),
    # More than 255 objects, so references take two bytes.
    "wide.binary.plist": (ITEM | {"Filler": list(range(300))}, plistlib.FMT_BINARY),
    "array.binary.plist": (["Label"], plistlib.FMT_BINARY),
}

for name, (root, form) in LISTS.items():
    pathlib.Path(__file__).with_name(name).write_bytes(plistlib.dumps(root, fmt=form))
