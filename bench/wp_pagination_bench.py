#!/usr/bin/python3
"""Times the word processor's pagination of a long document against LibreOffice converting it to
PDF, in processor time, checks that asking for one more page costs one page, and counts
instructions for twice the pages.

usage: bench/wp_pagination_bench.py [--rounds R] [--keep DIR]

python-docx writes about 300 Letter pages of styled paragraphs in Liberation Serif (Times New
Roman in the file; 5,000 paragraphs) and one of twice that. wp_layout_dump (build/release) reads
each .docx and paginates it to its end (timed with --no-lines: the JSON of every line's text, which
lays each frame's text out again, is timed beside it); soffice --headless
--convert-to pdf converts the same file, and an empty .docx for its start-up, printed beside it.
Each is run R times (3 by default); the medians of the processor time of the process trees (user
+ system) are printed with the ratio LibreOffice / ours (goal at least 10).

Then, under callgrind: wp_layout_dump --max-pages N for N pages and for N + 1 pages of the same
file (--toggle-collect on the dump's page loop): the one more page costs about what one page costs
(the instructions of N + 1 pages less those of N, against the average page of N); and one run of
each document to its end: twice the pages at most 2.1 times the instructions. Not run by CI.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile

from benchtools import build_release_bench, callgrind_instructions, headless_soffice, measured

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PARAGRAPHS = 5000
WORDS = ("layout text column margin paragraph frame letter figure window border reader writer morning "
         "evening garden river station kitchen summer winter harbour meadow lantern quietly slowly "
         "carefully brightly almost always never often together between").split()


def write_document(path, paragraphs, seed):
    import docx
    from docx.shared import Pt
    rng = random.Random(seed)
    document = docx.Document()
    for k in range(paragraphs):
        if k % 40 == 0:
            document.add_heading("Part %d" % (k // 40 + 1), level=1)
        p = document.add_paragraph()
        for _ in range(rng.randint(2, 5)):
            run = p.add_run(" ".join(rng.choice(WORDS) for _ in range(rng.randint(4, 14))) + " ")
            run.font.name, run.font.size = "Times New Roman", Pt(11)
            run.bold, run.italic = rng.random() < 0.15, rng.random() < 0.15
    document.save(path)


def build_dump():
    """wp_layout_dump in the Release tree, built beside the benchmarks."""
    bench = build_release_bench(ROOT, "wp_layout_dump")
    return os.path.join(os.path.dirname(os.path.dirname(bench)), "tests", "wp_layout_dump")


def median_seconds(command, rounds):
    return statistics.median(measured(command)[0] for _ in range(rounds))


def page_count(dump, path):
    import json
    out = subprocess.run([dump, path], check=True, capture_output=True, text=True).stdout
    return len(json.loads(out)["pages"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep")
    args = parser.parse_args()
    dump = build_dump()
    work = args.keep or tempfile.mkdtemp(prefix="wp-pages-")
    os.makedirs(work, exist_ok=True)
    paths = [os.path.join(work, "pages-%d.docx" % size) for size in (1, 2)]
    for size, path in zip((1, 2), paths):
        write_document(path, PARAGRAPHS * size, size)
    empty = os.path.join(work, "empty.docx")
    write_document(empty, 1, 9)

    pages = [page_count(dump, path) for path in paths]
    ours = median_seconds([dump, paths[0], "--no-lines"], args.rounds)
    with_lines = median_seconds([dump, paths[0]], args.rounds)
    print("%-52s %10s" % ("", "seconds"))
    print("%-52s %10.3f" % ("ours, %d pages (read, paginate, page list)" % pages[0], ours))
    print("%-52s %10.3f" % ("ours, the same with every line's text as JSON", with_lines))
    if shutil.which("soffice"):
        office = median_seconds(headless_soffice(work) + ["--convert-to", "pdf", "--outdir", work, paths[0]],
                                args.rounds)
        startup = median_seconds(headless_soffice(work) + ["--convert-to", "pdf", "--outdir", work, empty],
                                 args.rounds)
        print("%-52s %10.3f" % ("LibreOffice to PDF, the same file", office))
        print("%-52s %10.3f" % ("LibreOffice to PDF, an empty document (start-up)", startup))
        print("LibreOffice / ours: %.1f (goal at least 10)" % (office / ours))
    if not shutil.which("valgrind"):
        print("valgrind is not installed: no instruction counts")
        return
    n = min(50, pages[0] - 1)
    some = callgrind_instructions([dump, paths[0], "--max-pages", str(n)], "wpLayoutDumpPaginate", work)
    more = callgrind_instructions([dump, paths[0], "--max-pages", str(n + 1)], "wpLayoutDumpPaginate", work)
    print("page %d after pages 0..%d: %d thousand instructions; the average page of %d: %d thousand (ratio %.2f)"
          % (n, n - 1, (more - some) // 1000, n, some // n // 1000, (more - some) / (some / n)))
    whole = [callgrind_instructions([dump, path], "wpLayoutDumpPaginate", work) for path in paths]
    print("instructions of pagination: %d and %d million for %d and %d pages; twice the pages: %.3f (goal <= 2.1)"
          % (whole[0] // 1000000, whole[1] // 1000000, pages[0], pages[1], whole[1] / whole[0]))
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
