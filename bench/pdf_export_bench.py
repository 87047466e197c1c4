#!/usr/bin/python3
"""The editors' PDF export of a long document of text lines against LibreOffice converting the
same lines to PDF; and the instructions of twice the pages.

usage: bench/pdf_export_bench.py [--pages N] [--rounds R] [--keep DIR]

  ours     bench_pdf_export_bench --export N (Release tree, build/release): the least editor's
           saveInPDFFormat over a scrolling printable of N pages (500 by default) of numbered text
           lines drawn through the text and drawing layers, written to a file; processor time of
           the process, median of R rounds (3)
  soffice  soffice --headless --convert-to pdf of a plain-text file of the same lines ("Line 1",
           "Line 2", ...); processor time of the process tree, median of R rounds after one
           uncounted run that sets its profile up. Goal: soffice / ours at least 10
Then callgrind's instructions of the export (exportPDFBench) of N and 2N pages (the goal:
twice the pages at most 2.2 times; benchtools prints its own stricter 2.1). Not run by CI.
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
from benchtools import build_release_bench, headless_soffice, measured, print_growth  # noqa: E402


def pdf_pages(path):
    out = subprocess.run(["pdfinfo", path], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--pages", type=int, default=500)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_pdf_export_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-pdf-export-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        lines_per_page = int(subprocess.run([bench, "--lines-per-page"], check=True, capture_output=True,
                                            text=True).stdout)
        text = os.path.join(work, "lines.txt")
        with open(text, "w") as f:
            for n in range(1, args.pages * lines_per_page + 1):
                f.write("Line %d\n" % n)
        ours_pdf = os.path.join(work, "ours.pdf")
        soffice = headless_soffice(work, "lo-profile") + ["--convert-to", "pdf", "--outdir", work, text]
        measured(soffice)  # sets the profile up
        load_before = os.getloadavg()[0]
        ours, lo = [], []
        for _ in range(args.rounds):
            ours.append(measured([bench, "--export", str(args.pages), ours_pdf])[0])
            lo.append(measured(soffice)[0])
        ours, lo = statistics.median(ours), statistics.median(lo)
        print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
        print("%d lines: ours %d pages, soffice %d pages" %
              (args.pages * lines_per_page, pdf_pages(ours_pdf), pdf_pages(os.path.join(work, "lines.pdf"))))
        print("PDF export: ours %.3f s, soffice %.3f s, soffice / ours %.2f (goal >= 10)" % (ours, lo, lo / ours))
        print_growth(bench, [str(args.pages), str(2 * args.pages)], "exportPDFBench", work, "the export",
                     "twice the pages")
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
