#!/usr/bin/python3
"""Writes the built-in blank slide show every new presentation starts from: the records of its
"Current User" and "PowerPoint Document" streams, laid out by the format's published structures
with struct, as two byte arrays in engine/formats/ppt/PPTBlankPresentation.generated.cpp. The
program packs them into a compound file when a new presentation is made.

usage: ppt_blank.py            rewrite the generated file
       ppt_blank.py --check    write nothing; exit 1 with a diff when the file is out of date

The content: a document of 8192 x 6144 master units (notes 4320 x 5760) with two fonts, default
text exceptions and the "other" master style; one main master (persist id 2, master id
0x80000000) with a title and a body placeholder and its master styles; a notes master (persist id
3) with the slide image and notes body placeholders; one slide (persist id 4, slide id 0x100)
following the master, empty; one persist directory (ids 1 to 4 and the unused id 4002) and one
user edit whose persist id seed is 4002.
"""
import difflib
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TARGET = os.path.join(ROOT, "engine", "formats", "ppt", "PPTBlankPresentation.generated.cpp")
USER_NAME = "Tessary Software"  # 16 characters


def record(kind, body, ver=0, instance=0):
    return struct.pack("<HHI", (instance << 4) | ver, kind, len(body)) + body


def container(kind, children, instance=0):
    return record(kind, b"".join(children), 0xF, instance)


def utf16(text):
    return text.encode("utf-16-le")


# ---- text formatting: exceptions with the few values a master style needs ----------------------

def cf_exception(font=None, size=None, color=None):
    mask, fields = 0, b""
    if font is not None:
        mask |= 0x10000
        fields += struct.pack("<H", font)
    if size is not None:
        mask |= 0x20000
        fields += struct.pack("<H", size)
    if color is not None:
        mask |= 0x40000
        fields += bytes(color)
    return struct.pack("<I", mask) + fields


def pf_exception(align=None, left=None, indent=None):
    mask, fields = 0, b""
    if align is not None:
        mask |= 0x800
        fields += struct.pack("<H", align)
    if left is not None:
        mask |= 0x100
        fields += struct.pack("<H", left)
    if indent is not None:
        mask |= 0x400
        fields += struct.pack("<H", indent)
    return struct.pack("<I", mask) + fields


SCHEME_TEXT = (0, 0, 0, 1)  # the scheme's text colour


def master_style(instance, levels):
    """levels: (align, left, indent, size) per level; types 5 and above carry level numbers."""
    body = struct.pack("<H", len(levels))
    for number, (align, left, indent, size) in enumerate(levels):
        if instance >= 5:
            body += struct.pack("<H", number)
        body += pf_exception(align, left, indent) + cf_exception(0, size, SCHEME_TEXT)
    return record(0x0FA3, body, 0, instance)


BODY_LEVELS = [(0, 0, 0, 32), (0, 576, 576, 28), (0, 1152, 1152, 24), (0, 1728, 1728, 20), (0, 2304, 2304, 20)]
NOTES_LEVELS = [(0, 0, 0, 12), (0, 576, 576, 12), (0, 1152, 1152, 12), (0, 1728, 1728, 12), (0, 2304, 2304, 12)]


def font_entity(index, name):
    face = utf16(name).ljust(64, b"\0")
    # ANSI character set, no embedding, a TrueType font, variable pitch of the Swiss family
    return record(0x0FB7, face + bytes([0, 0, 4, 0x22]), 0, index)


# ---- OfficeArt drawings --------------------------------------------------------------------------

def shape(spid, flags, kind=1, children=()):
    fsp = record(0xF00A, struct.pack("<II", spid, flags), 2, kind)
    return container(0xF004, [fsp] + list(children))


def patriarch(spid):
    return container(0xF004, [record(0xF009, struct.pack("<iiii", 0, 0, 0, 0), 1), shape_record(spid, 0x5)])


def shape_record(spid, flags, kind=0):
    return record(0xF00A, struct.pack("<II", spid, flags), 2, kind)


def background(spid):
    # filled with the scheme's background colour
    options = struct.pack("<HI", 0x0181, 0x08000000) + struct.pack("<HI", 0x01BF, 0x00100010)
    return shape(spid, 0xC00, 1, [record(0xF00B, options, 3, 2)])


def anchor(top, left, right, bottom):
    return record(0xF010, struct.pack("<hhhh", top, left, right, bottom))


def placeholder_data(placement, position):
    return container(0xF011, [record(0x0BC3, struct.pack("<iBBH", position, placement, 0, 0))])


def text_box(text_type, paragraphs):
    """The paragraphs' text with one run per paragraph (its level) and one character run."""
    text = "\r".join(p for p, _ in paragraphs)
    runs = b""
    for number, (paragraph, level) in enumerate(paragraphs):
        count = len(paragraph) + 1
        runs += struct.pack("<IH", count, level) + struct.pack("<I", 0)
    style = runs + struct.pack("<I", len(text) + 1) + struct.pack("<I", 0)
    return container(0xF00D, [
        record(0x0F9F, struct.pack("<I", text_type)),
        record(0x0FA0, utf16(text)),
        record(0x0FA1, style),
    ])


def placeholder(spid, placement, position, box, text_type=None, paragraphs=()):
    children = [anchor(*box), placeholder_data(placement, position)]
    if text_type is not None:
        children.append(text_box(text_type, paragraphs))
    return shape(spid, 0xA00, 1, children)


def drawing(drawing_id, shapes, last_spid, background_spid=None):
    count = len(shapes) + 1 + (background_spid is not None)
    fdg = record(0xF008, struct.pack("<II", count, last_spid), 0, drawing_id)
    children = [fdg, container(0xF003, [patriarch(drawing_id * 1024)] + shapes)]
    if background_spid is not None:
        children.append(background(background_spid))
    return container(0x040C, [container(0xF002, children)])


SCHEME = [(255, 255, 255), (0, 0, 0), (128, 128, 128), (0, 0, 0), (187, 224, 227), (51, 51, 153), (0, 153, 153),
          (153, 204, 0)]


def color_scheme():
    return record(0x07F0, b"".join(bytes([r, g, b, 0]) for r, g, b in SCHEME), 0, 1)


def binary_tag(name, data=b""):
    return container(0x138A, [record(0x0FBA, utf16(name)), record(0x138B, data)])


def prog_tags(names):
    return container(0x1388, [binary_tag(name) for name in names])


MASTER_LINES = [("Click to edit Master text styles", 0), ("Second level", 1), ("Third level", 2),
                ("Fourth level", 3), ("Fifth level", 4)]


# ---- the persist objects -------------------------------------------------------------------------

def document_container():
    atom = struct.pack("<ii ii ii II HH BBBB".replace(" ", ""), 8192, 6144, 4320, 5760, 1, 2, 3, 0, 1, 6, 0, 0, 0,
                       1)
    environment = container(0x03F2, [
        container(0x0FC8, [record(0x0FD2, struct.pack("<I", 2), 0, 3)], 2),
        container(0x07D5, [font_entity(0, "Helvetica Light"), font_entity(1, "Chalkboard SE")]),
        record(0x0FA4, cf_exception(0, 18, SCHEME_TEXT)),
        record(0x0FA5, struct.pack("<H", 0) + pf_exception(0, 0, 0)),
        record(0x0FA9, struct.pack("<IH", 0x2, 0x0409)),
        master_style(4, BODY_LEVELS),
    ])
    drawing_group = container(0x040B, [container(0xF000, [
        record(0xF006, struct.pack("<IIII", 3074, 4, 9, 3) + struct.pack("<II", 1, 4) + struct.pack("<II", 2, 3) +
               struct.pack("<II", 3, 2)),
    ])])
    master_list = container(0x0FF0, [record(0x03F3, struct.pack("<IIIII", 2, 0, 0, 0x80000000, 0))], 1)
    view = container(0x03FA, [
        record(0x03FE, bytes([0, 1, 0])),
        record(0x03FB, struct.pack("<Ii", 0, 2880), 0, 7),
        record(0x03FB, struct.pack("<Ii", 1, 4096), 0, 7),
    ])
    doc_info = container(0x07D0, [view, prog_tags(["___PPT2001", "___PPTMac11", "___PPT11", "___PPT10", "___PPT9"])])
    slide_hf = container(0x0FD9, [record(0x0FDA, struct.pack("<hH", 0, 0x3))], 3)
    notes_hf = container(0x0FD9, [record(0x0FDA, struct.pack("<hH", 0, 0x3))], 4)
    slide_list = container(0x0FF0, [
        record(0x03F3, struct.pack("<IIiII", 4, 0, 2, 0x100, 0)),
        record(0x0F9F, struct.pack("<I", 0)),
        record(0x0F9F, struct.pack("<I", 1)),
    ], 0)
    notes_list = container(0x0FF0, [], 2)
    return container(0x03E8, [
        record(0x03E9, atom, 1),
        container(0x0409, [record(0x040A, struct.pack("<i", 1))]),
        environment,
        container(0x07E4, [record(0x07E5, struct.pack("<i", 1))]),
        drawing_group,
        master_list,
        doc_info,
        slide_hf,
        notes_hf,
        slide_list,
        notes_list,
        record(0x03EA, b""),
    ])


def slide_atom(geom, placeholders, master, notes, flags):
    return record(0x03EF, struct.pack("<i", geom) + bytes(placeholders).ljust(8, b"\0") +
                  struct.pack("<IIHH", master, notes, flags, 0), 2)


def main_master():
    styles = [master_style(0, [(1, 0, 0, 44)]), master_style(1, BODY_LEVELS), master_style(2, NOTES_LEVELS),
              master_style(5, [(1, 0, 0, 32)]), master_style(6, [(1, 0, 0, 44)]), master_style(7, BODY_LEVELS),
              master_style(8, BODY_LEVELS)]
    shapes = [
        placeholder(1025, 0x02, 1, (1434, 410, 7782, 5530), 1, MASTER_LINES),
        placeholder(1026, 0x01, 0, (245, 410, 7782, 1269), 0, [("Click to edit Master title style", 0)]),
    ]
    return container(0x03F8, [slide_atom(1, [1, 2, 7, 9, 8], 0, 0, 0)] + styles + [
        drawing(1, shapes, 1027, 1027), color_scheme(), prog_tags(["___PPT9"])])


def notes_master():
    shapes = [
        placeholder(2049, 0x05, 0, (432, 720, 3600, 2880)),
        placeholder(2050, 0x06, 1, (3168, 432, 3888, 5472), 2, MASTER_LINES),
    ]
    notes_atom = record(0x03F1, struct.pack("<IHH", 0x80000000, 0, 0), 1)
    return container(0x03F0, [notes_atom, drawing(2, shapes, 2050), color_scheme()])


def slide():
    show = record(0x03F9, struct.pack("<iIBBHB", 0, 0, 0, 0, 0x1, 0) + b"\0\0\0")
    return container(0x03EE, [slide_atom(1, [0x0D, 0x0E], 0x80000000, 0, 0x7), show, drawing(3, [], 3073, 3073),
                              color_scheme()])


def document_stream():
    stream = b""
    offsets = {}
    for persist_id, build in ((1, document_container), (2, main_master), (3, notes_master), (4, slide)):
        offsets[persist_id] = len(stream)
        stream += build()
    directory_offset = len(stream)
    entries = struct.pack("<I", (4 << 20) | 1) + b"".join(struct.pack("<I", offsets[i]) for i in (1, 2, 3, 4))
    entries += struct.pack("<I", (1 << 20) | 4002) + struct.pack("<I", 0)
    stream += record(0x1772, entries)
    edit_offset = len(stream)
    stream += record(0x0FF5, struct.pack("<IHBBIIIIHH", 0x100, 0, 0, 3, 0, directory_offset, 1, 4002, 1, 0))
    return stream, edit_offset


def current_user_stream(edit_offset):
    name = USER_NAME.encode("ascii")
    body = struct.pack("<IIIHHBBH", 0x14, 0xE391C05F, edit_offset, len(name), 0x03F4, 3, 0, 0) + name
    body += struct.pack("<I", 8) + utf16(USER_NAME)
    return record(0x0FF6, body)


def byte_array(name, data):
    lines = ["constexpr uint8_t %s[] = {" % name]
    for at in range(0, len(data), 16):
        lines.append("    " + " ".join("0x%02X," % b for b in data[at:at + 16]))
    lines.append("};")
    return "\n".join(lines)


def generated_source():
    document, edit_offset = document_stream()
    current_user = current_user_stream(edit_offset)
    return "\n".join([
        "// Generated by scripts/generate/ppt_blank.py; do not edit.",
        "// The records of the built-in blank slide show's \"Current User\" and \"PowerPoint Document\"",
        "// streams.",
        "#include \"engine/formats/ppt/PPTBlankPresentation.h\"",
        "",
        "namespace tsr::PPTBlankPresentation {",
        "",
        "namespace {",
        "",
        "// clang-format off",
        byte_array("kCurrentUserBytes", current_user),
        "",
        byte_array("kDocumentBytes", document),
        "// clang-format on",
        "",
        "}  // namespace",
        "",
        "const uint8_t* CurrentUserBytes(uint32_t* length) {",
        "    *length = sizeof kCurrentUserBytes;",
        "    return kCurrentUserBytes;",
        "}",
        "",
        "const uint8_t* DocumentBytes(uint32_t* length) {",
        "    *length = sizeof kDocumentBytes;",
        "    return kDocumentBytes;",
        "}",
        "",
        "}  // namespace tsr::PPTBlankPresentation",
        "",
    ])


def main():
    text = generated_source()
    if "--check" in sys.argv[1:]:
        try:
            with open(TARGET, encoding="utf-8") as f:
                old = f.read()
        except OSError:
            old = ""
        if old != text:
            sys.stdout.writelines(difflib.unified_diff(old.splitlines(True), text.splitlines(True), TARGET, "generated"))
            return 1
        return 0
    with open(TARGET, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
