#!/usr/bin/env python3
"""The grid's geometry and the grid controller (bench/grid_geometry_bench.cpp).

    bench/grid_bench.py            # builds the Release program, runs every figure

Prints: the processor time of one 1024 x 768 window of geometry answers at zoom 0.25 scrolled to
row 90,000 of a 100,000-row sheet (goal at most 1 ms); callgrind's instructions of that window on
100,000 and 200,000 rows (goal at most 1.1); and the grid controller's processor time setting
nine formats over 100,000 cells against openpyxl setting the same formats on the same cells
(goal at least 10).
"""
import os, re, shutil, subprocess, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchtools  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The peer: the same block of numbers, and the same formats cell by cell (openpyxl has no range
# forms), timed from after the block is filled, as the program times its controller calls.
PEER = r'''
import sys, time
from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, Side
rows, cols = int(sys.argv[1]) // 100, 100
book = Workbook()
sheet = book.active
for r in range(1, rows + 1):
    sheet.append([r - 1 - c for c in range(cols)])
start = time.process_time()
thin = Side(style="thin")
font = Font(name="Courier New", size=12, bold=True)
align = Alignment(horizontal="center", wrap_text=True)
for row in sheet.iter_rows(min_row=1, max_row=rows, max_col=cols):
    for cell in row:
        cell.font = font
        cell.number_format = '"$"#,##0.00;[Red]-"$"#,##0.00'
        cell.alignment = align
        r, c = cell.row, cell.column
        if r == 1 or r == rows or c == 1 or c == cols:
            cell.border = Border(top=thin if r == 1 else None, bottom=thin if r == rows else None,
                                 left=thin if c == 1 else None, right=thin if c == cols else None)
bold = all(cell.font.b for row in sheet.iter_rows(min_row=1, max_row=rows, max_col=cols) for cell in row)
print("%.6f" % (time.process_time() - start))
'''


def main():
    bench = benchtools.build_release_bench(ROOT, 'bench_grid_geometry_bench')
    print(subprocess.run([bench], check=True, capture_output=True, text=True).stdout.strip())
    if shutil.which('valgrind'):
        with tempfile.TemporaryDirectory() as folder:
            counts = [benchtools.callgrind_instructions([bench, '--rows', str(rows), '--once'], 'gridWindowAnswers',
                                                        folder) for rows in (100000, 200000)]
        print('instructions of one window: %d and %d thousand; twice the rows: %.3f (goal <= 1.1)' %
              (counts[0] // 1000, counts[1] // 1000, counts[1] / counts[0]))
    else:
        print('valgrind is not installed: no instruction counts')
    ours_text = subprocess.run([bench, '--controller'], check=True, capture_output=True, text=True).stdout
    ours = float(re.search(r'([0-9.]+) s of processor time', ours_text).group(1))
    peer = float(subprocess.run(['/usr/bin/python3', '-c', PEER, '100000'], check=True, capture_output=True,
                                text=True).stdout)
    print(ours_text.strip())
    print('openpyxl setting the same formats: %.3f s; ratio %.1f (goal >= 10)' % (peer, peer / ours))


if __name__ == '__main__':
    main()
