#!/usr/bin/env python3
"""Fails when a source file includes a header its folder may not reach.

Each rule names the files it governs (path prefixes), the headers they may not include (prefixes
of the included path) and the files that are let off, each with the reason; CONTRIBUTING.md states
the directions these rules keep. A file let off that no longer includes what the rule forbids is
reported too, so the list of files let off only shrinks.

The layers are the directions of CONTRIBUTING.md: platform, then the engine, then the
application's folders from the bottom up, then the command line. A file belongs to the layer of the
longest prefix that names it; it may include its own layer's headers and those of the layers its
row lists. Headers of no layer (the system's, the build's) are not checked.

    python3 tests/layering/check_includes.py [ROOT]    # exit 1 with one line per broken include
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".mm")

# (name, files governed, headers forbidden, {file let off: why})
RULES = [
    ("the command line reaches containers only through the engine's probe and readers", ["cli/"],
     ["engine/containers/"], {
        "cli/AppCommand.cpp": "the browser host's tiles are deflated by the zip writer's compressor",
    }),
]

BELOW_APPLICATION = ["engine", "platform"]
SERVICES = ["CloudSDK", "exchange", "webdav"]
UI_FOUNDATION = ["Classes/UI/foundation/"]
UI_FRAMES = ["Classes/UI/frames/"]
EDITOR_SCREENS = ["Classes/UI/spreadsheet/", "Classes/UI/wordprocessor/", "Classes/UI/presentation/"]

# (layer, path prefixes, the layers it may include besides its own), from the bottom up.
LAYERS = [
    ("platform", ["platform/"], []),
    ("engine", ["engine/"], ["platform"]),
    ("CloudSDK", ["CloudSDK/"], BELOW_APPLICATION),
    ("exchange", ["exchange/"], BELOW_APPLICATION),
    ("webdav", ["webdav/"], ["CloudSDK"] + BELOW_APPLICATION),
    ("UI foundation", UI_FOUNDATION, BELOW_APPLICATION),
    ("UI frames", UI_FRAMES, ["UI foundation"] + BELOW_APPLICATION),
    ("app", ["app/"], ["UI frames", "UI foundation"] + BELOW_APPLICATION),
    ("editor screens", EDITOR_SCREENS, ["app", "UI frames", "UI foundation"] + SERVICES + BELOW_APPLICATION),
    ("shell", ["Classes/"], ["editor screens", "app", "UI frames", "UI foundation"] + SERVICES + BELOW_APPLICATION),
    ("cli", ["cli/"], ["shell", "editor screens", "app", "UI frames", "UI foundation"] + SERVICES +
     BELOW_APPLICATION),
]

# Headers any application folder may include, with the reason.
SHARED_HEADERS = {
    "Classes/BuildConfiguration.h": "the build's configuration values, fixed for the build and free of behaviour",
}


def layer_of(path, layers):
    """The layer of the longest prefix naming path, or None."""
    best, length = None, -1
    for name, prefixes, _ in layers:
        for prefix in prefixes:
            if path.startswith(prefix) and len(prefix) > length:
                best, length = name, len(prefix)
    return best


def check_layers(root, layers, shared):
    problems = []
    allowed = {name: set(below) | {name} for name, _, below in layers}
    application = {name for name, _, _ in layers} - {"platform", "engine", "cli"}
    tops = sorted({prefix.split("/")[0] + "/" for _, prefixes, _ in layers for prefix in prefixes})
    for path in sources(root, tops):
        name = layer_of(path, layers)
        if name is None:
            continue
        for number, header in includes_of(os.path.join(root, path)):
            target = layer_of(header, layers)
            if target is None or target in allowed[name]:
                continue
            if header in shared and name in application:
                continue
            problems.append(f"{path}:{number}: includes {header}: the {name} layer may not include the "
                            f"{target} layer")
    return problems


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
    problems = check(root, RULES) + check_layers(root, LAYERS, SHARED_HEADERS)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
