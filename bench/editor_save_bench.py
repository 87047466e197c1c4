#!/usr/bin/python3
"""Opening a 200,000-cell workbook in the editor, editing one cell and saving it, against
LibreOffice doing the same through UNO; the cost of an auto-save tick with nothing changed; and
the instructions of twice the cells.

usage: bench/editor_save_bench.py [--rows N] [--rounds R] [--ticks T] [--keep DIR]

Makes the workbook of bench/convert_bench.py (N rows, 20,000 by default, of ten columns: 200,000
cells) and one of twice the rows, saved as .xlsx by LibreOffice headless.
  ours      bench_editor_save_bench --save (Release tree, build/release): the least editor on the
            headless host opens a copy of the file behind its busy overlay, a cell is typed and
            the editor saves it; processor time of the whole process, median of R rounds (3)
  soffice   one office through UNO (tests/fixtures/ooxml/libreoffice_uno.py): the processor time
            of its processes over loading the file, setting the cell and storing it as .xlsx;
            median of R rounds after one uncounted load. Goal: soffice / ours at least 5
  floor     bench_editor_save_bench --floor: the document item's load, the cell and its save with
            no editor and no host, what --save cannot go under
Then bench_editor_save_bench --ticks T (10,000 by default): T auto-save ticks on the virtual clock
of an editor whose document has not changed since its last auto-save, processor time per tick
(goal at most 50 us); and callgrind's instructions of open, edit and save (openEditSaveEditorBench)
on each workbook (goal: twice the cells at most 2.2 times). Not run by CI.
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
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "ooxml"))
from benchtools import build_release_bench, callgrind_instructions, headless_soffice, measured  # noqa: E402
from convert_bench import COLUMNS, make_with_libreoffice, write_source  # noqa: E402
from xls_record_edit_bench import office_processes, processor_seconds  # noqa: E402


def libreoffice_save_seconds(path, rounds, work):
    import uno
    from libreoffice_uno import office_desktop, property_value
    pipe = "tsr_editor_save_bench_%d" % os.getpid()
    times = []
    with office_desktop(os.path.join(work, "lo-profile-uno"), pipe) as desktop:
        pids = office_processes(pipe)
        source = uno.systemPathToFileUrl(path)
        target = uno.systemPathToFileUrl(os.path.join(work, "lo-saved.xlsx"))

        def run():
            start = processor_seconds(pids)
            document = desktop.loadComponentFromURL(source, "_blank", 0, (property_value("Hidden", True),))
            document.Sheets.getByIndex(0).getCellByPosition(1, 1).setValue(12345)
            document.storeToURL(target, (property_value("FilterName", "Calc MS Excel 2007 XML"),))
            document.close(True)
            return processor_seconds(pids) - start

        run()  # the first load sets the profile up
        for _ in range(rounds):
            times.append(run())
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rows", type=int, default=20000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--ticks", type=int, default=10000)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_editor_save_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-editor-save-bench-")
    os.makedirs(work, exist_ok=True)
    soffice = headless_soffice(work, "lo-profile")
    try:
        files = []
        for rows in (args.rows, 2 * args.rows):
            folder = os.path.join(work, "rows-%d" % rows)
            os.makedirs(folder, exist_ok=True)
            big = os.path.join(folder, "big.xlsx")
            make_with_libreoffice(soffice, lambda p, n=rows: write_source(p, n), os.path.join(folder, "big.fods"), big,
                                  "xlsx:Calc MS Excel 2007 XML")
            files.append(big)
        print("workbook: %d rows x %d columns = %d cells, %.1f MB" %
              (args.rows, COLUMNS, args.rows * COLUMNS, os.path.getsize(files[0]) / 1e6))

        load_before = os.getloadavg()[0]
        ours, floor = [], []
        for _ in range(args.rounds):
            ours.append(measured([bench, "--save", files[0]])[0])
            floor.append(measured([bench, "--floor", files[0]])[0])
        ours, floor = statistics.median(ours), statistics.median(floor)
        lo = libreoffice_save_seconds(files[0], args.rounds, work)
        print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
        print("open, edit one cell, save: ours %.3f s, soffice %.3f s, soffice / ours %.2f (goal >= 5)" %
              (ours, lo, lo / ours))
        print("the floor, the document item alone (load, cell, save): %.3f s, soffice / floor %.2f" %
              (floor, lo / floor))

        ticks = subprocess.run([bench, "--ticks", str(args.ticks), files[0]], check=True, capture_output=True,
                               text=True).stdout.strip()
        print(ticks)

        if shutil.which("valgrind"):
            counts = [callgrind_instructions([bench, "--once", path], "openEditSaveEditorBench", work)
                      for path in files]
            print("instructions of open, edit, save: %d and %d million; twice the cells: %.3f (goal <= 2.2)" %
                  (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
