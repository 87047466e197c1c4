#!/usr/bin/python3
"""Writes the yardstick decks of bench_shape_chooser_bench: the shape chooser's four pages as
four one-slide flat presentations (OUT/page1.fodp ... page4.fodp), each holding that page's
twelve shapes in a 3 x 4 grid of 2 cm cells with LibreOffice's nearest shape kinds: lines and
arrowed lines (straight, bent and curved connectors), rectangles, a rounded rectangle, an
ellipse, triangles, regular polygons and the arrows, callouts, bolt and sun of the last page,
filled and outlined as the chooser fills them.

usage: shape_chooser_fodp.py OUT_FOLDER
"""
import os
import sys

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
  xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
  xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
  xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
  office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:automatic-styles>
  <style:style style:name="orange" style:family="graphic"><style:graphic-properties draw:fill="solid" draw:fill-color="#ff8000" draw:stroke="solid" svg:stroke-color="#000000"/></style:style>
  <style:style style:name="blue" style:family="graphic"><style:graphic-properties draw:fill="solid" draw:fill-color="#7896ff" draw:stroke="solid" svg:stroke-color="#000000"/></style:style>
  <style:style style:name="none" style:family="graphic"><style:graphic-properties draw:fill="none" draw:stroke="solid" svg:stroke-color="#000000"/></style:style>
  <style:style style:name="line" style:family="graphic"><style:graphic-properties draw:stroke="solid" svg:stroke-color="#000000"/></style:style>
  <style:style style:name="arrow" style:family="graphic"><style:graphic-properties draw:stroke="solid" svg:stroke-color="#000000" draw:marker-end="Arrow" draw:marker-end-width="0.3cm"/></style:style>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Default"/></office:master-styles>
 <office:body><office:presentation><draw:page draw:name="page1" draw:master-page-name="Default">
"""
TAIL = """ </draw:page></office:presentation></office:body>
</office:document>
"""
BASIC = ["rectangle", "round-rectangle", "ellipse", "right-triangle", "isosceles-triangle", "right-triangle",
         "diamond", "pentagon", "hexagon"]
COMPLEX = ["right-arrow", "up-arrow", "left-right-arrow", "circular-arrow", "circular-arrow", "chevron",
           "left-arrow-callout", "notched-right-arrow", "up-arrow-callout", "round-callout", "lightning", "sun"]


def cell(k):
    row, col = divmod(k, 3)
    return 1 + col * 3, 1 + row * 3


def custom(kind, style, k):
    x, y = cell(k)
    return ('<draw:custom-shape draw:style-name="%s" svg:x="%dcm" svg:y="%dcm" svg:width="2cm" svg:height="2cm">'
            '<draw:enhanced-geometry draw:type="%s"/></draw:custom-shape>\n' % (style, x, y, kind))


def lines(kind, k0, count):
    out = []
    for i in range(count):
        x, y = cell(k0 + i)
        style = "line" if i == 0 else "arrow"
        if kind == "line":
            out.append('<draw:line draw:style-name="%s" svg:x1="%dcm" svg:y1="%dcm" svg:x2="%dcm" svg:y2="%dcm"/>\n'
                       % (style, x, y, x + 2, y + 2))
        else:
            out.append('<draw:connector draw:style-name="%s" draw:type="%s" svg:x1="%dcm" svg:y1="%dcm" '
                       'svg:x2="%dcm" svg:y2="%dcm"/>\n' % (style, kind, x, y, x + 2, y + 2))
    return out


def page(number):
    shapes = []
    if number == 4:
        shapes = [custom(kind, "orange", k) for k, kind in enumerate(COMPLEX)]
    else:
        fill = ["orange", "blue", "none"][number - 1]
        if number == 1:
            x, y = cell(0)
            shapes.append('<draw:rect draw:style-name="none" svg:x="%dcm" svg:y="%dcm" svg:width="2cm" '
                          'svg:height="2cm"/>\n' % (x, y))
            shapes += lines("line", 1, 2)
        else:
            shapes += lines("standard" if number == 2 else "curve", 0, 3)
        shapes += [custom(kind, fill, 3 + k) for k, kind in enumerate(BASIC)]
    return HEAD + "".join(shapes) + TAIL


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    os.makedirs(sys.argv[1], exist_ok=True)
    for number in range(1, 5):
        with open(os.path.join(sys.argv[1], "page%d.fodp" % number), "w") as out:
            out.write(page(number))


if __name__ == "__main__":
    main()
