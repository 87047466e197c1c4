#!/usr/bin/python3
"""Times converting word-processing documents to PDF against LibreOffice, in processor time, checks
the corpus's PDFs against LibreOffice's, and counts instructions for twice the pages.

usage: bench/wp_pdf_bench.py [--rounds R] [--keep DIR]

Inputs: the layout corpus (tests/fixtures/layout: every .docx and .doc) and a generated .docx of
about 300 pages (python-docx: headings and paragraphs of mixed runs in Times New Roman, as
wp_pagination_bench.py writes them), and one of twice that. Ours: tessary convert IN OUT.pdf
(build/release); the peer: soffice --headless --convert-to pdf. The medians of R runs (3 by
default) of the processor time of the process trees (user + system) are printed side by side, for
the 300-page file and for the corpus in sum, with LibreOffice's start-up on an empty document
beside them; the goal is at least 10 for both.

The corpus's PDFs are then compared with LibreOffice's: page counts per file; each page's text
(whitespace-normalised pdftotext -f N -l N, difflib ratio, at least 0.98 on 95 per cent of pages);
and that pdffonts lists only embedded fonts. Then, under callgrind, one conversion of each
generated document (--toggle-collect on tsr::WordPageOutput::Convert): twice the pages at most 2.1
times the instructions. Not run by CI.
"""
import argparse
import difflib
import glob
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

from benchtools import build_release_tessary, callgrind_instructions, headless_soffice, measured
from benchtools import write_text_docx as write_document

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "tests", "fixtures", "layout")
PARAGRAPHS = 5000


def median(command, rounds):
    return statistics.median(measured(command)[0] for _ in range(rounds))


def page_count(pdf):
    info = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True).stdout
    return int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))


def page_text(pdf, n):
    text = subprocess.run(["pdftotext", "-f", str(n), "-l", str(n), pdf, "-"], check=True, capture_output=True,
                          text=True).stdout
    return " ".join(text.split())


def page_ratio(mine, other, n):
    """How alike page n's text is in two PDFs. difflib's junk heuristic (on by default) drops every
    character that makes up more than one per cent of a text of 200 or more from the matching, so
    on a full page spaces and common letters never anchor a match and a reordered table cell costs
    several times its length: tables_basic's first page scores 0.977 so and 0.995 without it."""
    return difflib.SequenceMatcher(None, page_text(mine, n), page_text(other, n), autojunk=False).ratio()


def embedded_only(pdf):
    lines = subprocess.run(["pdffonts", pdf], check=True, capture_output=True, text=True).stdout.splitlines()[2:]
    return all(" yes " in line for line in lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep")
    args = parser.parse_args()
    tessary = build_release_tessary(ROOT)
    work = args.keep or tempfile.mkdtemp(prefix="wp-pdf-")
    os.makedirs(work, exist_ok=True)
    generated = [os.path.join(work, "long-%d.docx" % size) for size in (1, 2)]
    for size, path in zip((1, 2), generated):
        write_document(path, PARAGRAPHS * size, size)
    empty = os.path.join(work, "empty.docx")
    write_document(empty, 1, 9)
    corpus = sorted(glob.glob(os.path.join(CORPUS, "*.docx")) + glob.glob(os.path.join(CORPUS, "*.doc")))

    ours_dir, theirs_dir = os.path.join(work, "ours"), os.path.join(work, "theirs")
    os.makedirs(ours_dir, exist_ok=True)
    os.makedirs(theirs_dir, exist_ok=True)

    def ours(path):
        return [tessary, "convert", path, os.path.join(ours_dir, os.path.basename(path) + ".pdf"), "-q"]

    def theirs(path):
        return headless_soffice(work) + ["--convert-to", "pdf", "--outdir", theirs_dir, path]

    print("%-56s %10s %10s %8s" % ("", "ours", "LibreOffice", "ratio"))
    long_ours, long_theirs = median(ours(generated[0]), args.rounds), median(theirs(generated[0]), args.rounds)
    print("%-56s %10.3f %10.3f %8.1f" % ("the generated .docx (%d pages ours)" %
                                        page_count(os.path.join(ours_dir, "long-1.docx.pdf")), long_ours,
                                        long_theirs, long_theirs / long_ours))
    corpus_ours = sum(median(ours(path), args.rounds) for path in corpus)
    corpus_theirs = sum(median(theirs(path), args.rounds) for path in corpus)
    print("%-56s %10.3f %10.3f %8.1f" % ("the layout corpus, %d files in sum" % len(corpus), corpus_ours,
                                        corpus_theirs, corpus_theirs / corpus_ours))
    print("%-56s %10s %10.3f" % ("LibreOffice on an empty document (start-up)", "", median(theirs(empty), args.rounds)))
    print("goal: at least 10 for both")

    equal_counts, pages, matching, fonts_ok = 0, 0, 0, 0
    for path in corpus:
        name = os.path.basename(path)
        mine = os.path.join(ours_dir, name + ".pdf")
        # LibreOffice names its PDF after the input without its extension: .docx and .doc collide,
        # so each is converted again just before it is compared.
        subprocess.run(theirs(path), check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        other = os.path.join(theirs_dir, os.path.splitext(name)[0] + ".pdf")
        a, b = page_count(mine), page_count(other)
        equal_counts += a == b
        ratios = [page_ratio(mine, other, n) for n in range(1, min(a, b) + 1)]
        pages += len(ratios)
        matching += sum(r >= 0.98 for r in ratios)
        fonts_ok += embedded_only(mine)
        print("%-28s pages %3d / %3d  text >= 0.98 on %d of %d  fonts embedded: %s" %
              (name, a, b, sum(r >= 0.98 for r in ratios), len(ratios), "yes" if embedded_only(mine) else "no"))
    print("page counts equal for %d of %d files (goal 90 %%); text on %d of %d pages (goal 95 %%); "
          "fonts embedded in %d of %d" % (equal_counts, len(corpus), matching, pages, fonts_ok, len(corpus)))

    if shutil.which("valgrind"):
        counts = [callgrind_instructions([tessary, "convert", path, os.path.join(work, "grind.pdf"), "-q"],
                                         "WordPageOutput*Convert", work) for path in generated]
        print("instructions: %d and %d million; twice the pages: %.3f (goal <= 2.1)" %
              (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
