#!/usr/bin/python3
"""Times formatting through the document view against LibreOffice formatting the same range
through UNO.

usage: bench/docview_format_bench.py [--rounds R] [--keep DIR]

The document of bench_docview_format_bench: 3,000 paragraphs of about 450 characters (300 pages),
written as .docx by the program itself (--save), and the range: paragraphs 1,000 to 1,500 (pages
101 to 150). A round is bold toggled, the size set to 13 or 12 points and the alignment to centred
or left; 100 rounds.
  ours      bench_docview_format_bench (Release tree, build/release): each command through the
            view with its relayout of the visible pages and the window composed after it, the
            document laid out to the range beforehand and not timed; median of five repetitions,
            processor time
  soffice   one office through UNO (tests/fixtures/ooxml/libreoffice_uno.py): the processor time of
            its processes over loading the .docx, selecting the range with a text cursor, setting
            CharWeight, CharHeight and ParaAdjust on it 100 times each and closing it, less the same
            without the formatting; best of R rounds (2 by default). Goal: at least 10
and prints the load average. Then callgrind counts the instructions of the rounds
(docviewFormatRounds): 20 rounds over 50 pages and over 100 (goal: at most 2.2 times).
Run with Debian's /usr/bin/python3, whose uno module matches the installed LibreOffice. Not run by CI.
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

ROUNDS = 100
FIRST, LAST = 1000, 1500


def libreoffice_format_seconds(path, rounds, work):
    """(with formatting, without), processor seconds, best of the rounds."""
    import uno
    from com.sun.star.awt.FontWeight import BOLD, NORMAL
    from com.sun.star.style.ParagraphAdjust import CENTER, LEFT
    from libreoffice_uno import office_desktop, property_value
    pipe = "tsr_docview_format_bench_%d" % os.getpid()
    with office_desktop(os.path.join(work, "lo-profile-uno"), pipe) as desktop:
        pids = office_processes(pipe)

        def run(formatting):
            start = processor_seconds(pids)
            document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                                    (property_value("Hidden", True),))
            cursor = document.Text.createTextCursor()
            cursor.gotoStart(False)
            for _ in range(FIRST):
                cursor.gotoNextParagraph(False)
            for _ in range(LAST - FIRST):
                cursor.gotoNextParagraph(True)
            if formatting:
                for i in range(ROUNDS):
                    bold = cursor.CharWeight < BOLD
                    cursor.CharWeight = BOLD if bold else NORMAL
                    cursor.CharHeight = 12.0 if i % 2 else 13.0
                    cursor.ParaAdjust = LEFT if i % 2 else CENTER
                    document.getCurrentController()  # a round trip, as a toolbar's refresh makes
            document.close(True)
            return processor_seconds(pids) - start

        run(False)  # the first load sets the profile up
        formatted, plain = [], []
        for _ in range(rounds):
            plain.append(run(False))
            formatted.append(run(True))
    return min(formatted), min(plain)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_docview_format_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-docview-format-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        path = os.path.join(work, "format-300.docx")
        subprocess.run([bench, "--save", path], check=True)
        load_before = os.getloadavg()[0]
        medians = benchmark_medians([bench], dict(os.environ), work)
        ours = next(seconds for run, seconds in medians.items() if run.startswith("FormatThroughTheView"))
        if shutil.which("soffice"):
            formatted, plain = libreoffice_format_seconds(path, args.rounds, work)
            print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
            print("ours %.3f s; soffice %.3f s less %.3f s = %.3f s; ratio %.2f (goal >= 10)" %
                  (ours, formatted, plain, formatted - plain, (formatted - plain) / ours))
        else:
            print("ours %.3f s; soffice is not installed" % ours)
        if shutil.which("valgrind"):
            def count(pages):
                return callgrind_instructions([bench, "--once", "20", str(pages)], "docviewFormatRounds", work)
            once, twice = count(50), count(100)
            print("instructions: 50 pages %d million, 100 pages %d million: %.3f (goal <= 2.2)" %
                  (once // 1000000, twice // 1000000, twice / once))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
