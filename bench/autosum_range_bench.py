#!/usr/bin/python3
"""AutoSum under a column of numbers in the worksheet editor against LibreOffice's AutoSum over the
same column, in one run; and the instructions of twice the rows.

usage: bench/autosum_range_bench.py [--rows N] [--rounds R] [--sessions S] [--no-growth]

  ours      bench_autosum_range_bench N R (Release tree, build/release): column B holds N numbers
            (0.5 + row % 113, 100,000 by default) in the editor on the headless tablet host, the
            cell under them selected and in view; AutoSum (the range search, the formula bar
            filled, the grid redrawn), processor time, mean of R rounds (20). It prints its parts
            too: the range search, the grid's redraw, the window composed whole, and the column's
            cells visited alone (the floor of any search in the sheet's storage).
  soffice   LibreOffice headless through python3-uno on the same column (a book openpyxl writes):
            the cell under the numbers selected and .uno:AutoSum dispatched (it writes and
            computes the sum), 30 times a session, each time the office threads' processor time
            across the call from the scheduler's count; then .uno:Cancel, whose time is the
            bridge's share in any call, and the cell emptied. Median of each session, median of S
            sessions (3); a session whose office aborts (it does now and then, in a timer) is
            replaced, at most 2 S times.
  Goal: soffice / ours at least 10.
Then callgrind's instructions of one AutoSum (autoSumUnderColumnOnce), of building the column
(fillAutoSumColumn) and of giving each of its rows a height (sizeAutoSumRows, one SetRowHeights a
row) under N / 10 and N / 5 numbers (goal: twice the rows at most 2.1 times). Not run by CI.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.abspath(__file__ + "/.."))
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "ooxml"))
from benchtools import build_release_bench, callgrind_instructions  # noqa: E402

OFFICE_ROUNDS = 30


def make_column_book(path, rows):
    from openpyxl import Workbook
    book = Workbook()
    sheet = book.active
    for row in range(rows):
        sheet.cell(row=row + 1, column=2, value=0.5 + row % 113)
    book.save(path)


def office_cpu_ns(pids):
    """The processor time of every thread of the processes, in nanoseconds (the scheduler's own
    count: /proc's ticks are 10 ms, longer than an AutoSum)."""
    total = 0
    for pid in pids:
        try:
            for task in os.listdir("/proc/%d/task" % pid):
                with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                    total += int(f.read().split()[0])
        except OSError:
            pass
    return total


def libreoffice_autosum_ms(source, rows, work):
    """The office's processor time of one AutoSum under the column and of one plain dispatch (the
    bridge's share in each call), medians in milliseconds, and the formula AutoSum wrote."""
    import uno
    from libreoffice_uno import office_desktop, property_value
    from xls_record_edit_bench import office_processes
    profile = tempfile.mkdtemp(prefix="tessary-autosum-office-", dir=work)
    pipe = "tsr_autosum_range_bench_%d_%s" % (os.getpid(), os.path.basename(profile))
    # An office that aborted left its lock beside the book: the next would not open it.
    lock = os.path.join(os.path.dirname(os.path.abspath(source)), ".~lock.%s#" % os.path.basename(source))
    if os.path.exists(lock):
        os.remove(lock)
    with office_desktop(profile, pipe) as desktop:
        book = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(source)), "_blank", 0,
                                            (property_value("Hidden", True),))
        context = uno.getComponentContext()
        dispatcher = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.DispatchHelper", context)
        controller = book.getCurrentController()
        frame = controller.getFrame()
        target = book.Sheets.getByIndex(0).getCellByPosition(1, rows)
        pids = office_processes(pipe)
        autosums, plain = [], []
        for _ in range(OFFICE_ROUNDS):
            controller.select(target)
            before = office_cpu_ns(pids)
            dispatcher.executeDispatch(frame, ".uno:AutoSum", "", 0, ())
            autosums.append(office_cpu_ns(pids) - before)
            formula = target.getFormula()
            before = office_cpu_ns(pids)
            dispatcher.executeDispatch(frame, ".uno:Cancel", "", 0, ())
            plain.append(office_cpu_ns(pids) - before)
            target.setString("")
        book.close(True)
    return statistics.median(autosums) / 1e6, statistics.median(plain) / 1e6, formula


def ours(bench, rows, rounds):
    output = subprocess.run([bench, str(rows), str(rounds)], check=True, capture_output=True, text=True).stdout
    autosum = float(re.search(r"with the redraw: ([0-9.]+) ms", output).group(1))
    return autosum, output


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rows", type=int, default=100000)
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--sessions", type=int, default=3)
    parser.add_argument("--no-growth", action="store_true")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_autosum_range_bench")
    work = tempfile.mkdtemp(prefix="tessary-autosum-bench-")
    try:
        autosum, output = ours(bench, args.rows, args.rounds)
        lines = output.splitlines()
        print("ours: AutoSum under %d numbers %.3f ms a command" % (args.rows, autosum))
        for line in lines[1:3] + [line for line in lines if "visited alone" in line]:
            print("  " + line.strip())
        if shutil.which("soffice"):
            source = os.path.join(work, "column.xlsx")
            make_column_book(source, args.rows)
            measured, failed = [], 0
            while len(measured) < args.sessions and failed < 2 * args.sessions:
                try:
                    measured.append(libreoffice_autosum_ms(source, args.rows, work))
                except Exception as error:  # the office aborted in one of its timers
                    failed += 1
                    print("soffice session failed (%s: %s): another" % (type(error).__name__, str(error)[:200]))
            if measured:
                office = statistics.median(ms for ms, _, _ in measured)
                print("soffice: AutoSum %.3f ms a command (median of %d each in %d sessions: %s; a plain dispatch "
                      "%s ms; it wrote %s)" % (office, OFFICE_ROUNDS, len(measured),
                                               ", ".join("%.3f" % ms for ms, _, _ in measured),
                                               ", ".join("%.3f" % p for _, p, _ in measured), measured[-1][2]))
                print("soffice / ours: %.2f (goal >= 10)" % (office / autosum))
        else:
            print("soffice is not installed: no peer")
        if not args.no_growth and shutil.which("valgrind"):
            small, large = args.rows // 10, args.rows // 5
            for flag, function, what in (("--growth", "autoSumUnderColumnOnce", "one AutoSum"),
                                         ("--growth", "fillAutoSumColumn", "the column built"),
                                         ("--growth-heights", "sizeAutoSumRows", "its rows sized one by one")):
                counts = [callgrind_instructions([bench, flag, str(n)], function, work) for n in (small, large)]
                print("instructions of %s under %d and %d numbers: %d and %d thousand; twice the rows: %.3f "
                      "(goal <= 2.1)" % (what, small, large, counts[0] // 1000, counts[1] // 1000, counts[1] / counts[0]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
