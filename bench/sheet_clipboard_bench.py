#!/usr/bin/python3
"""The spreadsheet editor's block commands on a 200,000-cell workbook: a 100,000-cell block with
formulas copied and pasted, 1,000 rows inserted and deleted, the book saved; against openpyxl
doing the same moves and saving; and the instructions of twice the cells.

usage: bench/sheet_clipboard_bench.py [--rows N] [--rounds R] [--keep DIR]

Makes a workbook of N rows (20,000 by default) of ten columns with openpyxl (write-only mode),
every fifth column of the first five a formula.
  ours      bench_sheet_clipboard_bench --run N (Release tree, build/release): the editor on the
            headless host reads the file, copies A1:E<N> and pastes it at G1, inserts 1,000 rows
            at row 100 through the insert sheet and deletes them through the clear sheet, saves;
            processor time of the whole process, median of R rounds (3)
  openpyxl  one python3 process: load_workbook, move_range of A1:E<N> to G1 (translating its
            formulas), insert_rows and delete_rows of 1,000 rows at row 100, save; processor time,
            median of R rounds. Goal: openpyxl / ours at least 10
  floor     bench_sheet_clipboard_bench --floor N: the same book read and saved with no command,
            what the session cannot go under
Then callgrind's instructions of the session (sheetClipboardBench) over N and 2N rows (goal: twice
the cells at most 2.1 times the instructions). Not run by CI.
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
from benchtools import build_release_bench, callgrind_instructions, measured  # noqa: E402

PYTHON = "/usr/bin/python3"

MAKE = r'''
import sys, openpyxl
rows = int(sys.argv[2])
book = openpyxl.Workbook(write_only=True)
sheet = book.create_sheet("Data")
for r in range(1, rows + 1):
    sheet.append(["Item %d" % r, r, round(r * 1.37 % 1000, 3), "=B%d*C%d" % (r, r), r % 7,
                  "Group %d" % (r % 13), r * 0.5, -r, r % 100 / 3, r * 2])
book.save(sys.argv[1])
'''

PEER = r'''
import sys, openpyxl
rows = int(sys.argv[3])
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
sheet.move_range("A1:E%d" % rows, cols=6, translate=True)
sheet.insert_rows(100, 1000)
sheet.delete_rows(100, 1000)
book.save(sys.argv[2])
'''


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rows", type=int, default=20000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_sheet_clipboard_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-sheet-clipboard-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        books = {}
        for rows in (args.rows, 2 * args.rows):
            books[rows] = os.path.join(work, "book-%d.xlsx" % rows)
            subprocess.run([PYTHON, "-c", MAKE, books[rows], str(rows)], check=True)
        book, out = books[args.rows], os.path.join(work, "ours.xlsx")
        print("workbook: %d rows x 10 columns = %d cells, %.1f MB; block of %d cells" %
              (args.rows, args.rows * 10, os.path.getsize(book) / 1e6, args.rows * 5))
        print(subprocess.run([bench, "--run", str(args.rows), book, out], check=True, capture_output=True,
                             text=True).stdout.strip())
        load_before = os.getloadavg()[0]
        ours, peer, floor = [], [], []
        for _ in range(args.rounds):
            ours.append(measured([bench, "--run", str(args.rows), book, out])[0])
            floor.append(measured([bench, "--floor", str(args.rows), book, out])[0])
            peer.append(measured([PYTHON, "-c", PEER, book, os.path.join(work, "peer.xlsx"), str(args.rows)])[0])
        ours, peer, floor = statistics.median(ours), statistics.median(peer), statistics.median(floor)
        print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
        print("open, copy and paste, insert and delete, save: ours %.3f s, openpyxl %.3f s, "
              "openpyxl / ours %.2f (goal >= 10)" % (ours, peer, peer / ours))
        print("the floor, the book read and saved alone: %.3f s, openpyxl / floor %.2f; the commands %.3f s" %
              (floor, peer / floor, ours - floor))
        if shutil.which("valgrind"):
            counts = [callgrind_instructions([bench, "--once", str(rows), books[rows], out], "sheetClipboardBench",
                                             work) for rows in (args.rows, 2 * args.rows)]
            print("instructions of the session: %d and %d million; twice the cells: %.3f (goal <= 2.1)" %
                  (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
        else:
            print("valgrind is not installed: no instruction counts")
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
