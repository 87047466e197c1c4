#!/usr/bin/python3
"""Times two edits of the record-level workbook against LibreOffice making the same edits through
UNO, and counts the instructions of twice the rows.

usage: bench/xls_record_edit_bench.py [--rows N] [--rounds R] [--keep DIR]

Makes the workbook of bench/convert_bench.py (N rows, 20,000 by default, of ten columns: 200,000
cells, four formulas a row written by LibreOffice as shared formulas) and one of twice the rows,
both saved as .xls by LibreOffice headless. The edits: one row inserted at row 1 of the first
sheet (every formula of the sheet moves) and bold set on every cell of its second column.
  ours      bench_xls_records_bench's XLSRecordsEdit (Release tree, build/release): the two edits on
            the record-level workbook read from the file, the read itself not timed; median of
            five repetitions, processor time
  soffice   one office through UNO (tests/fixtures/ooxml/libreoffice_uno.py): the processor time
            of its processes over loading the file, making the two edits (Rows.insertByIndex, the
            column's CharWeight) and storing it as .xls, less the same without the edits; best of
            R rounds (3 by default) for each. Goal: at least 1 (ours ahead)
and prints the load average. Then callgrind counts the instructions of the two edits
(editXLSRecordsBenchDocument) on each workbook; goal: twice the rows at most 2.1 times.
Not run by CI.
"""
import argparse
import os
import shutil
import sys
import tempfile

ROOT = os.path.dirname(os.path.abspath(__file__ + "/.."))
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "ooxml"))
from benchtools import benchmark_medians, build_release_bench, callgrind_instructions, headless_soffice  # noqa: E402
from convert_bench import COLUMNS, make_with_libreoffice, write_source  # noqa: E402


def build_bench():
    return build_release_bench(ROOT, "bench_xls_records_bench")


def office_processes(pipe):
    """The process ids of the office listening on pipe."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                if pipe.encode() in f.read():
                    found.append(int(pid))
        except OSError:
            pass
    return found


def processor_seconds(pids):
    """User and system time of the processes, and of their children they waited for."""
    ticks = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks += sum(int(v) for v in fields[11:15])
        except OSError:
            pass
    return ticks / os.sysconf("SC_CLK_TCK")


def thread_seconds(pids):
    """Processor seconds the threads of the processes have run, to the nanosecond (each thread's
    schedstat), for spans of a tenth of a second, where processor_seconds' clock ticks of 10 ms are
    a tenth of the figure. Threads that end within the span take their time with them: count only
    where the office keeps its threads (its main thread and the bridge's)."""
    nanoseconds = 0
    for pid in pids:
        try:
            tasks = os.listdir("/proc/%d/task" % pid)
        except OSError:
            continue
        for tid in tasks:
            try:
                with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                    nanoseconds += int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    return nanoseconds / 1e9


def libreoffice_edit_seconds(path, rows, rounds, work):
    import uno
    from libreoffice_uno import office_desktop, property_value
    pipe = "tsr_xls_edit_bench_%d" % os.getpid()
    plain, edited = [], []
    with office_desktop(os.path.join(work, "lo-profile-uno"), pipe) as desktop:
        pids = office_processes(pipe)
        source = uno.systemPathToFileUrl(path)
        target = uno.systemPathToFileUrl(os.path.join(work, "lo-edited.xls"))

        def run(edit):
            start = processor_seconds(pids)
            document = desktop.loadComponentFromURL(source, "_blank", 0, (property_value("Hidden", True),))
            if edit:
                sheet = document.Sheets.getByIndex(0)
                sheet.Rows.insertByIndex(0, 1)
                sheet.getCellRangeByPosition(1, 0, 1, rows).CharWeight = 150.0
            document.storeToURL(target, (property_value("FilterName", "MS Excel 97"),))
            document.close(True)
            return processor_seconds(pids) - start

        run(False)  # the first load sets the profile up
        for _ in range(rounds):
            plain.append(run(False))
            edited.append(run(True))
    return min(edited), min(plain)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rows", type=int, default=20000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_bench()
    work = args.keep or tempfile.mkdtemp(prefix="tessary-edit-bench-")
    os.makedirs(work, exist_ok=True)
    soffice = headless_soffice(work, "lo-profile")
    try:
        files = []
        for rows in (args.rows, 2 * args.rows):
            folder = os.path.join(work, "rows-%d" % rows)
            os.makedirs(folder, exist_ok=True)
            big = os.path.join(folder, "big.xls")
            make_with_libreoffice(soffice, lambda p, n=rows: write_source(p, n), os.path.join(folder, "big.fods"), big,
                                  "xls:MS Excel 97")
            files.append(big)
        print("workbook: %s, %d rows x %d columns = %d cells, %.1f MB" %
              (files[0], args.rows, COLUMNS, args.rows * COLUMNS, os.path.getsize(files[0]) / 1e6))

        medians = benchmark_medians([bench, "--benchmark_filter=XLSRecordsEdit"],
                                    dict(os.environ, XLS_RECORDS_BENCH_FILE=files[0]), work)
        # Named with its time's kind ("XLSRecordsEdit/process_time").
        ours = next(seconds for name, seconds in medians.items() if name.startswith("XLSRecordsEdit"))
        load_before = os.getloadavg()[0]
        edited, plain = libreoffice_edit_seconds(files[0], args.rows, args.rounds, work)
        lo = edited - plain
        print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
        print("ours (the two edits, median of five): %.4f s" % ours)
        print("soffice: load, edit, store %.3f s; load, store %.3f s; the edits %.3f s; ratio %.2f (goal >= 1)" %
              (edited, plain, lo, lo / ours))

        if shutil.which("valgrind"):
            counts = []
            # The program takes its file from the environment, which valgrind passes on.
            os.environ["XLS_RECORDS_EDIT_ONCE"] = "1"
            for path in files:
                os.environ["XLS_RECORDS_BENCH_FILE"] = path
                counts.append(callgrind_instructions([bench], "editXLSRecordsBenchDocument", work))
            print("instructions of the two edits: %d and %d million; twice the rows: %.3f (goal <= 2.1)" %
                  (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
