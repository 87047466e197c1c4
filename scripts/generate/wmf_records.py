#!/usr/bin/env python3
"""Writes the Windows-metafile record classes whose fields wmf_records.tsv gives.

Every record class reads its record header and then its fields in file order; where the fields are
fixed scalars and part objects the class is spelt the same way for every record, so this script
declares those classes in marked blocks of engine/drawing/wmf/WMFRecords.h (records) and
engine/drawing/wmf/WMFEscapeRecords.h (typed escapes) and defines them in the matching
*.generated.cpp files. It also writes the reader's dispatch from a record function to its class and
the function's name, for every row, hand-written classes included.

    python3 scripts/generate/wmf_records.py           # rewrite what the table changes
    python3 scripts/generate/wmf_records.py --check   # exit 1 with a diff when out of date
"""

import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import genlib  # noqa: E402
from genlib import INDENT, definition, statement  # noqa: E402

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wmf_records.tsv")
COLUMNS = ("class", "function", "base", "fields", "length", "end")
RECORDS_HEADER = "engine/drawing/wmf/WMFRecords.h"
RECORDS_SOURCE = "engine/drawing/wmf/WMFRecords_Fields.generated.cpp"
ESCAPES_HEADER = "engine/drawing/wmf/WMFEscapeRecords.h"
ESCAPES_SOURCE = "engine/drawing/wmf/WMFEscapeRecords_Fields.generated.cpp"

BASES = ("Bitmap", "Control", "Drawing", "Object", "State", "Escape")
SCALARS = {
    "u16": ("uint16_t", "ReadUShortX"),
    "s16": ("int16_t", "ReadShortX"),
    "u32": ("uint32_t", "ReadDWordX"),
    "s32": ("int32_t", "ReadLongX"),
}
PARTS = ("ColorRef", "WMFRect", "PointL", "Palette", "WMFRegion", "PolyPolygon_", "LogBrush",
         "DeviceIndependentBitmap")
# The fixed-size parts are held by value: a drawing has one every few records, and an object of
# its own each would double the reader's allocations.
VALUE_PARTS = ("ColorRef", "WMFRect", "PointL", "LogBrush")
BYTES = re.compile(r"^bytes\((\w+)\)$")


class Field:
    def __init__(self, text, earlier, where):
        parts = text.split()
        if len(parts) != 2:
            raise genlib.GenerateError(f"{where}: a field is 'type Name', not '{text}'")
        self.kind, self.name = parts
        self.size_field = None
        if self.kind == "data":
            self.size_field = "ByteCount_"
        elif BYTES.match(self.kind):
            self.size_field = BYTES.match(self.kind).group(1)
            if self.size_field not in earlier:
                raise genlib.GenerateError(f"{where}: {self.size_field} is not a field before {self.name}")
        elif self.kind not in SCALARS and self.kind not in PARTS:
            raise genlib.GenerateError(f"{where}: unknown field type {self.kind}")

    @property
    def is_part(self):
        return self.kind in PARTS

    def member(self):
        if self.kind in SCALARS:
            return f"{SCALARS[self.kind][0]} {self.name} = 0;"
        if self.size_field:
            return f"WMFBuffer<uint8_t> {self.name};"
        if self.kind in VALUE_PARTS:
            return f"{self.kind} {self.name};"
        return f"Ref<{self.kind}> {self.name} = make<{self.kind}>();"

    def read(self):
        if self.kind in SCALARS:
            return f"{self.name} = {SCALARS[self.kind][1]}(stream);"
        if self.size_field:
            return f"{self.name} = ReadWMFByteBuffer(stream, {self.size_field});"
        access = "." if self.kind in VALUE_PARTS else "->"
        return f"if (ok) ok = {self.name}{access}ReadFromStream(stream);"


class Record:
    def __init__(self, row):
        where = row["_where"]
        self.name = row["class"]
        self.function = None if row["function"] == "-" else int(row["function"], 16)
        if row["base"] not in BASES:
            raise genlib.GenerateError(f"{where}: base must be one of {', '.join(BASES)}")
        self.base = f"WMF{row['base']}RecordBase"
        self.hand = row["fields"] == "hand"
        self.fields = []
        if not self.hand and row["fields"] != "-":
            earlier = {"ByteCount_"} if row["base"] == "Escape" else set()
            for text in row["fields"].split(","):
                field = Field(text.strip(), earlier, where)
                earlier.add(field.name)
                self.fields.append(field)
        self.length = row["length"]
        if not self.hand and self.length == "-":
            raise genlib.GenerateError(f"{where}: a generated class needs its length")
        self.to_end = row["end"] == "record-end"
        self.escape = row["base"] == "Escape"

    def declaration(self):
        lines = [f"class {self.name} : public {self.base} {{", "public:"]
        if self.function is not None:
            lines += statement(f"static constexpr uint16_t kFunction = 0x{self.function:04X};")
        lines += statement("bool ReadFromStream(BaseBinaryInputStream* stream) override;")
        lines += statement("uint32_t GetLength() const override;")
        lines += [INDENT + field.member() for field in self.fields]
        return lines + ["};", ""]

    def definitions(self):
        body = []
        if self.to_end:
            body += statement("const uint32_t start = stream->GetOffset();")
        needs_ok = any(field.is_part for field in self.fields)
        head = f"{self.base}::ReadFromStream(stream)"
        body += statement(f"bool ok = {head};" if needs_ok else f"const bool ok = {head};")
        body += [INDENT + field.read() for field in self.fields]
        if self.to_end:
            body += statement("MoveToRecordEnd(stream, start);")
        body += statement("return ok;")
        if len(body) == 2 and not self.fields:
            body = statement(f"return {head};")
        signature = f"bool {self.name}::ReadFromStream(BaseBinaryInputStream* stream) {{"
        if len(body) == 1 and len(f"{signature} {body[0].strip()} }}") <= genlib.COLUMN_LIMIT:
            lines = [f"{signature} {body[0].strip()} }}"]
        else:
            lines = [signature, *body, "}"]
        lines += definition(f"uint32_t {self.name}::GetLength", [], statement(f"return {self.length};"), " const")
        return lines + [""]


def dispatch(records):
    lines = ["Ref<WMFRecordBase> CreateWMFRecord(uint16_t function) {", INDENT + "switch (function) {"]
    for record in sorted(records, key=lambda r: r.function):
        lines.append(f"{INDENT * 2}case 0x{record.function:04X}: return make<{record.name}>();")
    lines += [f"{INDENT * 2}default: return nullptr;", INDENT + "}", "}", ""]
    lines += ["const char* WMFRecordFunctionName(uint16_t function) {", INDENT + "switch (function) {"]
    for record in sorted(records, key=lambda r: r.function):
        name = record.name[: -len("Record")].upper()
        lines.append(f'{INDENT * 2}case 0x{record.function:04X}: return "{name}";')
    lines += [f"{INDENT * 2}default: return nullptr;", INDENT + "}", "}", ""]
    return lines


def source(header, records, extra):
    lines = [
        f'#include "{header}"',
        "",
        '#include "engine/foundation/BaseBinaryInputStream.h"',
        '#include "engine/foundation/RirizoReruzu_Values.h"',
        "",
        "namespace tsr {",
        "",
        "using namespace RirizoReruzu;",
        "",
    ]
    for record in records:
        if not record.hand:
            lines += record.definitions()
    lines += extra
    return lines + ["}  // namespace tsr"]


def build():
    records = [Record(row) for row in genlib.read_table(TABLE, COLUMNS)]
    outputs = genlib.Outputs(__file__, TABLE)
    metafile = [r for r in records if r.function is not None]
    typed = [r for r in records if r.function is None]
    if len(metafile) != 70 or len({r.function for r in metafile}) != 70:
        raise genlib.GenerateError("the table must give the 70 record functions once each")

    def declarations(group):
        lines = []
        for record in group:
            if not record.hand:
                lines += record.declaration()
        return lines[:-1]

    outputs.block(RECORDS_HEADER, "records", declarations(metafile))
    outputs.block(ESCAPES_HEADER, "escapes", declarations(typed))
    about = ["The fixed-field record classes and the reader's dispatch by record function."]
    outputs.generated_file(RECORDS_SOURCE, about, [""] + source(RECORDS_HEADER, metafile, dispatch(metafile)))
    about = ["The typed escape classes whose fields are fixed."]
    outputs.generated_file(ESCAPES_SOURCE, about, [""] + source(ESCAPES_HEADER, typed, []))
    return outputs


if __name__ == "__main__":
    sys.exit(genlib.main(build, __doc__.splitlines()[0]))
