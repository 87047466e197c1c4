#!/usr/bin/python3
"""The worksheet editor's find and sort, against a Python scan of the same cells and LibreOffice's
sort through python3-uno; and the instructions of twice the cells.

usage: bench/sheet_find_sort_bench.py [--rows N] [--rounds R] [--keep DIR]

Makes with openpyxl a find workbook of N rows (20,000 by default) of ten columns (numbers, and
texts of which one in 37 holds "Needle" in some letter case) and a sort workbook of 5 N rows of
three columns (a shuffled number key, a text, a number), and each again at twice the rows.
  find      bench_sheet_find_sort_bench --find (Release tree, build/release): Find all of "needle"
            (contains, shown or edit text, case ignored: the find screen's defaults) and 1,000
            Next steps; processor time of the find alone, median of R rounds (3)
  texts     bench_sheet_find_sort_bench --floor: the shown and the edit text of every cell made
            once, what the texts cost where a find has to make them (a find over held texts and
            numbers it passes over makes none, so this is no floor under it)
  scan      a python3 process with openpyxl, the book loaded outside the timing, counting the
            cells whose text holds "needle" case ignored and taking the same 1,000 steps through
            them; processor time of the scan.  Goal: scan / find at least 10
  sort      bench_sheet_find_sort_bench --sort: rows 2 to the last by column A ascending;
            processor time of the sort alone
  soffice   LibreOffice headless through python3-uno: the same range sorted by the same key
            (XSortable.sort); the office process's processor time across the call.
            Goal: soffice / sort at least 10
Then callgrind's instructions of findCellsBench and sortCellsBench on the books of N and 2 N rows
(goal: twice the cells at most 2.1 times). Not run by CI.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.abspath(__file__ + "/.."))
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "ooxml"))
from benchtools import build_release_bench, callgrind_instructions  # noqa: E402

COLUMNS = 10
NEXT_STEPS = 1000

PYTHON_SCAN = r'''
import sys, time
from openpyxl import load_workbook
sheet = load_workbook(sys.argv[1]).worksheets[0]
cells = [cell.value for row in sheet.iter_rows() for cell in row]
start = time.process_time()
needle = sys.argv[2].casefold()
found = [i for i, value in enumerate(cells) if value is not None and needle in str(value).casefold()]
position, steps = 0, 0
while steps < int(sys.argv[3]) and found:
    nxt = next((i for i in range(position, len(cells))
                if cells[i] is not None and needle in str(cells[i]).casefold()), None)
    position = 0 if nxt is None else nxt + 1
    steps += 1
print("%d %.6f" % (len(found), time.process_time() - start))
'''

def libreoffice_sort_seconds(source, rows, columns, work):
    """The office's processor time across one XSortable.sort of rows 2 to rows by column A."""
    import uno
    from libreoffice_uno import office_desktop, property_value
    from xls_record_edit_bench import office_processes, processor_seconds
    pipe = "tsr_sheet_find_sort_bench_%d" % os.getpid()
    profile = tempfile.mkdtemp(prefix="tessary-find-sort-office-", dir=work)
    with office_desktop(profile, pipe) as desktop:
        book = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(source)), "_blank", 0,
                                            (property_value("Hidden", True),))
        cells = book.Sheets.getByIndex(0).getCellRangeByPosition(0, 1, columns - 1, rows - 1)
        field = uno.createUnoStruct("com.sun.star.table.TableSortField")
        field.Field = 0
        field.IsAscending = True
        descriptor = cells.createSortDescriptor()
        for p in descriptor:
            if p.Name == "SortFields":
                p.Value = uno.Any("[]com.sun.star.table.TableSortField", (field,))
            elif p.Name == "ContainsHeader":
                p.Value = False
        pids = office_processes(pipe)
        before = processor_seconds(pids)
        cells.sort(descriptor)
        seconds = processor_seconds(pids) - before
        book.close(True)
    return seconds


def make_find_book(path, rows):
    from openpyxl import Workbook
    book = Workbook()
    sheet = book.active
    words = ["alpha", "beta", "gamma", "delta", "epsilon"]
    for r in range(rows):
        values = []
        for c in range(COLUMNS):
            n = r * COLUMNS + c
            if c % 2:
                values.append(n * 1.5)
            elif n % 37 == 0:
                values.append(("a NeedLe %d" if n % 2 else "needle-%d") % n)
            else:
                values.append("%s %d" % (words[n % len(words)], n))
        sheet.append(values)
    book.save(path)


def make_sort_book(path, rows):
    from openpyxl import Workbook
    book = Workbook()
    sheet = book.active
    keys = list(range(rows))
    random.Random(rows).shuffle(keys)
    sheet.append(["key", "name", "amount"])
    for r, key in enumerate(keys):
        sheet.append([key, "row %d" % r, r * 0.25])
    book.save(path)


def ours(command):
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout.strip()
    # "... , 0.123456 s"
    return out, float(out.rsplit(",", 1)[1].split()[0])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rows", type=int, default=20000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_sheet_find_sort_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-find-sort-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        finds, sorts = [], []
        for rows in (args.rows, 2 * args.rows):
            finds.append(os.path.join(work, "find-%d.xlsx" % rows))
            make_find_book(finds[-1], rows)
            sorts.append(os.path.join(work, "sort-%d.xlsx" % (5 * rows)))
            make_sort_book(sorts[-1], 5 * rows)
        scan = os.path.join(work, "scan.py")
        with open(scan, "w") as out:
            out.write(PYTHON_SCAN)
        print("find: %d cells; sort: %d rows" % (args.rows * COLUMNS, 5 * args.rows))

        load_before = os.getloadavg()[0]
        find, peer_scan, sort, peer_sort, floor = [], [], [], [], []
        counts = set()
        for _ in range(args.rounds):
            text, seconds = ours([bench, "--find", finds[0], "needle"])
            counts.add(text.split(":")[1].split()[0])
            find.append(seconds)
            out = subprocess.run([sys.executable, scan, finds[0], "needle", str(NEXT_STEPS)], check=True,
                                 capture_output=True, text=True).stdout.split()
            counts.add(out[0])
            peer_scan.append(float(out[1]))
            sort.append(ours([bench, "--sort", sorts[0]])[1])
            floor.append(ours([bench, "--floor", finds[0]])[1])
        if shutil.which("soffice"):
            for _ in range(args.rounds):
                peer_sort.append(libreoffice_sort_seconds(sorts[0], 5 * args.rows + 1, 3, work))
        print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
        print("matches counted: %s" % ", ".join(sorted(counts)))
        find, peer_scan, sort = statistics.median(find), statistics.median(peer_scan), statistics.median(sort)
        print("find all and %d Next: ours %.4f s, Python scan %.4f s, scan / ours %.2f (goal >= 10)" %
              (NEXT_STEPS, find, peer_scan, peer_scan / find))
        floor = statistics.median(floor)
        print("every cell's two texts made once: %.4f s, scan / texts %.2f" % (floor, peer_scan / floor))
        if peer_sort:
            peer_sort = statistics.median(peer_sort)
            print("sort of %d rows: ours %.4f s, LibreOffice %.4f s, LibreOffice / ours %.2f (goal >= 10)" %
                  (5 * args.rows, sort, peer_sort, peer_sort / sort))
        else:
            print("sort of %d rows: ours %.4f s; LibreOffice not installed" % (5 * args.rows, sort))

        if shutil.which("valgrind"):
            for flag, function, files, extra in (("--once-find", "findCellsBench", finds, ["needle"]),
                                                 ("--once-sort", "sortCellsBench", sorts, [])):
                instructions = [callgrind_instructions([bench, flag, path] + extra, function, work) for path in files]
                print("instructions of %s: %d and %d million; twice the cells: %.3f (goal <= 2.1)" %
                      (function, instructions[0] // 1000000, instructions[1] // 1000000,
                       instructions[1] / instructions[0]))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
