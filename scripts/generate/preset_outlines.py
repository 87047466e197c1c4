#!/usr/bin/env python3
"""Writes the preset outlines that engine/drawing/geometry/PresetOutlines.txt gives as rows.

Two outputs, from one reading of the rows:
- engine/drawing/geometry/TessaryComplexShape_PresetOutlines.generated.cpp: the branches of the
  preset dispatch by OfficeArt shape type number (drawPresetOutlineByType, which
  TessaryComplexShape::DoDoGetPrimitivePaths2 calls) and the shared builders made of rows;
- tests/fixtures/drawing/geometry/preset_outlines.golden: every preset that has no hand-written
  part, evaluated here in Python with its default adjust points at r = 1 and r = 0.5, for the test
  that builds the same presets in C++ and compares point by point.

The file's header says what a row may hold. Expressions are parsed once with Python's own parser,
then both evaluated and written out as C++ with the same order of operations, so the two sides
round alike.

    python3 scripts/generate/preset_outlines.py           # rewrite what the descriptor changes
    python3 scripts/generate/preset_outlines.py --check   # exit 1 with a diff when out of date
"""

import ast
import math
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import genlib  # noqa: E402
from genlib import GenerateError  # noqa: E402

DESCRIPTOR = os.path.join(genlib.ROOT, "engine/drawing/geometry/PresetOutlines.txt")
SOURCE = "engine/drawing/geometry/TessaryComplexShape_PresetOutlines.generated.cpp"
GOLDEN = "tests/fixtures/drawing/geometry/preset_outlines.golden"
GOLDEN_RATIOS = (1.0, 0.5)
PI = 3.14159265358979

POINT_OPS = {"M": 1, "L": 1, "C": 3, "Q": 2, "Z": 0, "A": 2, "Ad": 2, "Ae": 2, "Aed": 2}
FUNCTIONS = {"cos": math.cos, "sin": math.sin, "atan": math.atan, "acos": math.acos, "sqrt": math.sqrt,
             "min": min, "max": max}
CXX_FUNCTIONS = {"cos": "std::cos", "sin": "std::sin", "atan": "std::atan", "acos": "std::acos",
                 "sqrt": "std::sqrt", "min": "std::fmin", "max": "std::fmax"}
POINT_SYMBOL = re.compile(r"^(x|y|X|Y|minX|maxX)([1-5])$")
BUILDER_ARGS = {"paths": "TessaryPathList& paths", "path": "TessaryPath* path",
                "points": "const TessaryAdjusmentPointList& points", "point1": "const TessaryAdjusmentPoint* point1"}


# --- expressions -----------------------------------------------------------------------------------


class Expr:
    """One expression of the descriptor: its tree, the symbols it reads, and both renderings."""

    BINARY = {ast.Add: ("+", 1), ast.Sub: ("-", 1), ast.Mult: ("*", 2), ast.Div: ("/", 2)}
    COMPARE = {ast.Lt: "<", ast.LtE: "<=", ast.Gt: ">", ast.GtE: ">="}

    def __init__(self, text, where):
        self.text = text.strip()
        self.where = where
        try:
            self.tree = ast.parse(self.text, mode="eval").body
        except SyntaxError:
            raise GenerateError(f"{where}: cannot read the expression '{self.text}'")
        self.symbols = []
        self._check(self.tree)

    def _check(self, node):
        if isinstance(node, ast.Constant) and isinstance(node.value, (int, float)) and not isinstance(node.value, bool):
            return
        if isinstance(node, ast.Name):
            if node.id not in self.symbols:
                self.symbols.append(node.id)
            return
        if isinstance(node, ast.BinOp) and type(node.op) in self.BINARY:
            if isinstance(node.op, ast.Div) and self._integral(node.left) and self._integral(node.right):
                # C would divide whole numbers as integers; the left one is written as a double.
                pass
            self._check(node.left)
            self._check(node.right)
            return
        if isinstance(node, ast.UnaryOp) and isinstance(node.op, (ast.USub, ast.UAdd)):
            self._check(node.operand)
            return
        if isinstance(node, ast.Call) and isinstance(node.func, ast.Name) and node.func.id in FUNCTIONS:
            if node.keywords or len(node.args) != (2 if node.func.id in ("min", "max") else 1):
                raise GenerateError(f"{self.where}: wrong arguments to {node.func.id} in '{self.text}'")
            for arg in node.args:
                self._check(arg)
            return
        if isinstance(node, ast.IfExp):
            for part in (node.test, node.body, node.orelse):
                self._check(part)
            return
        if isinstance(node, ast.Compare) and len(node.ops) == 1 and type(node.ops[0]) in self.COMPARE:
            self._check(node.left)
            self._check(node.comparators[0])
            return
        raise GenerateError(f"{self.where}: '{ast.unparse(node)}' is not allowed in '{self.text}'")

    @staticmethod
    def _integral(node):
        if isinstance(node, ast.Constant):
            return isinstance(node.value, int)
        if isinstance(node, ast.UnaryOp):
            return Expr._integral(node.operand)
        if isinstance(node, ast.BinOp) and not isinstance(node.op, ast.Div):
            return Expr._integral(node.left) and Expr._integral(node.right)
        return False

    # Python's value, in an environment of symbol -> float.
    def value(self, env):
        return self._value(self.tree, env)

    def _value(self, node, env):
        if isinstance(node, ast.Constant):
            return float(node.value)
        if isinstance(node, ast.Name):
            if node.id not in env:
                raise GenerateError(f"{self.where}: {node.id} has no value in '{self.text}'")
            return env[node.id]
        if isinstance(node, ast.BinOp):
            a, b = self._value(node.left, env), self._value(node.right, env)
            op = type(node.op)
            if op is ast.Add:
                return a + b
            if op is ast.Sub:
                return a - b
            if op is ast.Mult:
                return a * b
            if b == 0:
                return math.nan if a == 0 or math.isnan(a) else math.copysign(math.inf, a) * math.copysign(1, b)
            return a / b
        if isinstance(node, ast.UnaryOp):
            v = self._value(node.operand, env)
            return -v if isinstance(node.op, ast.USub) else v
        if isinstance(node, ast.Call):
            return FUNCTIONS[node.func.id](*[self._value(a, env) for a in node.args])
        if isinstance(node, ast.IfExp):
            return self._value(node.body if self._value(node.test, env) else node.orelse, env)
        if isinstance(node, ast.Compare):
            a, b = self._value(node.left, env), self._value(node.comparators[0], env)
            return {ast.Lt: a < b, ast.LtE: a <= b, ast.Gt: a > b, ast.GtE: a >= b}[type(node.ops[0])]
        raise AssertionError(node)

    # The C++ text; names maps a symbol to the C++ expression that holds it.
    def cxx(self, names):
        text = self._cxx(self.tree, names)[0]
        return text[1:-1] if isinstance(self.tree, ast.IfExp) else text

    def _cxx(self, node, names):
        """(text, precedence): 9 for atoms and calls, 8 unary, 2 and 1 the binary levels, 0 the rest."""
        if isinstance(node, ast.Constant):
            return (repr(node.value) if isinstance(node.value, float) else str(node.value)), 9
        if isinstance(node, ast.Name):
            return names[node.id], 9
        if isinstance(node, ast.BinOp):
            symbol, level = self.BINARY[type(node.op)]
            left, left_level = self._cxx(node.left, names)
            right, right_level = self._cxx(node.right, names)
            if isinstance(node.op, ast.Div) and self._integral(node.left) and self._integral(node.right):
                left = left + ".0" if left_level == 9 else f"double({left})"
            if left_level < level:
                left = f"({left})"
            if right_level <= level:
                right = f"({right})"
            return f"{left} {symbol} {right}", level
        if isinstance(node, ast.UnaryOp):
            operand, level = self._cxx(node.operand, names)
            if level < 8:
                operand = f"({operand})"
            return ("-" if isinstance(node.op, ast.USub) else "+") + operand, 8
        if isinstance(node, ast.Call):
            args = ", ".join(self._cxx(a, names)[0] for a in node.args)
            return f"{CXX_FUNCTIONS[node.func.id]}({args})", 9
        if isinstance(node, ast.IfExp):
            test = self._cxx(node.test, names)[0]
            body = self._cxx(node.body, names)[0]
            orelse = self._cxx(node.orelse, names)[0]
            return f"({test} ? {body} : {orelse})", 9
        if isinstance(node, ast.Compare):
            left = self._cxx(node.left, names)[0]
            right = self._cxx(node.comparators[0], names)[0]
            return f"{left} {self.COMPARE[type(node.ops[0])]} {right}", 0
        raise AssertionError(node)


# --- the descriptor --------------------------------------------------------------------------------


class Block:
    """A preset, builder or part with its lines as steps: (kind, data, where)."""

    def __init__(self, kind, name, number=None, args=()):
        self.kind, self.name, self.number, self.args = kind, name, number, list(args)
        self.points = []  # default adjust points as six Exprs
        self.steps = []

    def symbols(self):
        """The symbols the steps read, in order of first use, lets left out."""
        found, lets = [], set()

        def add(expr):
            for s in expr.symbols:
                if s not in found and s not in lets:
                    found.append(s)

        def walk(steps):
            for kind, data, _ in steps:
                if kind == "let":
                    add(data[1])
                    lets.add(data[0])
                elif kind == "if":
                    if "r" not in found:
                        found.append("r")
                    walk(data[0])
                    walk(data[1])
                elif kind in ("draw", "shade"):
                    for e in (data[1] if kind == "draw" else [data]):
                        add(e)
                elif kind == "call":
                    for a in data[1]:
                        if isinstance(a, Expr):
                            add(a)
        walk(self.steps)
        return found

    def has(self, kind):
        def walk(steps):
            for k, data, _ in steps:
                if k == kind:
                    return True
                if k == "if" and (walk(data[0]) or walk(data[1])):
                    return True
            return False
        return walk(self.steps)


def split_top(text, separator):
    """Splits at separator outside parentheses."""
    parts, depth, current = [], 0, ""
    for ch in text:
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
        if depth == 0 and (ch == separator or (separator == " " and ch.isspace())):
            parts.append(current)
            current = ""
        else:
            current += ch
    parts.append(current)
    return [p for p in (p.strip() for p in parts) if p or separator != " "]


def parse_points(text, where):
    steps = []
    for item in split_top(text, ";"):
        if not item:
            continue
        words = split_top(item, " ")
        op = words[0]
        if op not in POINT_OPS:
            raise GenerateError(f"{where}: unknown point '{item}'")
        if len(words) - 1 != POINT_OPS[op]:
            raise GenerateError(f"{where}: '{item}' needs {POINT_OPS[op]} coordinate pairs")
        values = []
        for pair in words[1:]:
            xy = split_top(pair, ",")
            if len(xy) != 2:
                raise GenerateError(f"{where}: '{pair}' in '{item}' is not a pair")
            values += [Expr(v, where) for v in xy]
        steps.append(("draw", (op, values), where))
    return steps


def parse_args(text, where):
    args = []
    for a in split_top(text, ","):
        args.append(a if a in ("paths", "path", "first", "points", "point1") else Expr(a, where))
    return args


def match_line(pattern, line, where, form, fits=True):
    """The match of a block line, or the error that says the line's form."""
    m = re.match(pattern, line)
    if not m or not fits:
        raise GenerateError(f"{where}: {form}")
    return m


def read_descriptor(path):
    blocks, block = [], None
    stack = []  # the step lists open for appending: the block's, then an if's branches
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            where = f"{os.path.relpath(path, genlib.ROOT)}:{number}"
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            head = line.split()[0]
            if head in ("preset", "builder", "part"):
                if len(stack) > 1:
                    raise GenerateError(f"{where}: an if is still open")
                if head == "preset":
                    words = line.split()
                    if len(words) != 3 or not words[1].isdigit():
                        raise GenerateError(f"{where}: a preset line is 'preset NUMBER NAME'")
                    block = Block("preset", words[2], int(words[1]))
                elif head == "builder":
                    m = match_line(r"^builder (SetupPathPoints_\w+)\((.*)\)$", line, where,
                                   "a builder line is 'builder SetupPathPoints_NAME(ARGS)'")
                    block = Block("builder", m.group(1), args=[a.strip() for a in m.group(2).split(",")])
                else:
                    block = Block("part", line.split()[1])
                blocks.append(block)
                stack = [block.steps]
                continue
            if block is None:
                raise GenerateError(f"{where}: a line before the first block")
            if head == "point":
                m = match_line(r"^point (\S+),(\S+) (\S+)\.\.(\S+) (\S+)\.\.(\S+)$", line, where,
                               "a point line is 'point X,Y MINX..MAXX MINY..MAXY' in a preset", block.kind == "preset")
                block.points.append([Expr(v, where) for v in m.groups()])
            elif head == "let":
                m = match_line(r"^let (\w+) = (.+)$", line, where, "a let line is 'let NAME = EXPR'")
                stack[-1].append(("let", (m.group(1), Expr(m.group(2), where)), where))
            elif head == "if":
                if line != "if wide" or len(stack) > 1:
                    raise GenerateError(f"{where}: only one 'if wide' at a time")
                branches = ([], [])
                stack[-1].append(("if", branches, where))
                stack.append(branches[0])
            elif head == "else":
                if len(stack) != 2:
                    raise GenerateError(f"{where}: else without if")
                stack[-1] = stack[0][-1][1][1]
            elif head == "end":
                if len(stack) != 2:
                    raise GenerateError(f"{where}: end without if")
                stack.pop()
            elif line == "new path":
                stack[-1].append(("new", None, where))
            elif line == "first path":
                stack[-1].append(("first", None, where))
            elif head == "shade":
                stack[-1].append(("shade", Expr(line[len("shade"):], where), where))
            elif line == "stroke off":
                stack[-1].append(("stroke", None, where))
            elif head == "call":
                m = match_line(r"^call (SetupPathPoints_\w+)\((.*)\)$", line, where,
                               "a call line is 'call SetupPathPoints_NAME(ARGS)'")
                stack[-1].append(("call", (m.group(1), parse_args(m.group(2), where)), where))
            elif head == "hand":
                m = match_line(r"^hand (\w+)(?:\((\d+)\))?$", line, where,
                               "a hand line is 'hand FUNCTION[(N)]' in a preset", block.kind == "preset")
                stack[-1].append(("hand", (m.group(1), m.group(2)), where))
            elif head == "use":
                stack[-1].append(("use", line.split()[1], where))
            else:
                stack[-1].extend(parse_points(line, where))
    if len(stack) > 1:
        raise GenerateError("the last block leaves an if open")
    names = {}
    for b in blocks:
        key = (b.kind, b.number if b.kind == "preset" else b.name)
        if key in names:
            raise GenerateError(f"{b.kind} {key[1]} is given twice")
        names[key] = b
    return blocks


# --- C++ -------------------------------------------------------------------------------------------


def cxx_function_name(block):
    if block.kind == "part":
        return "presetPart" + block.name[0].upper() + block.name[1:]
    return "presetRow" + block.name[0].upper() + block.name[1:]


def symbol_source(block, symbol):
    """The C++ initialiser of a symbol in a block."""
    if symbol == "pi":
        return None
    if symbol == "r":
        return "frame.r" if block.kind == "preset" else None
    m = POINT_SYMBOL.match(symbol)
    if not m:
        return None
    kind, k = m.groups()
    if block.kind == "preset":
        return f"frame.{kind}({k})"
    if "point1" in block.args and k == "1" and kind in ("X", "Y", "minX", "maxX"):
        return {"X": "presetStoredX", "Y": "presetStoredY", "minX": "presetMinX", "maxX": "presetMaxX"}[kind] + "(point1)"
    if "points" in block.args and kind in ("X", "Y", "minX", "maxX"):
        function = {"X": "presetStoredX", "Y": "presetStoredY", "minX": "presetMinX", "maxX": "presetMaxX"}[kind]
        return f"{function}(presetListPoint(points, {k}))"
    return None


def cxx_body(block, blocks_by_name, inline_symbols=False):
    """The statements of a block. With inline_symbols the symbols are read where they are used
    rather than declared first (for a case of the dispatch's switch)."""
    names = {"pi": "kGeometryHalfTurn"}
    lines = []
    indent = genlib.INDENT
    params = [a for a in block.args if a not in BUILDER_ARGS]
    lets = [data[0] for kind, data, _ in iterate(block.steps) if kind == "let"]
    for symbol in block.symbols():
        if symbol in params:
            names[symbol] = symbol
            continue
        if symbol == "pi" or symbol in lets:
            continue
        source = symbol_source(block, symbol)
        if source is None:
            raise GenerateError(f"{block.kind} {block.name}: {symbol} has no value here")
        if inline_symbols:
            names[symbol] = source
        else:
            lines += genlib.statement(f"const double {symbol} = {source};", indent)
            names[symbol] = symbol
    if block.kind == "preset":
        paths, first, points, point1 = "frame.paths", "frame.first", "frame.points", "frame.point(1)"
    else:
        paths, first, points, point1 = "paths", "first", "points", "point1"
    draws = any(k in ("draw", "shade", "stroke", "use", "new") for k, _, _ in iterate(block.steps))
    if block.kind == "preset" and draws:
        lines.append(f"{indent}TessaryPath* path = frame.first;")
    elif block.kind == "builder" and block.has("first"):
        lines.append(f"{indent}TessaryPath* const first = path;")

    def emit(steps, indent):
        out = []
        for kind, data, where in steps:
            if kind == "let":
                names[data[0]] = data[0]
                out += genlib.statement(f"const double {data[0]} = {data[1].cxx(names)};", indent)
            elif kind == "if":
                out.append(f"{indent}if (presetIsWide(r)) {{")
                out += emit(data[0], indent + genlib.INDENT)
                out.append(f"{indent}}} else {{")
                out += emit(data[1], indent + genlib.INDENT)
                out.append(f"{indent}}}")
            elif kind == "new":
                out.append(f"{indent}path = presetNewPath({paths});")
            elif kind == "first":
                out.append(f"{indent}path = {first};")
            elif kind == "shade":
                out += genlib.statement(f"path->m_dShadeAdjust = {data.cxx(names)};", indent)
            elif kind == "stroke":
                out.append(f"{indent}path->m_bBorders = false;")
            elif kind == "use":
                part = blocks_by_name.get(("part", data))
                if not part:
                    raise GenerateError(f"{where}: no part {data}")
                out.append(f"{indent}{cxx_function_name(part)}(path);")
            elif kind == "call":
                builder, args = data
                texts = []
                for a in args:
                    if isinstance(a, Expr):
                        texts.append(a.cxx(names))
                    else:
                        texts.append({"paths": paths, "path": "path", "first": first, "points": points,
                                      "point1": point1}[a])
                out += genlib.call(f"TessaryComplexShape::{builder}", texts, ";", indent)
            elif kind == "hand":
                function, n = data
                out.append(f"{indent}{function}(frame{', ' + n if n else ''});")
            elif kind == "draw":
                op, values = data
                v = [e.cxx(names) for e in values]
                if op == "M":
                    out += genlib.call("path->MoveToPoint", v, ";", indent)
                elif op == "L":
                    out += genlib.call("path->LineToPoint", v, ";", indent)
                elif op == "C":
                    out += genlib.call("path->CubicBezToPoint", v, ";", indent)
                elif op == "Q":
                    out += genlib.call("path->QuadBezToPoint", v, ";", indent)
                elif op == "Z":
                    out.append(f"{indent}path->Close();")
                else:
                    flags = ["true" if "e" in op else "false", "true" if "d" in op else "false"]
                    out += genlib.call("presetArcTo", ["path"] + v + flags, ";", indent)
        return out

    return lines + emit(block.steps, indent)


def iterate(steps):
    for step in steps:
        yield step
        if step[0] == "if":
            yield from iterate(step[1][0])
            yield from iterate(step[1][1])


def is_single_line(block):
    """A preset whose only step is a call or a hand-written outline, with no symbol but its args."""
    return len(block.steps) == 1 and block.steps[0][0] in ("call", "hand")


def source_lines(blocks):
    by_name = {(b.kind, b.number if b.kind == "preset" else b.name): b for b in blocks}
    for b in blocks:
        by_name.setdefault((b.kind, b.name), b)
    lines = ["#include <cmath>", "",
             '#include "engine/drawing/geometry/GeometryConstants.h"',
             '#include "engine/drawing/geometry/TessaryComplexShape.h"', "",
             "namespace tsr {", "", "namespace {", ""]
    for b in blocks:
        if b.kind == "part":
            body = cxx_body(b, by_name)
            lines += genlib.definition(f"void {cxx_function_name(b)}", ["TessaryPath* path"], body) + [""]
    for b in blocks:
        if b.kind == "preset" and not is_single_line(b) and not b.has("hand"):
            lines += genlib.definition(f"void {cxx_function_name(b)}", ["PresetOutlineFrame& frame"],
                                       cxx_body(b, by_name)) + [""]
    lines += ["}  // namespace", ""]
    for b in blocks:
        if b.kind == "builder":
            body = cxx_body(b, by_name)
            params = []
            for a in b.args:
                param = BUILDER_ARGS.get(a, f"double {a}")
                # An argument the rows do not read keeps only its type.
                if not any(re.search(rf"\b{a}\b", line) for line in body):
                    param = param[: -len(a)].rstrip()
                params.append(param)
            lines += genlib.definition(f"void TessaryComplexShape::{b.name}", params, body) + [""]
    lines += ["bool drawPresetOutlineByType(int32_t type, PresetOutlineFrame& frame) {", "    switch (type) {"]
    for b in sorted((b for b in blocks if b.kind == "preset"), key=lambda b: b.number):
        indent = genlib.INDENT * 3
        if is_single_line(b):
            body = [genlib.INDENT * 2 + line for line in cxx_body(b, by_name, inline_symbols=True)]
        else:
            body = [f"{indent}{cxx_function_name(b)}(frame);"]
        one = f"        case {b.number}: {' '.join(line.strip() for line in body)} return true;"
        if len(body) == 1 and len(one) <= genlib.COLUMN_LIMIT:
            lines.append(one)
        else:
            lines += [f"        case {b.number}:", *body, f"{indent}return true;"]
    lines += ["        default: return false;", "    }", "}", "", "}  // namespace tsr"]
    return lines


# --- evaluation for the golden lists ----------------------------------------------------------------


class Drawing:
    def __init__(self):
        self.paths = [self.new_path()]

    @staticmethod
    def new_path():
        return {"shade": 0.0, "stroke": True, "fill": True, "points": []}


def clamp_x(point, axis):
    v, lo, hi = (point[0], point[2], point[3]) if axis == "x" else (point[1], point[4], point[5])
    if math.isnan(v):
        return lo
    return max(min(v, hi), lo)


def compare_two_places(a, b):
    """The frame's wide test: the answer of the engine's comparison at two decimal places."""
    ia, ib = math.trunc(a), math.trunc(b)
    if ia != ib:
        return -1 if ia < ib else 1
    fa, fb = a - ia, b - ib
    if fa == fb:
        return 0
    da, db = math.trunc(fa * 100), math.trunc(fb * 100)
    return (da > db) - (da < db)


def point_env(points, first_given=True):
    env = {}
    for k in range(1, 6):
        p = points[k - 1] if k - 1 < len(points) else None
        env[f"X{k}"] = p[0] if p else 0.0
        env[f"Y{k}"] = p[1] if p else 0.0
        env[f"minX{k}"] = p[2] if p else 0.0
        env[f"maxX{k}"] = p[3] if p else 0.0
        env[f"x{k}"] = clamp_x(p, "x") if p else 0.0
        env[f"y{k}"] = clamp_x(p, "y") if p else 0.0
    if not first_given:
        env["x1"] = 0.0
    return env


def run_steps(steps, env, drawing, path, by_name, frame):
    """Runs steps in env, drawing into path (an index into drawing.paths); returns the last path."""
    first = path
    for kind, data, where in steps:
        if kind == "let":
            env[data[0]] = data[1].value(env)
        elif kind == "if":
            branch = data[0] if compare_two_places(env["r"], 1.0) <= 0 else data[1]
            path = run_steps(branch, env, drawing, path, by_name, frame)
        elif kind == "new":
            drawing.paths.append(Drawing.new_path())
            path = len(drawing.paths) - 1
        elif kind == "first":
            path = first
        elif kind == "shade":
            drawing.paths[path]["shade"] = data.value(env)
        elif kind == "stroke":
            drawing.paths[path]["stroke"] = False
        elif kind == "use":
            run_steps(by_name[("part", data)].steps, {"pi": PI}, drawing, path, by_name, frame)
        elif kind == "call":
            builder = by_name.get(("builder", data[0]))
            if builder is None:
                raise NotImplementedError(data[0])
            callee = {"pi": PI}
            target = path
            for name, arg in zip(builder.args, data[1]):
                if name == "paths":
                    continue
                if name == "path":
                    target = path if arg == "path" else 0
                elif name == "points":
                    callee.update(point_env(frame["points"]))
                elif name == "point1":
                    callee.update(point_env(frame["points"][:1]))
                else:
                    callee[name] = arg.value(env)
            run_steps(builder.steps, callee, drawing, target, by_name, frame)
        elif kind == "hand":
            raise NotImplementedError(data[0])
        elif kind == "draw":
            op, values = data
            drawing.paths[path]["points"].append((op, [e.value(env) for e in values]))
    return path


def golden_number(v):
    if v == 0:
        v = 0.0
    return repr(float(v))


def golden_lines(blocks):
    by_name = {}
    for b in blocks:
        by_name[(b.kind, b.name)] = b
    lines = ["# Golden point lists of the preset outlines, written by scripts/generate/preset_outlines.py from",
             "# engine/drawing/geometry/PresetOutlines.txt, each row evaluated in Python with the preset's",
             "# default adjust points: do not edit by hand.",
             "# preset NAME r RATIO; point X Y MINX MAXX MINY MAXY (the defaults used); path SHADE STROKE FILL;",
             "# then one point a line: M/L x y, C and Q their pairs, A wR hR st sw eqR dir, Z."]
    for b in sorted((b for b in blocks if b.kind == "preset"), key=lambda b: b.number):
        for r in GOLDEN_RATIOS:
            env = {"pi": PI, "r": r}
            points = [[e.value(env) for e in p] for p in b.points]
            env.update(point_env(points))
            drawing = Drawing()
            try:
                run_steps(b.steps, env, drawing, 0, by_name, {"points": points})
            except NotImplementedError:
                break  # a hand-written part: its own tests cover it
            lines.append(f"preset {b.name} r {golden_number(r)}")
            for p in points:
                lines.append("point " + " ".join(golden_number(v) for v in p))
            for path in drawing.paths:
                lines.append(f"path {golden_number(path['shade'])} {int(path['stroke'])} {int(path['fill'])}")
                for op, values in path["points"]:
                    if op in ("A", "Ad", "Ae", "Aed"):
                        flags = f" {int('e' in op)} {int('d' in op)}"
                        lines.append("A " + " ".join(golden_number(v) for v in values) + flags)
                    else:
                        lines.append(" ".join([op] + [golden_number(v) for v in values]))
    return lines


# --- main ------------------------------------------------------------------------------------------


class PresetOutputs(genlib.Outputs):
    def text_file(self, path, lines):
        self._set(path, "\n".join(lines) + "\n")

    def formatter_disagreements(self):
        # The golden list is not C++.
        return [d for d in super().formatter_disagreements() if not d.startswith(f"--- {GOLDEN} ")]


def build():
    blocks = read_descriptor(DESCRIPTOR)
    outputs = PresetOutputs(__file__, DESCRIPTOR)
    about = ["The preset outlines and shared builders that PresetOutlines.txt gives as rows, and the",
             "dispatch by OfficeArt shape type number that reaches them."]
    outputs.generated_file(SOURCE, about, source_lines(blocks))
    outputs.text_file(GOLDEN, golden_lines(blocks))
    return outputs


if __name__ == "__main__":
    sys.exit(genlib.main(build, __doc__.splitlines()[0]))
