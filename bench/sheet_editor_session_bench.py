#!/usr/bin/python3
"""A session in the worksheet editor on a 200,000-cell workbook (open, 1,000 entries, save),
against openpyxl loading the file, setting the same 1,000 cells and saving it; and the
instructions of twice the entries.

usage: bench/sheet_editor_session_bench.py [--rows N] [--entries E] [--rounds R] [--keep DIR]

Makes a workbook of N rows (20,000 by default) of ten columns with openpyxl (write-only mode).
  ours      bench_sheet_editor_session_bench --session E (Release tree, build/release): the
            worksheet editor as the shell shows it, on the headless host at tablet size, opens a
            copy of the file, E entries (1,000 by default) are typed through the formula bar
            (a tap on its field, the text, Return) down column L, numbers and formulas by turns,
            and the editor saves; processor time of the whole process, median of R rounds (3)
  openpyxl  one python3 process: load_workbook, the same E cells set, save; processor time of the
            process, median of R rounds. Goal: openpyxl / ours at least 5
  floor     bench_sheet_editor_session_bench --floor E: the document item reads the file, the same
            E cells are set in the worksheet and the item saves, with no editor, no host and
            nothing drawn: what the engine's share of the session costs
Then callgrind's instructions of the session (sheetEditorSessionBench) with E and 2E entries
(goal: twice the entries at most 2.1 times). Not run by CI.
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
    sheet.append(["Item %d" % r, r, round(r * 1.37 % 1000, 3), r % 7, "Group %d" % (r % 13),
                  r * 0.5, -r, r % 100 / 3, "x" * (r % 5 + 1), r * 2])
book.save(sys.argv[1])
'''

PEER = r'''
import sys, openpyxl
entries = int(sys.argv[3])
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
for i in range(entries):
    sheet.cell(row=i + 2, column=12).value = "=B%d*2" % (i + 2) if i % 2 else i * 7
book.save(sys.argv[2])
'''


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rows", type=int, default=20000)
    parser.add_argument("--entries", type=int, default=1000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_sheet_editor_session_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-sheet-session-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        book = os.path.join(work, "big.xlsx")
        subprocess.run([PYTHON, "-c", MAKE, book, str(args.rows)], check=True)
        print("workbook: %d rows x 10 columns = %d cells, %.1f MB; %d entries" %
              (args.rows, args.rows * 10, os.path.getsize(book) / 1e6, args.entries))
        print(subprocess.run([bench, "--session", str(args.entries), book], check=True, capture_output=True,
                             text=True).stdout.strip())
        load_before = os.getloadavg()[0]
        ours, peer, floor, opened = [], [], [], []
        for _ in range(args.rounds):
            ours.append(measured([bench, "--session", str(args.entries), book])[0])
            opened.append(measured([bench, "--session", "0", book])[0])
            floor.append(measured([bench, "--floor", str(args.entries), book])[0])
            peer.append(measured([PYTHON, "-c", PEER, book, os.path.join(work, "peer.xlsx"), str(args.entries)])[0])
        ours, peer = statistics.median(ours), statistics.median(peer)
        floor, opened = statistics.median(floor), statistics.median(opened)
        print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
        print("open, %d entries, save: ours %.3f s, openpyxl %.3f s, openpyxl / ours %.2f (goal >= 5)" %
              (args.entries, ours, peer, peer / ours))
        print("the editor opening and saving with no entry: %.3f s; per entry typed %.2f ms" %
              (opened, (ours - opened) * 1000 / max(1, args.entries)))
        print("the floor, the document item alone (load, %d cells, save): %.3f s, openpyxl / floor %.2f" %
              (args.entries, floor, peer / floor))
        if shutil.which("valgrind"):
            counts = [callgrind_instructions([bench, "--once", str(n), book], "sheetEditorSessionBench", work)
                      for n in (args.entries, 2 * args.entries)]
            print("instructions of the session: %d and %d million; twice the entries: %.3f (goal <= 2.1)" %
                  (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
        else:
            print("valgrind is not installed: no instruction counts")
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
