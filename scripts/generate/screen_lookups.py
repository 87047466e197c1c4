#!/usr/bin/python3
"""Writes tests/Classes/ScreenLookups_Names.generated.h: every text key the application's sources
look up in the string table and every picture they name, found by reading the sources, so that a
test can fail on a key without English text or a picture missing from resources/images.

Text look-ups: a call of LocalizedText, LocalizedTextForKey, stringtable::Lookup or LocalizeString,
or of a function that hands one of its parameters straight to one of them (found the same way,
until no new one turns up), with a string literal in that parameter's place. A literal argument
may be wrapped in String::literal(...), carry the _s suffix, be several adjacent literals, or be
the two arms of a ?: of literals. A key reached only through a variable or a table is not seen.

Pictures: every string literal of the application's sources (the engine's aside) that ends in .png
and is one file name (no folder, no format), and the literal arguments of traitImage (which add
.png).

    python3 scripts/generate/screen_lookups.py          # rewrite the list
    python3 scripts/generate/screen_lookups.py --check  # write nothing; exit 1 when it is stale
"""
import functools
import os
import re
import sys

import genlib

SOURCE_FOLDERS = ["Classes", "app", "CloudSDK", "webdav", "exchange", "engine", "platform/ui"]
# The engine names files, not pictures of the screens.
PICTURE_FOLDERS = ["Classes", "app", "CloudSDK", "webdav", "exchange", "platform/ui"]
# Literals that end in .png and name no picture: a pasteboard type.
NOT_PICTURES = {"public.png"}
OUTPUT = "tests/Classes/ScreenLookups_Names.generated.h"
LOOKUPS = {"LocalizedText": {0}, "LocalizedTextForKey": {0}, "Lookup": {0}, "LocalizeString": {0}}
# Functions whose every literal argument is a picture name without its extension.
PICTURE_NAME_FUNCTIONS = {"traitImage"}

LITERAL = r'u?"(?:[^"\\\n]|\\.)*"'
PARAMETER = re.compile(r"(?:const\s+char16_t\s*\*|std::u16string_view|const\s+String\s*\*)\s*(\w+)\s*$")


def sources():
    for folder in SOURCE_FOLDERS:
        for directory, subfolders, files in os.walk(os.path.join(genlib.ROOT, folder)):
            subfolders.sort()
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(directory, name)
                    with open(path, encoding="utf-8") as f:
                        yield os.path.relpath(path, genlib.ROOT), f.read()


TOKENS = re.compile(r'"(?:[^"\\\n]|\\.)*"|' + r"'(?:[^'\\\n]|\\.)*'|//[^\n]*|/\*.*?\*/", re.S)


def without_comments(text):
    """The text with comments blanked (string literals kept), so that calls in comments count not."""

    def blank(match):
        token = match.group(0)
        return re.sub(r"[^\n]", " ", token) if token.startswith("/") else token

    return TOKENS.sub(blank, text)


BRACKETS = {"(": re.compile(r'"(?:[^"\\\n]|\\.)*"|' + r"'(?:[^'\\\n]|\\.)*'|[()]"),
            "{": re.compile(r'"(?:[^"\\\n]|\\.)*"|' + r"'(?:[^'\\\n]|\\.)*'|[{}]")}


def closing(text, start, open_char, close_char):
    """The index just past the bracket that closes the one at start."""
    depth = 0
    for match in BRACKETS[open_char].finditer(text, start):
        token = match.group(0)
        if token == open_char:
            depth += 1
        elif token == close_char:
            depth -= 1
            if depth == 0:
                return match.end()
    return len(text)


def split_arguments(inside):
    """The top-level comma-separated pieces of an argument list."""
    pieces, depth, start, i = [], 0, 0, 0
    literal = re.compile(r'"(?:[^"\\\n]|\\.)*"|' + r"'(?:[^'\\\n]|\\.)*'")
    while i < len(inside):
        c = inside[i]
        if c in "\"'":
            match = literal.match(inside, i)
            i = match.end() if match else i + 1
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "," and depth == 0:
            pieces.append(inside[start:i])
            start = i + 1
        i += 1
    pieces.append(inside[start:])
    return [p.strip() for p in pieces]


def unwrapped(argument):
    """An argument without the String::literal(...) or String::fromUTF8(...) that makes a String of it."""
    return re.sub(r"^String::(?:literal|fromUTF8)\s*\((.*?)\)\s*(?:\.get\(\))?$", r"\1", argument.strip(), flags=re.S).strip()


def literal_values(argument):
    """The string values an argument made only of literals can have, as written in the source
    (escapes kept); none for an argument that computes its text."""
    argument = unwrapped(argument)
    arms = [argument]
    ternary = re.match(r"^[^?\"]*\?\s*(.*)$", argument, re.S)
    if ternary:
        parts = split_at_colon(ternary.group(1))
        if parts is None:
            return []
        arms = parts
    values = []
    for arm in arms:
        arm = unwrapped(arm)
        arm = re.sub(r"_s$", "", arm)
        pieces = re.findall(LITERAL, arm)
        if not pieces or re.sub(LITERAL, "", arm).strip():
            return []
        values.append("".join(re.sub(r'^u?"|"$', "", p) for p in pieces))
    return values


def split_at_colon(text):
    literal = re.compile(LITERAL)
    i = 0
    while i < len(text):
        if text[i] in 'u"':
            match = literal.match(text, i)
            if match:
                i = match.end()
                continue
        if text[i] == ":" and not text.startswith("::", i) and (i == 0 or text[i - 1] != ":"):
            return [text[:i], text[i + 1 :]]
        i += 1
    return None


def function_definitions(text):
    """(name, parameter names, body) of each function definition with a parameter list of named
    text parameters; good enough for the short helpers that wrap a look-up."""
    head = re.compile(r"\b([A-Za-z_]\w*)\s*\(([^()]*)\)\s*(?:const\s*)?\{")
    for match in head.finditer(text):
        name = match.group(1)
        if name in ("if", "for", "while", "switch", "catch", "return"):
            continue
        parameters = []
        for piece in split_arguments(match.group(2)) if match.group(2).strip() else []:
            found = PARAMETER.search(re.sub(r"=.*$", "", piece).strip())
            parameters.append(found.group(1) if found else None)
        if not any(parameters):
            continue
        body_start = match.end() - 1
        yield name, parameters, text[body_start : closing(text, body_start, "{", "}")]


@functools.lru_cache(maxsize=None)
def call_pattern(names):
    return re.compile(r"(?<![\w.>])((?:\w+::)*)(" + "|".join(map(re.escape, names)) + r")\s*\(")


def calls(text, names):
    """(name, argument list) of each call of one of names."""
    pattern = call_pattern(tuple(sorted(names)))
    for match in pattern.finditer(text):
        if match.group(2) == "Lookup" and not match.group(1).endswith("stringtable::"):
            continue  # some other class's Lookup
        start = match.end() - 1
        end = closing(text, start, "(", ")")
        yield match.group(2), split_arguments(text[start + 1 : end - 1]), start


def find_wrappers(texts):
    """Function name -> the indices of the parameters it looks up, for the look-ups and every
    function that passes a parameter of its straight to one (by name, wherever it is defined)."""
    lookups = {name: set(indices) for name, indices in LOOKUPS.items()}
    definitions = [d for _, text in texts for d in function_definitions(text)]
    grew = True
    while grew:
        grew = False
        for name, parameters, body in definitions:
            if name in LOOKUPS or not any(called in body for called in lookups):
                continue
            for name_called, arguments, _ in calls(body, lookups):
                for index in lookups[name_called]:
                    if index >= len(arguments):
                        continue
                    argument = unwrapped(arguments[index])
                    argument = re.sub(r"->view\(\)$", "", argument)
                    if argument in parameters and parameters.index(argument) not in lookups.get(name, set()):
                        lookups.setdefault(name, set()).add(parameters.index(argument))
                        grew = True
    return lookups


def unescaped(value):
    """The UTF-16 code units a literal's source text stands for, for the table's sort order."""
    return value.encode("latin-1", "backslashreplace").decode("unicode_escape").encode("utf-16-be")


def build():
    texts = [(path, without_comments(text)) for path, text in sources()]
    lookups = find_wrappers(texts)
    keys, pictures = set(), set()
    for path, text in texts:
        for name, arguments, start in calls(text, lookups):
            if name == "Lookup" and re.match(r"stringtable::k\w+Table", arguments[0]):
                continue  # another table's look-up (the functions' help)
            for index in lookups[name]:
                if index < len(arguments):
                    keys.update(literal_values(arguments[index]))
        # A key held in a local name just before its look-up: key = u"..."; Lookup(key).
        for match in re.finditer(r"u16string_view\s+(\w+)\s*=\s*u\"((?:[^\"\\\n]|\\.)*)\";[^;]*Lookup\(\1\)", text):
            keys.add(match.group(2))
        if not any(path.startswith(folder + "/") for folder in PICTURE_FOLDERS):
            continue
        for match in re.finditer(r'u?"((?:[^"\\\n]|\\.)*\.png)"', text):
            name = match.group(1)
            if not re.search(r"[/%]|^\.", name) and name not in NOT_PICTURES:
                pictures.add(name)
        for _, arguments, _ in calls(text, PICTURE_NAME_FUNCTIONS):
            for argument in arguments:
                for value in literal_values(argument):
                    pictures.add(value if value.endswith(".png") else value + ".png")
    lines = [
        "#pragma once",
        "#include <string_view>",
        "",
        "namespace tsr::testing {",
        "",
        "// clang-format off",
        "inline constexpr std::u16string_view kLookedUpTextKeys[] = {",
    ]
    lines += [f'    u"{key}",' for key in sorted(keys, key=unescaped)]
    lines += ["};", "", "inline constexpr std::string_view kNamedPictures[] = {"]
    lines += [f'    "{name}",' for name in sorted(pictures)]
    lines += ["};", "// clang-format on", "", "}  // namespace tsr::testing"]
    outputs = genlib.Outputs(__file__, "the application's sources")
    outputs.generated_file(OUTPUT, ["The text keys and picture names the application's sources ask for."], lines)
    return outputs


if __name__ == "__main__":
    sys.exit(genlib.main(build, __doc__.splitlines()[0]))
