#!/usr/bin/python3
"""Times typing through the document view against LibreOffice inserting the same characters one at
a time at a cursor in the same document through UNO.

usage: bench/docview_typing_bench.py [--characters N] [--rounds R] [--keep DIR] [--no-growth]

The document is the one bench_docview_typing_bench builds in memory: 3,000 paragraphs of about 450
characters (300 pages), written as .docx by bench_docview_format_bench --save (the same generator).
  ours      bench_docview_typing_bench (Release tree, build/release): N characters (10,000 by
            default) typed one at a time through the view's insertText 200 characters into the
            first whole paragraph of page 150, each with its relayout, caret update and the window
            composed on the headless host; the document's layout beforehand is not timed;
            processor time, median of R runs
  soffice   one office through UNO (tests/fixtures/ooxml/libreoffice_uno.py): the processor time of
            its processes over loading the .docx, a text cursor 200 characters into paragraph
            1,490 (page 150), N insertString calls of one character each at the cursor, and closing
            it, less the same without the typing; best of R rounds (1 by default). Goal: at least 10
and prints the load average. Then callgrind counts the instructions of the typing
(docviewTypingKeystrokes): 40 characters against 80 at page 50 of 100 pages (goal at most 2.2) and
page 100 of 200 pages against page 50 of 100 (goal at most 1.2).
Run with Debian's /usr/bin/python3, whose uno module matches the installed LibreOffice. Not run by CI.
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
from benchtools import build_release_bench, callgrind_instructions, measured, office_type_characters  # noqa: E402
from xls_record_edit_bench import office_processes, processor_seconds  # noqa: E402

KEYS = "the typed words of a sentence go on "
PARAGRAPH = 1490  # the first whole paragraph of page 150 at about ten paragraphs a page


def ours_seconds(bench, characters):
    """Processor seconds of typing alone: a run with the typing less one with a single key."""
    def run(count):
        return measured([bench, "--once", str(count), "300", "150"])[0]
    return run(characters + 1) - run(1)


def libreoffice_typing_seconds(path, characters, rounds, work):
    """(with typing, without), processor seconds, best of the rounds."""
    from libreoffice_uno import office_desktop
    pipe = "tsr_docview_typing_bench_%d" % os.getpid()
    with office_desktop(os.path.join(work, "lo-profile-uno"), pipe) as desktop:
        pids = office_processes(pipe)

        def run(typing):
            start = processor_seconds(pids)
            office_type_characters(desktop, path, PARAGRAPH, 200, characters if typing else 0, KEYS)
            return processor_seconds(pids) - start

        run(False)  # the first load sets the profile up
        typed, plain = [], []
        for _ in range(rounds):
            plain.append(run(False))
            typed.append(run(True))
    return min(typed), min(plain)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--characters", type=int, default=10000)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    parser.add_argument("--no-growth", action="store_true", help="leave callgrind's counts out")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_docview_typing_bench")
    saver = build_release_bench(ROOT, "bench_docview_format_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-docview-typing-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        path = os.path.join(work, "typing-300.docx")
        subprocess.run([saver, "--save", path], check=True)
        load_before = os.getloadavg()[0]
        ours = statistics.median(ours_seconds(bench, args.characters) for _ in range(args.rounds))
        if shutil.which("soffice"):
            typed, plain = libreoffice_typing_seconds(path, args.characters, args.rounds, work)
            print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
            print("%d characters: ours %.3f s (%.2f ms a key); soffice %.3f s less %.3f s = %.3f s; ratio %.2f "
                  "(goal >= 10)" % (args.characters, ours, 1000 * ours / args.characters, typed, plain,
                                    typed - plain, (typed - plain) / ours))
        else:
            print("ours %.3f s; soffice is not installed" % ours)
        if shutil.which("valgrind") and not args.no_growth:
            def count(characters, pages, page):
                return callgrind_instructions([bench, "--once", str(characters), str(pages), str(page)],
                                              "docviewTypingKeystrokes", work)
            base = count(40, 100, 50)
            print("instructions: 80 against 40 characters %.3f (goal <= 2.2); page 100 of 200 against page 50 of "
                  "100 %.3f (goal <= 1.2)" % (count(80, 100, 50) / base, count(40, 200, 100) / base))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
