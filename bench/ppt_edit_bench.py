#!/usr/bin/python3
"""Times edits of slide shows through the presentation model (bench_ppt_edit_bench: the deck
opened, the objects, texts or notes added, the records saved) against LibreOffice making the same
edits through UNO and saving as .ppt, and counts the instructions of twice the edits.

usage: bench/ppt_edit_bench.py [--rounds R] [--keep DIR]

Builds the benchmark in the Release tree (build/release). The decks: a flat presentation of 20
slides of bench/ppt_records_bench.py saved as .ppt by LibreOffice headless, for the objects and
the texts, and the blank presentation with 150 and 300 slides without notes (the benchmark writes
them), for the notes. Each job R times (3 by default), on each side:
  objects   1,000 rectangles and 100 pictures (tests/fixtures/light/pictures/rgb.png), spread over
            the slides in turn, and 2,000 and 200
  text      1,000 rectangles of the objects job, each given a text of three paragraphs of two runs
            (the first bold, the second italic, coloured and of 14 points; four fonts going round,
            "Bench Serif Tessary" new to the deck), and 2,000
  notes     a notes page with "Notes of slide N" for each slide of the 150- and 300-slide decks
Ours: the benchmark's processor time of the open, the edits and the save (the median of R rounds).
LibreOffice: one office kept running (tests/fixtures/ooxml/libreoffice_uno.py), the processor time
of its processes for loading the deck, making the edits through the drawing pages and saving it
with the "MS PowerPoint 97" filter (the least of R rounds). Goal: at least 20 times ours. Then
callgrind counts pptEditBenchObjects, pptEditBenchText and pptEditBenchNotes alone (the edits and
the save, one round): twice the objects, the texts and the slides, at most 2.1 times the
instructions. Prints the
figures and the load average. Run with Debian's /usr/bin/python3, whose uno module matches the
installed LibreOffice. Not run by CI.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "ooxml"))
sys.path.insert(0, os.path.join(ROOT, "bench"))
from benchtools import build_release_bench, callgrind_instructions, headless_soffice  # noqa: E402
from ppt_records_bench import write_deck  # noqa: E402
from xls_record_edit_bench import office_processes, processor_seconds  # noqa: E402

PICTURE = os.path.join(ROOT, "tests", "fixtures", "light", "pictures", "rgb.png")
JOBS = {"objects": [(1000, 100), (2000, 200)], "text": [1000, 2000], "notes": [150, 300]}
FONTS = ["Arial", "Times New Roman", "DejaVu Sans", "Bench Serif Tessary"]


def ours_seconds(bench, command):
    output = subprocess.run([bench] + command, check=True, capture_output=True, text=True).stdout
    fields = dict(line.split(" ", 1) for line in output.splitlines() if " " in line)
    return float(fields["seconds"]), int(fields["added"])


def libreoffice_seconds(jobs, rounds, work):
    """The least processor time of the office for each job (a deck path, and the edit on a loaded
    document), over the rounds."""
    import uno
    from com.sun.star.awt import Point, Size
    from libreoffice_uno import office_session, property_value
    pipe = "tsr_ppt_edit_bench_%d" % os.getpid()
    with office_session(os.path.join(work, "lo-profile-uno"), pipe) as (context, desktop):
        pids = office_processes(pipe)
        provider = context.ServiceManager.createInstanceWithContext("com.sun.star.graphic.GraphicProvider", context)
        picture = provider.queryGraphic((property_value("URL", uno.systemPathToFileUrl(PICTURE)),))
        target = uno.systemPathToFileUrl(os.path.join(work, "lo-edited.ppt"))

        def objects(document, rectangles, pictures):
            pages = document.DrawPages
            count = pages.Count
            for i in range(rectangles):
                page = pages.getByIndex(i % count)
                at = (i // count) * 25  # 1/100 mm, about a hundredth of an inch
                shape = document.createInstance("com.sun.star.drawing.RectangleShape")
                page.add(shape)
                shape.Position = Point(2540 + at, 2540 + at)
                shape.Size = Size(2540, 2540)
            for i in range(pictures):
                page = pages.getByIndex(i % count)
                at = (i // count) * 25
                shape = document.createInstance("com.sun.star.drawing.GraphicObjectShape")
                page.add(shape)
                shape.Graphic = picture
                shape.Position = Point(10160 + at, 2540 + at)
                shape.Size = Size(3810, 3810)

        from com.sun.star.awt.FontWeight import BOLD
        from com.sun.star.awt.FontSlant import ITALIC
        from com.sun.star.style.ParagraphAdjust import CENTER
        from com.sun.star.text.ControlCharacter import PARAGRAPH_BREAK

        def texts(document, rectangles):
            pages = document.DrawPages
            count = pages.Count
            for i in range(rectangles):
                page = pages.getByIndex(i % count)
                at = (i // count) * 25
                shape = document.createInstance("com.sun.star.drawing.RectangleShape")
                page.add(shape)
                shape.Position = Point(2540 + at, 2540 + at)
                shape.Size = Size(5080, 2540)
                text = shape.Text
                cursor = text.createTextCursor()
                for p in range(3):
                    if p:
                        text.insertControlCharacter(cursor, PARAGRAPH_BREAK, False)
                    for r in range(2):
                        piece = ("Rectangle %d, " % (i + 1)) if r == 0 else ("paragraph %d" % (p + 1))
                        text.insertString(cursor, piece, False)
                        cursor.goLeft(len(piece), True)
                        cursor.CharFontName = FONTS[(2 * p + r) % 4]
                        if r == 0:
                            cursor.CharWeight = BOLD
                        else:
                            cursor.CharPosture = ITALIC
                            cursor.CharColor = 0x1F4E79
                            cursor.CharHeight = 14
                        if p == 1:
                            cursor.ParaAdjust = CENTER
                        cursor.collapseToEnd()

        def notes(document):
            pages = document.DrawPages
            for i in range(pages.Count):
                notes_page = pages.getByIndex(i).NotesPage
                for j in range(notes_page.Count):
                    shape = notes_page.getByIndex(j)
                    if shape.ShapeType == "com.sun.star.presentation.NotesShape":
                        shape.String = "Notes of slide %d" % (i + 1)

        def run(path, edit):
            start = processor_seconds(pids)
            document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                                    (property_value("Hidden", True),))
            edit(document)
            document.storeToURL(target, (property_value("FilterName", "MS PowerPoint 97"),))
            document.close(True)
            return processor_seconds(pids) - start

        run(jobs[0][1], lambda document: None)  # the first load sets the profile up
        seconds = []
        for name, path, argument in jobs:
            if name == "objects":
                edit = lambda document, a=argument: objects(document, a[0], a[1])  # noqa: E731
            elif name == "text":
                edit = lambda document, a=argument: texts(document, a)  # noqa: E731
            else:
                edit = notes
            seconds.append(min(run(path, edit) for _ in range(rounds)))
    return seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep", help="make the decks in this folder and keep them")
    args = parser.parse_args()
    for tool in ("soffice", "valgrind"):
        if not shutil.which(tool):
            sys.exit("%s is not installed" % tool)
    bench = build_release_bench(ROOT, "bench_ppt_edit_bench")
    work = args.keep or tempfile.mkdtemp(prefix="ppt-edit-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        deck = os.path.join(work, "deck20.ppt")
        if not os.path.exists(deck):
            write_deck(os.path.join(work, "deck20.fodp"), 20)
            subprocess.run(headless_soffice(work) + ["--convert-to", "ppt", "--outdir", work,
                                                     os.path.join(work, "deck20.fodp")],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        blanks = {}
        for slides in JOBS["notes"]:
            blanks[slides] = os.path.join(work, "blank%d.ppt" % slides)
            subprocess.run([bench, "blank", str(slides), blanks[slides]], check=True)
        out = os.path.join(work, "ours.ppt")
        jobs, ours = [], []
        for rectangles, pictures in JOBS["objects"]:
            seconds, added = ours_seconds(bench, ["objects", deck, str(rectangles), str(pictures), PICTURE, out,
                                                  str(args.rounds)])
            if added != rectangles + pictures:
                sys.exit("the benchmark added %d objects, not %d" % (added, rectangles + pictures))
            jobs.append(("objects", deck, (rectangles, pictures)))
            ours.append(seconds)
        for rectangles in JOBS["text"]:
            seconds, added = ours_seconds(bench, ["text", deck, str(rectangles), out, str(args.rounds)])
            if added != rectangles:
                sys.exit("the benchmark set %d texts, not %d" % (added, rectangles))
            jobs.append(("text", deck, rectangles))
            ours.append(seconds)
        for slides in JOBS["notes"]:
            seconds, added = ours_seconds(bench, ["notes", blanks[slides], out, str(args.rounds)])
            if added != slides:
                sys.exit("the benchmark gave %d slides notes, not %d" % (added, slides))
            jobs.append(("notes", blanks[slides], slides))
            ours.append(seconds)
        load_before = os.getloadavg()[0]
        theirs = libreoffice_seconds(jobs, args.rounds, work)
        print("load average %.2f before LibreOffice's rounds, %.2f after" % (load_before, os.getloadavg()[0]))
        for (name, _, argument), mine, lo in zip(jobs, ours, theirs):
            what = {"objects": lambda: "%d rectangles and %d pictures" % argument,
                    "text": lambda: "%d rectangles with text" % argument,
                    "notes": lambda: "notes on %d slides" % argument}[name]()
            print("%s: ours %.4f s, LibreOffice %.3f s, ratio %.1f (goal >= 20)" % (what, mine, lo, lo / mine))

        counts = {}
        for rectangles, pictures in JOBS["objects"]:
            counts[("objects", rectangles)] = callgrind_instructions(
                [bench, "objects", deck, str(rectangles), str(pictures), PICTURE, out, "1"], "pptEditBenchObjects", work)
        for rectangles in JOBS["text"]:
            counts[("text", rectangles)] = callgrind_instructions(
                [bench, "text", deck, str(rectangles), out, "1"], "pptEditBenchText", work)
        for slides in JOBS["notes"]:
            counts[("notes", slides)] = callgrind_instructions([bench, "notes", blanks[slides], out, "1"],
                                                               "pptEditBenchNotes", work)
        small, large = counts[("objects", 1000)], counts[("objects", 2000)]
        print("instructions of the objects' edits and save: %d and %d million; twice the objects: %.3f (goal <= 2.1)"
              % (small // 1000000, large // 1000000, large / small))
        small, large = counts[("text", 1000)], counts[("text", 2000)]
        print("instructions of the texts' edits and save: %d and %d million; twice the texts: %.3f (goal <= 2.1)"
              % (small // 1000000, large // 1000000, large / small))
        small, large = counts[("notes", 150)], counts[("notes", 300)]
        print("instructions of the notes' edits and save: %d and %d million; twice the slides: %.3f (goal <= 2.1)"
              % (small // 1000000, large // 1000000, large / small))
        print("load average: %.2f %.2f %.2f" % os.getloadavg())
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
