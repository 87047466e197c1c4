"""Writes the formula token classes of the workbook record model from xls_tokens.tsv.

Most token classes are one row of a table: a number, a base and a few fields read and written in
order. This script writes those classes into the blocks of engine/formats/xls/XLSFormulaTokens.h
(one block per family of tokens), their reads and writes and the parser's choice of a class by
token number (engine/formats/xls/XLSFormulaTokens_Tokens.generated.cpp). The shared bases, the
location structures and the tokens whose bodies a row cannot say (strings, arrays, jump tables,
3-D references) stay hand-written in XLSFormulaTokens.h and XLSFormulaTokens.cpp; their rows only
name them to the dispatch.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from genlib import COLUMN_LIMIT, INDENT, GenerateError  # noqa: E402

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "xls_tokens.tsv")
COLUMNS = ["token", "number", "block", "form", "text"]
HEADER = "engine/formats/xls/XLSFormulaTokens.h"
SOURCE = "engine/formats/xls/XLSFormulaTokens_Tokens.generated.cpp"
BLOCKS = ["errors", "references", "operators", "constants", "functions", "control", "memory", "language"]
FORMS = {"plain", "binary", "unary", "words", "location", "fields", "hand"}

# type -> (reader, writer, starting value)
FIELD_TYPES = {
    "uint8_t": ("ReadByteX", "WriteByte", "0"),
    "uint16_t": ("ReadUShortX", "WriteUShort", "0"),
    "uint32_t": ("ReadULongX", "WriteULong", "0"),
    "bool": ("ReadBoolX", "WriteBool", "false"),
    "double": ("ReadDoubleX", "WriteDouble", "0.0"),
}

GET_AS_TEXT = "bool GetAsText(XLSFormulaTextStack& stack) const override"


class Token:
    def __init__(self, row):
        self.where = row["_where"]
        self.name = row["token"]
        try:
            self.numbers = [int(n, 16) for n in row["number"].split(",")]
        except ValueError:
            raise GenerateError(f"{self.where}: a token number is hexadecimal, 0x01 to 0x19FF")
        self.block = None if row["block"] == "-" else row["block"]
        words = row["form"].split()
        if not words or words[0] not in FORMS:
            raise GenerateError(f"{self.where}: the form is one of {', '.join(sorted(FORMS))}")
        self.form, self.args = words[0], words[1:]
        self.hand_text = row["text"] == "hand"
        if row["text"] not in ("hand", "-"):
            raise GenerateError(f"{self.where}: text is hand or -")
        if (self.form == "hand") != (self.block is None):
            raise GenerateError(f"{self.where}: a hand-written class has no block, a generated one has one")
        if self.block is not None and self.block not in BLOCKS:
            raise GenerateError(f"{self.where}: the block is one of {', '.join(BLOCKS)}")
        self.fields = []
        if self.form == "fields":
            for argument in self.args:
                kind, _, rest = argument.partition(":")
                name, _, start = rest.partition("=")
                if kind not in FIELD_TYPES or not name:
                    raise GenerateError(f"{self.where}: a field is TYPE:NAME with TYPE one of "
                                        f"{', '.join(FIELD_TYPES)}")
                self.fields.append((kind, name, start or FIELD_TYPES[kind][2]))
        expected = {"plain": 1, "binary": 1, "unary": 1, "location": 3, "hand": 1}
        if self.form in expected and len(self.args) != expected[self.form]:
            raise GenerateError(f"{self.where}: {self.form} takes {expected[self.form]} word(s)")
        if self.form in ("words", "fields") and not self.args:
            raise GenerateError(f"{self.where}: {self.form} names at least one field")
        if self.form == "unary" and "|" not in self.args[0]:
            raise GenerateError(f"{self.where}: unary is PRE|POST")

    @property
    def number(self):
        return "0x%02X" % self.numbers[0]


def inline(signature, body):
    """A member defined in its class on one line."""
    line = f"{INDENT}{signature} {{ {body} }}"
    if len(line) > COLUMN_LIMIT:
        raise GenerateError(f"member longer than {COLUMN_LIMIT} columns: {line.strip()}")
    return [line]


def class_lines(token, tokens):
    """The declaration of one generated class."""
    base = {"binary": "PtgBinaryOperator", "unary": "PtgRecord", "fields": "PtgRecord"}.get(token.form)
    init = None
    members = []
    private = []
    if token.form == "plain":
        base = token.args[0]
    elif token.form == "binary":
        init = f'{base}(number, u"{token.args[0]}")'
    elif token.form == "unary":
        prefix, _, suffix = token.args[0].partition("|")
        members += inline(GET_AS_TEXT, f'return GetAsTextUnaryOp(stack, u"{prefix}", u"{suffix}");')
    elif token.form == "words":
        base = f"PtgWordsRecord<{len(token.args)}>"
        init = "PtgWordsRecord(number)"
        for i, name in enumerate(token.args):
            members += inline(f"uint16_t Get{name}() const", f"return m_words[{i}];")
            members += inline(f"void Set{name}(uint16_t value)", f"m_words[{i}] = value;")
    elif token.form == "location":
        location, error, accessor = token.args
        target = tokens.get(error)
        if target is None:
            raise GenerateError(f"{token.where}: {error} is no token of the table")
        base = f"PtgLocationRecord<{location}, {error}, {target.number}>"
        init = "PtgLocationRecord(number)"
        members += inline(f"{location}* Get{accessor}()", "return &m_location;")
        members += inline(f"void Set{accessor}(const {location}& {accessor})", f"m_location = {accessor};")
    elif token.form == "fields":
        for kind, name, _ in token.fields:
            members += inline(f"{kind} Get{name}() const", f"return m_{name};")
            members += inline(f"void Set{name}({kind} value)", f"m_{name} = value;")
        members += [f"{INDENT}bool ReadFromStream(BaseBinaryInputStream* stream) override;",
                    f"{INDENT}bool WriteToStream(BaseBinaryOutputStream* stream) const override;"]
        private = [f"{INDENT}{kind} m_{name} = {start};" for kind, name, start in token.fields]
    if token.hand_text:
        members.append(f"{INDENT}{GET_AS_TEXT};")
    if init is None:
        init = f"{base.split('<')[0]}(number)"
    constructor = f"{INDENT}explicit {token.name}(uint32_t number = {token.number}) : {init} {{}}"
    if len(constructor) > COLUMN_LIMIT:
        raise GenerateError(f"{token.where}: the constructor is longer than {COLUMN_LIMIT} columns")
    lines = [f"class {token.name} : public {base} {{", "public:", constructor, *members]
    if private:
        lines += ["", "private:", *private]
    return lines + ["};"]


def return_chain(parts):
    """return A && B && ...; filled as the formatter fills a chain of operands."""
    head = f"{INDENT}return "
    one = head + " && ".join(parts) + ";"
    if len(one) <= COLUMN_LIMIT:
        return [one]
    lines, line = [], head
    align = " " * len(head)
    for i, part in enumerate(parts):
        piece = part + (" &&" if i + 1 < len(parts) else ";")
        if line in (head, align) or len(line) + len(piece) <= COLUMN_LIMIT:
            line += piece if line in (head, align) else " " + piece
        else:
            lines.append(line)
            line = align + piece
    lines.append(line)
    return lines


def field_definitions(token):
    reads = [f"{INDENT}m_{name} = RirizoReruzu::{FIELD_TYPES[kind][0]}(stream);" for kind, name, _ in token.fields]
    writes = [f"RirizoReruzu::{FIELD_TYPES[kind][1]}(stream, m_{name})" for kind, name, _ in token.fields]
    lines = [f"bool {token.name}::ReadFromStream(BaseBinaryInputStream* stream) {{", *reads,
             f"{INDENT}return true;", "}"]
    signature = f"bool {token.name}::WriteToStream(BaseBinaryOutputStream* stream) const"
    body = return_chain(writes)
    one = f"{signature} {{ {body[0].strip()} }}"
    if len(body) == 1 and len(one) <= COLUMN_LIMIT:
        return lines + [one]
    return lines + [f"{signature} {{", *body, "}"]


def dispatch_lines(tokens):
    """XLSFormulaParser::CreatePtgRecord: two-byte numbers, then one-byte numbers without a data-type
    class, then the class-carrying numbers, whose three classes share one class."""
    entries = sorted((n, t.name) for t in tokens for n in t.numbers)
    long_numbers = [(n, name) for n, name in entries if n > 0xFF]
    plain = [(n, name) for n, name in entries if n < 0x20]
    classed = [(n, name) for n, name in entries if 0x20 <= n <= 0xFF]
    for n, name in classed:
        if n > 0x3F:
            raise GenerateError(f"{name}: a class-carrying token is listed by its first class, 0x20 to 0x3F")

    def cases(pairs, indent):
        lines = []
        for i, (n, name) in enumerate(pairs):
            if i + 1 < len(pairs) and pairs[i + 1][1] == name:
                lines.append(f"{indent}case 0x{n:02X}:")
            else:
                lines.append(f"{indent}case 0x{n:02X}: return make<{name}>(number);")
        return lines

    case_indent = INDENT * 2
    return [
        "Ref<PtgRecord> XLSFormulaParser::CreatePtgRecord(uint32_t number) {",
        f"{INDENT}switch (number) {{",
        *cases(long_numbers, case_indent),
        f"{case_indent}default: break;",
        f"{INDENT}}}",
        f"{INDENT}if (number > 0xFF) return nullptr;",
        f"{INDENT}switch (number) {{",
        *cases(plain, case_indent),
        f"{case_indent}default: break;",
        f"{INDENT}}}",
        f"{INDENT}if (number < 0x20 || number > 0x7D) return nullptr;",
        f"{INDENT}// The class-carrying tokens: the three data-type classes share one class.",
        f"{INDENT}switch (0x20 | (number & 0x1F)) {{",
        *cases(classed, case_indent),
        f"{case_indent}default: return nullptr;",
        f"{INDENT}}}",
        "}",
    ]


def build():
    rows = genlib.read_table(TABLE, COLUMNS)
    tokens = [Token(row) for row in rows]
    by_name = {}
    for token in tokens:
        if token.name in by_name:
            raise GenerateError(f"{token.where}: {token.name} has a row already")
        by_name[token.name] = token
    seen = {}
    for token in tokens:
        for n in token.numbers:
            if n in seen:
                raise GenerateError(f"{token.where}: 0x{n:02X} is {seen[n]}'s number already")
            seen[n] = token.name

    outputs = genlib.Outputs(__file__, TABLE)
    for block in BLOCKS:
        lines = []
        for token in (t for t in tokens if t.block == block):
            lines += class_lines(token, by_name) + [""]
        if not lines:
            raise GenerateError(f"no row declares a class in the block {block}")
        outputs.block(HEADER, block, lines[:-1])

    source = ['#include "engine/formats/xls/XLSFormulaTokens.h"', "",
              '#include "engine/foundation/RirizoReruzu_Values.h"', "", "namespace tsr {", ""]
    for token in (t for t in tokens if t.form == "fields"):
        source += field_definitions(token) + [""]
    source += dispatch_lines(tokens) + ["", "}  // namespace tsr"]
    outputs.generated_file(SOURCE, ["The reads and writes of the formula tokens made of plain fields, and the choice",
                                    "of a token class by number."], source)
    return outputs


if __name__ == "__main__":
    sys.exit(genlib.main(build, __doc__.split("\n")[0]))
