#!/usr/bin/python3
"""The shape views against LibreOffice drawing the same preset shapes.

Writes a flat presentation of every preset of tests/fixtures/drawing/geometry/preset_shapes.fodp
with a linear gradient fill and a dashed outline on a 1920 x 1080 slide (50.8 x 28.575 cm), has
LibreOffice export it to PNG (soffice --convert-to png, one process tree), and runs
bench_shape_draw_bench --once 29, which draws the same shapes 20 times into a 1920 x 1080 image;
prints both processor times (user + system of the process trees) and their ratio (goal: ours at
most 1/10 of LibreOffice's), then the instructions of 29 and 58 shapes under callgrind (goal at
most 2.2).

    python3 bench/shape_draw_bench.py
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import benchtools  # noqa: E402

SOURCE = os.path.join(ROOT, "tests", "fixtures", "drawing", "geometry", "preset_shapes.fodp")


def deck(folder):
    """The presets of the fixture, each with its own geometry element, in a grid of 6.35 x 5.7 cm
    cells on the larger slide, a gradient fill and a dashed line."""
    with open(SOURCE, encoding="utf-8") as f:
        text = f.read()
    shapes = re.findall(r"<draw:custom-shape .*?</draw:custom-shape>", text, re.S)
    body = []
    for i, shape in enumerate(shapes):
        x, y = 0.5 + (i % 8) * 6.35, 0.5 + (i // 8 % 5) * 5.7
        shape = re.sub(r'svg:x="[^"]*" svg:y="[^"]*" svg:width="[^"]*" svg:height="[^"]*"',
                       'svg:x="%.2fcm" svg:y="%.2fcm" svg:width="5.3cm" svg:height="4.76cm"' % (x, y), shape)
        body.append(shape.replace("<draw:custom-shape ", '<draw:custom-shape draw:style-name="gr" ', 1))
    head = text[: text.index("<office:automatic-styles>")]
    out = (head + """<office:styles>
  <draw:gradient draw:name="g" draw:style="linear" draw:start-color="#3366cc" draw:end-color="#cc6633"
    draw:start-intensity="100%" draw:end-intensity="100%" draw:angle="450" draw:border="0%"/>
  <draw:stroke-dash draw:name="d" draw:style="rect" draw:dots1="1" draw:dots1-length="0.14cm" draw:distance="0.14cm"/>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="PM1"><style:page-layout-properties fo:page-width="50.8cm"
   fo:page-height="28.575cm" fo:margin-top="0cm" fo:margin-bottom="0cm" fo:margin-left="0cm"
   fo:margin-right="0cm"/></style:page-layout>
  <style:style style:name="gr" style:family="graphic"><style:graphic-properties draw:fill="gradient"
    draw:fill-gradient-name="g" draw:stroke="dash" draw:stroke-dash="d" svg:stroke-color="#000000"
    svg:stroke-width="0.07cm" draw:shadow="hidden"/></style:style>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/>
 </office:master-styles>
 <office:body><office:presentation><draw:page draw:name="shapes" draw:master-page-name="Default">
""" + "\n".join(body) + "\n </draw:page></office:presentation></office:body></office:document>\n")
    path = os.path.join(folder, "presets.fodp")
    with open(path, "w", encoding="utf-8") as f:
        f.write(out)
    return path, len(shapes)


def main():
    bench = benchtools.build_release_bench(ROOT, "bench_shape_draw_bench")
    work = tempfile.mkdtemp(prefix="shape-draw-bench-")
    try:
        source, count = deck(work)
        theirs, _ = benchtools.measured(benchtools.headless_soffice(work) +
                                        ["--convert-to", "png", "--outdir", work, source])
        # The first run of LibreOffice builds its profile: the second is the one measured.
        theirs, _ = benchtools.measured(benchtools.headless_soffice(work) +
                                        ["--convert-to", "png", "--outdir", work, source])
        ours, _ = benchtools.measured([bench, "--once", str(count)])
        print("LibreOffice exporting %d presets to PNG: %.3f s" % (count, theirs))
        print("our views drawing them 20 times at 1920 x 1080: %.3f s" % ours)
        print("ours / LibreOffice: %.3f (goal <= 0.1)" % (ours / theirs))
        if shutil.which("valgrind"):
            counts = [benchtools.callgrind_instructions([bench, "--once", str(n)], "shapeDrawBenchRun", work)
                      for n in (count, 2 * count)]
            print("instructions of %d and %d shapes: %d and %d million; twice the shapes: %.3f (goal <= 2.2)" %
                  (count, 2 * count, counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
