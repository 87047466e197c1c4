#!/usr/bin/python3
"""Times the word processor's pagination of a long document against LibreOffice converting it to
PDF, in processor time, checks that asking for one more page costs one page, and counts
instructions for twice the pages.

usage: bench/wp_pagination_bench.py [--rounds R] [--keep DIR] [--only plain|tables|footnotes]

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
each document to its end: twice the pages at most 2.1 times the instructions.

With --only tables or --only footnotes, one of two more documents is timed and counted the same
way instead (without the one-more-page run; --only plain is the default above): about 300
pages of tables (make_corpus.py's table writing: 10-row tables of three cells, one cell of each
table holding a nested table and every fifth row a cell tall enough to be split at page ends) and
one of 2,000 footnotes (a footnote after every paragraph, each of one to three sentences); each
against LibreOffice and with twice the content under callgrind. Not run by CI.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from benchtools import build_release_bench, callgrind_instructions, headless_soffice, measured
from benchtools import write_text_docx as write_document

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PARAGRAPHS = 5000
# About 300 pages of tables, and the footnotes the benchmark asks for.
TABLES = 200
FOOTNOTES = 2000


def corpus_module():
    """make_corpus.py of the layout fixtures: its tables, shading and notes writing."""
    sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "layout"))
    import make_corpus
    return make_corpus


def write_tables_document(path, tables, seed):
    corpus = corpus_module()
    d = corpus.plain_document()
    for t in range(tables):
        d.add_paragraph(corpus.text_of(seed + t, 2))
        table = d.add_table(rows=10, cols=3)
        table.style = "Table Grid"
        for r, row in enumerate(table.rows):
            corpus.fill_cell(row.cells[0], "Table %d row %d" % (t + 1, r + 1))
            corpus.fill_cell(row.cells[1], corpus.sentence(seed + 7 * t + r, 5 + r % 6))
            corpus.fill_cell(row.cells[2], corpus.sentence(seed + 11 * t + r, 3 + r % 4))
            if r % 5 == 4:
                for k in range(12):
                    row.cells[1].add_paragraph(corpus.sentence(seed + 13 * t + k, 8))
        inner = table.cell(2, 2).add_table(rows=2, cols=2)
        inner.style = "Table Grid"
        for r, row in enumerate(inner.rows):
            for c, cell in enumerate(row.cells):
                corpus.fill_cell(cell, "inner %d.%d" % (r + 1, c + 1))
        table.cell(2, 2).add_paragraph("after the inner table")
    d.save(path)


def write_footnotes_document(path, notes, seed):
    corpus = corpus_module()
    c, d = corpus.plain_corpus()
    for k in range(notes):
        p = d.add_paragraph(corpus.text_of(seed + k, 1 + k % 3))
        c.add_footnote(p, corpus.text_of(seed + 5000 + k, 1 + k % 3))
    c.save(path)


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


def compare_with_libreoffice(dump, work, label, paths, rounds, startup):
    """One kind of document: ours against LibreOffice in processor time, and the instructions of
    twice the content."""
    pages = [page_count(dump, path) for path in paths]
    ours = median_seconds([dump, paths[0], "--no-lines"], rounds)
    print("%-52s %10.3f" % ("ours, %s, %d pages" % (label, pages[0]), ours))
    if shutil.which("soffice"):
        office = median_seconds(headless_soffice(work) + ["--convert-to", "pdf", "--outdir", work, paths[0]], rounds)
        print("%-52s %10.3f" % ("LibreOffice to PDF, the same file", office))
        if startup is not None:
            print("%s: LibreOffice / ours %.1f, without its start-up %.1f (goal at least 10)"
                  % (label, office / ours, (office - startup) / ours))
    if shutil.which("valgrind"):
        whole = [callgrind_instructions([dump, path], "wpLayoutDumpPaginate", work) for path in paths]
        print("%s: instructions of pagination: %d and %d million for %d and %d pages; twice the content: %.3f"
              " (goal <= 2.1)" % (label, whole[0] // 1000000, whole[1] // 1000000, pages[0], pages[1],
                                  whole[1] / whole[0]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep")
    parser.add_argument("--only", choices=("plain", "tables", "footnotes"))
    args = parser.parse_args()
    dump = build_dump()
    work = args.keep or tempfile.mkdtemp(prefix="wp-pages-")
    os.makedirs(work, exist_ok=True)
    if args.only in ("tables", "footnotes"):
        empty = os.path.join(work, "empty.docx")
        write_document(empty, 1, 9)
        startup = None
        if shutil.which("soffice"):
            startup = median_seconds(headless_soffice(work) + ["--convert-to", "pdf", "--outdir", work, empty],
                                     args.rounds)
        if args.only == "tables":
            paths = [os.path.join(work, "tables-%d.docx" % size) for size in (1, 2)]
            for size, path in zip((1, 2), paths):
                write_tables_document(path, TABLES * size, 3000)
            compare_with_libreoffice(dump, work, "tables", paths, args.rounds, startup)
        else:
            paths = [os.path.join(work, "footnotes-%d.docx" % size) for size in (1, 2)]
            for size, path in zip((1, 2), paths):
                write_footnotes_document(path, FOOTNOTES * size, 4000)
            compare_with_libreoffice(dump, work, "footnotes", paths, args.rounds, startup)
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
        return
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
