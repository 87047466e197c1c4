#!/usr/bin/python3
"""Times inserting pictures and tables through the word-processing editor against LibreOffice
inserting the same through its API.

usage: bench/wp_insert_bench.py [--rounds R] [--keep DIR]

The document of bench_wp_insert_bench: 3,000 paragraphs of about 450 characters (300 pages),
written as .docx by the program itself (--save), and 400 insertions at the starts of paragraphs
spread evenly over it, a 64 x 48 picture and a 3 x 3 table in turn.
  ours      bench_wp_insert_bench (Release tree, build/release): the .docx opened in the editor on a
            headless tablet (not timed), each insertion through the editor's chooser answer with
            the page shown and laid out again, then the document saved; median of five
            repetitions, processor time
  soffice   one office through UNO (tests/fixtures/ooxml/libreoffice_uno.py): the processor time of
            its processes over loading the .docx, inserting 200 pictures (a PNG file, as character)
            and 200 tables (TextTable, 3 x 3) at paragraph starts spread the same way, storing it
            as .docx and closing it, less loading, storing and closing it untouched; best of R
            rounds (2 by default). Goal: at least 10
Then callgrind counts the instructions of one run (wpInsertAndSave) of 50 and of 100 insertions on
300 pages (goal: at most 2.2 times). Run with Debian's /usr/bin/python3, whose uno module matches
the installed LibreOffice. Not run by CI.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.abspath(__file__ + "/.."))
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "ooxml"))
from benchtools import benchmark_medians, build_release_bench, callgrind_instructions  # noqa: E402
from xls_record_edit_bench import office_processes, processor_seconds  # noqa: E402

INSERTIONS = 400
PARAGRAPHS = 3000


def write_picture(path):
    from PIL import Image
    image = Image.new("RGB", (64, 48))
    image.putdata([((i * 7) % 251, (i * 13) % 251, (i * 29) % 251) for i in range(64 * 48)])
    image.save(path)


def libreoffice_insert_seconds(path, picture, rounds, work):
    """(with the insertions, without), processor seconds, best of the rounds."""
    import uno
    from com.sun.star.text.TextContentAnchorType import AS_CHARACTER
    from libreoffice_uno import office_desktop, property_value
    pipe = "tsr_wp_insert_bench_%d" % os.getpid()
    picture_url = uno.systemPathToFileUrl(picture)
    with office_desktop(os.path.join(work, "lo-profile-uno"), pipe) as desktop:
        pids = office_processes(pipe)

        def run(inserting, n):
            start = processor_seconds(pids)
            document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                                    (property_value("Hidden", True),))
            if inserting:
                text = document.Text
                cursor = text.createTextCursor()
                cursor.gotoStart(False)
                at = 0
                for i in range(INSERTIONS):
                    target = i * PARAGRAPHS // INSERTIONS
                    while at < target and cursor.gotoNextParagraph(False):
                        at += 1
                    if i % 2:
                        table = document.createInstance("com.sun.star.text.TextTable")
                        table.initialize(3, 3)
                        text.insertTextContent(cursor, table, False)
                    else:
                        graphic = document.createInstance("com.sun.star.text.TextGraphicObject")
                        graphic.GraphicURL = picture_url
                        graphic.AnchorType = AS_CHARACTER
                        text.insertTextContent(cursor, graphic, False)
            out = os.path.join(work, "lo-stored-%d.docx" % n)
            document.storeToURL(uno.systemPathToFileUrl(out), (property_value("FilterName", "MS Word 2007 XML"),))
            document.close(True)
            return processor_seconds(pids) - start

        run(False, 0)  # the first load sets the profile up
        inserted, plain = [], []
        for n in range(rounds):
            plain.append(run(False, 2 * n + 1))
            inserted.append(run(True, 2 * n + 2))
    return min(inserted), min(plain)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    parser.add_argument("--no-growth", action="store_true", help="leave out the callgrind counts")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_wp_insert_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-wp-insert-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        path = os.path.join(work, "insert-300.docx")
        picture = os.path.join(work, "picture.png")
        subprocess.run([bench, "--save", "300", path], check=True)
        write_picture(picture)
        load_before = os.getloadavg()[0]
        medians = benchmark_medians([bench], dict(os.environ), work)
        ours = next(seconds for run, seconds in medians.items()
                    if run.startswith("InsertPicturesAndTablesThroughTheEditor"))
        if shutil.which("soffice"):
            inserted, plain = libreoffice_insert_seconds(path, picture, args.rounds, work)
            print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
            print("ours %.3f s; soffice %.3f s less %.3f s = %.3f s; ratio %.2f (goal >= 10)" %
                  (ours, inserted, plain, inserted - plain, (inserted - plain) / ours))
        else:
            print("ours %.3f s; soffice is not installed" % ours)
        if shutil.which("valgrind") and not args.no_growth:
            def count(insertions):
                return callgrind_instructions([bench, "--once", "300", str(insertions)], "wpInsertAndSave", work)
            once, twice = count(50), count(100)
            print("instructions: 50 insertions %d million, 100 insertions %d million: %.3f (goal <= 2.2)" %
                  (once // 1000000, twice // 1000000, twice / once))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
