#!/usr/bin/env python3
"""Writes the enhanced-metafile record classes whose fields emf_records.tsv gives.

Every record class reads its type and size and then its fields in file order; where the fields are
fixed scalars, part objects and raw byte runs sized by earlier fields, the class is spelt the same
way for every record, so this script declares those classes in the marked block of
engine/drawing/emf/EMFRecords.h and defines them in EMFRecords_Fields.generated.cpp. It also writes
the reader's dispatch from a record type to its class and the type's name, for every row,
hand-written classes included (comments excepted: their class depends on their content).

    python3 scripts/generate/emf_records.py           # rewrite what the table changes
    python3 scripts/generate/emf_records.py --check   # exit 1 with a diff when out of date
"""

import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import genlib  # noqa: E402
from genlib import INDENT, definition, statement  # noqa: E402

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "emf_records.tsv")
COLUMNS = ("record", "class", "type", "base", "fields", "length")
HEADER = "engine/drawing/emf/EMFRecords.h"
SOURCE = "engine/drawing/emf/EMFRecords_Fields.generated.cpp"
COMMENT_TYPE = 0x46

BASES = ("ControlRecordBase", "DrawingRecordBase", "BoundDrawingRecordBase", "PolyRecordBase",
         "PolyPolyRecordBase", "EMFBitmapRecordBase", "EMFBitmapDestRecordBase", "EMFClippingRecordBase",
         "EMFCommentRecordBase", "EscapeRecordBase", "ObjectCreationRecordBase", "ObjectManipulationRecordBase",
         "OpenGLRecordBase", "PathBracketRecordBase", "StateRecordBase", "TransformRecordBase")
SCALARS = {
    "u8": ("uint8_t", "ReadByteX"),
    "u16": ("uint16_t", "ReadWordX"),
    "u32": ("uint32_t", "ReadDWordX"),
    "i32": ("int32_t", "ReadLongX"),
    "f32": ("float", "ReadFloatX"),
    "f32d": ("double", "ReadFloatX"),
}
PARTS = ("RectL", "PointL", "SizeL", "ColorRef", "XForm", "LogPen", "LogBrushEx", "LogPalette", "LogColorSpace",
         "LogColorSpaceW", "ColorAdjustmentObject", "UniversalFontId", "PixelFormatDescriptor")
BYTES = re.compile(r"^bytes\((\w+)(?:\+(\w+))?\)$")
WCHARS = re.compile(r"^wchars\((\w+)\)$")
OBJECTS = re.compile(r"^objects\((\w+):(\w+)\)$")


class Field:
    def __init__(self, text, earlier, where):
        parts = text.split()
        if len(parts) != 2:
            raise genlib.GenerateError(f"{where}: a field is 'type Name', not '{text}'")
        self.kind, self.name = parts
        self.default = "0"
        if "=" in self.name:
            self.name, self.default = self.name.split("=")
        self.counts = []
        self.element = None
        if BYTES.match(self.kind):
            self.counts = [c for c in BYTES.match(self.kind).groups() if c]
        elif WCHARS.match(self.kind):
            self.counts = [WCHARS.match(self.kind).group(1)]
        elif OBJECTS.match(self.kind):
            self.element, count = OBJECTS.match(self.kind).groups()
            self.counts = [count]
        elif self.kind not in SCALARS and self.kind not in PARTS:
            raise genlib.GenerateError(f"{where}: unknown field type {self.kind}")
        for count in self.counts:
            if count not in earlier:
                raise genlib.GenerateError(f"{where}: {count} is not a field before {self.name}")

    @property
    def is_part(self):
        return self.kind in PARTS

    def member(self):
        if self.kind in SCALARS:
            return f"{SCALARS[self.kind][0]} {self.name} = {self.default};"
        if self.element:
            return f"std::vector<Ref<{self.element}>> {self.name};"
        if WCHARS.match(self.kind):
            return f"WMFBuffer<uint16_t> {self.name};"
        if self.counts:
            return f"WMFBuffer<uint8_t> {self.name};"
        return f"Ref<{self.kind}> {self.name} = make<{self.kind}>();"

    def read(self):
        if self.kind in SCALARS:
            return f"{self.name} = {SCALARS[self.kind][1]}(stream);"
        if self.element:
            return f"ReadEMFObjects(stream, {self.counts[0]}, {self.name});"
        if WCHARS.match(self.kind):
            return f"{self.name} = ReadWMFWordBuffer(stream, {self.counts[0]});"
        if self.counts:
            total = " + ".join(f"int64_t({c})" for c in self.counts) if len(self.counts) > 1 else self.counts[0]
            return f"{self.name} = ReadWMFByteBuffer(stream, {total});"
        return f"if (ok) ok = {self.name}->ReadFromStream(stream);"


class Record:
    def __init__(self, row):
        where = row["_where"]
        self.record = row["record"]
        self.name = row["class"]
        self.type = int(row["type"], 16)
        self.base = row["base"]
        if self.base not in BASES:
            raise genlib.GenerateError(f"{where}: base must be one of {', '.join(BASES)}")
        self.hand = row["fields"] == "hand"
        self.bare = row["fields"] == "bare"
        if self.bare and self.name != self.base:
            raise genlib.GenerateError(f"{where}: a bare record creates its base")
        self.fields = []
        if not self.hand and not self.bare and row["fields"] != "-":
            earlier = set()
            for text in row["fields"].split(","):
                field = Field(text.strip(), earlier, where)
                earlier.add(field.name)
                self.fields.append(field)
        self.length = row["length"]
        if self.generated and self.length == "-":
            raise genlib.GenerateError(f"{where}: a generated class needs its length")

    @property
    def generated(self):
        return not self.hand and not self.bare

    def declaration(self):
        lines = [f"class {self.name} : public {self.base} {{", "public:"]
        lines += statement(f"static constexpr uint32_t kType = 0x{self.type:02X};")
        lines += statement("bool ReadFromStream(BaseBinaryInputStream* stream) override;")
        lines += statement("uint32_t GetLength() const override;")
        lines += [INDENT + field.member() for field in self.fields]
        return lines + ["};", ""]

    def definitions(self):
        body = []
        needs_ok = any(field.is_part for field in self.fields)
        head = f"{self.base}::ReadFromStream(stream)"
        body += statement(f"bool ok = {head};" if needs_ok else f"const bool ok = {head};")
        body += [INDENT + field.read() for field in self.fields]
        body += statement("return ok;")
        if not self.fields:
            body = statement(f"return {head};")
        signature = f"bool {self.name}::ReadFromStream(BaseBinaryInputStream* stream) {{"
        if len(body) == 1 and len(f"{signature} {body[0].strip()} }}") <= genlib.COLUMN_LIMIT:
            lines = [f"{signature} {body[0].strip()} }}"]
        else:
            lines = [signature, *body, "}"]
        lines += definition(f"uint32_t {self.name}::GetLength", [], statement(f"return {self.length};"), " const")
        return lines + [""]


def dispatch(records):
    lines = ["Ref<EMFRecordBase> CreateEMFRecord(uint32_t type) {", INDENT + "switch (type) {"]
    for record in sorted(records, key=lambda r: r.type):
        if record.type != COMMENT_TYPE:
            lines.append(f"{INDENT * 2}case 0x{record.type:02X}: return make<{record.name}>();")
    lines += [f"{INDENT * 2}default: return nullptr;", INDENT + "}", "}", ""]
    lines += ["const char* EMFRecordTypeName(uint32_t type) {", INDENT + "switch (type) {"]
    for record in sorted(records, key=lambda r: r.type):
        lines.append(f'{INDENT * 2}case 0x{record.type:02X}: return "{record.record}";')
    lines += [f"{INDENT * 2}default: return nullptr;", INDENT + "}", "}", ""]
    return lines


def build():
    records = [Record(row) for row in genlib.read_table(TABLE, COLUMNS)]
    recognised = set(range(0x02, 0x45)) | set(range(0x46, 0x7B))
    recognised -= {0x6B, 0x75}
    if sorted(r.type for r in records) != sorted(recognised):
        raise genlib.GenerateError("the table must give each of the 118 recognised record types once")
    outputs = genlib.Outputs(__file__, TABLE)
    declarations = []
    for record in records:
        if record.generated:
            declarations += record.declaration()
    outputs.block(HEADER, "records", declarations[:-1])
    lines = [
        "",
        f'#include "{HEADER}"',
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
        if record.generated:
            lines += record.definitions()
    lines += dispatch(records)
    lines += ["}  // namespace tsr"]
    about = ["The fixed-field record classes and the reader's dispatch by record type."]
    outputs.generated_file(SOURCE, about, lines)
    return outputs


if __name__ == "__main__":
    sys.exit(genlib.main(build, __doc__.splitlines()[0]))
