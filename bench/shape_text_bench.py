#!/usr/bin/python3
"""Times the text inside shapes, drawn and typed into, against LibreOffice doing the same through UNO.

usage: bench/shape_text_bench.py [--shapes N] [--characters C] [--rounds R] [--keep DIR] [--no-grind]

Writes a flat presentation of N text shapes (500 by default, 50 a slide) of 200 words each, and one
of 2N, and has LibreOffice (one start) save both as .pptx. Then R rounds of pairs (3 by default),
ours then LibreOffice's, after one uncounted round of each, and the median of each side:
  ours      bench_shape_text_bench --once (Release tree, build/release): the whole run with no
            typing (the deck read, every shape's text converted from the model into its text view,
            laid out and every slide drawn into one PDF context), processor time of the process;
            and the processor time of C characters (1,000 by default) typed through the first
            shape's hidden field, as the program measures it (a second run)
  soffice   one office through UNO (tests/fixtures/ooxml/libreoffice_uno.py), processor time of
            its processes: the .pptx loaded and exported as PDF; then C insertString calls of one
            character each at a cursor in the first shape's text of that document (the load before
            not counted), timed by its threads' own clocks (the typing is a tenth of a second, and
            the processes' clock ticks are 10 ms); the document is closed after each round
A typing sample, on both sides, is the mean of the first slide's shapes typed into in turn until
the sample has taken a quarter of a second.
Goal: LibreOffice's time at least 10 times ours, for each. Then callgrind counts the instructions of
the drawing (shapeTextBenchDraw) for N against 2N shapes and of the typing (shapeTextBenchTyping)
for C against 2C characters (goal at most 2.2 each). Run with Debian's /usr/bin/python3. Not run by CI.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.abspath(__file__ + "/.."))
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "ooxml"))
from flat_presentation import RECTANGLE_GEOMETRY, flat_presentation  # noqa: E402
from benchtools import LAYOUT_WORDS, build_release_bench, callgrind_instructions, measured  # noqa: E402
from xls_record_edit_bench import office_processes, processor_seconds, thread_seconds  # noqa: E402

PER_SLIDE = 50
KEYS = "the typed words of a sentence go on "
# A typing sample is the mean of as many shapes of the first slide, typed into in turn, as take this
# much processor time (bench_shape_text_bench does the same): one shape's thousand characters are a
# tenth of a second of the office's and moved by half between rounds.
SAMPLE_SECONDS = 0.25


def shape(i):
    words = " ".join(LAYOUT_WORDS[(i * 7 + k) % len(LAYOUT_WORDS)] for k in range(200))
    x, y = 0.5 + (i % 10) * 2.7, 0.5 + (i // 10 % 5) * 4
    return (f'<draw:custom-shape draw:style-name="gr" svg:x="{x}cm" svg:y="{y}cm" svg:width="2.6cm" '
            f'svg:height="3.8cm"><text:p text:style-name="p">{words}</text:p>{RECTANGLE_GEOMETRY}</draw:custom-shape>')


def deck(shapes):
    pages = ""
    for s in range(0, shapes, PER_SLIDE):
        body = "".join(shape(i) for i in range(s, min(s + PER_SLIDE, shapes)))
        pages += f'<draw:page draw:name="page{s // PER_SLIDE + 1}" draw:master-page-name="Default">{body}</draw:page>'
    automatic = '''
  <style:style style:name="gr" style:family="graphic"><style:graphic-properties draw:fill="solid"
   draw:fill-color="#eef3fa" draw:stroke="none" draw:textarea-vertical-align="top" draw:auto-grow-height="false"/></style:style>
  <style:style style:name="p" style:family="paragraph"><style:text-properties fo:font-size="4pt"/></style:style>
 '''
    return flat_presentation(pages, automatic)


class Office:
    """One office through UNO, warmed by a first load and export; then, a round at a time, the deck
    loaded and exported (its processes' processor time) and the characters typed into the first
    shape's text of that document (its threads' processor time)."""

    def __init__(self, desktop, pipe, path, characters, work):
        self.desktop, self.path, self.characters, self.work = desktop, path, characters, work
        self.pids = office_processes(pipe)
        self.rounds = 0

    def round(self):
        import uno
        from libreoffice_uno import property_value
        start = processor_seconds(self.pids)
        document = self.desktop.loadComponentFromURL(uno.systemPathToFileUrl(self.path), "_blank", 0,
                                                     (property_value("Hidden", True),))
        document.storeToURL(uno.systemPathToFileUrl(os.path.join(self.work, "theirs%d.pdf" % self.rounds)),
                            (property_value("FilterName", "impress_pdf_Export"),))
        export = processor_seconds(self.pids) - start
        self.rounds += 1
        page = document.DrawPages.getByIndex(0)
        typing, shapes = 0.0, 0
        while shapes < page.getCount() and (shapes == 0 or typing < SAMPLE_SECONDS):
            text = page.getByIndex(shapes).getText()
            cursor = text.createTextCursor()
            cursor.gotoStart(False)
            start = thread_seconds(self.pids)
            for k in range(self.characters):
                text.insertString(cursor, KEYS[k % len(KEYS)], False)
            typing += thread_seconds(self.pids) - start
            shapes += 1
        document.close(True)
        return export, typing / shapes


def ours_round(bench, path, characters):
    """(drawing, typing): the processor time of a whole run that types nothing, and the typing's own
    as the program measures it in a second run."""
    drawing = measured([bench, "--once", path, "0"])[0]
    out = subprocess.run([bench, "--once", path, str(characters)], check=True, capture_output=True,
                         text=True).stdout
    return drawing, float(out.rsplit(" in ", 1)[1].split()[0])


def side_by_side(bench, path, characters, rounds, work):
    """Medians of rounds of pairs, ours then the office's, after one uncounted round of each:
    (ours drawing, ours typing, export, typing), each with its rounds."""
    from libreoffice_uno import office_desktop
    pipe = "tsr_shape_text_bench_%d" % os.getpid()
    samples = ([], [], [], [])
    with office_desktop(os.path.join(work, "lo-profile-uno"), pipe) as desktop:
        office = Office(desktop, pipe, path, characters, work)
        for r in range(rounds + 1):
            figures = ours_round(bench, path, characters) + office.round()
            print("  round %d: ours %.4f s, %.4f s typing; soffice %.3f s, %.4f s typing%s" %
                  ((r,) + figures + (" (not counted)" if r == 0 else "",)))
            if r:
                for values, value in zip(samples, figures):
                    values.append(value)
    return [(statistics.median(values), values) for values in samples]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--shapes", type=int, default=500)
    parser.add_argument("--characters", type=int, default=1000)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    parser.add_argument("--no-grind", action="store_true")
    parser.add_argument("--rounds", type=int, default=3, help="pairs of rounds, ours then the office's")
    args = parser.parse_args()
    if not shutil.which("soffice"):
        sys.exit("LibreOffice is not installed: no peer to measure against")
    bench = build_release_bench(ROOT, "bench_shape_text_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-shape-text-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        sources = []
        for n in (args.shapes, 2 * args.shapes):
            path = os.path.join(work, "shapes%d.fodp" % n)
            with open(path, "w", encoding="utf-8") as f:
                f.write(deck(n))
            sources.append(path)
        subprocess.run(["soffice", "--headless", "--norestore", "-env:UserInstallation=file://" +
                        os.path.join(work, "save-profile"), "--convert-to", "pptx:Impress MS PowerPoint 2007 XML",
                        "--outdir", work] + sources, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        decks = [p[:-len(".fodp")] + ".pptx" for p in sources]
        load = os.getloadavg()[0]
        (ours_draw, _), (ours_typing, _), (export, _), (typing, _) = side_by_side(
            bench, decks[0], args.characters, args.rounds, work)
        print("load average %.1f, then %.1f" % (load, os.getloadavg()[0]))
        print("%d shapes read, converted, laid out and drawn to PDF: ours %.3f s (median of %d), soffice load and "
              "export %.3f s, ratio %.2f (goal >= 10)" % (args.shapes, ours_draw, args.rounds, export,
                                                          export / ours_draw))
        print("%d characters typed: ours %.4f s, soffice %.4f s, ratio %.2f (goal >= 10)" %
              (args.characters, ours_typing, typing, typing / ours_typing if ours_typing else float("inf")))
        if args.no_grind or not shutil.which("valgrind"):
            return
        draw = [callgrind_instructions([bench, "--once", d, "0"], "shapeTextBenchDraw", work) for d in decks]
        keys = [callgrind_instructions([bench, "--once", decks[0], str(c), "1"], "shapeTextBenchTyping", work)
                for c in (args.characters, 2 * args.characters)]
        print("instructions: drawing %d and %d million, twice the shapes %.3f (goal <= 2.2); typing %d and %d "
              "million, twice the characters %.3f (goal <= 2.2)" %
              (draw[0] // 10**6, draw[1] // 10**6, draw[1] / draw[0], keys[0] // 10**6, keys[1] // 10**6,
               keys[1] / keys[0]))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
