#!/usr/bin/python3
"""Rewrites the seeds of the docview_text_input target around a small package.

    docview_text_input_seeds.py SEED_FOLDER

Each seed is a script length byte, the script, then a word-processing package. The package the
seeds were first written with came from python-docx's default template, whose style parts hold
about 800 KB of XML: reading it, saving it and reading it back took nine tenths of every run, so
the view's text input was reached some thirty times a second. The package written here keeps the
same body, numbering, settings and font table, and only the styles that body names (with their
basedOn, next and link chains and the document defaults), and drops the parts the view never
reads (the styles-with-effects copy, custom XML, the thumbnail). The scripts are kept
as they are.
"""
import io
import os
import sys
import zipfile

from lxml import etree

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
DROPPED_PARTS = ("word/stylesWithEffects.xml", "customXml/", "docProps/thumbnail", "word/webSettings")


def used_style_ids(document_xml):
    root = etree.fromstring(document_xml)
    ids = {"Normal", "DefaultParagraphFont", "TableNormal", "NoList"}
    for tag in ("pStyle", "rStyle", "tblStyle"):
        for element in root.iter("{%s}%s" % (W, tag)):
            ids.add(element.get("{%s}val" % W))
    return ids


def small_styles(styles_xml, wanted):
    root = etree.fromstring(styles_xml)
    by_id = {s.get("{%s}styleId" % W): s for s in root.findall("{%s}style" % W)}
    keep, todo = set(), list(wanted)
    while todo:
        style_id = todo.pop()
        if style_id in keep or style_id not in by_id:
            continue
        keep.add(style_id)
        for tag in ("basedOn", "next", "link"):
            for element in by_id[style_id].findall("{%s}%s" % (W, tag)):
                todo.append(element.get("{%s}val" % W))
    for style_id, style in by_id.items():
        if style_id not in keep:
            root.remove(style)
    # The latent style list names every built-in style; the view reads none of it.
    for latent in root.findall("{%s}latentStyles" % W):
        root.remove(latent)
    return etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)


def small_package(package):
    source = zipfile.ZipFile(io.BytesIO(package))
    wanted = used_style_ids(source.read("word/document.xml"))
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
        for info in source.infolist():
            name = info.filename
            if name.startswith(DROPPED_PARTS):
                continue
            data = source.read(name)
            if name == "word/styles.xml":
                data = small_styles(data, wanted)
            elif name == "[Content_Types].xml" or name.endswith(".rels"):
                data = without_dropped_references(data)
            target.writestr(zipfile.ZipInfo(name, date_time=info.date_time), data, zipfile.ZIP_DEFLATED)
    return out.getvalue()


def without_dropped_references(xml):
    root = etree.fromstring(xml)
    for element in list(root):
        name = (element.get("PartName") or element.get("Target") or "").lstrip("/")
        name = name[3:] if name.startswith("../") else name
        if any(("word/" + name if not name.startswith(("word/", "docProps/", "customXml/")) else name).startswith(p)
               or name.startswith(p) for p in DROPPED_PARTS):
            root.remove(element)
    return etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)


def main():
    folder = sys.argv[1]
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        data = open(path, "rb").read()
        script_size = data[0]
        script, package = data[1:1 + script_size], data[1 + script_size:]
        small = small_package(package)
        with open(path, "wb") as f:
            f.write(bytes([script_size]) + script + small)
        print("%s: package %d -> %d bytes" % (name, len(package), len(small)))


if __name__ == "__main__":
    main()
