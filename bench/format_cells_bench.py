#!/usr/bin/python3
"""The Format Cells dialog's full set of changes over a 100,000-cell mixed selection (the tri-state
values read first) and the save, against openpyxl reading the same cells' styles and applying the
same ones; and the instructions of twice the cells.

usage: bench/format_cells_bench.py [--rows N] [--rounds R] [--keep DIR]

Makes a workbook of N rows (10,000 by default) of ten columns of numbers with openpyxl, every
other row bold, right aligned and in percent, and one of twice the rows.
  ours      bench_format_cells_bench --format (Release tree, build/release): the file loaded, the
            dialog opened on every cell, its pages set (euro currency, two places, bracketed
            negatives, thousands separator, centre, top, wrap, width 120, height 40, bold,
            italic, a text and a fill colour), Save, the book saved; processor time of the whole
            process, median of R rounds (3)
  openpyxl  a python3 process loading the same file, reading every cell's font, alignment and
            number format (whether the cells agree), giving every cell the same styles, sizes
            and saving; processor time, median of R rounds.  Goal: openpyxl / ours at least 10
  floor     bench_format_cells_bench --floor: the load and the save with no formatting
Then callgrind's instructions of formatCellsAndSaveBench on each workbook (goal: twice the cells at
most 2.1 times). Not run by CI.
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
from openpyxl.styles import Alignment, Font, PatternFill
book = load_workbook(sys.argv[1])
sheet = book.worksheets[0]
rows, cols = sheet.max_row, sheet.max_column
seen = {"bold": set(), "italic": set(), "halign": set(), "valign": set(), "wrap": set(), "format": set()}
for row in sheet.iter_rows(min_row=1, max_row=rows, max_col=cols):
    for cell in row:
        seen["bold"].add(cell.font.b)
        seen["italic"].add(cell.font.i)
        seen["halign"].add(cell.alignment.horizontal)
        seen["valign"].add(cell.alignment.vertical)
        seen["wrap"].add(cell.alignment.wrap_text)
        seen["format"].add(cell.number_format)
mixed = sum(1 for values in seen.values() if len(values) > 1)
font = Font(b=True, i=True, color="FF0000FF")
fill = PatternFill(fill_type="solid", fgColor="FFFFFF00")
align = Alignment(horizontal="center", vertical="top", wrap_text=True)
code = "[$\u20ac-2] #,##0.00;([$\u20ac-2] #,##0.00)"
for row in sheet.iter_rows(min_row=1, max_row=rows, max_col=cols):
    for cell in row:
        cell.font = font
        cell.fill = fill
        cell.alignment = align
        cell.number_format = code
for c in range(1, cols + 1):
    sheet.column_dimensions[sheet.cell(1, c).column_letter].width = 120 / 7
for r in range(1, rows + 1):
    sheet.row_dimensions[r].height = 40 * 0.75
book.save(sys.argv[2])
print("mixed attributes", mixed)
'''


def make_book(path, rows):
    from openpyxl import Workbook
    from openpyxl.styles import Alignment, Font
    book = Workbook()
    sheet = book.active
    bold, right = Font(b=True), Alignment(horizontal="right")
    for r in range(rows):
        sheet.append([(r * COLUMNS + c) * (-1 if c % 3 == 0 else 1) for c in range(COLUMNS)])
        if r % 2:
            for cell in sheet[r + 1]:
                cell.font = bold
                cell.alignment = right
                cell.number_format = "0%"
    book.save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rows", type=int, default=10000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_format_cells_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-format-cells-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        files = []
        for rows in (args.rows, 2 * args.rows):
            path = os.path.join(work, "mixed-%d.xlsx" % rows)
            make_book(path, rows)
            files.append(path)
        script = os.path.join(work, "openpyxl_format.py")
        with open(script, "w") as out:
            out.write(OPENPYXL_FORMAT)
        print("workbook: %d rows x %d columns = %d cells" % (args.rows, COLUMNS, args.rows * COLUMNS))

        load_before = os.getloadavg()[0]
        ours, floor, peer = [], [], []
        for _ in range(args.rounds):
            ours.append(measured([bench, "--format", files[0]])[0])
            floor.append(measured([bench, "--floor", files[0]])[0])
            peer.append(measured([sys.executable, script, files[0], os.path.join(work, "openpyxl-out.xlsx")])[0])
        ours, floor, peer = statistics.median(ours), statistics.median(floor), statistics.median(peer)
        print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
        print("format cells and save: ours %.3f s, openpyxl %.3f s, openpyxl / ours %.2f (goal >= 10)" %
              (ours, peer, peer / ours))
        print("load and save alone: %.3f s, openpyxl / floor %.2f" % (floor, peer / floor))

        if shutil.which("valgrind"):
            counts = [callgrind_instructions([bench, "--once", path], "formatCellsAndSaveBench", work)
                      for path in files]
            print("instructions of format cells and save: %d and %d million; twice the cells: %.3f (goal <= 2.1)" %
                  (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
