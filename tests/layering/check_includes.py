#!/usr/bin/env python3
"""Fails when a source file includes a header its folder may not reach.

Each rule names the files it governs (path prefixes), the headers they may not include (prefixes
of the included path) and the files that are let off, each with the reason. A file let off that no
longer includes what the rule forbids is reported too, so the list of files let off only shrinks.

    python3 tests/layering/check_includes.py [ROOT]    # exit 1 with one line per broken include
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".mm")

# (name, files governed, headers forbidden, {file let off: why})
RULES = [
    ("the command line reaches containers only through the probe", ["cli/"], ["engine/containers/"], {
        "cli/InputProbe.cpp": "the probe reads compound files and encryption information itself",
        "cli/XLSXCharts.cpp": "the chart look-up walks the package; it moves to engine/formats/xlsx",
        "cli/XLSXFiles.cpp": "the workbook package's parts not carried over; to move to engine/formats/xlsx",
    }),
]


def includes_of(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def sources(root, prefixes):
    for prefix in prefixes:
        top = os.path.join(root, prefix)
        if os.path.isfile(top):
            yield prefix
            continue
        for folder, _, names in os.walk(top):
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def check(root, rules):
    problems = []
    for name, governed, forbidden, excused in rules:
        offending = set()
        for path in sources(root, governed):
            for number, header in includes_of(os.path.join(root, path)):
                if not any(header.startswith(prefix) for prefix in forbidden):
                    continue
                offending.add(path)
                if path not in excused:
                    problems.append(f"{path}:{number}: includes {header}, against the rule that {name}")
        for path in sorted(set(excused) - offending):
            problems.append(f"{path}: let off the rule that {name}, but includes nothing it forbids: "
                            "take it off the list")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(
        os.path.abspath(__file__))))
    problems = check(root, RULES)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
