#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The notes of this version in the metainfo are its entry in debian/changelog:
the first item of the entry is the notes' paragraph, its sub-items the notes'
list, item for item (the changelog ends each with a full stop); the entry is of
the project's version, and dated the day of the release.
    check_release_notes.py SOURCE_DIR VERSION RELEASE_DATE"""
import email.utils
import itertools
import re
import sys
import xml.etree.ElementTree as ET


def one_line(text):
    return " ".join(text.split())


def metainfo_notes(path):
    release = ET.parse(path).getroot().find("releases/release[@version='@PROJECT_VERSION@']")
    if release is None:
        sys.exit(f"{path}: no release of the project's version")
    return [one_line(node.text or "") for node in release.iter() if node.tag in ("p", "li")]


def changelog_entry(path):
    """The first entry: its version, its date, and its items in order, each
    with its marker ('*' for an item, '-' for a sub-item)."""
    lines = open(path, encoding="utf-8").read().split("\n")
    header = re.match(r"^kriv \(([^)]*)\)", lines[0])
    if header is None:
        sys.exit(f"{path}:1: not an entry of kriv")
    items = []
    for number, line in enumerate(lines[1:], start=2):
        if line.startswith(" -- "):
            date = email.utils.parsedate_to_datetime(line.split(">", 1)[1].strip())
            return header.group(1), date.date().isoformat(), [(kind, one_line(" ".join(text))) for kind, text in items]
        marker = re.match(r"^  (\*|  -) (.*)$", line)
        if marker:
            items.append((marker.group(1).strip(), [marker.group(2)]))
        elif line.strip() and items:
            items[-1][1].append(line.strip())
        elif line.strip():
            sys.exit(f"{path}:{number}: text before the first item")
    sys.exit(f"{path}: the first entry has no trailer line")


def main():
    source, version, release_date = sys.argv[1:4]
    notes = metainfo_notes(f"{source}/data/desktop/io.github.kriv.Kriv.metainfo.xml.in")
    entry_version, entry_date, items = changelog_entry(f"{source}/debian/changelog")
    faults = []
    if entry_version != version:
        faults.append(f"the changelog's first entry is {entry_version}, the project {version}")
    if entry_date != release_date:
        faults.append(f"the changelog's first entry is dated {entry_date}, the release {release_date}")
    # The first item and the sub-items that follow it hold the notes.
    first = items[:1] + [item for item in itertools.takewhile(lambda item: item[0] == "-", items[1:])]
    expected = [("*", notes[0])] + [("-", note + ".") for note in notes[1:]]
    if first != expected:
        faults.append("the changelog's first item differs from the metainfo's notes:")
        faults += [f"  changelog: {kind} {text}" for kind, text in first]
        faults += [f"  metainfo:  {kind} {text}" for kind, text in expected]
    if faults:
        sys.exit("\n".join(faults))
    print(f"check_release_notes: {version} of {release_date}: {len(notes)} lines of notes in both")


main()
