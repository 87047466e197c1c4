"""Writes the fields, accessors and fixed-body reads and writes of the binary workbook's record classes.

Every field of these classes has a getter and a setter, and most bodies are their fields at fixed
offsets; xls_records.tsv says the fields, and this script writes, inside each class of
engine/formats/xls/XLSCellRecords.h, XLSFormulaRecords.h and XLSSheetRecords.h, a block with the
fields and their accessors, and, for the classes whose body the table gives, the body's read,
length and write (engine/formats/xls/XLSRecords_Bodies.generated.cpp). What a table cannot say
(creation, packed numbers, runs of cells, flags words that carry other fields, bodies whose
layout depends on a field) stays hand-written beside the blocks.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from genlib import INDENT, statement  # noqa: E402

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "xls_records.tsv")
COLUMNS = ["class", "family", "body", "field", "type", "init", "offset"]
HEADERS = {
    "cell": "engine/formats/xls/XLSCellRecords.h",
    "formula": "engine/formats/xls/XLSFormulaRecords.h",
    "sheet": "engine/formats/xls/XLSSheetRecords.h",
}
SOURCE = "engine/formats/xls/XLSRecords_Bodies.generated.cpp"
# The largest fixed part XLSFixedBody keeps.
MAX_FIXED = 24

# type -> (C++ type, width in the body, XLSFixedBody reader)
TYPES = {
    "u8": ("uint8_t", 1, "Byte"),
    "u16": ("uint16_t", 2, "Word"),
    "u32": ("uint32_t", 4, "DWord"),
    "i16": ("int16_t", 2, "Short"),
    "f64": ("double", 8, "Double"),
    "bool": ("bool", None, None),
    "flags16": ("uint16_t", 2, "Word"),
    "flags32": ("uint32_t", 4, "DWord"),
    "tokens": ("std::vector<uint8_t>", None, None),
    "rk": ("Ref<RKNumber>", 4, None),
}
BODIES = ("fixed", "tokens", "hand")


class Field:
    def __init__(self, row):
        self.where = row["_where"]
        self.name = row["field"]
        self.type = row["type"]
        if self.type not in TYPES:
            raise genlib.GenerateError(f"{self.where}: unknown type {self.type}")
        self.cpp, self.width, self.reader = TYPES[self.type]
        self.init = row["init"]
        self.offset = None if row["offset"] == "-" else int(row["offset"])
        self.accessor = self.name[2:] if self.name.startswith("m_") else self.name

    def accessors(self):
        if self.type == "rk":
            return []
        if self.type == "tokens":
            return [
                "// The token block itself, not a copy.",
                f"std::vector<uint8_t>& Get{self.accessor}() {{ return {self.name}; }}",
                f"const std::vector<uint8_t>& Get{self.accessor}() const {{ return {self.name}; }}",
                f"void Set{self.accessor}(std::vector<uint8_t> value) {{ {self.name} = std::move(value); }}",
                f"uint32_t Get{self.accessor}Length() const {{ return static_cast<uint32_t>({self.name}.size()); }}",
                "// The length is the block's own: a shorter one cuts the block, a longer one pads it with zeros.",
                f"void Set{self.accessor}Length(uint32_t value) {{ {self.name}.resize(value); }}",
                "// Copies count bytes; the caller keeps its own.",
                "void SetFormula(const uint8_t* bytes, uint32_t count);",
            ]
        lines = [
            f"{self.cpp} Get{self.accessor}() const {{ return {self.name}; }}",
            f"void Set{self.accessor}({self.cpp} value) {{ {self.name} = value; }}",
        ]
        if self.type.startswith("flags"):
            flip = f"on ? {self.name} | mask : {self.name} & ~mask"
            if self.type == "flags16":
                flip = f"static_cast<uint16_t>({flip})"
            lines += [
                f"bool HasFlag({self.cpp} mask) const {{ return ({self.name} & mask) == mask; }}",
                f"void SetFlag({self.cpp} mask, bool on) {{ {self.name} = {flip}; }}",
            ]
        return lines

    def member(self):
        if self.type == "tokens":
            return f"{self.cpp} {self.name};"
        if self.type == "rk":
            return f"{self.cpp} {self.name} = make<RKNumber>();"
        return f"{self.cpp} {self.name} = {self.init};"

    def read(self):
        if self.type == "rk":
            return statement(f"{self.name}->m_lValue = static_cast<int32_t>(body.DWord({self.offset}));")
        return statement(f"{self.name} = body.{self.reader}({self.offset});")

    def write(self):
        at = "body" if self.offset == 0 else f"body + {self.offset}"
        if self.width == 1:
            return statement(f"body[{self.offset}] = {self.name};")
        store = {2: "StoreWord", 4: "StoreDWord", 8: "StoreDouble"}[self.width]
        value = f"static_cast<uint16_t>({self.name})" if self.type == "i16" else self.name
        if self.type == "rk":
            value = f"static_cast<uint32_t>({self.name}->m_lValue)"
        return statement(f"LittleEndian::{store}({at}, {value});")


class Record:
    def __init__(self, rows):
        first = rows[0]
        self.where = first["_where"]
        self.name = first["class"]
        self.family = first["family"]
        self.body = first["body"]
        if self.family not in HEADERS:
            raise genlib.GenerateError(f"{self.where}: a class's first row names its family ({', '.join(HEADERS)})")
        if self.body not in BODIES:
            raise genlib.GenerateError(f"{self.where}: a class's first row names its body ({', '.join(BODIES)})")
        for row in rows[1:]:
            if row["family"] != "-" or row["body"] != "-":
                raise genlib.GenerateError(f"{row['_where']}: only a class's first row names family and body")
        self.fields = [Field(row) for row in rows]
        self.tokens = next((f for f in self.fields if f.type == "tokens"), None)
        self.check_layout()

    def check_layout(self):
        if self.body == "hand":
            for field in self.fields:
                if field.offset is not None or field.type == "tokens":
                    raise genlib.GenerateError(f"{field.where}: a hand class has no offsets and no token block")
            return
        if (self.body == "tokens") != (self.tokens is not None) or (self.tokens and self.fields[-1] is not self.tokens):
            raise genlib.GenerateError(f"{self.where}: a tokens body ends with its one token block, only it")
        fixed = [f for f in self.fields if f is not self.tokens]
        end = 0
        for field in sorted(fixed, key=lambda f: f.offset if f.offset is not None else -1):
            if field.offset is None or field.width is None or field.offset != end:
                raise genlib.GenerateError(f"{field.where}: the fixed fields must tile the body from offset 0")
            end += field.width
        if end > MAX_FIXED:
            raise genlib.GenerateError(f"{self.where}: a fixed part of {end} bytes is more than {MAX_FIXED}")
        if self.tokens and self.tokens.offset != end:
            raise genlib.GenerateError(f"{self.tokens.where}: the token block starts at {end}")
        self.size = end

    def block(self):
        lines = []
        if self.body != "hand":
            lines += genlib.declaration(
                "bool ReadFromStream",
                ["XLSRecordReadWriteHelper* helper", "BaseBinaryInputStream* stream", "uint32_t length"],
                tail=" override;")
            lines += statement("uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;")
            lines += genlib.declaration(
                "bool WriteToStream", ["XLSRecordReadWriteHelper* helper", "BaseBinaryOutputStream* stream"],
                tail=" const override;")
            lines.append("")
        for field in self.fields:
            lines += [INDENT + line for line in field.accessors()]
        lines.append("")
        lines += [INDENT + field.member() for field in self.fields]
        return lines

    def definitions(self):
        if self.body == "hand":
            return []
        name = self.name
        fixed = [f for f in self.fields if f is not self.tokens]
        rest = f", &{self.tokens.name}" if self.tokens else ""
        read = statement(f"const XLSFixedBody body(stream, length, {self.size}{rest});")
        read += statement("if (!body.IsRead()) return false;")
        for field in fixed:
            read += field.read()
        read += statement("return true;")
        lines = genlib.definition(f"bool {name}::ReadFromStream",
                                  ["XLSRecordReadWriteHelper*", "BaseBinaryInputStream* stream", "uint32_t length"],
                                  read)
        lines.append("")
        length = f"{self.size} + Get{self.tokens.accessor}Length()" if self.tokens else f"{self.size}"
        lines += genlib.definition(f"uint32_t {name}::GetDataLength", ["XLSRecordReadWriteHelper*"],
                                   statement(f"return {length};"), " const")
        lines.append("")
        write = statement(f"uint8_t body[{self.size}] = {{}};")
        for field in sorted(fixed, key=lambda f: f.offset):
            write += field.write()
        if self.tokens:
            write += statement(f"return XLSBody::WriteBytes(stream, body, {self.size}) && "
                               f"XLSBody::WriteBodyBytes(stream, {self.tokens.name});")
        else:
            write += statement(f"return XLSBody::WriteBytes(stream, body, {self.size});")
        lines += genlib.definition(f"bool {name}::WriteToStream",
                                   ["XLSRecordReadWriteHelper*", "BaseBinaryOutputStream* stream"], write, " const")
        lines.append("")
        if self.tokens:
            assign = f"{self.tokens.name}.assign(bytes, bytes ? bytes + count : bytes);"
            lines += genlib.definition(f"void {name}::SetFormula", ["const uint8_t* bytes", "uint32_t count"],
                                       statement(assign))
            lines.append("")
        return lines


def group(rows):
    records = []
    seen = set()
    current = []
    for row in rows:
        if current and row["class"] != current[0]["class"]:
            records.append(Record(current))
            current = []
        if not current:
            if row["class"] in seen:
                raise genlib.GenerateError(f"{row['_where']}: the rows of {row['class']} must stand together")
            seen.add(row["class"])
        current.append(row)
    if current:
        records.append(Record(current))
    return records


def build():
    records = group(genlib.read_table(TABLE, COLUMNS))
    outputs = genlib.Outputs(__file__, TABLE)
    for record in records:
        outputs.block(HEADERS[record.family], record.name, record.block())
    lines = [
        "// The bodies of the record classes whose fields lie at fixed offsets.",
        "",
        '#include "engine/formats/xls/XLSCellRecords.h"',
        '#include "engine/formats/xls/XLSFormulaRecords.h"',
        '#include "engine/formats/xls/XLSRecordBody.h"',
        '#include "engine/formats/xls/XLSSheetRecords.h"',
        '#include "engine/foundation/LittleEndian.h"',
        "",
        "namespace tsr::BIFF {",
        "",
    ]
    for record in records:
        lines += record.definitions()
    lines.append("}  // namespace tsr::BIFF")
    outputs.generated_file(SOURCE, [], lines)
    return outputs


if __name__ == "__main__":
    sys.exit(genlib.main(build, __doc__.splitlines()[0]))
