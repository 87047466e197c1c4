"""What every source generator of the repository shares.

A family script reads its table (read_table), builds C++ text with the layout helpers (declaration,
definition, call, if_statement) and hands it to an Outputs, which writes it between marker lines
of a hand-written file (block) or as a whole generated file (generated_file). main() runs a
family: without arguments it writes what changed; with --check it writes nothing and exits 1,
printing a diff, when a committed file differs from what the table gives.

The layout helpers lay code out as the repository's clang-format does (120 columns, four-space
indent, short functions on one line, parameters and arguments filled and aligned after the open
parenthesis), so that the committed output is both the generator's and the formatter's. Writing
checks this with clang-format when one is installed; --check never needs it.
"""

import argparse
import difflib
import os
import shutil
import subprocess
import sys

COLUMN_LIMIT = 120
INDENT = "    "

# The repository root: this file lives in scripts/generate.
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class GenerateError(Exception):
    """A table or a marked file the generator cannot work with."""


# --- the table -------------------------------------------------------------------------------------


def read_table(path, columns):
    """The rows of a tab-separated table as dicts keyed by column name.

    The first line that is not blank and not a # comment names the columns and must name exactly
    `columns`, in order. Every later row must have one cell per column; '-' is an empty cell.
    """
    rows = []
    header = None
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            cells = [cell.strip() for cell in line.split("\t")]
            where = f"{os.path.relpath(path, ROOT)}:{number}"
            if header is None:
                if cells != list(columns):
                    raise GenerateError(f"{where}: the columns must be {', '.join(columns)}")
                header = cells
                continue
            if len(cells) != len(header):
                raise GenerateError(f"{where}: {len(cells)} cells where the table has {len(header)} columns")
            row = dict(zip(header, cells))
            row["_where"] = where
            rows.append(row)
    if header is None:
        raise GenerateError(f"{os.path.relpath(path, ROOT)}: no header line")
    return rows


# --- layout ------------------------------------------------------------------------------------------


def call(head, args, tail, indent=""):
    """head(args)tail as lines: on one line when it fits, else the arguments filled line by line and
    aligned after the open parenthesis. An argument is never split."""
    one = f"{indent}{head}({', '.join(args)}){tail}"
    if len(one) <= COLUMN_LIMIT or not args:
        return [one]
    # An initialisation breaks after its '=' when the call then fits on the next line.
    if " = " in head:
        target, _, callee = head.partition(" = ")
        rest = f"{indent}{INDENT}{callee}({', '.join(args)}){tail}"
        if len(rest) <= COLUMN_LIMIT:
            return [f"{indent}{target} =", rest]
    lines = []
    line = f"{indent}{head}("
    align = " " * len(line)
    for i, arg in enumerate(args):
        piece = arg + ("," if i + 1 < len(args) else f"){tail}")
        if line.endswith("(") or len(line) + 1 + len(piece) <= COLUMN_LIMIT:
            line += ("" if line.endswith("(") else " ") + piece
        else:
            lines.append(line)
            line = align + piece
    lines.append(line)
    return lines


def declaration(head, params, indent=INDENT, tail=";"):
    """A member declaration: head is the return type and name, params the parameter list."""
    return call(head, params, tail, indent)


def statement(text, indent=INDENT):
    """One simple statement that fits on its line."""
    line = indent + text
    if len(line) > COLUMN_LIMIT:
        raise GenerateError(f"statement longer than {COLUMN_LIMIT} columns: {line.strip()}")
    return [line]


def if_statement(condition, body, indent=INDENT):
    """if (condition) body; on one line when it fits, else with braces around the body's lines.

    body is a function of the indent that lays the statement out (statement, or call with a tail ';')."""
    one = body("")
    if len(one) == 1 and len(f"{indent}if ({condition}) {one[0]}") <= COLUMN_LIMIT:
        return [f"{indent}if ({condition}) {one[0]}"]
    return [f"{indent}if ({condition}) {{", *body(indent + INDENT), f"{indent}}}"]


def definition(head, params, body, tail=""):
    """A function definition at namespace level: head is the return type and qualified name, body
    the lines of its statements (indented once). A one-statement body that fits stays on the
    signature's line, as the formatter joins short functions."""
    if len(body) == 1:
        one = call(head, params, f"{tail} {{ {body[0].strip()} }}")
        if len(one) == 1:
            return one
    return [*call(head, params, f"{tail} {{"), *body, "}"]


# --- outputs -------------------------------------------------------------------------------------------


def begin_marker(script, table, block=None):
    what = f" ({block})" if block else ""
    return f"// Generated by {script} from {table}{what}: do not edit by hand."


def end_marker(kind):
    return f"// End of generated {kind}."


class Outputs:
    """The files one family writes, in memory until run() writes or compares them."""

    def __init__(self, script, table):
        self.script = os.path.relpath(os.path.abspath(script), ROOT)
        self.table = os.path.basename(table)
        self._texts = {}  # repository-relative path -> new text
        self._order = []

    def _current(self, path):
        if path in self._texts:
            return self._texts[path]
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            return f.read()

    def _set(self, path, text):
        if path not in self._texts:
            self._order.append(path)
        self._texts[path] = text

    def block(self, path, name, lines, kind="declarations"):
        """Puts lines between the begin marker naming this family and block and the next end marker
        of a hand-written file. The markers stay; each takes the indentation it has in the file."""
        text = self._current(path)
        begin = begin_marker(self.script, self.table, name)
        end = end_marker(kind)
        source = text.split("\n")
        starts = [i for i, line in enumerate(source) if line.strip() == begin]
        if len(starts) != 1:
            raise GenerateError(f"{path}: {len(starts)} lines read '{begin}', where one must")
        start = starts[0]
        stop = next((i for i in range(start + 1, len(source)) if source[i].strip() == end), None)
        if stop is None:
            raise GenerateError(f"{path}: no '{end}' after line {start + 1}")
        for line in (source[start], source[stop]):
            if len(line) > COLUMN_LIMIT:
                raise GenerateError(f"{path}: the marker '{line.strip()}' is longer than {COLUMN_LIMIT} columns")
        self._set(path, "\n".join(source[: start + 1] + list(lines) + source[stop:]))

    def generated_file(self, path, about, lines):
        """A whole generated file: the begin marker, the comment lines about it, then lines."""
        head = [begin_marker(self.script, self.table)] + [f"// {line}".rstrip() for line in about]
        self._set(path, "\n".join(head + list(lines)) + "\n")

    def differences(self):
        """(path, committed text or None, new text) for every file whose text would change."""
        changed = []
        for path in self._order:
            full = os.path.join(ROOT, path)
            old = None
            if os.path.exists(full):
                with open(full, encoding="utf-8") as f:
                    old = f.read()
            if old != self._texts[path]:
                changed.append((path, old, self._texts[path]))
        return changed

    def write(self):
        for path, _, new in self.differences():
            with open(os.path.join(ROOT, path), "w", encoding="utf-8") as f:
                f.write(new)
            print(f"wrote {path}")

    def formatter_disagreements(self):
        """The files clang-format would change, as diffs; empty when no clang-format is installed."""
        formatter = shutil.which("clang-format")
        if not formatter:
            return []
        found = []
        for path in self._order:
            text = self._texts[path]
            formatted = subprocess.run(
                [formatter, f"--assume-filename={os.path.join(ROOT, path)}"],
                input=text, capture_output=True, text=True, check=True, cwd=ROOT,
            ).stdout
            if formatted != text:
                found.append(unified_diff(path, text, formatted, "generated", "clang-format"))
        return found


def unified_diff(path, old, new, old_label, new_label):
    return "".join(
        difflib.unified_diff(
            (old or "").splitlines(keepends=True),
            new.splitlines(keepends=True),
            f"{path} ({old_label})",
            f"{path} ({new_label})",
        )
    )


def main(build, description):
    """Runs a family: build(outputs) fills an Outputs; the command line says write or check."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 with a diff when a committed file differs from the table's")
    args = parser.parse_args()
    try:
        outputs = build()
    except (GenerateError, OSError) as error:
        print(f"error: {error}", file=sys.stderr)
        return 2
    if args.check:
        changed = outputs.differences()
        for path, old, new in changed:
            sys.stdout.write(unified_diff(path, old, new, "committed", "generated"))
        if changed:
            script = outputs.script
            print(f"{len(changed)} generated file(s) out of date: run python3 {script} and commit the result")
            return 1
        return 0
    outputs.write()
    for diff in outputs.formatter_disagreements():
        sys.stderr.write("warning: clang-format lays the generated code out differently; fix the layout in the "
                         "generator:\n" + diff)
    return 0
