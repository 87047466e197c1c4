#!/usr/bin/python3
"""Cuts the style parts of the word-processing seeds down to what their packages use.

    docx_small_style_seeds.py [--scripted] SEED_FOLDER

Most packages of the word-processing seeds came from python-docx's default template, whose
styles part (350 KB) and styles-with-effects copy (438 KB) hold a hundred table styles and the
latent style list of every built-in style. Every input made from such a seed read all of it,
and the targets that save read it twice more, while the body names a handful of styles: the
same elements parsed a hundred times over held those targets under a hundred runs a second.

Each package keeps every part it had. In both style parts only the styles the other parts name
are kept (with their basedOn, next and link chains and the document defaults), and beside them
the first table style with conditional parts and the first paragraph and character styles the
package does not name, so that every kind of style the template shows is still read; the latent
style list keeps its first four entries. A package whose style parts are already small, a
compound file (the encrypted seeds) or anything else that is not a zip package is left as it is.

With --scripted each seed is a script length byte and the script before the package (the
editing targets' input), and the script is kept as it is.
"""
import io
import os
import sys
import zipfile

from lxml import etree

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
STYLE_PARTS = ("word/styles.xml", "word/stylesWithEffects.xml")
# Smaller style parts are written by hand or by LibreOffice and hold only what their body uses.
LARGE_STYLE_PART = 64 * 1024
KEPT_LATENT_ENTRIES = 4


def w(tag):
    return "{%s}%s" % (W, tag)


def named_style_ids(package):
    ids = {"Normal", "DefaultParagraphFont", "TableNormal", "NoList"}
    for info in package.infolist():
        name = info.filename
        if name in STYLE_PARTS or not name.endswith(".xml"):
            continue
        try:
            root = etree.fromstring(package.read(name))
        except etree.XMLSyntaxError:
            continue
        for tag in ("pStyle", "rStyle", "tblStyle", "numStyleLink", "styleLink"):
            for element in root.iter(w(tag)):
                ids.add(element.get(w("val")))
    return ids


def small_styles(styles_xml, named):
    root = etree.fromstring(styles_xml)
    styles = root.findall(w("style"))
    by_id = {s.get(w("styleId")): s for s in styles}
    wanted = set(named)
    # One style of each kind beyond what the package names.
    for kind, needs in (("table", "tblStylePr"), ("paragraph", None), ("character", None)):
        for style in styles:
            style_id = style.get(w("styleId"))
            if style.get(w("type")) == kind and style_id not in named and (not needs or style.find(w(needs)) is not None):
                wanted.add(style_id)
                break
    keep, todo = set(), list(wanted)
    while todo:
        style_id = todo.pop()
        if style_id in keep or style_id not in by_id:
            continue
        keep.add(style_id)
        for tag in ("basedOn", "next", "link"):
            for element in by_id[style_id].findall(w(tag)):
                todo.append(element.get(w("val")))
    for style in styles:
        if style.get(w("styleId")) not in keep:
            root.remove(style)
    for latent in root.findall(w("latentStyles")):
        for entry in latent.findall(w("lsdException"))[KEPT_LATENT_ENTRIES:]:
            latent.remove(entry)
    return etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)


def small_package(data):
    if not data.startswith(b"PK"):
        return None
    source = zipfile.ZipFile(io.BytesIO(data))
    if not any(i.filename in STYLE_PARTS and i.file_size > LARGE_STYLE_PART for i in source.infolist()):
        return None
    named = named_style_ids(source)
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
        for info in source.infolist():
            part = source.read(info.filename)
            if info.filename in STYLE_PARTS:
                part = small_styles(part, named)
            target.writestr(zipfile.ZipInfo(info.filename, date_time=info.date_time), part, zipfile.ZIP_DEFLATED)
    return out.getvalue()


def main():
    args = sys.argv[1:]
    scripted = args[:1] == ["--scripted"]
    folder = args[-1]
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        data = open(path, "rb").read()
        head = data[:1 + data[0]] if scripted else b""
        package = data[len(head):]
        small = small_package(package)
        if small is None:
            print("%s: left as it is (%d bytes)" % (name, len(data)))
            continue
        with open(path, "wb") as f:
            f.write(head + small)
        print("%s: package %d -> %d bytes" % (name, len(package), len(small)))


if __name__ == "__main__":
    main()
