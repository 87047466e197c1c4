#!/usr/bin/python3
"""Peak memory of `tessary convert` on packages whose sheets hold much row text and few cells: the
reader is to hold one sheet's rows at a time, so that its peak follows the largest sheet and not
the sum of the sheets.

usage: bench/sheet_memory_bench.py [--sheet-mb N] [--sheets K] [--limit-mb M] [--keep DIR]

Builds the Release program (build/release), writes two packages, one of a single sheet and one of
K sheets (4 by default), each sheet part holding about N MB of rows (486 by default, the size of
the sheets in the report that asked for this: 1,048,576 rows, each padded with an element the
reader passes over, one in 1,024 holding a number, so that the sheets' cells weigh little),
converts each to CSV and prints its peak resident memory (the kernel's
count for that one process). With --limit-mb the K-sheet conversion runs again under that address
space limit (RLIMIT_AS) and the script prints whether it read the workbook or what it said: a read
that held every sheet's rows at once does not fit where one that holds one sheet's rows does.
Not run by CI.
"""
import argparse, os, resource, shutil, subprocess, sys, tempfile, time, zipfile

from convert_bench import OFFICE_RELATIONSHIPS, PACKAGE_RELATIONSHIPS, SPREADSHEETML, build_tessary

MAX_ROWS = 1048576


def write_package(path, sheets, sheet_mb):
    """A package of `sheets` sheets, each part about sheet_mb MB: 1,048,576 rows padded with an
    element in another namespace, which the reader skips, every 1,024th row holding one number."""
    head = '<row r="%d"><p:pad v="'
    tail = '"/></row>'
    cell = '<row r="%d"><c r="A%d" t="n"><v>1</v></c><p:pad v="'
    rows = MAX_ROWS
    padding = max(0, (sheet_mb << 20) // rows - len(cell % (rows, rows)) - len(tail))
    pad = 'x' * padding
    kind = 'application/vnd.openxmlformats-officedocument.spreadsheetml.'
    names = ['xl/worksheets/sheet%d.xml' % (i + 1) for i in range(sheets)]
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('[Content_Types].xml',
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="%ssheet.main+xml"/>%s</Types>'
                   % (kind, ''.join('<Override PartName="/%s" ContentType="%sworksheet+xml"/>' % (n, kind)
                                    for n in names)))
        z.writestr('_rels/.rels', '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                                  'Target="xl/workbook.xml"/></Relationships>'
                   % (PACKAGE_RELATIONSHIPS, OFFICE_RELATIONSHIPS))
        z.writestr('xl/workbook.xml', '<workbook xmlns="%s" xmlns:r="%s"><sheets>%s</sheets></workbook>'
                   % (SPREADSHEETML, OFFICE_RELATIONSHIPS,
                      ''.join('<sheet name="S%d" sheetId="%d" r:id="rId%d"/>' % (i + 1, i + 1, i + 1)
                              for i in range(sheets))))
        z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="%s">%s</Relationships>'
                   % (PACKAGE_RELATIONSHIPS,
                      ''.join('<Relationship Id="rId%d" Type="%s/worksheet" Target="worksheets/sheet%d.xml"/>'
                              % (i + 1, OFFICE_RELATIONSHIPS, i + 1) for i in range(sheets))))
        for name in names:
            with z.open(name, 'w') as part:
                # No dimension: one of A1:A1048576 has the model lay out a list for each of the
                # rows before any cell is read, which would weigh more than the cells here.
                part.write(('<worksheet xmlns="%s" xmlns:p="urn:padding"><sheetData>' % SPREADSHEETML).encode())
                chunk = []
                for r in range(1, rows + 1):
                    chunk.append((cell % (r, r) if r % 1024 == 1 else head % r) + pad + tail)
                    if len(chunk) == 4096:
                        part.write(''.join(chunk).encode())
                        chunk = []
                part.write((''.join(chunk) + '</sheetData></worksheet>').encode())
    with zipfile.ZipFile(path) as z:
        sizes = [z.getinfo(n).file_size for n in names]
    return os.path.getsize(path), sum(sizes), max(sizes)


def convert(tessary, package, out, limit_mb=None):
    """Status, standard error, peak resident memory in MB and wall seconds of one conversion."""
    def limit():
        if limit_mb:
            resource.setrlimit(resource.RLIMIT_AS, (limit_mb << 20, limit_mb << 20))
    started = time.time()
    child = subprocess.Popen([tessary, 'convert', '-q', package, out], stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, preexec_fn=limit)
    err = child.stderr.read().decode(errors='replace')
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    return child.returncode, err.strip(), usage.ru_maxrss / 1024.0, time.time() - started


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--sheet-mb', type=int, default=486)
    parser.add_argument('--sheets', type=int, default=4)
    parser.add_argument('--limit-mb', type=int)
    parser.add_argument('--keep', help='make the files in this folder and keep them')
    args = parser.parse_args()
    tessary = build_tessary()
    work = args.keep or tempfile.mkdtemp(prefix='tessary-bench-')
    os.makedirs(work, exist_ok=True)
    try:
        print('sheets  package MB  parts MB  largest MB  status  peak MB  seconds')
        for sheets in (1, args.sheets):
            package = os.path.join(work, 'sheets-%d.xlsx' % sheets)
            size, parts, largest = write_package(package, sheets, args.sheet_mb)
            status, err, peak, seconds = convert(tessary, package, os.path.join(work, 'out.csv'))
            print('%6d  %10.1f  %8.1f  %10.1f  %6d  %7.0f  %7.1f' % (
                sheets, size / 1e6, parts / 1e6, largest / 1e6, status, peak, seconds))
            if status != 0:
                print('  ' + err)
        if args.limit_mb:
            status, err, peak, _ = convert(tessary, os.path.join(work, 'sheets-%d.xlsx' % args.sheets),
                                           os.path.join(work, 'out.csv'), args.limit_mb)
            print('under %d MB of address space: status %d, peak %.0f MB%s'
                  % (args.limit_mb, status, peak, (': ' + err) if err else ''))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
