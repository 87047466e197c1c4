#!/usr/bin/env python3
"""Writes the OOXML element classes from their descriptors (scripts/generate/ooxml_elements/*.txt).

Each descriptor is one family: it becomes engine/ooxml/<family>.h (forward declarations, classes
and fields only) and engine/ooxml/<family>.cpp (constructors, destructors, factories and the parse
hooks as plain chains of name tests). A family marked `hand` is written by hand; its lines only
tell the generator (and the reflection table) what its classes are and read. All families together
give tests/support/ElementReflection_Table.h and .cpp, the table that tests walk element objects with.

A descriptor, line by line (# starts a comment; comment lines right above a class become its
comment in the header):

    family <name> [hand] [folder <dir>] [silent] [quiet]
    class <Class> : <Base> [element "<name>" factory <Factory>] [style <style>]
    hand <Class> : <Base> [element "<name>" factory <Factory> style <style>]
                      (<style>: protocol, own, read, ctext, document or shared)
    group <Root> <Class> <Class> ...                 schema groups: classes on EG_Base or AG_Base
                                                     (engine/ooxml/SchemaGroupBases.h) that answer
                                                     false to whatever they are offered
      attr "<name>" <field> string|bool|int|uint|real [<initial>]
                                                     an attribute the class reads; a number or
                                                     boolean field starts at <initial> (true,
                                                     false or a number) rather than zero
      drop "<name>"                                  an attribute the class accepts and drops: it
                                                     is neither stored nor kept
      child "<name>" <field> <Class>                 one child object, a later one replacing it
      skip "<name>"                                  a child the class accepts and drops: its name
                                                     is tested, no object is made and it is not
                                                     kept
      list "<name>" <field> <Class>                  every such child, in document order
      mixed "<name>" <field> <Class>                 every such child, appended to one list that
                                                     the class's other mixed rows of that field
                                                     share: one list of several kinds, in document
                                                     order, of the nearest common base
      flag <Accessor> <field>                        a read operation answering the class's string
                                                     field through OpenXMLHelper::BoolFromString
      method "<declaration>"                         an operation declared here and written by hand
                                                     (the family's header says in which file)
      pass attributes|children                       the class hands every item of that kind to
                                                     its base; no hook is written for it, since
                                                     the inherited one gives the same result
      tag "<name>" <field>                           one child held tag-only: a plain OpenXMLBase
                                                     over the child's tag, not parsed; several
                                                     tag rows of one field are spellings of one
                                                     child, a later one of either replacing it
      tags "<name>" <field>                          every such child, tag-only, in document order
      mixed "<name>" <field> <Class>|OpenXMLBase     every such child appended to one list of
                                                     mixed classes (OpenXMLBase: tag-only); rows
                                                     of several names share the list, which a
                                                     base class may declare
      text <field>                                   read style: the tag's character text, decoded,
                                                     into a string field (empty, not null, when the
                                                     tag holds none)
      keep children                                  read style: a child that no row names goes to
                                                     ParseSubTag, which keeps it, rather than being
                                                     passed over
      unread <field> string|<Class>                  a field the class declares and never fills
      unreadlist <field> <Class>                     the same for a list
      literal "<text>" <flag>                        style value: "val" equal to the text sets
                                                     the bool flag (the first literal that
                                                     matches decides)
      fallback <flag> "<text>"                       style value: the flag no literal matching
                                                     sets, and the text written when no flag is
      text <field>                                   style text: the string field holding the
                                                     tag's decoded character text
      default "<text>"                               style value: the text written when no flag is
                                                     set, where nothing matching sets no flag
      enum <field> <initial>                         style value: an int code field in place of
                                                     flags, at <initial> after the constructor
      code "<text>" <n>                              style value: "val" equal to the text stores
                                                     the code (the first that matches decides)
      otherwise <n>                                  style value: the code stored when no code
                                                     row matches (a missing "val" too)
      writes "<name>"                                a one-line writer: the element written under
                                                     its parent with this name, as its value kind
                                                     says (boolean, number, "val" text, enum
                                                     literal or character text)
      member "<declaration>"                         a field the class declares and the family's
                                                     hand-written file manages
      releaser <field> <function>                    a held field the destructor gives up through a
                                                     function of the family's hand-written files
                                                     (declared in ChartElementParse.h) in place of
                                                     the shared release

`folder <dir>` puts the family's files under engine/ooxml/<dir>/. `silent`: every class of the
family overrides CreateXMLTag with one that writes nothing. `quiet`: the classes keep the base's
CreateXMLTag, and a class that overrides a parse hook (or hands every item of that kind to its
base with a `pass` row) overrides the matching writer, AddAttributes or AddSubTags, with one that
writes nothing, so that the items it read are not written back half-kept.

Rows are tested in the order written. Style `protocol`: the factory makes the object over the tag
and runs the base's Parse, so every item no class of the chain reads is kept as unrecognised.
Style `ctext`: the factory runs the base's ParseCText in place of Parse, so the object holds the
tag's character text and reads or keeps nothing else. Style `document`: the class stands for a
whole part; its factory takes the part's parsed document (null gives null), makes the object over
the document's root tag whatever its name, keeps the document in m_pXMLDocument (the object owns it
from then on) and runs Parse.
Style `shared`: as `document`, but the factory takes the document as a plain pointer and the
object holds a reference of its own beside the caller's, which it gives up with itself.
Style `read` (the tag-reading style): the factory never runs Parse. It looks each string attribute
up on the tag by its written name, in row order (the class's own rows, then its bases'), through
one ObjectRef holder that each take empties, so an absent attribute gives null and of two of a
name the first is read; then it walks the child tags in document order, testing each against the
child rows (its bases' first, then its own) and storing the first match. What no row names is
passed over: not stored, not kept, and "val" lands nowhere. A base class of this style has no
element or factory; its rows are read by each derived class's factory.
Style `walk`: the factory reads the attributes the class names (dropping the rest), then hands
every child to ParseSubTag, whose chain ends in the base's hook, so a child no class of the chain
names is kept. Style `value`: the factory reads only the first attribute named exactly "val" (its
text converted by the class's one attr row, or matched against its literal rows) and ignores
everything else. Style `text`: the factory holds the tag's decoded character text in the class's
text field (null over a null tag) and reads nothing else. Style `custom`: the factory is declared
and written by hand beside the family; one of a class with child rows walks as style `walk` does
(the reflection table says so of both).
Style `own`: the factory walks the tag's attributes, then its children, through the class's own
chains of name tests only; whatever they do not name is dropped (no hook sees it, nothing is kept,
m_psVal_ is never set).

    python3 scripts/generate/ooxml_elements.py              # rewrite the outputs
    python3 scripts/generate/ooxml_elements.py --out DIR    # write them under DIR instead
    python3 scripts/generate/ooxml_elements.py --check      # regenerate into a temporary folder and
                                                       # exit 1 with a diff when a committed
                                                       # output differs

Exit status 2: a descriptor the generator cannot read.
"""

import argparse
import difflib
import glob
import os
import re
import shlex
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DESCRIPTORS = os.path.join("scripts", "generate", "ooxml_elements")
SOURCE_DIR = os.path.join("engine", "ooxml")
REFLECTION = os.path.join("tests", "support", "ElementReflection_Table.h")
# The table's entries are thousands of small functions: they are compiled once, here, rather than in
# every test and fuzz source that walks element objects.
REFLECTION_SOURCE = os.path.join("tests", "support", "ElementReflection_Table.cpp")
COLUMN_LIMIT = 120
STYLES = ("protocol", "ctext", "document", "shared", "own", "read", "walk", "value", "text", "custom")
# The styles whose object stands for a whole part, made over its document.
PART_STYLES = ("document", "shared")
# The styles whose objects keep what no class of their chain reads.
KEEPING_STYLES = ("protocol", "document", "shared")
ATTRIBUTE_TYPES = {
    # type: (C++ type, initialiser, value from ElementParse)
    "string": ("Ref<String>", "", "StringValue"),
    "bool": ("bool", " = false", "BooleanValue"),
    "int": ("int32_t", " = 0", "NumberValue"),
    "real": ("double", " = 0.0", "RealValue"),
    "uint": ("uint32_t", " = 0", "UnsignedValue"),
}
# Classes the element classes may derive from that no descriptor describes.
OUTSIDE_BASES = {
    "OpenXMLBase": "engine/ooxml/OpenXMLBase.h",
    "DrawingMLBase": "engine/ooxml/OpenXMLBase.h",
    "DiagramMLBase": "engine/ooxml/OpenXMLBase.h",
    "PML_19_2_Base": "engine/ooxml/OpenXMLBase.h",
    "PML_19_3_Base": "engine/ooxml/OpenXMLBase.h",
}
# The roots of the schema group classes, written by hand, and the hooks a group class overrides:
# (offer hook, writer).
GROUP_ROOTS = {
    "EG_Base": ("bool ParseSubTag(XMLTag* tag, Object* context)", "void AddSubTags(XMLTag* tag)"),
    "AG_Base": ("bool ParseAttribute(XMLAttribute* attribute, Object* context)", "void AddAttributes(XMLTag* tag)"),
}
GROUP_HEADER = "engine/ooxml/SchemaGroupBases.h"


class DescriptorError(Exception):
    pass


# Child rows: each makes an object from a child tag.
CHILD_KINDS = ("child", "list", "tag", "tags", "mixed")
TAG_ONLY = "OpenXMLBase"


def family_path(family, suffix):
    parts = [SOURCE_DIR] + ([family.folder] if family.folder else []) + [family.name + suffix]
    return "/".join(parts) if suffix == ".h" else os.path.join(*parts)


FAMILY_LINE = "`family <name> [hand] [folder <dir>] [silent] [quiet]`"


def read_family_line(words, where):
    """`family <name> [hand] [folder <dir>] [silent] [quiet]`: (hand, folder, silent, quiet)"""
    if len(words) < 2:
        raise DescriptorError("%s: expected %s" % (where, FAMILY_LINE))
    hand, folder, silent, quiet = False, None, False, False
    rest = words[2:]
    while rest:
        word = rest.pop(0)
        if word == "hand" and not hand:
            hand = True
        elif word == "silent" and not silent:
            silent = True
        elif word == "quiet" and not quiet:
            quiet = True
        elif word == "folder" and folder is None and rest:
            folder = rest.pop(0)
        else:
            raise DescriptorError("%s: expected %s" % (where, FAMILY_LINE))
    if silent and quiet:
        raise DescriptorError("%s: a family is silent or quiet, not both" % where)
    return hand, folder, silent, quiet


def read_extra_row(words):
    """The rows of tag-only, mixed and unread fields: (kind, name, field, target), or None."""
    if words[0] == "tag" and len(words) == 3:
        return "tag", words[1], words[2], TAG_ONLY
    if words[0] == "tags" and len(words) == 3:
        return "tags", words[1], words[2], TAG_ONLY
    if words[0] == "mixed" and len(words) == 4:
        return tuple(words)
    if words[0] == "text" and len(words) == 2:
        return "text", None, words[1], "string"
    if words[0] in ("unread", "unreadlist") and len(words) == 3:
        return words[0], None, words[1], words[2]
    return None


class Row:
    def __init__(self, kind, name, field, target, initial=None):
        self.kind = kind  # attr, drop, child, skip, list, tag, tags, mixed, unread, unreadlist
        self.name = name
        self.field = field
        self.target = target  # attribute type or element class
        self.initial = initial  # a converted attribute's starting value, when not zero


class ElementClass:
    def __init__(self, family, name, base, hand, comment):
        self.family = family
        self.name = name
        self.base = base
        self.hand = hand
        self.comment = comment
        self.element = None
        self.factory = None
        self.style = None
        self.rows = []
        self.pass_attributes = False
        self.pass_children = False
        self.keep_children = False  # read style: unmatched children go to ParseSubTag
        self.flags = []  # (accessor, field)
        self.methods = []  # declarations written by hand
        self.inherited_fields = set()  # the fields its bases declare (mixed lists join them)
        self.literals = []  # (text, flag) of a value class's enumeration, in matching order
        self.fallback = None  # (flag, text)
        self.default = None  # text written when no flag is set, where no flag is the fallback
        self.enum = None  # (field, initial) of a code enumeration
        self.codes = []  # (text, code) in matching order
        self.otherwise = None  # code when nothing matches
        self.text_field = None
        self.writes = None  # the element name of a one-line writer
        self.members = []  # declarations of fields the hand-written file manages
        self.releasers = {}  # field -> the hand-written function its destructor gives it up through

    def keeps(self):
        return self.style in KEEPING_STYLES

    def keeps_children_only(self):
        """A walking class keeps the children its chain does not name but drops such attributes; so
        does a hand-written factory that walks the children its rows name."""
        return self.style == "walk" or (self.style == "custom" and any(r.kind == "child" for r in self.rows))

    def attributes(self):
        """The attribute rows, dropped ones included, in the order they are tested."""
        return [r for r in self.rows if r.kind in ("attr", "drop")]

    def fields(self):
        """The fields the class declares: a mixed list only at its first row, and only when no base
        declares it."""
        declared, seen = [], set(self.inherited_fields)
        for r in self.rows:
            if r.field is None or r.field in seen:
                continue
            seen.add(r.field)
            declared.append(r)
        return declared

    def children(self):
        return [r for r in self.rows if r.kind in CHILD_KINDS]

    def child_tests(self):
        """The child rows the class's ParseSubTag tests: the children it makes and those it drops."""
        return [r for r in self.rows if r.kind in CHILD_KINDS or r.kind == "skip"]

    def claims(self):
        """The rows a name is tested against (unread fields claim nothing)."""
        return [r for r in self.rows if r.kind not in ("unread", "unreadlist", "text")]

    def has_own_members(self):
        return bool(self.fields()) or self.style in PART_STYLES or bool(chart_member_lines(self))


class Family:
    def __init__(self, name, hand, path):
        self.name = name
        self.hand = hand
        self.path = path
        self.comment = []
        self.classes = []
        self.groups = []  # (root, class)

        self.folder = None
        self.silent = False
        self.quiet = False

    def header(self):
        return family_path(self, ".h")


CLASS_LINE = re.compile(r'^(class|hand)\s+(\w+)\s*:\s*(\w+)(.*)$')


def read_descriptor(path):
    family = None
    comment = []
    current = None
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for number, line in enumerate(lines, 1):
        where = "%s:%d" % (os.path.relpath(path, ROOT), number)
        stripped = line.strip()
        if not stripped:
            if family and not family.classes and comment:
                family.comment = comment
            comment = []
            continue
        if stripped.startswith("#"):
            comment.append(stripped[1:].strip())
            continue
        words = shlex.split(stripped)
        if words[0] == "family":
            if family:
                raise DescriptorError("%s: one family line only" % where)
            hand, folder, silent, quiet = read_family_line(words, where)
            family = Family(words[1], hand, path)
            family.folder, family.silent, family.quiet = folder, silent, quiet
            family.comment = comment
            comment = []
            continue
        if family is None:
            raise DescriptorError("%s: the descriptor must start with its family line" % where)
        if words[0] == "group":
            if family.hand or len(words) < 3 or words[1] not in GROUP_ROOTS:
                raise DescriptorError("%s: expected `group <Root> <Class> ...` with a root of %s in a generated family" %
                                      (where, ", ".join(sorted(GROUP_ROOTS))))
            family.groups += [(words[1], name) for name in words[2:]]
            current = None
            comment = []
            continue
        m = CLASS_LINE.match(stripped)
        if m:
            keyword, name, base, rest = m.groups()
            if (keyword == "hand") != family.hand:
                raise DescriptorError("%s: a hand family has only hand lines, a generated one only class lines" %
                                      where)
            current = ElementClass(family, name, base, keyword == "hand", comment)
            comment = []
            options = shlex.split(rest)
            if len(options) % 2:
                raise DescriptorError("%s: options come in pairs" % where)
            for key, value in zip(options[::2], options[1::2]):
                if key not in ("element", "factory", "style") or getattr(current, key) is not None:
                    raise DescriptorError("%s: unknown or repeated option %r" % (where, key))
                setattr(current, key, value)
            # A root made from a whole document has a style but no factory over a tag.
            if (current.element is None) != (current.factory is None) or (current.element is not None and
                                                                          current.style is None):
                raise DescriptorError("%s: element, factory and style go together" % where)
            if current.style is not None and current.style not in STYLES:
                raise DescriptorError("%s: unknown style %r" % (where, current.style))
            family.classes.append(current)
            continue
        if current is None or not line.startswith(" "):
            raise DescriptorError("%s: a row must be indented under its class" % where)
        if words[0] == "pass" and len(words) == 2 and words[1] in ("attributes", "children"):
            setattr(current, "pass_" + words[1], True)
            continue
        if words[0] == "keep" and words[1:] == ["children"]:
            current.keep_children = True
            continue
        if words[0] == "flag" and len(words) == 3:
            current.flags.append((words[1], words[2]))
            continue
        if words[0] == "method" and len(words) == 2:
            current.methods.append(words[1])
            continue
        if words[0] == "releaser" and len(words) == 3 and words[1] not in current.releasers:
            current.releasers[words[1]] = words[2]
            continue
        if read_chart_row(current, words):
            continue
        extra = read_extra_row(words)
        initial = None
        if extra:
            kind, name, field, target = extra
        elif words[0] in ("drop", "skip") and len(words) == 2:
            kind, name, field, target = words[0], words[1], None, None
        elif words[0] in ("attr", "child", "list", "mixed") and len(words) == 4:
            kind, name, field, target = words
        elif words[0] == "attr" and len(words) == 5:
            kind, name, field, target, initial = words
            if target == "string" or not re.fullmatch(r"true|false|-?[0-9.]+", initial):
                raise DescriptorError("%s: a starting value is true, false or a number, of a converted field" % where)
        else:
            raise DescriptorError("%s: unknown row %r" % (where, stripped))
        if kind == "attr" and target not in ATTRIBUTE_TYPES:
            raise DescriptorError("%s: unknown attribute type %r" % (where, target))
        if kind == "skip" and current.style not in (None,) + KEEPING_STYLES:
            raise DescriptorError("%s: a dropped child belongs to a class that runs Parse" % where)
        is_attribute = kind in ("attr", "drop")
        # Mixed rows share their list; tag rows sharing a field are spellings of one child.
        shared = kind in ("mixed", "tag") and all(r.kind == kind for r in current.rows if r.field == field)
        if any(field is not None and r.field == field and not shared for r in current.rows) or any(
                name is not None and r.name == name and (r.kind in ("attr", "drop")) == is_attribute
                for r in current.rows):
            raise DescriptorError("%s: field or name read twice" % where)
        current.rows.append(Row(kind, name, field, target, initial))
    if family is None:
        raise DescriptorError("%s: no family line" % os.path.relpath(path, ROOT))
    for cls in family.classes:
        check_read_style(cls)
        if (cls.pass_attributes and cls.attributes()) or (cls.pass_children and cls.child_tests()):
            raise DescriptorError("%s: a class that hands every item of a kind to its base reads none itself" %
                                  cls.name)
        for accessor, field in cls.flags:
            if not any(r.field == field and r.kind == "attr" and r.target == "string" for r in cls.rows):
                raise DescriptorError("%s: %s answers no string attribute field of its class" % (cls.name, accessor))
    return family


def check_read_style(cls):
    """The tag-reading style reads strings, children and the tag's text, and nothing else; only it
    has text and keep rows."""
    if cls.style != "read":
        if cls.keep_children or any(r.kind == "text" for r in cls.rows):
            raise DescriptorError("%s: text and keep rows belong to the read style" % cls.name)
        return
    for r in cls.rows:
        if r.kind not in ("attr", "child", "list", "mixed", "text", "unread") or (r.kind == "attr" and
                                                                                    r.target != "string"):
            raise DescriptorError("%s: the read style reads string attributes, children and text only" % cls.name)
        if r.kind == "mixed" and r.target == TAG_ONLY:
            raise DescriptorError("%s: the read style makes no tag-only children" % cls.name)
    if cls.pass_attributes or cls.pass_children or cls.flags:
        raise DescriptorError("%s: the read style has no hooks to pass or flag" % cls.name)


def read_families():
    families = [read_descriptor(p) for p in sorted(glob.glob(os.path.join(ROOT, DESCRIPTORS, "*.txt")))]
    classes = {}
    for family in families:
        for cls in family.classes:
            if cls.name in classes:
                raise DescriptorError("class %s is described twice" % cls.name)
            classes[cls.name] = cls
    for family in families:
        seen = set()
        for cls in family.classes:
            base = classes.get(cls.base)
            if base is None and cls.base not in OUTSIDE_BASES:
                raise DescriptorError("%s: unknown base %s" % (cls.name, cls.base))
            if base is not None and base.family is family and base.name not in seen:
                raise DescriptorError("%s: its base must come first" % cls.name)
            seen.add(cls.name)
            for row in cls.children():
                if row.target == TAG_ONLY and row.kind in ("tag", "tags", "mixed"):
                    continue
                target = classes.get(row.target)
                if target is None or target.factory is None or target.style in PART_STYLES:
                    raise DescriptorError("%s: %s is no class with a factory over a tag" % (cls.name, row.target))
            for row in cls.rows:
                if row.kind == "unread" and row.target != "string" and row.target not in classes:
                    raise DescriptorError("%s: %s is no class" % (cls.name, row.target))
    names = set(classes)
    for family in families:
        for _, name in family.groups:
            if name in names:
                raise DescriptorError("class %s is described twice" % name)
            names.add(name)
    for family in families:
        for cls in family.classes:
            inherited, base = set(), classes.get(cls.base)
            while base is not None:
                inherited |= {r.field for r in base.rows if r.field is not None}
                base = classes.get(base.base)
            cls.inherited_fields = inherited
    return families, classes


def chain_of(name, classes):
    chain = []
    while name in classes:
        chain.append(name)
        name = classes[name].base
    return chain + [name]


def list_element_class(cls, row, classes):
    """The class a list field holds: for a mixed list, the nearest base that all its kinds share."""
    if row.kind != "mixed":
        return row.target
    kinds = [r.target for r in cls.rows if r.field == row.field]
    # A list that holds tag-only children holds plain objects.
    if TAG_ONLY in kinds:
        return TAG_ONLY
    chains = [chain_of(kind, classes) for kind in kinds]
    for name in chains[0]:
        if all(name in c for c in chains[1:]):
            return name
    raise DescriptorError("%s: the kinds of %s share no base" % (cls.name, row.field))


# --- layout -----------------------------------------------------------------------------------


def function(signature, body, indent=""):
    """A definition laid out as clang-format does: one line when it fits and has one statement."""
    if not body:
        return ["%s%s {}" % (indent, signature)]
    if len(body) == 1:
        one = "%s%s { %s }" % (indent, signature, body[0])
        if len(one) <= COLUMN_LIMIT:
            return [one]
    return wrapped_signature(indent, signature) + ["%s    %s" % (indent, b) for b in body] + [indent + "}"]


def wrapped_signature(indent, signature):
    """The opening line of a definition; past the column limit its parameters go on as many lines
    as they need, each aligned after the opening parenthesis, as clang-format lays them."""
    line = "%s%s {" % (indent, signature)
    if len(line) <= COLUMN_LIMIT or "(" not in signature:
        return [line]
    head, parameters = signature.split("(", 1)
    lines, current = [], indent + head + "("
    pieces = parameters.split(", ")
    for i, piece in enumerate(pieces):
        text = piece + ("," if i + 1 < len(pieces) else " {")
        if current.endswith("(") or len(current) + 1 + len(text) <= COLUMN_LIMIT:
            current += ("" if current.endswith("(") else " ") + text
        else:
            lines.append(current)
            current = " " * (len(indent + head) + 1) + text
    return lines + [current]


def if_block(condition, body):
    return ["    if (%s) {" % condition] + ["        " + b for b in body] + ["        return true;", "    }"]


def literal(name):
    return 'u"%s"' % name


def header_includes(family, classes):
    includes = set()
    for cls in family.classes:
        base = classes.get(cls.base)
        if base is None:
            includes.add(OUTSIDE_BASES[cls.base])
        elif base.family is not family:
            includes.add(base.family.header())
        if cls.style in PART_STYLES or any("XMLDocument" in m for m in cls.methods):
            includes.add("engine/containers/XMLDocument.h")
    if family.groups:
        includes.add(GROUP_HEADER)
    if any(r.kind == "attr" and r.target != "string" for c in family.classes for r in c.rows) or any(
            c.enum for c in family.classes):
        includes.add("<cstdint>")
    if any(r.kind in ("list", "tags", "mixed", "unreadlist") for c in family.classes for r in c.rows):
        includes.add("<vector>")
    return includes


def include_lines(includes):
    system = sorted(i for i in includes if i.startswith("<"))
    local = sorted(i for i in includes if not i.startswith("<"))
    lines = ["#include %s" % i for i in system]
    if system and local:
        lines.append("")
    lines += ['#include "%s"' % i for i in local]
    return lines


def about(family):
    return "// Generated by scripts/generate/ooxml_elements.py from %s: do not edit by hand." % (
        os.path.relpath(family.path, ROOT))


def comment_lines(texts, indent=""):
    return ["%s// %s" % (indent, t) if t else indent + "//" for t in texts]


def field_declaration(cls, row, classes):
    if row.kind in ("attr", "text") or (row.kind == "unread" and row.target in ATTRIBUTE_TYPES):
        cpp, init, _ = ATTRIBUTE_TYPES[row.target]
        if row.initial is not None:
            init = " = %s" % row.initial
        return "    %s %s%s;" % (cpp, row.field, init)
    if row.kind in ("child", "tag", "unread"):
        return "    Ref<%s> %s;" % (row.target, row.field)
    return "    std::vector<Ref<%s>> %s;" % (list_element_class(cls, row, classes), row.field)


def factory_signature(cls, qualified=""):
    source = {"document": "Ref<XMLDocument> document", "shared": "XMLDocument* document"}.get(cls.style, "XMLTag* tag")
    context = " context"
    if cls.style == "read" and qualified and not read_style_uses_context(cls):
        context = ""
    return "Ref<%s> %s%s(%s, Object*%s)" % (cls.name, qualified, cls.factory, source, context)


def referenced_classes(family):
    """The element classes the family's fields hold, forward-declared in its header."""
    return sorted({r.target for c in family.classes for r in c.rows
                   if r.kind in ("child", "list", "mixed", "unread", "unreadlist") and r.target != TAG_ONLY and
                   r.target not in ATTRIBUTE_TYPES})


def own_walk_declarations(cls):
    """What an own-walk class declares in place of the parse hooks: its chains, which no hook runs."""
    out = []
    if cls.attributes():
        out.append("    void ReadOwnAttribute(XMLAttribute* attribute, Object* context);")
    if cls.children():
        out.append("    void ReadOwnSubTag(XMLTag* tag, Object* context);")
    return out


def silent_declaration(family):
    return ["    void CreateXMLTag(XMLTag*) override {}"] if family.silent else []


def quiet_declarations(cls):
    """A quiet family's writers: emptied exactly where the class overrides the matching parse hook
    (a pass row counts, since the hook it spares would hand every item on unchanged)."""
    if not cls.family.quiet:
        return []
    out = []
    if cls.attributes() or cls.pass_attributes:
        out.append("    void AddAttributes() override {}")
    if cls.child_tests() or cls.pass_children:
        out.append("    void AddSubTags() override {}")
    return out


def make_child_expression(row, classes):
    if row.target == TAG_ONLY:
        return "MakeOpenXMLElement<OpenXMLBase>(tag)"
    return "%s::%s(tag, context)" % (row.target, classes[row.target].factory)


def store_child_statement(row, classes):
    made = make_child_expression(row, classes)
    if row.kind in ("child", "tag"):
        return "%s = %s;" % (row.field, made)
    return "OpenXMLAppendChild(%s, %s, m_pXMLTag);" % (row.field, made)


def own_walk_definitions(cls, classes, with_children=True):
    """The own walk's two chains: a name that matches is stored, any other is dropped."""
    out = []
    name = cls.name
    if cls.attributes():
        body = []
        for row in cls.attributes():
            store = [] if row.kind == "drop" else [
                "%s = ElementParse::%s(attribute);" % (row.field, ATTRIBUTE_TYPES[row.target][2])]
            body += if_return_block("attributeName.Is(%s)" % literal(row.name), store)
        out += ["void %s::ReadOwnAttribute(XMLAttribute* attribute, Object*) {" % name, ATTRIBUTE_NAME_LINE]
        out += body + ["}", ""]
    if cls.children() and with_children:
        body = []
        for row in cls.children():
            body += if_return_block("tagName.Is(%s)" % literal(row.name),
                                    [store_child_statement(row, classes)])
        uses_context = any(r.target != TAG_ONLY for r in cls.children())
        out += ["void %s::ReadOwnSubTag(XMLTag* tag, Object*%s) {" % (name, " context" if uses_context else ""),
                TAG_NAME_LINE]
        out += body + ["}", ""]
    return out


def read_style_chain(cls, classes):
    """The class and those of its bases that read in the same style: a read-style base has no
    factory of its own, so its rows are read by each derived class's factory."""
    chain = []
    while cls is not None and cls.style == "read":
        chain.append(cls)
        cls = classes.get(cls.base)
    return chain


def read_style_rows(cls, classes):
    """(attributes, children, texts, keep): attributes the class's own first, then its bases';
    children the bases' first, then its own."""
    chain = read_style_chain(cls, classes)
    attributes = [r for c in chain for r in c.rows if r.kind == "attr"]
    children = [r for c in reversed(chain) for r in c.children()]
    texts = [r for c in chain for r in c.rows if r.kind == "text"]
    return attributes, children, texts, any(c.keep_children for c in chain)


def read_style_uses_context(cls):
    # Recorded when the factory body is written; a class with no children passes no context on.
    return getattr(cls, "read_uses_context", True)


def read_style_factory_body(cls, classes):
    """The tag-reading factory: each attribute looked up by name in table order through one holder
    that each take empties, then the children walked in document order and matched in table
    order; what matches nothing is passed over (or, with `keep children`, handed to ParseSubTag).
    Parse never runs, so nothing else is kept and "val" lands nowhere."""
    name = cls.name
    attributes, children, texts, keep = read_style_rows(cls, classes)
    body = ["Ref<%s> element = MakeOpenXMLElement<%s>(tag);" % (name, name), "if (!tag) return element;"]
    if attributes:
        body.append("ObjectRef holder;")
        body += ["element->%s = ElementParse::TakeAttribute(tag, %s, holder);" % (r.field, literal(r.name))
                 for r in attributes]
    body += ["element->%s = tag->GetCText(true);" % r.field for r in texts]
    if children or keep:
        body.append("for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) {")
        body.append("    XMLTag* child = tag->GetSubTag(i);")
        if children:
            body.append("    const ElementParse::ItemName childName(child);")
        for r in children:
            made = "%s::%s(child, context)" % (r.target, classes[r.target].factory)
            store = ("element->%s = %s;" % (r.field, made) if r.kind == "child"
                     else "OpenXMLAppendChild(element->%s, %s, tag);" % (r.field, made))
            body += ["    if (childName.Is(%s)) {" % literal(r.name), "        " + store,
                     "        continue;", "    }"]
        if keep:
            body.append("    element->ParseSubTag(child, context);")
        body.append("}")
    if len(body) == 2:
        # Nothing to read: the object over its tag is all there is.
        body = body[:1]
    body.append("return element;")
    cls.read_uses_context = bool(children or keep)
    return body


# --- the chart element styles ---------------------------------------------------------------
# Walking classes, value elements (boolean, number, "val" text, enumeration), text elements and
# their one-line writers. Kept apart from the other styles so that each reads on its own.

CHART_STYLES = ("walk", "value", "text", "custom")
CHART_PARSE_HEADER = "engine/ooxml/charts/ChartElementParse.h"


def read_chart_row(cls, words):
    """The rows only the chart styles read; true when the row was one of them."""
    kind = words[0]
    if kind == "literal" and len(words) == 3:
        cls.literals.append((words[1], words[2]))
    elif kind == "fallback" and len(words) == 3 and cls.fallback is None:
        cls.fallback = (words[1], words[2])
    elif kind == "text" and len(words) == 2 and cls.style == "text" and cls.text_field is None:
        cls.text_field = words[1]
    elif kind == "writes" and len(words) == 2 and cls.writes is None:
        cls.writes = words[1]
    elif kind == "member" and len(words) == 2:
        cls.members.append(words[1])
    elif read_chart_code_row(cls, words):
        pass
    else:
        return False
    if kind in ("literal", "fallback", "default", "enum", "code", "otherwise") and cls.style != "value":
        raise DescriptorError("%s: literals belong to a value class" % cls.name)
    return True


def read_chart_code_row(cls, words):
    """The enumeration rows beside the flags: a written text with no fallback flag, and int codes."""
    kind = words[0]
    if kind == "default" and len(words) == 2 and cls.default is None and cls.fallback is None:
        cls.default = words[1]
    elif kind == "enum" and len(words) == 3 and cls.enum is None and re.fullmatch(r"-?\d+", words[2]):
        cls.enum = (words[1], int(words[2]))
    elif kind == "code" and len(words) == 3 and re.fullmatch(r"-?\d+", words[2]):
        cls.codes.append((words[1], int(words[2])))
    elif kind == "otherwise" and len(words) == 2 and cls.otherwise is None and re.fullmatch(r"-?\d+", words[1]):
        cls.otherwise = int(words[1])
    else:
        return False
    return True


def chart_code_factory_lines(cls):
    """A code enumeration's parse: the first code row whose text matches, else the otherwise code."""
    if cls.enum is None or not cls.codes or cls.otherwise is None or cls.literals or cls.rows:
        raise DescriptorError("%s: a code enumeration has one enum, code rows and an otherwise row only" % cls.name)
    field = cls.enum[0]
    body = []
    for i, (text, code) in enumerate(cls.codes):
        keyword = "if" if i == 0 else "else if"
        body.append("%s (ChartElementParse::IsLiteral(value.get(), %s)) element->%s = %d;" %
                    (keyword, literal(text), field, code))
    body.append("else element->%s = %d;" % (field, cls.otherwise))
    return body


def fallback_text(cls):
    """What an enumeration's writer gives when no flag is set."""
    if cls.fallback:
        return cls.fallback[1]
    if cls.default is not None:
        return cls.default
    raise DescriptorError("%s: a written enumeration needs a fallback or a default text" % cls.name)


def enum_flags(cls):
    flags = [flag for _, flag in cls.literals]
    if cls.fallback and cls.fallback[0] not in flags:
        flags.append(cls.fallback[0])
    return flags


def chart_member_lines(cls):
    lines = ["    bool %s = false;" % flag for flag in enum_flags(cls)]
    if cls.enum:
        lines.append("    int32_t %s = %d;" % cls.enum)
    if cls.text_field:
        lines.append("    Ref<String> %s;" % cls.text_field)
    return lines + ["    %s;" % m for m in cls.members]


def writes_itself(cls):
    # A class that overrides SetupXMLTag writes through the writer its base has.
    return cls.writes is not None or any("CreateXMLTag(" in m or "SetupXMLTag() override" in m for m in cls.methods)


def chart_hook_declarations(cls):
    out = []
    if cls.style in ("walk", "custom"):
        if cls.attributes():
            out.append("    void ReadOwnAttribute(XMLAttribute* attribute, Object* context);")
        if cls.children():
            out.append("    bool ParseSubTag(XMLTag* tag, Object* context) override;")
    return out


def chart_writer_declaration(cls):
    return ["    void CreateXMLTag(XMLTag* parent) override;"] if cls.writes else []


def value_row(cls):
    rows = [r for r in cls.rows if r.kind == "attr"]
    if cls.enum:
        return None
    if cls.literals:
        if rows:
            raise DescriptorError("%s: an enumeration has literals and no attr row" % cls.name)
        return None
    if len(rows) != 1 or rows[0].name != "val" or len(cls.rows) != 1:
        raise DescriptorError("%s: a value class reads one attr \"val\" row and nothing else" % cls.name)
    return rows[0]


def chart_factory_definition(cls):
    name = cls.name
    signature = factory_signature(cls, name + "::")
    if cls.style == "custom":
        return []  # written by hand beside the family
    if cls.style in ("value", "text"):
        signature = signature.replace("Object* context", "Object*")  # they hand nothing on
    body = ["Ref<%s> element = MakeOpenXMLElement<%s>(tag);" % (name, name)]
    if cls.style == "walk":
        body.append("ChartElementParse::Walk(*element, tag, context);")
    elif cls.style == "text":
        body.append("if (tag) element->%s = OpenXMLTagText(tag);" % cls.text_field)
    else:
        body.append("const Ref<String> value = ChartElementParse::ValText(tag);")
        row = value_row(cls)
        if cls.enum:
            body += chart_code_factory_lines(cls)
        elif row is None:
            for i, (text, flag) in enumerate(cls.literals):
                keyword = "if" if i == 0 else "else if"
                body.append("%s (ChartElementParse::IsLiteral(value.get(), %s)) element->%s = true;" %
                            (keyword, literal(text), flag))
            if cls.fallback:
                body.append("else element->%s = true;" % cls.fallback[0])
        else:
            convert = {"string": "value", "bool": "OpenXMLHelper::BoolFromString(value.get())",
                       "int": "OpenXMLHelper::NumberFromString(value.get())",
                       "uint": "static_cast<uint32_t>(OpenXMLHelper::NumberFromString(value.get()))"}
            if row.target not in convert:
                raise DescriptorError("%s: a value of type %s has no rule" % (name, row.target))
            body.append("element->%s = %s;" % (row.field, convert[row.target]))
    body.append("return element;")
    return function(signature, body) + [""]


def chart_writer_definition(cls):
    """The one-line writer of a value or text class: its element under the parent, as its kind says."""
    if not cls.writes:
        return []
    name = literal(cls.writes)
    head = "static const Ref<String> kName = String::literal(%s);" % name
    if cls.style == "text":
        body = [head, "CreateCTextXMLTag(kName.get(), %s.get(), parent);" % cls.text_field]
    elif cls.style == "value" and cls.literals:
        chosen = "%s" % literal(fallback_text(cls))
        for text, flag in reversed(cls.literals):
            chosen = "%s ? %s : %s" % (flag, literal(text), chosen)
        body = [head, "CreateValXMLTag(kName.get(), String::literal(%s).get(), parent);" % chosen]
    elif cls.style == "value":
        row = value_row(cls)
        if row.target == "bool":
            body = [head, "CreateBooleanValXMLTag(kName.get(), %s, parent);" % row.field]
        elif row.target in ("int", "uint"):
            body = [head, "CreateNumberValXMLTag(kName.get(), static_cast<int32_t>(%s), parent);" % row.field]
        else:
            body = [head, "CreateValXMLTag(kName.get(), %s.get(), parent);" % row.field]
    else:
        raise DescriptorError("%s: a one-line writer belongs to a value or text class" % cls.name)
    return function("void %s::CreateXMLTag(XMLTag* parent)" % cls.name, body) + [""]


# A hook's chain tests the item's name fetched once (see ElementParse::ItemName).
ATTRIBUTE_NAME_LINE = "    const ElementParse::ItemName attributeName(attribute);"
TAG_NAME_LINE = "    const ElementParse::ItemName tagName(tag);"


def if_return_block(condition, body):
    return ["    if (%s) {" % condition] + ["        " + b for b in body] + ["        return;", "    }"]


def write_header(family, classes):
    out = ["#pragma once", about(family)]
    out += comment_lines(family.comment)
    out += include_lines(header_includes(family, classes))
    out += ["", "namespace tsr {", ""]
    referenced = set(referenced_classes(family))
    referenced |= {list_element_class(c, r, classes) for c in family.classes for r in c.fields() if r.kind == "mixed"}
    referenced = sorted(referenced - {TAG_ONLY})
    out += ["class %s;" % name for name in referenced]
    if referenced:
        out.append("")
    for cls in family.classes:
        out += comment_lines(cls.comment)
        out.append("class %s : public %s {" % (cls.name, cls.base))
        out.append("public:")
        if cls.style in PART_STYLES:
            source = "Ref<XMLDocument>" if cls.style == "document" else "XMLDocument*"
            out.append("    explicit %s(%s document);" % (cls.name, source))
            out.append("    ~%s() override;" % cls.name)
        elif cls.has_own_members():
            out.append("    explicit %s(XMLTag* tag);" % cls.name)
            out.append("    ~%s() override;" % cls.name)
        else:
            out.append("    using %s::%s;" % (cls.base, cls.base))
        if cls.factory:
            out.append("    static %s;" % factory_signature(cls))
        if cls.style == "own":
            out += own_walk_declarations(cls)
        elif cls.style == "read":
            pass
        elif cls.style in CHART_STYLES:
            out += chart_hook_declarations(cls)
        else:
            if cls.attributes():
                out.append("    bool ParseAttribute(XMLAttribute* attribute, Object* context) override;")
            if cls.child_tests():
                out.append("    bool ParseSubTag(XMLTag* tag, Object* context) override;")
        for accessor, _ in cls.flags:
            out.append("    bool %s() const;" % accessor)
        for declaration in cls.methods:
            out.append("    %s;" % declaration)
        out += chart_writer_declaration(cls)
        if not writes_itself(cls):
            out += silent_declaration(family)
        out += quiet_declarations(cls)
        if cls.fields() or cls.style in PART_STYLES or chart_member_lines(cls):
            out.append("")
        if cls.style in PART_STYLES:
            # First of the fields, so that it is given up after every object made over its tree.
            out.append("    Ref<XMLDocument> m_pXMLDocument;")
        out += chart_member_lines(cls)
        out += [field_declaration(cls, r, classes) for r in cls.fields()]
        out += ["};", ""]
    for root, name in family.groups:
        offer, writer = GROUP_ROOTS[root]
        out.append("class %s : public %s {" % (name, root))
        out.append("public:")
        out.append("    %s override;" % offer)
        out.append("    %s override;" % writer)
        out += ["};", ""]
    out.append("}  // namespace tsr")
    return out


def held_fields(cls):
    """The fields of the class that hold objects (strings, children, lists), in declaration order."""
    held = [cls.text_field] if cls.text_field else []
    for r in cls.fields():
        if r.kind in ("attr", "text") or (r.kind == "unread" and r.target in ATTRIBUTE_TYPES):
            if r.target == "string":
                held.append(r.field)
        else:
            held.append(r.field)
    return held


def destructor_definition(cls):
    """The destructor: what only the element holds ends without atomic steps on its counts, and the
    subtree's region blocks go back in one step (OpenXMLOwnedRelease); the document of a part, a
    member, is given up after them."""
    held = held_fields(cls)
    if not held and not cls.releasers:
        return ["%s::~%s() = default;" % (cls.name, cls.name)]
    unknown = sorted(set(cls.releasers) - set(held))
    if unknown:
        raise DescriptorError("%s: a releaser names no field the class holds: %s" % (cls.name, ", ".join(unknown)))
    body = ["const OpenXMLOwnedRelease release;"] + [
        "%s(%s);" % (cls.releasers[field], field) if field in cls.releasers else "release(%s);" % field
        for field in held]
    return function("%s::~%s()" % (cls.name, cls.name), body)


def write_source(family, classes):
    out = ['#include "%s"' % family.header(), about(family), ""]
    includes = set()
    if family.classes:
        includes.add("engine/ooxml/ElementParse.h")
    if any(c.style == "document" for c in family.classes):
        includes.add("<utility>")
    if any(c.style in ("walk", "value") for c in family.classes):
        includes.add(CHART_PARSE_HEADER)
    for cls in family.classes:
        for row in cls.children():
            if row.target == TAG_ONLY:
                continue
            target = classes[row.target].family
            if target is not family:
                includes.add(target.header())
        for row in cls.rows:
            if row.kind in ("unread", "unreadlist") and row.target in classes:
                if classes[row.target].family is not family:
                    includes.add(classes[row.target].family.header())
    out += include_lines(includes)
    if includes:
        out.append("")
    out += ["namespace tsr {", ""]
    for cls in family.classes:
        name, base = cls.name, cls.base
        if cls.style == "document":
            out.append("%s::%s(Ref<XMLDocument> document)" % (name, name))
            out.append("    : %s(document->GetRootTag()), m_pXMLDocument(std::move(document)) {}" % base)
            out += destructor_definition(cls)
            out.append("")
        elif cls.style == "shared":
            # The caller keeps its own reference: the object takes one more, not the caller's.
            one = "%s::%s(XMLDocument* document) : %s(document->GetRootTag()), m_pXMLDocument(document) {}" % (
                name, name, base)
            if len(one) <= COLUMN_LIMIT:
                out.append(one)
            else:
                out.append("%s::%s(XMLDocument* document)" % (name, name))
                out.append("    : %s(document->GetRootTag()), m_pXMLDocument(document) {}" % base)
            out += destructor_definition(cls)
            out.append("")
        elif cls.has_own_members():
            out.append("%s::%s(XMLTag* tag) : %s(tag) {}" % (name, name, base))
            out += destructor_definition(cls)
            out.append("")
        if cls.factory and cls.style in CHART_STYLES:
            out += chart_factory_definition(cls)
        elif cls.factory:
            if cls.style in PART_STYLES:
                argument = "std::move(document)" if cls.style == "document" else "document"
                body = ["if (!document) return nullptr;",
                        "Ref<%s> element = MakeOpenXMLElement<%s>(%s);" % (name, name, argument),
                        "element->Parse(context);", "return element;"]
            elif cls.style == "read":
                body = read_style_factory_body(cls, classes)
            else:
                run = {"ctext": "element->ParseCText(context);",
                       "own": "ElementParse::WalkOwn(*element, tag, context);"}.get(cls.style, "element->Parse(context);")
                body = ["Ref<%s> element = MakeOpenXMLElement<%s>(tag);" % (name, name), run, "return element;"]
            out += function(factory_signature(cls, name + "::"), body)
            out.append("")
        if cls.style in ("own", "read"):
            out += own_walk_definitions(cls, classes) if cls.style == "own" else []
            continue
        out += chart_writer_definition(cls)
        if cls.style in ("value", "text"):
            continue
        if cls.style in ("walk", "custom") and cls.attributes():
            out += own_walk_definitions(cls, classes, with_children=False)
        if cls.attributes() and cls.style not in ("walk", "custom"):
            body = []
            for row in cls.attributes():
                store = [] if row.kind == "drop" else [
                    "%s = ElementParse::%s(attribute);" % (row.field, ATTRIBUTE_TYPES[row.target][2])]
                body += if_block("attributeName.Is(%s)" % literal(row.name), store)
            signature = "bool %s::ParseAttribute(XMLAttribute* attribute, Object* context)" % name
            tail = "return %s::ParseAttribute(attribute, context);" % base
            out += ["%s {" % signature, ATTRIBUTE_NAME_LINE] + body + ["    " + tail, "}"]
            out.append("")
        if cls.child_tests():
            body = []
            for row in cls.child_tests():
                store = [] if row.kind == "skip" else [store_child_statement(row, classes)]
                body += if_block("tagName.Is(%s)" % literal(row.name), store)
            signature = "bool %s::ParseSubTag(XMLTag* tag, Object* context)" % name
            tail = "return %s::ParseSubTag(tag, context);" % base
            out += ["%s {" % signature, TAG_NAME_LINE] + body + ["    " + tail, "}"]
            out.append("")
        for accessor, field in cls.flags:
            out += function("bool %s::%s() const" % (name, accessor),
                            ["return OpenXMLHelper::BoolFromString(%s.get());" % field])
            out.append("")
    for root, name in family.groups:
        offer, writer = GROUP_ROOTS[root]
        hook = offer.split("(")[0].split()[-1]
        arguments = ", ".join(a.split()[-1].lstrip("*") for a in offer.split("(")[1].rstrip(")").split(","))
        offer_definition = offer.replace(hook + "(", "%s::%s(" % (name, hook), 1)
        out += function(offer_definition, ["return %s::%s(%s);" % (root, hook, arguments)])
        writer_hook = writer.split("(")[0].split()[-1]
        out += function(writer.replace(writer_hook + "(", "%s::%s(" % (name, writer_hook), 1).replace(" tag)", ")"),
                        [])
        out.append("")
    out.append("}  // namespace tsr")
    return out


def reflection_reader(cls, row):
    cast = "static_cast<const %s*>(e)->%s" % (cls.name, row.field)
    if row.kind == "mixed" or (row.kind == "tag" and sum(r.field == row.field for r in cls.rows) > 1):
        # The members of this row's name, so that each row stands for its own kind or spelling.
        return "nullptr, nullptr, [](const OpenXMLBase* e) { return ReflectedObjectsNamed(%s, %s); }" % (
            cast, literal(row.name))
    if row.kind == "attr" and row.target == "string":
        return "nullptr, [](const OpenXMLBase* e) -> const String* { return %s.get(); }, nullptr" % cast
    if row.kind == "attr":
        return "[](const OpenXMLBase* e) { return static_cast<double>(%s); }, nullptr, nullptr" % cast
    return "nullptr, nullptr, [](const OpenXMLBase* e) { return ReflectedObjects(%s); }" % cast


REFLECTION_ABOUT = ["// Generated by scripts/generate/ooxml_elements.py from scripts/generate/ooxml_elements/*.txt: do not edit by hand.",
                    "// Every element class: what it claims, the fields it reads them into, how it is made and what",
                    "// it may drop. Tests walk element objects with it (ElementReflection.h)."]


def write_reflection_header(families):
    out = ["#pragma once"] + REFLECTION_ABOUT
    includes = {"tests/support/ElementReflection.h"} | {f.header() for f in families}
    out += include_lines(includes)
    out += ["", "namespace tsr::testing {", "",
            "const std::vector<ReflectedClass>& ReflectedClasses();",
            "// The schema group classes, which stand outside the element classes: each made empty.",
            "const std::vector<ReflectedGroup>& ReflectedGroups();", "",
            "}  // namespace tsr::testing"]
    return out


def write_reflection(families, classes):
    out = REFLECTION_ABOUT + ['#include "tests/support/ElementReflection_Table.h"']
    out += ["", "namespace tsr::testing {", "",
            "// clang-format off",
            "const std::vector<ReflectedClass>& ReflectedClasses() {",
            "    static const std::vector<ReflectedClass> table = {"]
    for family in families:
        for cls in family.classes:
            parse = "nullptr"
            if cls.factory and cls.style not in PART_STYLES:
                parse = "[](XMLTag* t, Object* c) -> Ref<OpenXMLBase> { return %s::%s(t, c); }" % (cls.name, cls.factory)
            element = literal(cls.element) if cls.element else "nullptr"
            out.append('        {"%s", "%s", %s, %s, %s, {' % (cls.name, cls.base, element, parse,
                                                             "true" if cls.keeps() else "false"))
            for row in cls.claims():
                if row.kind in ("drop", "skip"):
                    kind = "ReflectedKind::Dropped" if row.kind == "drop" else "ReflectedKind::DroppedChild"
                    out.append('            {%s, %s, "", nullptr, nullptr, nullptr, nullptr},' %
                               (literal(row.name), kind))
                    continue
                kind = {"child": "ReflectedKind::Child", "tag": "ReflectedKind::Child"}.get(
                    row.kind, "ReflectedKind::List" if row.kind in ("list", "tags", "mixed") else None)
                if kind is None:
                    kind = "ReflectedKind::Text" if row.target == "string" else "ReflectedKind::Converted"
                target = '"%s"' % row.target if row.kind != "attr" else "nullptr"
                out.append('            {%s, %s, "%s", %s, %s},' % (literal(row.name), kind, row.field, target,
                                                                  reflection_reader(cls, row)))
            if cls.style == "read":
                out.append("        }, %s, true}," % ("true" if cls.keep_children else "false"))
            else:
                out.append("        }, true}," if cls.keeps_children_only() else "        }},")
    out += reflection_tag_only_entry(families)
    out += ["    };", "    return table;", "}", ""]
    out += ["const std::vector<ReflectedGroup>& ReflectedGroups() {",
            "    static const std::vector<ReflectedGroup> table = {"]
    for family in families:
        for root, name in family.groups:
            out.append('        {"%s", "%s", []() -> Ref<Object> { return make<%s>(); }},' % (name, root, name))
    out += ["    };", "    return table;", "}", "// clang-format on", "", "}  // namespace tsr::testing"]
    return out


def reflection_tag_only_entry(families):
    """A tag-only child is a plain OpenXMLBase that reads and keeps nothing: its entry lets a walk
    reach it like any other class."""
    if not any(r.target == TAG_ONLY for f in families for c in f.classes for r in c.children()):
        return []
    return ['        {"%s", "", nullptr, nullptr, false, {}},' % TAG_ONLY]


def build(families, classes):
    outputs = {}
    for family in families:
        if family.hand:
            continue
        outputs[family_path(family, ".h")] = write_header(family, classes)
        outputs[family_path(family, ".cpp")] = write_source(family, classes)
    outputs[REFLECTION] = write_reflection_header(families)
    outputs[REFLECTION_SOURCE] = write_reflection(families, classes)
    return {path: "\n".join(lines) + "\n" for path, lines in outputs.items()}


def write_all(outputs, root):
    for path, text in outputs.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        old = None
        if os.path.exists(full):
            with open(full, encoding="utf-8") as f:
                old = f.read()
        if old != text:
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)


def check(outputs):
    """Regenerates into a temporary folder and compares every output with the committed one."""
    status = 0
    with tempfile.TemporaryDirectory() as folder:
        write_all(outputs, folder)
        for path in sorted(outputs):
            with open(os.path.join(folder, path), encoding="utf-8") as f:
                fresh = f.read()
            committed_path = os.path.join(ROOT, path)
            committed = ""
            if os.path.exists(committed_path):
                with open(committed_path, encoding="utf-8") as f:
                    committed = f.read()
            if fresh != committed:
                status = 1
                sys.stdout.writelines(difflib.unified_diff(committed.splitlines(True), fresh.splitlines(True),
                                                           "committed/" + path, "generated/" + path))
    if status:
        print("ooxml_elements: committed outputs differ from the descriptors; run scripts/generate/ooxml_elements.py")
    return status


def main():
    parser = argparse.ArgumentParser(description="Writes the OOXML element classes from their descriptors.")
    parser.add_argument("--check", action="store_true", help="write nothing; exit 1 when an output is stale")
    parser.add_argument("--out", help="write the outputs under this folder instead of the repository")
    args = parser.parse_args()
    try:
        families, classes = read_families()
        outputs = build(families, classes)
    except DescriptorError as error:
        print("ooxml_elements: %s" % error, file=sys.stderr)
        return 2
    if args.check:
        return check(outputs)
    write_all(outputs, args.out or ROOT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
