#!/usr/bin/python3
"""The worksheet editor's formatting commands over a 100,000-cell selection and the save, against
openpyxl applying the same styles to the same cells and saving; and the instructions of twice the
cells.

usage: bench/sheet_format_commands_bench.py [--rows N] [--rounds R] [--keep DIR]

Makes a workbook of N rows (10,000 by default) of ten columns of numbers with openpyxl, and one of
twice the rows.
  ours      bench_sheet_format_commands_bench --format (Release tree, build/release): the file
            loaded, every cell selected, each border command twice, bold, italic, the three
            alignments, a text and a fill colour, a font name and size, saved; processor time of
            the whole process, median of R rounds (3)
  openpyxl  a python3 process loading the same file, giving every cell the same final styles
            (medium outer borders, bold italic Courier New 14 in red on a green fill, right
            aligned) and saving; processor time of the process, median of R rounds.
            Goal: openpyxl / ours at least 10
  model     bench_sheet_format_commands_bench --model: the same worksheet operations called on the
            grid controller directly, no editor and no host: the worksheet model's share, which
            --format cannot go under
  floor     bench_sheet_format_commands_bench --floor: the load and the save with no formatting
Then callgrind's instructions of formatAndSaveSheetBench on each workbook (goal: twice the cells
at most 2.1 times). Not run by CI.
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile

ROOT = os.path.dirname(os.path.abspath(__file__ + "/.."))
sys.path.insert(0, os.path.join(ROOT, "bench"))
from benchtools import build_release_bench, callgrind_instructions, measured  # noqa: E402

COLUMNS = 10

OPENPYXL_FORMAT = r'''
import sys
from openpyxl import load_workbook
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
book = load_workbook(sys.argv[1])
sheet = book.worksheets[0]
rows, cols = sheet.max_row, sheet.max_column
medium, none = Side(style="medium"), Side()
font = Font(name="Courier New", sz=14, b=True, i=True, color="FFFF0000")
fill = PatternFill(fill_type="solid", fgColor="FF00FF00")
align = Alignment(horizontal="right")
for r, row in enumerate(sheet.iter_rows(min_row=1, max_row=rows, max_col=cols), 1):
    for c, cell in enumerate(row, 1):
        cell.border = Border(left=medium if c == 1 else none, right=medium if c == cols else none,
                             top=medium if r == 1 else none, bottom=medium if r == rows else none)
        cell.font = font
        cell.fill = fill
        cell.alignment = align
book.save(sys.argv[2])
'''


def make_book(path, rows):
    from openpyxl import Workbook
    book = Workbook()
    sheet = book.active
    for r in range(rows):
        sheet.append([r * COLUMNS + c for c in range(COLUMNS)])
    book.save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rows", type=int, default=10000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_sheet_format_commands_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-sheet-format-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        files = []
        for rows in (args.rows, 2 * args.rows):
            path = os.path.join(work, "cells-%d.xlsx" % rows)
            make_book(path, rows)
            files.append(path)
        script = os.path.join(work, "openpyxl_format.py")
        with open(script, "w") as out:
            out.write(OPENPYXL_FORMAT)
        print("workbook: %d rows x %d columns = %d cells" % (args.rows, COLUMNS, args.rows * COLUMNS))

        load_before = os.getloadavg()[0]
        ours, model, floor, peer = [], [], [], []
        for _ in range(args.rounds):
            ours.append(measured([bench, "--format", files[0]])[0])
            model.append(measured([bench, "--model", files[0]])[0])
            floor.append(measured([bench, "--floor", files[0]])[0])
            peer.append(measured([sys.executable, script, files[0], os.path.join(work, "openpyxl-out.xlsx")])[0])
        ours, model, floor, peer = (statistics.median(ours), statistics.median(model), statistics.median(floor),
                                    statistics.median(peer))
        print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
        print("format and save: ours %.3f s, openpyxl %.3f s, openpyxl / ours %.2f (goal >= 10)" %
              (ours, peer, peer / ours))
        print("the worksheet operations alone: %.3f s, openpyxl / model %.2f" % (model, peer / model))
        print("load and save alone: %.3f s, openpyxl / floor %.2f" % (floor, peer / floor))

        if shutil.which("valgrind"):
            counts = [callgrind_instructions([bench, "--once", path], "formatAndSaveSheetBench", work)
                      for path in files]
            print("instructions of format and save: %d and %d million; twice the cells: %.3f (goal <= 2.1)" %
                  (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
