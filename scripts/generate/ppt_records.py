#!/usr/bin/env python3
"""Writes the slide-show record classes from one table per family, ppt_records/<family>.tsv.

Families are listed in ppt_records/FAMILIES, in the order their classes are numbered for the
ppt_records fuzz target: a new family goes at the end of that list, and a new class at the end of
its table, so that a class keeps its number. A family of kind `generated` gets a header and a
source, engine/formats/ppt/records/<stem>.h and <stem>.generated.cpp (a `test` family the same under
tests/engine/formats/ppt/, for the generator's own tests); members a row cannot say are declared
by the table (`hand=`) and written in <stem>.cpp beside them. A family of kind `hand` is written
wholly by hand (its rows name the header): its rows only tell the generator and the reflection
table what its classes are and hold. Every class of every family but the test ones goes into
tests/support/ppt/PPTRecordReflection_Table.h, which the tests and the fuzz target walk records
with.

A table has the columns class, member, form and detail. A class row has member "-"; its form is
the base class, its detail the header init sets, "recVer recInstance recType" (numbers, 0x for
hexadecimal), then options:
    match=headers   Match is the base's: the headers alone are compared
    walk=none       DoTraverse is the base's: the children are not walked
    hand=A,B        the members A and B (ReadBody, WriteBody, GetLength, Match, DoTraverse,
                    SetupContainedItem; and the document container's ReadUnknownDocumentRecords
                    and WriteUnknownDocumentRecords) are written by hand
    args=A,B        the base's constructor takes A and B (for a base the generator does not know)
    in=PATH         (hand families) the header that declares the class
    abstract        (hand families) no factory: the class is never made by itself
Every other row is a member of the class named in its first column, in file order:
    u8 u16 u32 i8 i16 i32 [as T]   a scalar of that width on disk, held as T (u8 … i32) when
                                   given; detail: its default; f32 a 32-bit float, compared bit
                                   for bit
    reserved N                     N bytes dropped on reading, written as 0 (member -)
    bits8 bits16 bits32            a flags word (member -); detail: its fields NAME@BIT or
                                   NAME@FIRST-LAST, each =DEFAULT when not 0; a one-bit field is
                                   a bool, a wider one the narrowest unsigned type; other bits are
                                   dropped and written as 0
    struct T                       a value structure held in the record (PPTStructures.h and the
                                   hand-written values named in STRUCTS)
    object T [absent]              a Ref<T> created with the record (or absent until read) that
                                   reads itself from the rest of the body, which it cannot pass
    u16 count of F, u32 count of F a count on disk, taken from F on writing (the characters of a
                                   string, the size of a list or of bytes); member: the name later
                                   rows read it by
    ansi N, unicode N              a PrintableAnsiString or PrintableUnicodeString of N characters
                                   (an earlier count, or "rest": what the body holds)
    bytes N, chars N               raw bytes or UTF-16 characters, N of them (a count or "rest";
                                   also a number: N zero bytes or characters after init)
    u32s N                         unsigned 32-bit values, N of them (a count or "rest": as many
                                   whole values as the body holds)
    if body                        member: a bool; the fixed-size rows after it (to the next
                                   "if body") are read only when the body still holds all their
                                   bytes, which sets the bool, and written only when it is set
    child C                        a required child record, created with the record and taken at
                                   its place whatever its type
    opt C TYPE[/INSTANCE]          an optional child, taken when the next header has that type
                                   (and instance)
    opt C any                      an optional child, taken when the body holds another header,
                                   whatever its type
    list C while TYPE[/INSTANCE]   children taken while the next header has that type (and instance)
    list C end                     children taken to the end of the body, whatever their type
    list C count F                 F children (F an earlier count); of a value structure C, F values
    list S end                     value structures of a fixed length, to the end of the body
    objects T                      a list of objects T, each read from the rest of the body (the
                                   class reads them in a hand-written ReadBody)
    diff C flag F, diff C always   (a class on DiffContainerBase) a difference container read after
    diff C tag N                   the 24 bytes read ahead of it: when the flag F is set, always
                                   (created with the record), or when those bytes name gmiTag N
    diff C whole                   a difference container created with the record and read whole,
                                   its header included (in a class on PPTRecordBase)
    diffs C                        (a class on DiffContainerBase) elements read whole until their
                                   lengths add up to the list's: recLen - 8 - the atom's recLen
    when TYPE, when instance N     (a choice class, base VariableTypePPTRecord or a choice class)
    otherwise                      detail: the class chosen for that record type, for that
                                   instance, or for any other; without "otherwise" the choice fails
    contained, kept                (hand families only) the record a choice child holds; the
                                   records a reading left inside a body
A detail of "-" is empty. Counts and lengths read from a file are checked against the bytes left
in the body before anything is read or allocated by them (PPTBodyReader); a required child with
no header left in the body fails the reading; what the reading leaves inside the body is kept by
the record base and written back after the fields (PPTRecordBase.h).

    python3 scripts/generate/ppt_records.py           # rewrite what the tables change
    python3 scripts/generate/ppt_records.py --check   # exit 1 with a diff when out of date
"""

import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import genlib  # noqa: E402
from genlib import INDENT, call  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TABLES = os.path.join(HERE, "ppt_records")
FAMILIES = os.path.join(TABLES, "FAMILIES")
FAMILY_COLUMNS = ("family", "stem", "kind")
COLUMNS = ("class", "member", "form", "detail")
RECORDS = "engine/formats/ppt/records"
TEST_RECORDS = "tests/engine/formats/ppt"
REFLECTION = "tests/support/ppt/PPTRecordReflection_Table.h"
REFLECTION_SOURCE = "tests/support/ppt/PPTRecordReflection_Table.cpp"
BASE_HEADER = "engine/formats/ppt/PPTRecordBase.h"

# The bases whose constructors take the header: "vit" recVer, recInstance and recType; "vi" the
# first two, recType being fixed.
HEADER_BASES = {
    "PPTRecordBase": ("vit", None),
    "PPTBlobRecordBase": ("vit", None),
    "VariableTypePPTRecord": ("vit", None),
    "UnicodeStringRecordBase": ("vi", 0x0FBA),
    "PrintableUnicodeStringRecordBase": ("vi", 0x0FBA),
}
# Value structures: their header, fixed length (None: GetLength() of each), whether they match.
STRUCTS = {
    "ColorStruct": ("engine/formats/ppt/records/PPTStructures.h", True, True),
    "ColorIndexStruct": ("engine/formats/ppt/records/PPTStructures.h", True, True),
    "WideColorStruct": ("engine/formats/ppt/records/PPTStructures.h", True, False),
    "DateTimeStruct": ("engine/formats/ppt/records/PPTStructures.h", True, False),
    "PointStruct": ("engine/formats/ppt/records/PPTStructures.h", True, True),
    "RatioStruct": ("engine/formats/ppt/records/PPTStructures.h", True, True),
    "ScalingStruct": ("engine/formats/ppt/records/PPTStructures.h", True, True),
    "RectStruct": ("engine/formats/ppt/records/PPTStructures.h", True, True),
    "SmallRectStruct": ("engine/formats/ppt/records/PPTStructures.h", True, True),
    "TmsfTimeStruct": ("engine/formats/ppt/records/PPTStructures.h", True, False),
    "PersistDirectoryEntry": ("engine/formats/ppt/records/PPTPersistEntries.h", False, False),
    "PersistOffsetEntry": ("engine/formats/ppt/records/PPTPersistEntries.h", True, False),
    "SlideFlags": ("engine/formats/ppt/records/PPTStructures.h", True, True),
    "ParaBuildLevel": ("engine/formats/ppt/records/PPTParaBuildLevel.h", False, False),
    "TextRange": ("engine/formats/ppt/records/PPTStructures.h", True, True),
}
# Objects read from a stream of their own: header, whether they match.
OBJECTS = {
    "RC4_CryptoAPI_Encryption_Header": ("engine/containers/EncryptionInfo.h", False),
    "PrintableUnicodeString": ("engine/formats/ppt/records/PPTStructures.h", True),
    "PrintableAnsiString": ("engine/formats/ppt/records/PPTStructures.h", False),
    "DocRoutingSlipString": ("engine/formats/ppt/records/PPTStructures.h", False),
    "MsoEnvelopeCLSID": ("engine/containers/FixedPoint_.h", False),
    "PropertyBagStore": ("engine/containers/FixedPoint_.h", False),
    "PropertyBag": ("engine/containers/FixedPoint_.h", False),
    "OfficeArtDggContainer": ("engine/drawing/officeart/OfficeArtDrawingGroup.h", False),
    "PPTOfficeArtDgContainer": ("engine/formats/ppt/PPTOfficeArtDgContainer.h", False),
    "FILE_TIME_": ("engine/drawing/emf/FILE_TIME_.h", False),
    "RecolorEntry": ("engine/formats/ppt/records/PPTRecolorEntry.h", False),
    "OfficeArtBStoreContainerFileBlock": ("engine/drawing/officeart/OfficeArtBase.h", False),
    "TextPFRun": ("engine/formats/ppt/records/PPTTextRuns.h", False),
    "TextCFRun": ("engine/formats/ppt/records/PPTTextRuns.h", False),
    "TextSIRun": ("engine/formats/ppt/records/PPTTextRuns.h", False),
    "MasterTextPropRun": ("engine/formats/ppt/records/PPTTextRuns.h", False),
    "StyleTextProp9": ("engine/formats/ppt/records/PPTTextRuns.h", False),
    "StyleTextProp11": ("engine/formats/ppt/records/PPTTextRuns.h", False),
    "TextCFException10": ("engine/formats/ppt/records/PPTTextExceptions.h", False),
    "TimeAnimationValueListEntry": ("engine/formats/ppt/records/PPTAnimationValues.h", True),
    "TimeColorBehaviorPropertyUsedFlag": ("engine/formats/ppt/records/PPTAnimationValues.h", True),
    "TimeAnimateColorBy": ("engine/formats/ppt/records/PPTAnimationValues.h", True),
    "TimeAnimateColor": ("engine/formats/ppt/records/PPTAnimationValues.h", True),
}
# Scalars: (C++ type, bytes, body read, write function).
SCALARS = {
    "u8": ("uint8_t", 1, "body.ReadByte()", "WriteByte"),
    "i8": ("int8_t", 1, "int8_t(body.ReadByte())", "WriteByte"),
    "u16": ("uint16_t", 2, "body.ReadWord()", "WriteWord"),
    "i16": ("int16_t", 2, "body.ReadShort()", "WriteShort"),
    "u32": ("uint32_t", 4, "body.ReadULong()", "WriteULong"),
    "i32": ("int32_t", 4, "body.ReadLong()", "WriteLong"),
    "f32": ("float", 4, "std::bit_cast<float>(body.ReadULong())", "WriteFloat"),
}
BITS = {"bits8": "u8", "bits16": "u16", "bits32": "u32"}
HAND_MEMBERS = ("ReadBody", "WriteBody", "GetLength", "Match", "DoTraverse", "SetupContainedItem",
                "ReadUnknownDocumentRecords", "WriteUnknownDocumentRecords")
NUMBER = re.compile(r"^(0x[0-9A-Fa-f]+|\d+)$")
NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
ABOUT = {
    "generated": "The record classes of the {family} family.",
    "test": "Records that use every form of the generator's tables, for its tests.",
}


def number(text, where):
    if not NUMBER.match(text):
        raise genlib.GenerateError(f"{where}: '{text}' is not a number")
    return int(text, 0)


def version(value):
    """A recVer as written: 0xF marks a container."""
    return "0xF" if value == 0xF else str(value)


def hex4(value):
    return f"0x{value:04X}"


def type_test(text, where):
    """(recType, recInstance or None) of TYPE or TYPE/INSTANCE."""
    kind, _, instance = text.partition("/")
    return number(kind, where), (number(instance, where) if instance else None)


def function(signature, body):
    """A member function's definition: on one line when its one statement fits there, as the
    formatter joins short functions."""
    if len(body) == 1:
        one = f"{signature} {{ {body[0].strip()} }}"
        if len(one) <= genlib.COLUMN_LIMIT:
            return [one]
    return [f"{signature} {{", *body, "}"]


def controlled(head, statement_text):
    """head (an if, while or for) and its one statement: on one line when it fits, else the statement
    on the next line, indented once more, as the formatter puts them. Lines are relative to the
    indent the caller adds; the limit is checked at the deepest indent a body gets (two levels)."""
    one = f"{head} {statement_text}"
    if len(INDENT * 2 + one) <= genlib.COLUMN_LIMIT:
        return [one]
    return [head, INDENT + statement_text]


def peek(test):
    if test is None:
        return "body.HasChild()"
    kind, instance = test
    return f"body.Peek({hex4(kind)})" if instance is None else f"body.Peek({hex4(kind)}, {instance})"


class Member:
    """One member row: what it declares, reads, writes, measures, compares and walks."""

    def __init__(self, row, record):
        self.where = row["_where"]
        self.record = record
        self.name = None if row["member"] == "-" else row["member"]
        self.detail = "" if row["detail"] == "-" else row["detail"]
        words = row["form"].split()
        if not words:
            self.error("no form")
        self.form, self.words = words[0], words[1:]
        self.group = None  # the "if body" member whose group this row is in
        self.size = None  # bytes on disk, an int or a C++ constant, when fixed
        self.child_class = None
        self.choice = None
        self.values = False
        self.count = None
        named = True
        if self.form in SCALARS:
            self.parse_scalar()
        elif self.form in BITS:
            self.parse_bits()
            named = False
        elif self.form == "reserved":
            if len(self.words) != 1:
                self.error("reserved takes its byte count")
            self.size = number(self.words[0], self.where)
            named = False
        elif self.form == "struct":
            if len(self.words) != 1 or self.words[0] not in STRUCTS or not STRUCTS[self.words[0]][1]:
                self.error(f"struct takes a value of fixed length: {', '.join(k for k, v in STRUCTS.items() if v[1])}")
            self.type = self.words[0]
            self.size = f"{self.type}::kLength"
        elif self.form == "object":
            if not self.words or self.words[0] not in OBJECTS or self.words[1:] not in ([], ["absent"]):
                self.error(f"object takes one of {', '.join(OBJECTS)}, then 'absent' or nothing")
            self.type = self.words[0]
            self.absent = self.words[1:] == ["absent"]
        elif self.form in ("ansi", "unicode", "bytes", "chars", "u32s"):
            if len(self.words) != 1:
                self.error(f"{self.form} takes its count: an earlier count or 'rest'")
            self.count = self.words[0]
        elif self.form == "if":
            if self.words != ["body"]:
                self.error("write 'if body'")
            self.form = "if body"
        elif self.form == "child":
            if len(self.words) != 1:
                self.error("child takes its class")
            self.child_class = self.words[0]
        elif self.form == "opt":
            if len(self.words) != 2:
                self.error("opt takes its class and TYPE, TYPE/INSTANCE or 'any'")
            self.child_class = self.words[0]
            self.test = None if self.words[1] == "any" else type_test(self.words[1], self.where)
        elif self.form == "list":
            self.parse_list()
        elif self.form == "objects":
            if len(self.words) != 1 or self.words[0] not in OBJECTS:
                self.error(f"objects takes one of {', '.join(OBJECTS)}")
            self.type = self.words[0]
        elif self.form == "diff":
            self.child_class = self.words[0] if self.words else None
            self.how = self.words[1] if len(self.words) > 1 else None
            if not (len(self.words) == 3 and self.how in ("flag", "tag")) and not (
                    len(self.words) == 2 and self.how in ("always", "whole")):
                self.error("diff takes its class and 'flag F', 'tag N', 'always' or 'whole'")
            if self.how == "tag":
                self.tag = number(self.words[2], self.where)
            self.flag = self.words[2] if self.how == "flag" else None
        elif self.form == "diffs":
            if len(self.words) != 1:
                self.error("diffs takes its class")
            self.child_class = self.words[0]
        elif self.form in ("when", "otherwise"):
            self.parse_choice()
            named = False
        elif self.form in ("contained", "kept") and record.family.kind == "hand":
            if self.words:
                self.error(f"{self.form} takes no words")
        else:
            self.error(f"unknown form '{row['form']}'")
        if named and not (self.name and NAME.match(self.name)):
            self.error("this form needs a member name")
        if not named and self.name:
            self.error("this form takes no member name (write -)")

    def error(self, text):
        raise genlib.GenerateError(f"{self.where}: {text}")

    def parse_scalar(self):
        self.disk = self.memory = self.form
        self.size = SCALARS[self.disk][1]
        self.default = self.detail or "0"
        if self.words[:2] == ["count", "of"] and len(self.words) == 3:
            self.form = "count"
            self.target = self.words[2]
            if self.detail:
                self.error("a count takes no default")
            return
        if len(self.words) == 2 and self.words[0] == "as" and self.words[1] in SCALARS:
            self.memory = self.words[1]
        elif self.words:
            self.error(f"a scalar is 'u16', 'u16 as i32' or 'u16 count of FIELD', not '{' '.join(self.words)}'")
        self.form = "scalar"

    def parse_bits(self):
        self.disk = BITS[self.form]
        self.size = SCALARS[self.disk][1]
        self.form = "bits"
        self.fields = []
        if not self.detail:
            self.error("a flags word names its fields in the detail")
        for text in self.detail.split():
            flag, _, default = text.partition("=")
            name, _, span = flag.partition("@")
            first, _, last = span.partition("-")
            if not NAME.match(name) or not first.isdigit() or (last and not last.isdigit()):
                self.error(f"a flag is NAME@BIT or NAME@FIRST-LAST, not '{text}'")
            first, last = int(first), int(last or first)
            if last < first or last >= self.size * 8:
                self.error(f"{text} lies outside the word")
            width = last - first + 1
            kind = "bool" if width == 1 else "uint8_t" if width <= 8 else "uint16_t" if width <= 16 else "uint32_t"
            if width == 1 and default not in ("", "0", "1"):
                self.error(f"a one-bit flag's default is 0 or 1, not '{default}'")
            value = ("true" if default == "1" else "false") if width == 1 else (default or "0")
            self.fields.append((name, first, width, kind, value))

    def parse_list(self):
        if len(self.words) < 2:
            self.error("list takes its class and 'while TYPE', 'end' or 'count FIELD'")
        self.child_class = self.words[0]
        self.how = self.words[1]
        if self.how == "while" and len(self.words) == 3:
            self.test = type_test(self.words[2], self.where)
        elif self.how == "count" and len(self.words) == 3:
            self.count = self.words[2]
        elif self.how != "end" or len(self.words) != 2:
            self.error("list takes its class and 'while TYPE', 'end' or 'count FIELD'")
        self.values = self.child_class in STRUCTS
        if self.values and self.how == "while":
            self.error("values have no header to test")

    def parse_choice(self):
        if self.form == "otherwise" and not self.words:
            self.choice = ("otherwise", None)
        elif self.form == "when" and len(self.words) == 1:
            self.choice = ("type", number(self.words[0], self.where))
        elif self.form == "when" and len(self.words) == 2 and self.words[0] == "instance":
            self.choice = ("instance", number(self.words[1], self.where))
        else:
            self.error("write 'when TYPE', 'when instance N' or 'otherwise'")
        self.child_class = self.detail
        if not NAME.match(self.child_class or ""):
            self.error("the detail names the class chosen")

    # --- what the member is --------------------------------------------------------------------

    def declarations(self):
        if self.form == "scalar":
            return [f"{SCALARS[self.memory][0]} {self.name} = {self.default};"]
        if self.form == "bits":
            return [f"{kind} {name} = {default};" for name, _, _, kind, default in self.fields]
        if self.form == "struct":
            return [f"{self.type} {self.name};"]
        if self.form == "object":
            return [f"Ref<{self.type}> {self.name};"]
        if self.form == "ansi":
            return [f"PrintableAnsiString {self.name};"]
        if self.form == "unicode":
            return [f"PrintableUnicodeString {self.name};"]
        if self.form == "bytes":
            if NUMBER.match(self.count):
                return [f"std::vector<uint8_t> {self.name} = std::vector<uint8_t>({self.count});"]
            return [f"std::vector<uint8_t> {self.name};"]
        if self.form == "chars":
            if NUMBER.match(self.count):
                return [f"std::u16string {self.name} = std::u16string({self.count}, u'\\0');"]
            return [f"std::u16string {self.name};"]
        if self.form == "u32s":
            return [f"std::vector<uint32_t> {self.name};"]
        if self.form == "if body":
            return [f"bool {self.name} = false;"]
        if self.form in ("child", "opt", "diff"):
            return [f"Ref<{self.child_class}> {self.name};"]
        if self.form in ("list", "diffs"):
            return [f"std::vector<Ref<{self.child_class}>> {self.name};"]
        if self.form == "objects":
            return [f"std::vector<Ref<{self.type}>> {self.name};"]
        return []

    def initialiser(self):
        if self.form == "diff" and self.how in ("always", "whole"):
            return f"{self.name}(make<{self.child_class}>())"
        if self.form == "child" or (self.form == "object" and not self.absent):
            kind = self.child_class if self.form == "child" else self.type
            return f"{self.name}(make<{kind}>())"
        return None

    def count_expression(self):
        """What a count of this member writes."""
        if self.form in ("ansi", "unicode"):
            return f"{self.name}.m_ulChars"
        if self.form in ("bytes", "chars", "list", "u32s"):
            return f"{self.name}.size()"
        self.error(f"{self.name} has no count")

    def read(self):
        name = self.name
        if self.form == "scalar":
            read = SCALARS[self.disk][2]
            value = read if self.memory == self.disk else f"{SCALARS[self.memory][0]}({read})"
            return [f"{name} = {value};"]
        if self.form == "count":
            return [f"const {SCALARS[self.disk][0]} {name} = {SCALARS[self.disk][2]};"]
        if self.form == "reserved":
            return [f"body.Skip({self.size});"]
        if self.form == "bits":
            word = self.record.local("flags")
            lines = [f"const {SCALARS[self.disk][0]} {word} = {SCALARS[self.disk][2]};"]
            for field, first, width, kind, _ in self.fields:
                if width == 1:
                    lines.append(f"{field} = ({word} & 0x{1 << first:X}) != 0;")
                else:
                    shifted = f"{word} >> {first}" if first else word
                    lines.append(f"{field} = {kind}(({shifted}) & 0x{(1 << width) - 1:X});")
            return lines
        if self.form == "struct":
            return [f"body.Require({self.size});", f"if (!{name}.ReadFromStream(stream, context)) return false;"]
        if self.form == "object":
            lines = [f"{name} = make<{self.type}>();"] if self.absent else []
            return lines + ["{", f"{INDENT}PPTBodyWindow window(body);",
                            f"{INDENT}if (!{name}->ReadFromStream(window.GetStream())) return false;", "}"]
        if self.form in ("ansi", "unicode"):
            per = 1 if self.form == "ansi" else 2
            if self.count == "rest":
                rest = "body.GetRemaining()" if per == 1 else "body.GetRemaining() / 2"
                return [f"{name}.ReadFromStream(stream, uint16_t(std::min<uint32_t>({rest}, 0xFFFF)));"]
            return [f"body.Require({'2 * ' if per > 1 else ''}uint64_t({self.count}));",
                    f"{name}.ReadFromStream(stream, uint16_t({self.count}));"]
        if self.form == "bytes":
            count = "body.GetRemaining()" if self.count == "rest" else self.count
            return [f"body.ReadBytes({name}, {count});"]
        if self.form == "chars":
            count = "body.GetRemaining() / 2" if self.count == "rest" else self.count
            return [f"body.ReadCharacters({name}, {count});"]
        if self.form == "u32s":
            if self.count == "rest":
                return [f"{name}.clear();", f"while (body.Holds(4)) {name}.push_back(body.ReadULong());"]
            return [f"body.Require(4 * uint64_t({self.count}));", f"{name}.clear();",
                    f"for (uint32_t i = 0; i < {self.count}; ++i) {name}.push_back(body.ReadULong());"]
        if self.form == "child":
            return [f"body.Take({name}.get());"]
        if self.form == "opt":
            return controlled(f"if ({peek(self.test)})", f"body.Take(({name} = make<{self.child_class}>()).get());")
        if self.form == "list":
            return self.read_list()
        if self.form == "objects":
            self.error("objects are read by a hand-written ReadBody (hand=ReadBody)")
        if self.form == "diff":
            if self.how == "whole":
                return [f"body.TakeWhole({name}.get());"]
            if self.how == "always":
                return [f"body.TakeDiff({name}.get());"]
            take = f"body.TakeDiff(({name} = make<{self.child_class}>()).get());"
            test = self.flag if self.how == "flag" else f"body.PeekTag({self.tag})"
            return controlled(f"if ({test})", take)
        if self.form == "diffs":
            return [f"body.TakeDiffs({name});"]
        return []

    def read_list(self):
        name, kind = self.name, self.child_class
        if self.values:
            if not STRUCTS[kind][1]:
                self.error(f"{kind} has no fixed length to be read by a generated ReadBody")
            element = [f"{INDENT}{name}.push_back(make<{kind}>());",
                       f"{INDENT}if (!{name}.back()->ReadFromStream(stream, context)) return false;"]
            if self.how == "end":
                return [f"while (body.Holds({kind}::kLength)) {{", *element, "}"]
            return [f"body.Require(uint64_t({self.count}) * {kind}::kLength);",
                    f"for (uint32_t i = 0; i < {self.count}; ++i) {{", *element, "}"]
        take = f"body.Take({name}.emplace_back(make<{kind}>()).get());"
        if self.how == "while":
            return controlled(f"while ({peek(self.test)})", take)
        if self.how == "end":
            return controlled("while (body.HasChild())", take)
        return controlled(f"for (uint32_t i = 0; i < {self.count} && body.IsOk(); ++i)", take)

    def write(self):
        """The write call as an expression that is true on success, or None."""
        name = self.name
        if self.form == "scalar":
            kind, _, _, function = SCALARS[self.disk]
            value = name if self.memory == self.disk else f"{kind}({name})"
            if self.disk == "i8":
                value = f"uint8_t({name})"
            return f"RirizoReruzu::{function}(stream, {value})"
        if self.form == "count":
            kind, _, _, function = SCALARS[self.disk]
            return f"RirizoReruzu::{function}(stream, {kind}({self.record.member(self.target, self).count_expression()}))"
        if self.form == "reserved":
            return f"PPTWriteZeros(stream, {self.size})"
        if self.form == "bits":
            kind, _, _, function = SCALARS[self.disk]
            return f"RirizoReruzu::{function}(stream, {kind}({self.word}))"
        if self.form == "struct":
            return f"{name}.WriteToStream(stream, context)"
        if self.form == "object":
            return f"(!{name} || {name}->WriteToStream(stream))" if self.absent else f"{name}->WriteToStream(stream)"
        if self.form in ("ansi", "unicode"):
            return f"{name}.WriteToStream(stream)"
        if self.form == "bytes":
            return f"PPTWriteBytes(stream, {name})"
        if self.form == "chars":
            return f"PPTWriteCharacters(stream, {name})"
        if self.form in ("child", "opt", "diff"):
            return f"PPTWriteRecord({name}.get(), stream, context)"
        if self.form in ("list", "diffs"):
            if self.values:
                return None
            return f"PPTWriteRecords({name}, stream, context)"
        return None

    def write_lines(self):
        if self.form == "bits":
            self.word = self.record.local("flags")
            lines = [f"uint32_t {self.word} = 0;"]
            for field, first, width, _, _ in self.fields:
                value = f"uint32_t({field})" if width == 1 else f"(uint32_t({field}) & 0x{(1 << width) - 1:X})"
                lines.append(f"{self.word} |= {value} << {first};" if first else f"{self.word} |= {value};")
            return lines + controlled(f"if (!{self.write()})", "return false;")
        if self.form == "u32s":
            return [f"for (uint32_t value : {self.name})",
                    f"{INDENT}if (!RirizoReruzu::WriteULong(stream, value)) return false;"]
        if self.form == "list" and self.values:
            return [f"for (const Ref<{self.child_class}>& value : {self.name})",
                    f"{INDENT}if (!value->WriteToStream(stream, context)) return false;"]
        if self.form == "objects":
            return [f"for (const Ref<{self.type}>& value : {self.name})",
                    f"{INDENT}if (!value->WriteToStream(stream)) return false;"]
        expression = self.write()
        return controlled(f"if (!{expression})", "return false;") if expression else []

    def length(self):
        """The bytes written, as a C++ expression, or an int when fixed."""
        if self.size is not None:
            return self.size
        name = self.name
        if self.form == "object":
            return f"({name} ? {name}->GetLength() : 0)" if self.absent else f"{name}->GetLength()"
        if self.form in ("ansi", "unicode"):
            return f"{name}.GetLength()"
        if self.form == "bytes":
            return f"uint32_t({name}.size())"
        if self.form == "chars":
            return f"2 * uint32_t({name}.size())"
        if self.form == "u32s":
            return f"4 * uint32_t({name}.size())"
        if self.form in ("child", "opt", "diff"):
            return f"PPTRecordLength({name}.get())"
        if self.form == "objects":
            return f"PPTValuesLength({name})"
        if self.form in ("list", "diffs"):
            if not self.values:
                return f"PPTRecordsLength({name})"
            if STRUCTS[self.child_class][1]:
                return f"uint32_t({name}.size()) * {self.child_class}::kLength"
            return f"PPTValuesLength({name})"
        return 0

    def match(self):
        """The comparisons with that->, or []."""
        name = self.name
        if self.form == "scalar" and self.memory == "f32":  # bit for bit: a NaN read is a NaN kept
            return [f"std::bit_cast<uint32_t>({name}) == std::bit_cast<uint32_t>(that->{name})"]
        if self.form in ("scalar", "if body"):
            return [f"{name} == that->{name}"]
        if self.form == "bits":
            return [f"{field} == that->{field}" for field, _, _, _, _ in self.fields]
        if self.form == "struct":
            return [f"{name}.Match(&that->{name})"] if STRUCTS[self.type][2] else []
        if self.form == "object":
            if not OBJECTS[self.type][1]:
                return []
            return [f"PPTMatchValue({name}.get(), that->{name}.get())"]
        if self.form == "unicode":
            return [f"{name}.Match(&that->{name})"]
        if self.form == "ansi":
            return [f"PPTMatchBytes({name}.m_pBytes, {name}.m_ulChars, that->{name}.m_pBytes, that->{name}.m_ulChars)"]
        if self.form in ("bytes", "chars", "u32s"):
            return [f"{name} == that->{name}"]
        if self.form in ("child", "opt"):
            return [f"PPTMatchRecord({name}.get(), that->{name}.get())"]
        if self.form == "list":
            if not self.values:
                return [f"PPTMatchRecords({name}, that->{name})"]
            return [f"PPTMatchValues({name}, that->{name})"] if STRUCTS[self.child_class][2] else []
        return []

    def traverse(self):
        if self.form in ("child", "opt"):
            return [f"PPTTraverseRecord({self.name}.get(), traverser);"]
        if self.form == "list" and not self.values:
            return [f"PPTTraverseRecords({self.name}, traverser);"]
        return []


class Record:
    def __init__(self, row, family):
        self.where = row["_where"]
        self.family = family
        self.name = row["class"]
        if not NAME.match(self.name):
            raise genlib.GenerateError(f"{self.where}: '{self.name}' is no class name")
        self.base = row["form"]
        words = row["detail"].split()
        if len(words) < 3:
            raise genlib.GenerateError(f"{self.where}: a class row gives 'recVer recInstance recType'")
        self.header = tuple(number(word, self.where) for word in words[:3])
        self.match_headers = False
        self.walk = True
        self.hand = set()
        self.args = []
        self.path = None
        self.abstract = False
        for option in words[3:]:
            key, _, value = option.partition("=")
            if option == "match=headers":
                self.match_headers = True
            elif option == "walk=none":
                self.walk = False
            elif key == "hand" and value:
                self.hand = set(value.split(","))
                if not self.hand <= set(HAND_MEMBERS):
                    raise genlib.GenerateError(f"{self.where}: hand members are {', '.join(HAND_MEMBERS)}")
            elif key == "args" and value:
                self.args = value.split(",")
            elif key == "in" and value and family.kind == "hand":
                self.path = value
            elif option == "abstract" and family.kind == "hand":
                self.abstract = True
            else:
                raise genlib.GenerateError(f"{self.where}: unknown option '{option}'")
        if family.kind == "hand" and not self.path:
            self.path = family.header
        self.members = []
        self.locals = {}
        # A difference container: read after its 24 leading bytes, neither compared nor walked.
        self.diff = self.base == "DiffContainerBase"

    def local(self, stem):
        """A fresh name for a local of the generated ReadBody."""
        self.locals[stem] = self.locals.get(stem, 0) + 1
        return f"{stem}{self.locals[stem] - 1 if self.locals[stem] > 1 else ''}"

    def member(self, name, asking):
        for member in self.members:
            if member.name == name:
                return member
        raise genlib.GenerateError(f"{asking.where}: {name} is no member of {self.name}")

    def add(self, row):
        member = Member(row, self)
        if self.members and self.members[-1].form == "if body":
            member.group = self.members[-1]
        elif self.members and self.members[-1].group and member.form != "if body":
            member.group = self.members[-1].group
        if member.group and member.size is None:
            raise genlib.GenerateError(f"{member.where}: only fixed-size rows follow 'if body'")
        self.members.append(member)

    # --- checks against the other classes -------------------------------------------------------

    def check(self, classes):
        """What a row cannot tell alone: the classes it names, the counts it reads, its choices."""
        self.classes = classes
        def fail(where, text):
            raise genlib.GenerateError(f"{where}: {text}")

        if self.base not in classes:
            fail(self.where, f"the base {self.base} is in no family's table")
        if self.base in HEADER_BASES and HEADER_BASES[self.base][1] not in (None, self.header[2]):
            fail(self.where, f"a {self.base} has recType {hex4(HEADER_BASES[self.base][1])}")
        choices = [m for m in self.members if m.choice]
        if choices and self.fields():
            fail(self.where, "a choice class has only when and otherwise rows")
        if choices and not self.is_choice(classes):
            fail(self.where, "when rows need a base that is a choice class")
        if len({m.choice[0] for m in choices} - {"otherwise"}) > 1:
            fail(self.where, "a choice goes by type or by instance, not both")
        seen = {}
        for member in self.members:
            if member.name in seen:
                fail(member.where, f"{member.name} is declared twice")
            if member.child_class and not member.values and member.child_class not in classes:
                fail(member.where, f"{member.child_class} is in no family's table")
            if member.count not in (None, "rest") and not (member.form in ("bytes", "chars") and NUMBER.match(member.count)):
                count = seen.get(member.count)
                if not count or count.form not in ("count", "scalar"):
                    fail(member.where, f"{member.count} is no count read before it")
                if member.form in ("ansi", "unicode") and count.size > 2:
                    fail(member.where, "a string's count is 8 or 16 bits")
            if member.form == "count" and member.target in seen:
                fail(member.where, "a count comes before what it counts")
            if member.form in ("diff", "diffs") and (member.form == "diffs" or member.how != "whole") and not self.diff:
                fail(member.where, f"{member.form} {member.how or ''} stands in a class on DiffContainerBase")
            if member.form == "diff" and member.how == "whole" and self.diff:
                fail(member.where, "a difference container reads its children after the 24 bytes ahead")
            if member.form == "diff" and member.how == "flag" and not any(
                    f[0] == member.flag for m in seen.values() if m.form == "bits" for f in m.fields):
                fail(member.where, f"{member.flag} is no flag read before it")
            if member.form == "bits":
                for field in member.fields:
                    seen[field[0]] = member
            if member.name:
                seen[member.name] = member
        for member in self.members:
            if member.form == "count":
                self.member(member.target, member).count_expression()

    def is_choice(self, classes):
        record = self
        while record:
            if record.base == "VariableTypePPTRecord" or record.name == "VariableTypePPTRecord":
                return True
            record = classes.get(record.base)
        return False

    # --- generated code ------------------------------------------------------------------------

    def fields(self):
        return [m for m in self.members if not m.choice]

    def defines(self, member):
        return member not in self.hand

    @property
    def has_body(self):
        return bool(self.fields())

    def owns_references(self):
        return any(m.form in ("child", "opt", "list", "object", "objects", "diff", "diffs") for m in self.members)

    def base_has_body(self, classes):
        return self.base not in ("PPTRecordBase", "VariableTypePPTRecord", "DiffContainerBase") and not (
            self.base in classes and not classes[self.base].has_body and classes[self.base].family.kind != "hand")

    def operations(self):
        """The operations the class declares, in order."""
        ops = []
        if self.has_body:
            ops += ["ReadBody", "WriteBody", "GetLength"]
            if self.diff:
                return ops
            if not self.match_headers and any(m.match() for m in self.fields()):
                ops.append("Match")
            if self.walk and any(m.traverse() for m in self.members):
                ops.append("DoTraverse")
        if any(m.choice for m in self.members) or "SetupContainedItem" in self.hand:
            ops.append("SetupContainedItem")
        for op in sorted(self.hand):
            if op not in ops:
                ops.append(op)
        return ops

    def declaration(self):
        lines = [f"class {self.name} : public {self.base} {{", "public:"]
        lines.append(f"{INDENT}{self.name}();")
        if self.owns_references():
            lines.append(f"{INDENT}~{self.name}() override;")
        signatures = {
            "ReadBody": "bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;",
            "WriteBody": "bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;",
            "GetLength": "uint32_t GetLength() override;",
            "Match": "bool Match(const PPTRecordBase* other) const override;",
            "DoTraverse": "void DoTraverse(OfficeBinaryTraverserBase* traverser) override;",
            "SetupContainedItem": "bool SetupContainedItem(BaseBinaryInputStream* stream, Object* context) override;",
            "ReadUnknownDocumentRecords": "bool ReadUnknownDocumentRecords(PPTBodyReader& body);",
            "WriteUnknownDocumentRecords":
                "bool WriteUnknownDocumentRecords(BaseBinaryOutputStream* stream, Object* context);",
        }
        lines += [INDENT + signatures[op] for op in self.operations()]
        fields = [line for m in self.fields() for line in m.declarations()]
        if fields:
            lines.append("")
            lines += [INDENT + line for line in fields]
        return lines + ["};", ""]

    def constructor(self, classes):
        ver, instance, kind = self.header
        body = []
        if self.base in HEADER_BASES:
            arguments = [version(ver), str(instance)] + ([hex4(kind)] if HEADER_BASES[self.base][0] == "vit" else [])
        else:
            arguments = list(self.args)
            if classes[self.base].header != self.header:
                body = [f"{INDENT}SetupRecordHeader({version(ver)}, {instance}, {hex4(kind)});"]
        initialisers = [f"{self.base}({', '.join(arguments)})"]
        initialisers += [i for i in (m.initialiser() for m in self.members) if i]
        signature = f"{self.name}::{self.name}()"
        block = " {}" if not body else " {"
        if len(body) <= 1:
            joined = f"{signature} : {', '.join(initialisers)} {{ {body[0].strip()} }}" if body else \
                f"{signature} : {', '.join(initialisers)} {{}}"
            if len(joined) <= genlib.COLUMN_LIMIT:
                return [joined]
        packed = f"{INDENT}: {', '.join(initialisers)}{block}"
        if len(packed) <= genlib.COLUMN_LIMIT:
            lines = [signature, packed]
        else:
            lines = [signature, f"{INDENT}: {initialisers[0]},"]
            lines += [f"{INDENT}  {text}," for text in initialisers[1:-1]]
            lines.append(f"{INDENT}  {initialisers[-1]}{block}")
        return lines + (body + ["}"] if body else [])

    def definitions(self, classes):
        lines = self.constructor(classes) + [""]
        if self.owns_references():
            lines += [f"{self.name}::~{self.name}() = default;", ""]
        ops = self.operations()
        if "ReadBody" in ops and self.defines("ReadBody"):
            lines += self.read_body(classes) + [""]
        if "WriteBody" in ops and self.defines("WriteBody"):
            lines += self.write_body(classes) + [""]
        if "GetLength" in ops and self.defines("GetLength"):
            lines += self.get_length() + [""]
        if "Match" in ops and self.defines("Match"):
            lines += self.match() + [""]
        if "DoTraverse" in ops and self.defines("DoTraverse"):
            lines += self.do_traverse() + [""]
        if "SetupContainedItem" in ops and self.defines("SetupContainedItem"):
            lines += self.setup_contained_item() + [""]
        return lines

    def segments(self):
        """The fields in file order as (flag, members): a run of members read and written always
        (flag None), or an "if body" flag and the members it makes optional."""
        segments = []
        for member in self.fields():
            if member.form == "if body":
                segments.append((member, []))
            elif member.group:
                segments[-1][1].append(member)
            elif segments and segments[-1][0] is None:
                segments[-1][1].append(member)
            else:
                segments.append((None, [member]))
        return segments

    @staticmethod
    def fixed_size(members):
        """The bytes of fixed-size members, as a C++ sum."""
        total = sum(m.size for m in members if isinstance(m.size, int))
        sizes = ([str(total)] if total else []) + [m.size for m in members if isinstance(m.size, str)]
        return " + ".join(sizes) or "0"

    def body_lines(self, lines_of, head):
        """The statements of every segment, an optional one inside an if on its flag; head gives the
        statements that test the flag (reading sets it first)."""
        body = []
        for flag, members in self.segments():
            lines = [line for member in members for line in lines_of(member)]
            if flag is None:
                body += [INDENT + line for line in lines]
            else:
                body += [INDENT + line for line in head(flag, members)]
                body += [INDENT * 2 + line for line in lines] + [f"{INDENT}}}"]
        return body

    def read_body(self, classes):
        self.locals = {}
        reader = "PPTDiffBodyReader" if self.diff else "PPTBodyReader"
        body = [f"{INDENT}{reader} body(this, stream, context);"]
        if self.base_has_body(classes):
            body.append(f"{INDENT}if (!{self.base}::ReadBody(stream, context)) return false;")
        body += self.body_lines(lambda member: member.read(), lambda flag, members: [
            f"{flag.name} = body.Holds({self.fixed_size(members)});", f"if ({flag.name}) {{"])
        body.append(f"{INDENT}return body.Finish();")
        return [f"bool {self.name}::ReadBody(BaseBinaryInputStream* stream, Object* context) {{", *body, "}"]

    def write_body(self, classes):
        self.locals = {}
        body = []
        uses_context = any(m.form in ("struct", "child", "opt", "list", "diff", "diffs") for m in self.fields())
        if self.base_has_body(classes):
            uses_context = True
            body.append(f"{INDENT}if (!{self.base}::WriteBody(stream, context)) return false;")
        body += self.body_lines(lambda member: member.write_lines(), lambda flag, members: [f"if ({flag.name}) {{"])
        body.append(f"{INDENT}return true;")
        context = "Object* context" if uses_context else "Object*"
        return [f"bool {self.name}::WriteBody(BaseBinaryOutputStream* stream, {context}) {{", *body, "}"]

    def get_length(self):
        fixed = 0
        terms = []
        for flag, members in self.segments():
            if flag:
                terms.append(f"({flag.name} ? {self.fixed_size(members)} : 0)")
                continue
            for member in members:
                length = member.length()
                if isinstance(length, int):
                    fixed += length
                else:
                    terms.append(length)
        parts = [f"{self.base}::GetLength()"] + ([str(fixed)] if fixed else []) + terms
        return function(f"uint32_t {self.name}::GetLength()", self.join_statement("return ", parts, " + ", ";"))

    def join_statement(self, head, parts, joiner, tail):
        """head, the parts joined by the operator joiner and tail as one statement, broken after an
        operator and aligned with the first part where the line is full, as the formatter lays it out."""
        one = f"{INDENT}{head}{joiner.join(parts)}{tail}"
        if len(one) <= genlib.COLUMN_LIMIT:
            return [one]
        operator = joiner.strip()
        align = " " * len(f"{INDENT}{head}")
        lines = []
        line = f"{INDENT}{head}{parts[0]}"
        for i, part in enumerate(parts[1:], 1):
            end = tail if i + 1 == len(parts) else f" {operator}"
            if len(f"{line} {operator} {part}{end}") <= genlib.COLUMN_LIMIT:
                line += f" {operator} {part}"
            else:
                lines.append(f"{line} {operator}")
                line = align + part
        return lines + [line + tail]

    def match(self):
        comparisons = [f"{self.base}::Match(other)"]
        for member in self.fields():
            comparisons += member.match()
        body = [f"{INDENT}const auto* that = dynamic_cast<const {self.name}*>(other);"]
        body += self.join_statement("return ", ["that"] + comparisons, " && ", ";")
        return [f"bool {self.name}::Match(const PPTRecordBase* other) const {{", *body, "}"]

    def do_traverse(self):
        body = [INDENT + line for m in self.fields() for line in m.traverse()]
        return function(f"void {self.name}::DoTraverse(OfficeBinaryTraverserBase* traverser)", body)

    def setup_contained_item(self):
        choices = [m for m in self.members if m.choice]
        by_instance = any(m.choice[0] == "instance" for m in choices)
        body = [f"{INDENT}switch (rh_.{'recInstance' if by_instance else 'recType'}) {{"]
        for member in choices:
            if member.choice[0] == "otherwise":
                continue
            label = str(member.choice[1]) if by_instance else hex4(member.choice[1])
            body.append(f"{INDENT * 2}case {label}: return Contain(make<{member.child_class}>());")
        fallback = [m for m in choices if m.choice[0] == "otherwise"]
        if fallback:
            # A base made by a choice takes the header given to it later: its arguments are placeholders.
            chosen = self.classes.get(fallback[0].child_class)
            arguments = ", ".join(chosen.args) if chosen and chosen.family.kind == "hand" else ""
            body.append(f"{INDENT * 2}default: return Contain(make<{fallback[0].child_class}>({arguments}));")
        else:
            body.append(f"{INDENT * 2}default: return false;")
        body += [f"{INDENT}}}"]
        return [f"bool {self.name}::SetupContainedItem(BaseBinaryInputStream*, Object*) {{", *body, "}"]

    def referenced_classes(self):
        return {m.child_class for m in self.members if m.child_class} | (
            {m.type for m in self.members if m.form in ("struct", "object", "objects")})


# Forms of member rows that name no member, told apart from a class row (whose form is its base).
UNNAMED_FORMS = ("reserved", "bits8", "bits16", "bits32", "when", "otherwise")


class Family:
    def __init__(self, row):
        self.where = row["_where"]
        self.name = row["family"]
        self.stem = row["stem"]
        self.kind = row["kind"]
        if self.kind not in ("generated", "hand", "test"):
            raise genlib.GenerateError(f"{self.where}: a family is generated, hand or test")
        folder = TEST_RECORDS if self.kind == "test" else RECORDS
        self.header = f"{folder}/{self.stem}.h"
        self.source = f"{folder}/{self.stem}.generated.cpp"
        self.table = os.path.join(TABLES, f"{self.name}.tsv")
        self.records = []
        current = {}
        for row in genlib.read_table(self.table, COLUMNS):
            if row["member"] == "-" and row["form"].split()[0] not in UNNAMED_FORMS:
                if row["class"] in current:
                    raise genlib.GenerateError(f"{row['_where']}: {row['class']} has a second class row")
                record = Record(row, self)
                current[record.name] = record
                self.records.append(record)
            elif row["class"] not in current:
                raise genlib.GenerateError(f"{row['_where']}: {row['class']} has no class row before it")
            else:
                current[row["class"]].add(row)

    def path_of(self, record):
        return record.path if self.kind == "hand" else self.header


def read_families():
    families = [Family(row) for row in genlib.read_table(FAMILIES, FAMILY_COLUMNS)]
    listed = [f.name for f in families]
    tables = {name[:-4] for name in os.listdir(TABLES) if name.endswith(".tsv")}
    if len(set(listed)) != len(listed) or set(listed) != tables:
        raise genlib.GenerateError("FAMILIES must list each table of ppt_records once")
    return families


def declared_in(name, classes):
    record = classes[name]
    return record.family.path_of(record)


def family_header_includes(family, classes):
    return {line[len('#include "'):-1] for line in family_header(family, classes) if line.startswith('#include "')}


def family_header(family, classes):
    includes = set()
    forward = set()
    defined = set()
    for record in family.records:
        includes.add(declared_in(record.base, classes))
        for member in record.members:
            if member.form == "struct" or (member.form == "list" and member.values):
                includes.add(STRUCTS[member.type if member.form == "struct" else member.child_class][0])
            elif member.form in ("ansi", "unicode"):
                includes.add(OBJECTS["PrintableUnicodeString"][0])
            elif member.form in ("object", "objects"):
                forward.add((member.type, OBJECTS[member.type][0]))
            elif member.form in ("child", "opt", "list", "diff", "diffs") and member.child_class not in defined:
                forward.add((member.child_class, None))
        defined.add(record.name)
    includes.discard(family.header)
    std = ["#include <cstdint>"]
    members = [m for r in family.records for m in r.members]
    if any(m.form == "chars" for m in members):
        std.append("#include <string>")
    if any(m.form in ("list", "bytes", "u32s", "objects", "diffs") for m in members):
        std.append("#include <vector>")
    lines = ["#pragma once", *std, ""]
    lines += [f'#include "{path}"' for path in sorted(includes)]
    lines += ["", "namespace tsr {", ""]
    declared = sorted(name for name, path in forward if path not in includes)
    if declared:
        lines += [f"class {name};" for name in declared] + [""]
    for record in family.records:
        lines += record.declaration()
    return lines + ["}  // namespace tsr"]


def family_source(family, classes):
    includes = {"engine/foundation/RirizoReruzu_Values.h"}
    for record in family.records:
        for name in record.referenced_classes():
            if name in classes:
                includes.add(declared_in(name, classes))
            elif name in OBJECTS:
                includes.add(OBJECTS[name][0])
            elif name in STRUCTS:
                includes.add(STRUCTS[name][0])
    includes -= family_header_includes(family, classes) | {family.header}
    lines = ["", f'#include "{family.header}"', ""]
    std = []
    if any(m.form in ("ansi", "unicode") and m.count == "rest" and "ReadBody" not in r.hand
           for r in family.records for m in r.members):
        std.append("#include <algorithm>")
    if any(m.form == "scalar" and m.memory == "f32" for r in family.records for m in r.members):
        std.append("#include <bit>")
    if std:
        lines += std + [""]
    lines += [f'#include "{path}"' for path in sorted(includes)]
    lines += ["", "namespace tsr {", ""]
    for record in family.records:
        lines += record.definitions(classes)
    return lines + ["}  // namespace tsr"]


def reflection(families):
    """The table's header, which declares it, and its source, which builds it: built inline in every
    file that walks records, the table's thousand calls cost each of them a minute of compiling."""
    records = [r for f in families if f.kind != "test" for r in f.records]
    includes = {"tests/support/ppt/PPTRecordReflection.h"} | {r.family.path_of(r) for r in records}
    header = ["#pragma once"]
    header += [f'#include "{path}"' for path in sorted(includes)]
    header += ["", "namespace tsr::testing {", "",
               "const std::vector<PPTReflectedClass>& PPTReflectedClasses();", "",
               "}  // namespace tsr::testing"]
    lines = [f'#include "{REFLECTION}"']
    lines += ["", "namespace tsr::testing {", "",
              "const std::vector<PPTReflectedClass>& PPTReflectedClasses() {",
              f"{INDENT}static const std::vector<PPTReflectedClass> classes = [] {{",
              f"{INDENT * 2}PPTReflectionBuilder add;"]
    indent = INDENT * 2
    for record in records:
        ver, instance, kind = record.header
        arguments = [f'"{record.name}"', f'"{record.base}"', version(ver), str(instance), hex4(kind)]
        if record.abstract:
            lines += call(f"add.Abstract<{record.name}>", arguments, ";", indent)
        else:
            # A generated class's args are its base's: its own constructor takes none.
            own = record.args if record.family.kind == "hand" else []
            lines += call(f"add.Class<{record.name}>", arguments + own, ";", indent)
        for member in record.members:
            if member.form not in REFLECTED_KINDS or member.values:
                continue
            child = member.child_class or ("MSOfficeRecordBase" if member.form == "contained" else "PPTBlobRecordBase")
            lines += call(f"add.{REFLECTED_KINDS[member.form]}",
                          [f'"{member.name}"', f'"{child}"', f"&{record.name}::{member.name}"], ";", indent)
    lines += [f"{INDENT * 2}return add.Take();", f"{INDENT}}}();", f"{INDENT}return classes;", "}", "",
              "}  // namespace tsr::testing"]
    return header, lines


REFLECTED_KINDS = {"child": "Child", "opt": "Child", "list": "List", "contained": "Contained", "kept": "Kept",
                   "diff": "Child", "diffs": "List"}


def build():
    families = read_families()
    classes = {}
    for family in families:
        for record in family.records:
            if record.name in classes:
                raise genlib.GenerateError(f"{record.where}: {record.name} is also in {classes[record.name].where}")
            classes[record.name] = record
    generated = [f for f in families if f.kind != "hand"]
    for family in generated:
        for record in family.records:
            record.check(classes)
    outputs = genlib.Outputs(__file__, FAMILIES)
    for family in generated:
        outputs.table = f"ppt_records/{family.name}.tsv"
        about = [ABOUT[family.kind].format(family=family.name)]
        outputs.generated_file(family.header, about, family_header(family, classes))
        outputs.generated_file(family.source, about, family_source(family, classes))
    outputs.table = "ppt_records/*.tsv"
    about = ["Every slide-show record class, in the order the fuzz target numbers them (families as FAMILIES",
             "lists them, classes in table order): its base, the header its init sets, its factory and its",
             "child records. The tests and the fuzz target walk records with it (PPTRecordReflection.h)."]
    header, source = reflection(families)
    outputs.generated_file(REFLECTION, about, header)
    outputs.generated_file(REFLECTION_SOURCE, about, source)
    return outputs


if __name__ == "__main__":
    sys.exit(genlib.main(build, __doc__.splitlines()[0]))
