#!/usr/bin/env python3
"""Writes Worksheet's formatting members from worksheet_formats.tsv.

Every formatting property has up to three families of members, each spelt the same way for every
property: the sheet default's accessors, the setters (public and working, in cell, range, column
and row forms) and the queries (cell, range, row and column forms). This script declares them by
name in three marked blocks of engine/spreadsheet/Worksheet.h and defines the thin ones in
engine/spreadsheet/Worksheet_FormatAccessors.generated.cpp, over the hand-written helpers of
engine/spreadsheet/Worksheet_FormatInternals.h.

    python3 scripts/generate/worksheet_formats.py           # rewrite what the table changes
    python3 scripts/generate/worksheet_formats.py --check   # exit 1 with a diff when out of date
"""

import os
import sys

# The check runs from the tests: it leaves no compiled module in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import genlib  # noqa: E402
from genlib import INDENT, call, declaration, definition, if_statement, statement  # noqa: E402

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "worksheet_formats.tsv")
COLUMNS = ("name", "type", "property", "border", "defaults", "setters", "queries")
HEADER = "engine/spreadsheet/Worksheet.h"
SOURCE = "engine/spreadsheet/Worksheet_FormatAccessors.generated.cpp"

TYPES = ("bool", "int32_t", "uint32_t", "const String*", "color")
SIDES = ("kBorderColors", "kBorderStyles")
EDGES = ("Top", "Bottom", "Left", "Right")
NS = "worksheet_format::"
# The section rules of the generated source run to column 100, as the hand-written sources' do.
COLUMN_RULE = 100 - len("// ---  ")

# The parameters of each form.
CELL = ["uint32_t column", "uint32_t row"]
CORNERS = ["uint32_t column1", "uint32_t row1", "uint32_t column2", "uint32_t row2"]
COUNTS = ["uint32_t firstColumn", "uint32_t firstRow", "uint32_t columnCount", "uint32_t rowCount"]
COLS = ["uint32_t firstColumn", "uint32_t count"]
ROWS = ["uint32_t firstRow", "uint32_t count"]


def names(params):
    return [param.split()[-1] for param in params]


class Property:
    def __init__(self, row):
        where = row["_where"]
        self.name = row["name"]
        self.kind = row["type"]
        if self.kind not in TYPES:
            raise genlib.GenerateError(f"{where}: type must be one of {', '.join(TYPES)}")
        self.color = self.kind == "color"
        self.type = "uint32_t" if self.color else self.kind
        self.property = "CellFormat::" + row["property"]
        self.border = None
        if row["border"] != "-":
            parts = row["border"].split()
            if len(parts) != 2 or parts[0] not in SIDES or parts[1] not in EDGES:
                raise genlib.GenerateError(f"{where}: border must be '-' or one of {SIDES} and one of {EDGES}")
            self.border = (NS + parts[0], f"{NS}Edge::{parts[1]}")
        self.defaults = row["defaults"]
        if self.defaults not in ("-", "hand") and len(self.defaults.split()) != 2:
            raise genlib.GenerateError(f"{where}: defaults must be '-', 'hand' or a getter and a setter")
        self.setters = row["setters"]
        if self.setters != "-" and self.border and self.setters not in ("value", "hand"):
            raise genlib.GenerateError(f"{where}: a border line stores its value as given")
        if self.kind == "const String*" and self.setters not in ("-", "hand", "value"):
            raise genlib.GenerateError(f"{where}: a text is stored as given")
        self.queries = row["queries"]
        if self.queries not in ("-", "hand", "generated"):
            raise genlib.GenerateError(f"{where}: queries must be '-', 'hand' or 'generated'")

    # The name of the members over the stored value: a colour's stored RGBA word is <name>_.
    @property
    def stored(self):
        return self.name + "_" if self.color else self.name

    @property
    def range_params(self):
        return COUNTS if self.border else CORNERS

    @property
    def range_check(self):
        return "CheckSetRangeArguments" if self.border else "CheckSetRangeArgumentsEx"


# --- declarations ------------------------------------------------------------------------------------


def default_declarations(p):
    return [
        *declaration(f"{p.type} GetDefault{p.stored}", []),
        *declaration(f"void SetDefault{p.stored}", [f"{p.type} value"]),
    ]


def setter_declarations(p):
    value = f"{p.type} value"
    lines = []
    for form, params in (("Cell", CELL), ("Range", p.range_params), ("Cols", COLS), ("Rows", ROWS)):
        lines += declaration(f"void Set{form}{p.name}", params + [value])
    for form, params in (("Cell", CELL), ("Range", p.range_params), ("Cols", COLS), ("Rows", ROWS)):
        model_only = [] if form == "Range" else ["bool modelOnly"]
        lines += declaration(f"void DoSet{form}{p.name}", params + [value] + model_only)
    return lines


def query_types(p):
    """What the cell query returns and the type of the area queries' value out. A text's cell query
    gives the caller its own reference; the area queries fill the caller's string."""
    if p.kind == "const String*":
        return "Ref<String>", "MutableString"
    return p.type, p.type


def query_declarations(name, p):
    result, out = query_types(p)
    return [
        *declaration(f"{result} GetCell{name}", CELL),
        *declaration(f"bool GetRange{name}", p.range_params + [f"{out}* value"]),
        *declaration(f"bool GetRows{name}", ROWS + [f"{out}* value"]),
        *declaration(f"bool GetCols{name}", COLS + [f"{out}* value"]),
    ]


def queries_declarations(p):
    lines = query_declarations(p.stored, p)
    if p.color:
        lines += query_declarations(p.name, p)
    return lines


# --- definitions --------------------------------------------------------------------------------------


def default_definitions(p):
    getter, setter = p.defaults.split()
    get = statement(f"return m_pDefaultFormat->{getter}();")
    set_ = [
        *statement(f"CreateDefaultFormatUndo({p.property});"),
        *statement(f"m_pDefaultFormat->{setter}(value);"),
        *statement("SetDirty();"),
    ]
    return [
        *definition(f"{p.type} Worksheet::GetDefault{p.stored}", [], get),
        *definition(f"void Worksheet::SetDefault{p.stored}", [f"{p.type} value"], set_),
    ]


def public_setter(p, form, params, check, model_only):
    """The public setter: the internal-calls switch, the check, then the working setter with the
    public value converted (a client colour to RGBA) once the check has passed."""
    value = "ColorTransformHelper::ClientColorToRGBA(value)" if p.color else "value"
    args = names(params) + [value] + (["false"] if model_only else [])
    condition = f"{check}({', '.join(names(params))})"
    body = [
        *statement(f"{NS}InternalCalls calls(this);"),
        *if_statement(condition, lambda indent: call(f"DoSet{form}{p.name}", args, ";", indent)),
    ]
    return definition(f"void Worksheet::Set{form}{p.name}", params + [f"{p.type} value"], body)


def working_setter(p, form, params, model_only):
    """The working setter: the model's format, then (unless modelOnly) the file-level sheet."""
    tail = ["modelOnly"] if model_only else []
    head = f"void Worksheet::DoSet{form}{p.name}"
    params = params + [f"{p.type} value"] + (["bool modelOnly"] if model_only else [])
    if p.border:
        sides, edge = p.border
        args = ["this", sides, edge] + names(params[:-1 - len(tail)]) + ["&value"] + tail
        return definition(head, params, call(f"{NS}Set{form}Border", args, ";", INDENT))
    body = []
    if p.kind == "const String*":
        buffer = "value"  # the text is its own value buffer
    elif p.setters == "value":
        buffer = "&value"
    else:
        body += statement(f"const auto stored = {NS}{p.setters}(value);")
        buffer = "&stored"
    args = ["this"] + names(params[:-1 - len(tail)]) + [p.property, buffer] + tail
    body += call(f"{NS}Write{form}", args, ";", INDENT)
    return definition(head, params, body)


def setter_definitions(p):
    lines = []
    lines += public_setter(p, "Cell", CELL, "CheckSetCellArguments", True)
    lines += public_setter(p, "Range", p.range_params, p.range_check, False)
    lines += public_setter(p, "Cols", COLS, "CheckSetColsArguments", True)
    lines += public_setter(p, "Rows", ROWS, "CheckSetRowsArguments", True)
    for form, params in (("Cell", CELL), ("Range", p.range_params), ("Cols", COLS), ("Rows", ROWS)):
        lines += working_setter(p, form, params, form != "Range")
    return lines


def border_query_definitions(p):
    """A border line's queries, through the line readers."""
    sides, edge = p.border
    cell_args = ["this", sides, edge, "column", "row"]
    if p.type == "int32_t":
        cell = call(f"return {NS}CellBorder", cell_args, ";", INDENT)
    else:
        # The reader gives the stored int32_t; the caller's type is the same 32 bits.
        cell = [
            *call(f"const int32_t border = {NS}CellBorder", cell_args, ";", INDENT),
            *statement(f"return static_cast<{p.type}>(border);"),
        ]
    lines = definition(f"{p.type} Worksheet::GetCell{p.stored}", CELL, cell)
    for form, params in (("Range", COUNTS), ("Rows", ROWS), ("Cols", COLS)):
        args = ["this", sides, edge] + names(params) + [f"{NS}BorderWord(value, &local)"]
        body = [*statement("uint32_t local = 0;"), *call(f"return {NS}{form}Border", args, ";", INDENT)]
        lines += definition(f"bool Worksheet::Get{form}{p.stored}", params + [f"{p.type}* value"], body)
    return lines


def format_query_definitions(p):
    """The queries of the stored value, through the format primitives."""
    result, out = query_types(p)
    if p.kind == "const String*":
        read = f"Ref<String>(GetCellFormatStringValue(column, row, {p.property}))"
    else:
        reader = "GetCellFormatBooleanValue" if p.type == "bool" else "GetCellFormatIntValue"
        read = f"{reader}(column, row, {p.property})"
        if p.type not in ("bool", "int32_t"):
            read = f"static_cast<{p.type}>({read})"
    lines = definition(f"{result} Worksheet::GetCell{p.stored}", CELL, statement(f"return {read};"))
    for form, params in (("Range", CORNERS), ("Rows", ROWS), ("Cols", COLS)):
        body = call(f"return DoGet{form}Format_", names(params) + [p.property, "value"], ";", INDENT)
        lines += definition(f"bool Worksheet::Get{form}{p.stored}", params + [f"{out}* value"], body)
    return lines


def client_color_query_definitions(p):
    """A colour's plain queries give the client colour of the stored word; an area whose positions
    disagree leaves the caller's colour as it was."""
    cell = [
        *statement(f"{NS}InternalCalls calls(this);"),
        *statement(f"return ColorTransformHelper::RGBAToClientColor(GetCell{p.stored}(column, row));"),
    ]
    lines = definition(f"uint32_t Worksheet::GetCell{p.name}", CELL, cell)
    for form, params in (("Range", p.range_params), ("Rows", ROWS), ("Cols", COLS)):
        stored = f"!Get{form}{p.stored}({', '.join(names(params))}, &rgba)"
        client = "*value = ColorTransformHelper::RGBAToClientColor(rgba);"
        body = [
            *statement(f"{NS}InternalCalls calls(this);"),
            *statement("uint32_t rgba = 0xFFFFFF00u;"),
            *if_statement(stored, lambda indent: statement("return false;", indent)),
            *if_statement("value", lambda indent: statement(client, indent)),
            *statement("return true;"),
        ]
        lines += definition(f"bool Worksheet::Get{form}{p.name}", params + ["uint32_t* value"], body)
    return lines


def query_definitions(p):
    lines = border_query_definitions(p) if p.border else format_query_definitions(p)
    if p.color:
        lines += client_color_query_definitions(p)
    return lines


# --- the files ------------------------------------------------------------------------------------------


def spaced(groups):
    """The groups of definitions, one blank line between two."""
    lines = []
    for group in groups:
        if lines:
            lines.append("")
        lines += group
    return lines


def build():
    properties = [Property(row) for row in genlib.read_table(TABLE, COLUMNS)]
    outputs = genlib.Outputs(__file__, TABLE)

    for block, family, column in (
        ("defaults", default_declarations, "defaults"),
        ("setters", setter_declarations, "setters"),
        ("queries", queries_declarations, "queries"),
    ):
        outputs.block(HEADER, block, [line for p in properties if getattr(p, column) != "-" for line in family(p)])

    definitions = []
    for title, family, column in (
        ("the sheet default's accessors", default_definitions, "defaults"),
        ("the setters", setter_definitions, "setters"),
        ("the queries", query_definitions, "queries"),
    ):
        groups = [family(p) for p in properties if getattr(p, column) not in ("-", "hand")]
        rule = "-" * (COLUMN_RULE - len(title))
        definitions += ["", f"// --- {title} {rule}", "", *spaced(groups)]

    outputs.generated_file(
        SOURCE,
        [
            "The thin members of Worksheet's formatting families, written out by name; what they do",
            "beyond the format primitives lives in Worksheet_FormatInternals.h and the hand-written",
            "formatting sources.",
        ],
        [
            '#include "engine/foundation/ColorTransformHelper.h"',
            '#include "engine/spreadsheet/Worksheet.h"',
            '#include "engine/spreadsheet/Worksheet_FormatInternals.h"',
            '#include "engine/spreadsheet/cells/CellFormat.h"',
            "",
            "namespace tsr {",
            *definitions,
            "",
            "}  // namespace tsr",
        ],
    )
    return outputs

if __name__ == "__main__":
    sys.exit(genlib.main(build, __doc__.splitlines()[0]))
