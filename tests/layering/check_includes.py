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
    ("drawing sits below text and knows typefaces only as a GlyphFace", ["platform/graphics/"],
     ["platform/text/"], {}),
    ("the tablet shell knows its detail pane only as a SplitDetailPane", ["Classes/UI/Shell/CustomSplitViewController"],
     ["Classes/UI/Shell/DetailViewController.h"], {}),
]

BELOW_APPLICATION = ["engine", "platform"]
SERVICES = ["CloudSDK", "exchange", "webdav"]
UI_FOUNDATION = ["Classes/UI/foundation/"]
UI_FRAMES = ["Classes/UI/frames/"]
EDITOR_SCREENS = ["Classes/UI/spreadsheet/", "Classes/UI/wordprocessor/", "Classes/UI/presentation/"]
# The shell's top: the application delegate and the screens around the editors that make them or
# that only the shell opens (the file browser, the tablet's panes, settings, accounts, the passcode,
# the viewers of other files), the management policy that reaches the application, and the build's
# values, whose answers include that policy (their header is shared below). Everything else of
# Classes/ is the shell's core under the editors: documents, the file manager, auto-save, save-back
# and the screens the editors share.
SHELL_TOP = [
    "Classes/RozadeDirudAzaRazuzedi",
    "Classes/BuildConfiguration",
    "Classes/EditFileVersionsViewController.",
    "Classes/Management/",
    "Classes/UI/Accounts/",
    "Classes/UI/FileBrowser/",
    "Classes/UI/Passcode/",
    "Classes/UI/Settings/",
    "Classes/UI/Shell/",
    "Classes/UI/Viewers/",
]
# The word processor's role folders, from the model up: a folder may include those below it only.
WP_LIGHT = ["app/wordprocessor/light/"]
WP_LAYOUT = ["app/wordprocessor/layout/"]
WP_VIEW = ["app/wordprocessor/view/"]
BELOW_APP = ["UI frames", "UI foundation"] + BELOW_APPLICATION
BELOW_WP = ["drawing"] + BELOW_APP
APP = ["app", "wp view", "wp layout", "wp light", "drawing"]

# (layer, path prefixes, the layers it may include besides its own), from the bottom up.
LAYERS = [
    ("platform", ["platform/"], []),
    ("engine", ["engine/"], ["platform"]),
    ("CloudSDK", ["CloudSDK/"], BELOW_APPLICATION),
    ("exchange", ["exchange/"], BELOW_APPLICATION),
    ("webdav", ["webdav/"], ["CloudSDK"] + BELOW_APPLICATION),
    ("UI foundation", UI_FOUNDATION, BELOW_APPLICATION),
    ("UI frames", UI_FRAMES, ["UI foundation"] + BELOW_APPLICATION),
    ("drawing", ["app/drawing/"], BELOW_APP),
    ("wp light", WP_LIGHT, BELOW_WP),
    ("wp layout", WP_LAYOUT, ["wp light"] + BELOW_WP),
    ("wp view", WP_VIEW, ["wp layout", "wp light"] + BELOW_WP),
    ("app", ["app/"], APP[1:] + BELOW_APP),
    ("shell core", ["Classes/"], APP + BELOW_APP + SERVICES),
    ("editor screens", EDITOR_SCREENS, ["shell core"] + APP + BELOW_APP + SERVICES),
    ("shell top", SHELL_TOP, ["editor screens", "shell core"] + APP + BELOW_APP + SERVICES),
    ("cli", ["cli/"], ["shell top", "editor screens", "shell core"] + APP + BELOW_APP + SERVICES),
]

# Headers any application folder may include, with the reason.
SHARED_HEADERS = {
    "Classes/BuildConfiguration.h": "the build's configuration values, fixed for the build and free of behaviour",
}

# Headers of a higher layer that a layer may still include ({layer: {header or folder: why}}). Each
# is a debt: an entry no file of its layer includes any more is reported, so the lists only shrink.
LAYER_HEADERS = {}


def layer_of(path, layers):
    """The layer of the longest prefix naming path, or None."""
    best, length = None, -1
    for name, prefixes, _ in layers:
        for prefix in prefixes:
            if path.startswith(prefix) and len(prefix) > length:
                best, length = name, len(prefix)
    return best


def check_layers(root, layers, shared, layer_headers=None):
    layer_headers = layer_headers or {}
    problems = []
    used = {name: set() for name in layer_headers}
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
            let_off = [entry for entry in layer_headers.get(name, {}) if header.startswith(entry)]
            if let_off:
                used[name].update(let_off)
                continue
            problems.append(f"{path}:{number}: includes {header}: the {name} layer may not include the "
                            f"{target} layer")
    for name, entries in layer_headers.items():
        for entry in sorted(set(entries) - used[name]):
            problems.append(f"{entry}: let the {name} layer include it, but none of its files does: take it "
                            "off the list")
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
    problems = check(root, RULES) + check_layers(root, LAYERS, SHARED_HEADERS, LAYER_HEADERS)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
