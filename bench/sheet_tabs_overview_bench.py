#!/usr/bin/env python3
"""The worksheet list's pictures and the sheet tabs' reorder (bench/sheet_tabs_overview_bench.cpp)
against LibreOffice making the same pictures.

    bench/sheet_tabs_overview_bench.py [--sheets N] [--reorders R] [--no-peer] [--no-grind]

Builds the Release bench program and prints its processor time per picture (goal at most 16 ms)
and per reorder (goal at most 1 ms plus the grid's redraw) for a 50-sheet workbook in the tablet
editor at 1024 x 768; then LibreOffice's processor time per picture for the same workbook written
by openpyxl (every sheet set to fit one page), exported to PDF and rasterised by pdftoppm at
1024 x 768 (goal: ours at least 10 times less); then callgrind's instructions for opening the list
on N and 2N sheets (goal at most 2.1).
"""
import argparse, os, resource, shutil, subprocess, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchtools  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def children_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def write_book(path, sheets):
    from openpyxl import Workbook
    book = Workbook()
    for s in range(sheets):
        sheet = book.active if s == 0 else book.create_sheet()
        sheet.title = 'Sheet%d' % (s + 1)
        for r in range(40):
            sheet.append([(s + 1) * 1000 + r * 12 + c for c in range(12)])
        sheet.sheet_properties.pageSetUpPr.fitToPage = True
        sheet.page_setup.fitToWidth = 1
        sheet.page_setup.fitToHeight = 1
    book.save(path)


def peer_per_picture(sheets, work):
    book = os.path.join(work, 'book.xlsx')
    write_book(book, sheets)
    before = children_seconds()
    subprocess.run(benchtools.headless_soffice(work) + ['--convert-to', 'pdf', '--outdir', work, book], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(['pdftoppm', '-png', '-scale-to-x', '1024', '-scale-to-y', '768', os.path.join(work, 'book.pdf'),
                    os.path.join(work, 'page')], check=True)
    spent = children_seconds() - before
    pages = len([f for f in os.listdir(work) if f.startswith('page') and f.endswith('.png')])
    return spent, pages


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--sheets', type=int, default=50)
    parser.add_argument('--reorders', type=int, default=100)
    parser.add_argument('--no-peer', action='store_true')
    parser.add_argument('--no-grind', action='store_true')
    args = parser.parse_args()
    bench = benchtools.build_release_bench(ROOT, 'bench_sheet_tabs_overview_bench')
    ours = subprocess.run([bench, '--sheets', str(args.sheets), '--reorders', str(args.reorders)], check=True,
                          capture_output=True, text=True).stdout
    print(ours.strip())
    print('load average %.2f' % os.getloadavg()[0])
    if not args.no_peer:
        if shutil.which('soffice') and shutil.which('pdftoppm'):
            with tempfile.TemporaryDirectory() as work:
                spent, pages = peer_per_picture(args.sheets, work)
            print('LibreOffice and pdftoppm: %d pages, %.3f ms of processor time per picture' %
                  (pages, spent * 1000 / max(1, pages)))
        else:
            print('LibreOffice or pdftoppm is not installed: no peer figure')
    if not args.no_grind and shutil.which('valgrind'):
        with tempfile.TemporaryDirectory() as folder:
            counts = [benchtools.callgrind_instructions([bench, '--sheets', str(n), '--once'], 'openWorksheetList',
                                                        folder) for n in (args.sheets, 2 * args.sheets)]
        print('instructions of the list: %d and %d thousand; twice the sheets: %.3f (goal <= 2.1)' %
              (counts[0] // 1000, counts[1] // 1000, counts[1] / counts[0]))


if __name__ == '__main__':
    main()
