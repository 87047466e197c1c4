"""Writes the preset motion outlines of AnimatedMotion from motion_paths.tsv.

Each row is one outline of one builder; a builder with variants draws the row whose variant equals
the motion's direction set and nothing for any other. The script writes the builders' declarations
(the `builders` block of engine/presentation/AnimatedMotion.h) and their definitions with the
look-up from effect type to builder (engine/presentation/AnimatedMotion_Presets.generated.cpp).
newPresetPath, which closes what a builder draws, stays hand-written in AnimatedMotion.cpp.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from genlib import INDENT, GenerateError, statement  # noqa: E402

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "motion_paths.tsv")
COLUMNS = ["effect", "builder", "variant", "box", "from", "libreoffice", "outline"]
HEADER = "engine/presentation/AnimatedMotion.h"
SOURCE = "engine/presentation/AnimatedMotion_Presets.generated.cpp"

ORIGINS = ("given", "libreoffice", "anchored")
# The placements most outlines share: x from, x to, y from, y to.
BOXES = {
    "A": (-0.45093, 0.54942, -0.61060, 0.38871),
    "B": (-0.10073, 0.89944, -0.08455, 0.91591),
    "C": (-0.36529, 0.63523, -0.49653, 0.50301),
}
SEGMENTS = {"M": ("MoveToPoint", 2), "L": ("LineToPoint", 2), "C": ("CubicBezToPoint", 6)}
NUMBER = re.compile(r"^-?(\d+\.\d+|\d+)(e-?\d+)?$")
BUILDER = re.compile(r"^Create\w+Path$")


def parse_outline(text, where):
    """[(member, [number text, ...]), ...]: one move, then lines and cubic segments."""
    tokens = text.split()
    segments = []
    i = 0
    while i < len(tokens):
        kind = tokens[i]
        if kind not in SEGMENTS:
            raise GenerateError(f"{where}: '{kind}' is not M, L or C")
        member, count = SEGMENTS[kind]
        numbers = tokens[i + 1:i + 1 + count]
        if len(numbers) != count or not all(NUMBER.match(n) for n in numbers):
            raise GenerateError(f"{where}: {kind} takes {count} numbers, at segment {len(segments) + 1}")
        if (kind == "M") != (not segments):
            raise GenerateError(f"{where}: an outline is one move followed by lines and curves")
        segments.append((member, numbers))
        i += 1 + count
    if len(segments) < 2:
        raise GenerateError(f"{where}: an outline draws at least one segment")
    return segments


def parse_box(text, where):
    """(x from, x to, y from, y to) of a box cell."""
    if text in BOXES:
        return BOXES[text]
    numbers = text.split()
    if len(numbers) != 4 or not all(NUMBER.match(n) for n in numbers):
        raise GenerateError(f"{where}: a box is A, B, C or four numbers")
    return tuple(float(n) for n in numbers)


class Builder:
    def __init__(self, name):
        self.name = name
        self.effect = None
        self.outlines = []  # (variant or None, segments)


def read_builders():
    builders = {}
    for row in genlib.read_table(TABLE, COLUMNS):
        where = row["_where"]
        if not BUILDER.match(row["builder"]):
            raise GenerateError(f"{where}: a builder's name is Create...Path")
        if row["from"] not in ORIGINS:
            raise GenerateError(f"{where}: from is one of {', '.join(ORIGINS)}")
        parse_box(row["box"], where)
        effect = None if row["effect"] == "-" else int(row["effect"])
        variant = None if row["variant"] == "-" else row["variant"]
        if variant is not None:
            int(variant, 0)  # a number as C reads it
        builder = builders.setdefault(row["builder"], Builder(row["builder"]))
        if builder.outlines and builder.effect != effect:
            raise GenerateError(f"{where}: {builder.name} serves one effect type")
        builder.effect = effect
        if builder.outlines and (variant is None or builder.outlines[0][0] is None):
            raise GenerateError(f"{where}: {builder.name} has one outline, or one per variant")
        if any(int(v, 0) == int(variant, 0) for v, _ in builder.outlines if variant is not None):
            raise GenerateError(f"{where}: {builder.name} has variant {variant} twice")
        builder.outlines.append((variant, parse_outline(row["outline"], where)))
    effects = [b.effect for b in builders.values() if b.effect is not None]
    if len(effects) != len(set(effects)):
        raise GenerateError(f"{os.path.basename(TABLE)}: two builders serve one effect type")
    return list(builders.values())


def point_lines(segments, indent):
    return sum((statement(f"path->{member}({', '.join(numbers)});", indent) for member, numbers in segments), [])


def builder_definition(builder):
    lines = [f"Ref<TessaryPath> AnimatedMotion::{builder.name}() const {{",
             f"{INDENT}auto path = make<TessaryPath>();"]
    if builder.outlines[0][0] is None:
        lines += point_lines(builder.outlines[0][1], INDENT)
    else:
        lines.append(f"{INDENT}switch (m_eEffectDirectionType) {{")
        for variant, segments in builder.outlines:
            lines.append(f"{INDENT * 2}case {variant}:")
            lines += point_lines(segments, INDENT * 3)
            lines.append(f"{INDENT * 3}break;")
        lines.append(f"{INDENT}}}")
    lines += [f"{INDENT}return path;", "}", ""]
    return lines


def build():
    builders = read_builders()
    outputs = genlib.Outputs(__file__, TABLE)
    outputs.block(HEADER, "builders", [f"{INDENT}Ref<TessaryPath> {b.name}() const;" for b in builders])

    lines = ["#include \"engine/drawing/objects/TessaryPathPoint.h\"",
             "#include \"engine/presentation/AnimatedMotion.h\"",
             "",
             "namespace tsr {",
             "",
             "AnimatedMotion::PresetBuilder AnimatedMotion::FindPresetBuilder(int32_t effectType) {",
             f"{INDENT}switch (effectType) {{"]
    for b in sorted((b for b in builders if b.effect is not None), key=lambda b: b.effect):
        lines += statement(f"case {b.effect}: return &AnimatedMotion::{b.name};", INDENT * 2)
    lines += [f"{INDENT * 2}default: return nullptr;", f"{INDENT}}}", "}", ""]
    for b in builders:
        lines += builder_definition(b)
    lines.append("}  // namespace tsr")
    about = ["The preset motion outlines, one builder each, and the look-up from a motion's effect",
             "type to its builder. A builder with variants draws nothing for any other direction."]
    outputs.generated_file(SOURCE, about, lines)
    return outputs


if __name__ == "__main__":
    sys.exit(genlib.main(build, __doc__.split("\n\n")[0]))
