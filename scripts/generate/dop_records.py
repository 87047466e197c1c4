"""Writes the document-property record classes of DOC files from dop_records.tsv.

Every record is a chain of slots whose fields are read, written and compared the same way; the
table says the slots, and this script writes the classes (the `records` block of
engine/formats/doc/DOP.h) and their read, write and Match members
(engine/formats/doc/DOP_Records.generated.cpp). The container DOP and the bytes past a Dop2007
stay hand-written in DOP.h and DOP.cpp.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from genlib import INDENT, statement, if_statement  # noqa: E402

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "dop_records.tsv")
COLUMNS = ["record", "base", "op", "size", "contents"]
HEADER = "engine/formats/doc/DOP.h"
SOURCE = "engine/formats/doc/DOP_Records.generated.cpp"

READERS = {1: ("ReadByteX", "WriteByte", "uint8_t"), 2: ("ReadUShortX", "WriteUShort", "uint16_t"),
           4: ("ReadUIntX", "WriteUInt", "uint32_t")}


def field_name(written):
    """(name, compared) of a field spelt NAME or !NAME."""
    return (written[1:], False) if written.startswith("!") else (written, True)


class Slot:
    def __init__(self, row, offset):
        self.where = row["_where"]
        self.size = int(row["size"])
        self.offset = offset
        words = row["contents"].split()
        self.kind = words[0]
        self.args = words[1:]
        self.bits = []
        if self.kind == "bits":
            if self.size not in READERS:
                raise genlib.GenerateError(f"{self.where}: packed slots are 1, 2 or 4 bytes")
            for packed in self.args:
                name, _, span = packed.partition("@")
                first, _, last = span.partition("-")
                first, last = int(first), int(last or first)
                if last >= self.size * 8 or last < first:
                    raise genlib.GenerateError(f"{self.where}: {packed} lies outside its slot")
                self.bits.append((*field_name(name), first, last - first + 1))
        elif self.kind == "u":
            if self.size not in READERS:
                raise genlib.GenerateError(f"{self.where}: a whole-slot field is 1, 2 or 4 bytes")
        elif self.kind in ("reserved", "const"):
            if self.size % 2 and self.size != 1:
                raise genlib.GenerateError(f"{self.where}: a reserved slot is 1 byte or whole words")
            if self.kind == "const" and len(self.args) * 4 != self.size:
                raise genlib.GenerateError(f"{self.where}: const gives one 32-bit value per 4 bytes")
        elif self.kind == "chars":
            if int(self.args[1]) * 2 != self.size:
                raise genlib.GenerateError(f"{self.where}: chars fills its slot")
        elif self.kind not in ("sub", "extra"):
            raise genlib.GenerateError(f"{self.where}: unknown contents {self.kind}")

    def members(self):
        if self.kind == "bits":
            out = []
            for name, _, _, width in self.bits:
                if width == 1:
                    out.append(f"bool {name} = false;")
                else:
                    kind = "uint8_t" if width <= 8 else "uint16_t" if width <= 16 else "uint32_t"
                    out.append(f"{kind} {name} = {'3' if name == 'iDocProtCur' else '0'};")
            return out
        if self.kind == "u":
            return [f"{READERS[self.size][2]} {field_name(self.args[0])[0]} = 0;"]
        if self.kind == "sub":
            return [f"Ref<{self.args[0]}> {self.args[1]} = make<{self.args[0]}>();"]
        if self.kind == "chars":
            name = field_name(self.args[0])[0]
            return [f"std::vector<uint16_t> {name} = std::vector<uint16_t>({self.args[1]});"]
        if self.kind == "extra":
            return ["std::vector<uint8_t> m_pExtraData;  // the bytes past the first 674",
                    "uint32_t m_ulExtraDataLength = 0;"]
        return []

    def read(self, ind):
        local = f"at{self.offset}"
        if self.kind == "bits":
            reader, _, kind = READERS[self.size]
            out = statement(f"const {kind} {local} = {reader}(stream);", ind)
            for name, _, first, width in self.bits:
                if width == 1:
                    out += statement(f"{name} = ({local} >> {first} & 1) != 0;", ind)
                else:
                    target = "uint8_t" if width <= 8 else "uint16_t" if width <= 16 else "uint32_t"
                    mask = hex((1 << width) - 1)
                    out += statement(f"{name} = {target}({local} >> {first} & {mask}u);", ind)
            return out
        if self.kind == "u":
            return statement(f"{field_name(self.args[0])[0]} = {READERS[self.size][0]}(stream);", ind)
        if self.kind in ("reserved", "const"):
            if self.size == 1:
                return statement("ReadByteX(stream);", ind)
            return statement(f"for (int i = 0; i < {self.size // 2}; ++i) ReadUShortX(stream);", ind)
        if self.kind == "chars":
            name = field_name(self.args[0])[0]
            return statement(f"for (uint16_t& c : {name}) c = ReadUShortX(stream);", ind)
        if self.kind == "sub":
            return if_statement(f"!{self.args[1]}->Read(stream)", lambda i: statement("ok = false;", i), ind)
        return if_statement("!ReadExtraData(stream, length)", lambda i: statement("ok = false;", i), ind)

    def write(self, ind):
        fail = lambda i: statement("return false;", i)  # noqa: E731
        if self.kind == "bits":
            _, writer, kind = READERS[self.size]
            local = f"at{self.offset}"
            out = statement(f"uint32_t {local} = 0;", ind)
            for name, _, first, width in self.bits:
                mask = hex((1 << width) - 1)
                value = f"uint32_t({name})" if width == 1 else f"(uint32_t({name}) & {mask}u)"
                out += statement(f"{local} |= {value} << {first};", ind)
            return out + if_statement(f"!{writer}(stream, {kind}({local}))", fail, ind)
        if self.kind == "u":
            _, writer, _ = READERS[self.size]
            return if_statement(f"!{writer}(stream, {field_name(self.args[0])[0]})", fail, ind)
        if self.kind == "reserved":
            if self.size == 1:
                return if_statement("!WriteByte(stream, 0)", fail, ind)
            return if_statement(f"!stream->Pad({self.size})", fail, ind)
        if self.kind == "const":
            return sum((if_statement(f"!WriteUInt(stream, {v})", fail, ind) for v in self.args), [])
        if self.kind == "chars":
            name = field_name(self.args[0])[0]
            return if_statement(f"!WriteWordArray(stream, {name}.data(), 0, {self.args[1]})", fail, ind)
        if self.kind == "sub":
            return if_statement(f"!{self.args[1]}->Write(stream)", fail, ind)
        return if_statement("!WriteExtraData(stream)", fail, ind)

    def compared(self):
        if self.kind == "bits":
            return [(name, False) for name, compared, _, _ in self.bits if compared]
        if self.kind == "u":
            name, compared = field_name(self.args[0])
            return [(name, False)] if compared else []
        if self.kind == "sub":
            return [(self.args[1], True)]
        return []


class Record:
    def __init__(self, rows):
        first = rows[0]
        self.name = first["record"]
        self.base = first["base"]
        self.op = "" if first["op"] == "-" else first["op"]
        if self.base == "-":
            raise genlib.GenerateError(f"{first['_where']}: a record's first row names its base")
        for row in rows[1:]:
            if row["base"] != "-" or row["op"] != "-":
                raise genlib.GenerateError(f"{row['_where']}: only a record's first row names base and op")
        self.slots = []
        offset = 0
        for row in rows:
            slot = Slot(row, offset)
            self.slots.append(slot)
            offset += slot.size
        self.size = offset
        self.extra = any(s.kind == "extra" for s in self.slots)

    def read_params(self):
        return ["BaseBinaryInputStream* stream", "uint32_t length"] if self.extra else ["BaseBinaryInputStream* stream"]

    def declaration(self, total):
        base = "Object" if self.base == "Object" else self.base
        out = [f"// {total} bytes on file.", f"class {self.name} : public {base} {{", "public:"]
        out += genlib.declaration(f"bool Read{self.op}", self.read_params())
        out += genlib.declaration(f"bool Write{self.op}", ["BaseBinaryOutputStream* stream"], tail=" const;")
        out += genlib.declaration("bool Match", [f"const {self.name}& other"], tail=" const;")
        if self.extra:
            out += ["", "private:"]
            out += genlib.declaration("bool ReadExtraData", ["BaseBinaryInputStream* stream", "uint32_t length"])
            out += genlib.declaration("bool WriteExtraData", ["BaseBinaryOutputStream* stream"], tail=" const;")
            out += ["", "public:"]
        else:
            out.append("")
        for slot in self.slots:
            out += [INDENT + m for m in slot.members()]
        return out + ["};", ""]

    def definitions(self):
        ind = INDENT
        read = []
        ok = self.base != "Object"
        if ok or any(s.kind in ("sub", "extra") for s in self.slots):
            start = f"{self.base}::Read{base_op(self.base)}(stream)" if ok else "true"
            read += statement(f"bool ok = {start};", ind)
        for slot in self.slots:
            read += slot.read(ind)
        read += statement("return ok;" if read and read[0].strip().startswith("bool ok") else "return true;", ind)
        write = []
        if self.base != "Object":
            write += if_statement(f"!{self.base}::Write{base_op(self.base)}(stream)",
                                  lambda i: statement("return false;", i), ind)
        for slot in self.slots:
            write += slot.write(ind)
        write += statement("return true;", ind)
        match = []
        if self.base != "Object":
            match += if_statement(f"!{self.base}::Match(other)", lambda i: statement("return false;", i), ind)
        for name, sub in (c for s in self.slots for c in s.compared()):
            test = f"!{name}->Match(*other.{name})" if sub else f"{name} != other.{name}"
            match += if_statement(test, lambda i: statement("return false;", i), ind)
        match += statement("return true;", ind)
        out = genlib.definition(f"bool {self.name}::Read{self.op}", self.read_params(), read) + [""]
        out += genlib.definition(f"bool {self.name}::Write{self.op}", ["BaseBinaryOutputStream* stream"], write,
                                 " const") + [""]
        out += genlib.definition(f"bool {self.name}::Match", [f"const {self.name}& other"], match, " const")
        return out + [""]


OPS = {}


def base_op(name):
    return OPS[name]


def build():
    rows = genlib.read_table(TABLE, COLUMNS)
    groups = []
    for row in rows:
        if not groups or groups[-1][0]["record"] != row["record"]:
            if any(g[0]["record"] == row["record"] for g in groups):
                raise genlib.GenerateError(f"{row['_where']}: the rows of {row['record']} must follow each other")
            groups.append([])
        groups[-1].append(row)
    records = [Record(g) for g in groups]
    totals = {}
    for record in records:
        OPS[record.name] = record.op
        if record.base != "Object" and record.base not in totals:
            raise genlib.GenerateError(f"{record.name}: its base {record.base} must come before it")
        totals[record.name] = totals.get(record.base, 0) + record.size
    outputs = genlib.Outputs(__file__, TABLE)
    declarations = []
    for record in records:
        declarations += record.declaration(totals[record.name])
    outputs.block(HEADER, "records", declarations[:-1])
    lines = ["", f'#include "{HEADER}"', "", '#include "engine/foundation/BaseBinaryInputStream.h"',
             '#include "engine/foundation/BaseBinaryOutputStream.h"',
             '#include "engine/foundation/RirizoReruzu_Values.h"', "", "namespace tsr {", "",
             "using namespace RirizoReruzu;", ""]
    for record in records:
        lines += record.definitions()
    lines += ["}  // namespace tsr"]
    outputs.generated_file(SOURCE, ["The reads, writes and comparisons of the document-property records."], lines)
    return outputs


if __name__ == "__main__":
    sys.exit(genlib.main(build, __doc__.splitlines()[0]))
