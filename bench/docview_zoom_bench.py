#!/usr/bin/python3
"""Times zooming and scrolling the document view against LibreOffice laying out and drawing the
same document as a PDF.

usage: bench/docview_zoom_bench.py [--rounds R] [--keep DIR]

The document of bench_docview_zoom_bench: 3,000 paragraphs of about 450 characters (300 pages),
written as .docx by the program itself (--save).
  ours      bench_docview_zoom_bench (Release tree, build/release): the document bound to a view
            filling a tablet window on the headless host, every page laid out, zoomed to 2.0 and
            back, scrolled top to bottom in 600 steps each composing the window; median of five
            repetitions, processor time (building the document in memory is not timed)
  soffice   soffice --headless --convert-to pdf of the .docx: processor time of its process tree,
            best of R rounds (2 by default); its start-up on an empty .docx printed beside it.
            Goal: at least 5
Then callgrind counts the instructions of one run (docviewZoomAndScroll) on 150 and on 300 pages
(goal: at most 2.2 times). Not run by CI.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.abspath(__file__ + "/.."))
sys.path.insert(0, os.path.join(ROOT, "bench"))
from benchtools import benchmark_medians, build_release_bench, callgrind_instructions, headless_soffice, measured  # noqa: E402


def soffice_pdf_seconds(path, rounds, work):
    """Best processor seconds of converting path to PDF, each round in a fresh output folder."""
    best = None
    for n in range(rounds + 1):
        out = os.path.join(work, "pdf-%d" % n)
        seconds, _ = measured(headless_soffice(work) + ["--convert-to", "pdf", "--outdir", out, path])
        if n > 0:  # the first run sets the profile up
            best = seconds if best is None else min(best, seconds)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    parser.add_argument("--no-growth", action="store_true", help="leave out the callgrind counts")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_docview_zoom_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-docview-zoom-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        path = os.path.join(work, "zoom-300.docx")
        empty = os.path.join(work, "empty.docx")
        subprocess.run([bench, "--save", "300", path], check=True)
        subprocess.run([bench, "--save", "0", empty], check=True)
        load_before = os.getloadavg()[0]
        medians = benchmark_medians([bench], dict(os.environ), work)
        ours = next(seconds for run, seconds in medians.items() if run.startswith("ZoomAndScrollTheView"))
        if shutil.which("soffice"):
            theirs = soffice_pdf_seconds(path, args.rounds, work)
            start_up = soffice_pdf_seconds(empty, args.rounds, work)
            print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
            print("ours %.3f s; soffice %.3f s (start-up on an empty document %.3f s); ratio %.2f (goal >= 5)" %
                  (ours, theirs, start_up, theirs / ours))
        else:
            print("ours %.3f s; soffice is not installed" % ours)
        if shutil.which("valgrind") and not args.no_growth:
            def count(pages):
                return callgrind_instructions([bench, "--once", str(pages)], "docviewZoomAndScroll", work)
            once, twice = count(150), count(300)
            print("instructions: 150 pages %d million, 300 pages %d million: %.3f (goal <= 2.2)" %
                  (once // 1000000, twice // 1000000, twice / once))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
