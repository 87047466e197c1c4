#!/usr/bin/python3
"""Times `tessary convert big.xls out.csv` (or big.xlsx) against LibreOffice and gnumeric on the
same workbook; with --document, `tessary convert big.doc out.txt` against LibreOffice and antiword.

usage: bench/convert_bench.py [--rows N] [--keep DIR] [--format xls|xlsx]
       bench/convert_bench.py --records [--rows N] [--keep DIR]
       bench/convert_bench.py --document [--paragraphs N] [--keep DIR]
       bench/convert_bench.py --formula-tokens [--rows N] [--keep DIR]
       bench/convert_bench.py --print [--keep DIR]

Builds the Release program (build/release), makes a workbook of N rows x 10 columns (20,000 rows:
200,000 cells of numbers, texts and formulas) as .xls (or .xlsx) with LibreOffice, then converts
it to comma-separated text with each program, best of three runs each, and prints the wall and
processor times (user + system, the processes a program waited for included), the ratios
(yardstick time / our time; the goals are 5 against LibreOffice and 2 against ssconvert), the load
average, and our peak memory against the file's size (the goal is under 10).

With --format xlsx our CSV is first checked equal to LibreOffice's (numbers within 1e-12
relative, 1e-9 for the columns computed by functions); LibreOffice is timed also with its
start-up (a conversion of an empty workbook) taken off; our peak memory is compared with
ssconvert's on the same file (the goal: no higher) and printed against the file's size and the
uncompressed size of its parts; and `convert big.xlsx b2.xlsx` is timed against ssconvert's, and
the package it writes is checked with Python's zipfile and its size printed against ssconvert's
and LibreOffice's for the same workbook (goal: at most 10% larger). Then two packages shaped as other programs write them are converted to CSV by each program, in
processor time (user + system, best of three; goal: at least 2 x ssconvert's on each): big.xlsx
with every row's and cell's r attribute taken out, and a sheet of 100,000 structured references
(Table1[[#This Row],[Amount]]*2 with cached values, each its own formula) over a table part.

With --document the script makes a long document instead: N paragraphs (2,000 by default) with
bold and italic runs, a footnote every 25 paragraphs and a table of 4 x 3 cells every 50, saved as
.doc with LibreOffice ("MS Word 97"). Our text file is first checked equal to LibreOffice's text
export line by line (white space normalised; a list label is not expected, the document has no
lists); then `tessary convert big.doc out.txt` is timed against `soffice --convert-to txt` (also
with its start-up, the conversion of a one-paragraph document, taken off; goal 5 for both) and
`antiword -w 0` (no goal), and our peak memory (measured by GNU time where installed) is printed
against the file's size (goal at most 10), also less our peak on the one-paragraph document.
With --records the same .xls is read record by record: `tessary info --records big.xls` is timed
against `ssconvert big.xls out.csv` and `soffice --convert-to csv` (also with its start-up, the
conversion of an empty workbook, taken off), in processor time, best of three (goal: ahead of
both, a ratio of at least 1), and so are two processes of bench_xls_records_bench that read the
file into the record-level workbook, parse every formula and ask its text, one of them then writing
it all back; then bench_xls_records_bench prints the record-level workbook's read of the file from
memory and its write back to memory.
With --formula-tokens the same workbook is made at N and 2N rows (80,000 and 160,000 formulas),
each also as a workbook of its formula cells alone; the formula token blocks of each are cut with
the independent walker tests/fixtures/xls/records/xls_tokens.py (the two workbooks of a size must
hold the same blocks), then bench_xls_formula_tokens_bench parses, writes back and asks the text of
every block (median of three repetitions, processor time), xlrd's decompile_formula decompiles the
same blocks in its own process (best of three, processor time of the loop alone) and ssconvert
converts the formula-only workbook to CSV (best of three, processor time); goal: ahead of both.
Last, callgrind counts the instructions of one pass over the blocks of each size (goal: twice the
formulas at most 2.1 times the instructions).
With --print a workbook of 20 sheets of 10,000 cells (1,000 rows x 10 columns of numbers and
texts, 200,000 cells) is made with openpyxl, each sheet set to fit one Letter page (1 x 1) without
headings or grid lines; `tessary convert big.xlsx big.pdf` is timed against `soffice --convert-to
pdf` of the same workbook, in processor time, best of three (goal: at least 10), LibreOffice also
with its start-up (an empty workbook's conversion) taken off; then callgrind counts the
instructions of our whole conversion of it and of a workbook of twice the sheets (goal: at most
2.1), and of one sheet of 2,000 rows x 10 columns on one page against one of 4,000 (goal: at most
2.05).
Not run by CI.
"""
import argparse, collections, csv, json, os, shutil, subprocess, sys, tempfile, time, zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COLUMNS = 10


def build_tessary():
    build = os.path.join(ROOT, 'build', 'release')
    from benchtools import build_run, prebuilt
    if prebuilt(os.path.join(build, 'cli', 'tessary')):
        return os.path.join(build, 'cli', 'tessary')
    if not os.path.exists(os.path.join(build, 'build.ninja')):
        build_run(['cmake', '-S', ROOT, '-B', build, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release'],
                  check=True, stdout=subprocess.DEVNULL)
    # TSR_JOBS caps the compile jobs on a machine shared with other builds, as for ./run-tests.
    jobs = ['-j', os.environ['TSR_JOBS']] if os.environ.get('TSR_JOBS') else []
    build_run(['cmake', '--build', build, '--target', 'tessary'] + jobs, check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, 'cli', 'tessary')


def build_bench_program(name):
    """The benchmark program name of the Release tree, built (with the benchmarks switched on) first."""
    build = os.path.join(ROOT, 'build', 'release')
    from benchtools import prebuilt
    if prebuilt(os.path.join(build, 'bench', name)):
        return os.path.join(build, 'bench', name)
    subprocess.run(['cmake', '-S', ROOT, '-B', build, '-DTSR_BUILD_BENCH=ON'], check=True, stdout=subprocess.DEVNULL)
    jobs = ['-j', os.environ['TSR_JOBS']] if os.environ.get('TSR_JOBS') else []
    subprocess.run(['cmake', '--build', build, '--target', name] + jobs, check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, 'bench', name)


def cell(kind, value, formula=None):
    if kind == 'string':
        return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % value
    attributes = ' table:formula="of:=%s"' % formula if formula else ''
    return '<table:table-cell%s office:value-type="float" office:value="%s"/>' % (attributes, value)


def write_empty_source(path):
    with open(path, 'w', encoding='utf-8') as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                  '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
                  'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" office:version="1.2" '
                  'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
                  '<office:body><office:spreadsheet><table:table table:name="Data"><table:table-row>'
                  '<table:table-cell/></table:table-row></table:table></office:spreadsheet></office:body>'
                  '</office:document>\n')


def write_source(path, rows, formulas_only=False):
    with open(path, 'w', encoding='utf-8') as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                  '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
                  'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
                  'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
                  'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" '
                  'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
                  '<office:body><office:spreadsheet><table:table table:name="Data">\n')
        for r in range(1, rows + 1):
            cells = [cell('string', 'Item %d' % r),
                     cell('float', r),
                     cell('float', '%.3f' % (r * 1.37 % 1000)),
                     cell('string', 'group-%d' % (r % 97)),
                     cell('float', (r * 7919) % 10007),
                     cell('float', 0, '[.B%d]*[.C%d]' % (r, r)),
                     cell('float', 0, '[.E%d]+[.B%d]/4' % (r, r)),
                     cell('string', 'note %d, "quoted"' % (r % 13)),
                     cell('float', 0, 'IF([.E%d]>5000;[.F%d];-[.G%d])' % (r, r, r)),
                     cell('float', 0, 'ROUND([.I%d]*2;2)' % r)]
            if formulas_only:
                # The formulas in their own columns, the cells they read left empty: the same blocks.
                cells = [c if 'table:formula' in c else '<table:table-cell/>' for c in cells]
            out.write('<table:table-row>%s</table:table-row>\n' % ''.join(cells))
        out.write('</table:table></office:spreadsheet></office:body></office:document>\n')


# One run or the best of several: wall seconds, peak resident memory (KiB) and processor seconds
# (user + system, of the program and the processes it waited for, as wait4 reports them). On a
# machine shared with other work the processor time is the steadier figure.
Timing = collections.namedtuple('Timing', 'wall memory cpu')


def run_timed(command, cwd):
    """The Timing of one run. Its errors go to a file: a program that writes more of them than a
    pipe holds would wait for a reader."""
    start = time.monotonic()
    with tempfile.TemporaryFile() as errors:
        process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=errors)
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.monotonic() - start
        if os.waitstatus_to_exitcode(status) != 0:
            errors.seek(0)
            sys.exit('failed: %s\n%s' % (' '.join(command), errors.read().decode(errors='replace')[-4000:]))
    return Timing(elapsed, usage.ru_maxrss, usage.ru_utime + usage.ru_stime)


def peak_memory(command, cwd):
    """Peak resident memory (KiB) of one run, measured by GNU time where it is installed: a child
    of this script starts as a copy of it, and its peak counts the script's pages until the
    program replaces them, which for a small program is most of the figure."""
    if not os.path.exists('/usr/bin/time'):
        return run_timed(command, cwd).memory
    with tempfile.NamedTemporaryFile('r', suffix='.peak') as report:
        subprocess.run(['/usr/bin/time', '-f', '%M', '-o', report.name] + command, cwd=cwd, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return int(report.read().split()[-1])


def processor_seconds(command, cwd):
    """User + system seconds of one run of command (with the processes it waited for)."""
    return run_timed(command, cwd).cpu


def best_cpu_of(runs, command, cwd):
    return min(processor_seconds(command, cwd) for _ in range(runs))


def without_r_attributes(source, target):
    """The package with the optional r of every row and cell taken out of its sheets."""
    import re
    with zipfile.ZipFile(source) as z, zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as out:
        for info in z.infolist():
            data = z.read(info.filename)
            if info.filename.startswith('xl/worksheets/sheet'):
                data = re.sub(rb'<(row|c) r="[A-Z]*[0-9]+"', rb'<\1', data)
            out.writestr(info.filename, data)


SPREADSHEETML = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
OFFICE_RELATIONSHIPS = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
PACKAGE_RELATIONSHIPS = 'http://schemas.openxmlformats.org/package/2006/relationships'


def write_one_sheet_package(path, sheet, parts=(), overrides=(), workbook_relationships=''):
    """A package of one sheet "Data" whose part holds sheet, with further (name, text) parts, their
    content types ((part name, the type after "spreadsheetml.")) and the workbook's further
    relationship elements."""
    kind = 'application/vnd.openxmlformats-officedocument.spreadsheetml.'
    types = ''.join('<Override PartName="%s" ContentType="%s%s"/>' % (name, kind, t)
                    for name, t in [('/xl/workbook.xml', 'sheet.main+xml'),
                                    ('/xl/worksheets/sheet1.xml', 'worksheet+xml')] + list(overrides))
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('[Content_Types].xml',
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>%s</Types>' % types)
        z.writestr('_rels/.rels', '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                                  'Target="xl/workbook.xml"/></Relationships>'
                   % (PACKAGE_RELATIONSHIPS, OFFICE_RELATIONSHIPS))
        z.writestr('xl/workbook.xml', '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Data" sheetId="1" '
                                      'r:id="rId1"/></sheets></workbook>' % (SPREADSHEETML, OFFICE_RELATIONSHIPS))
        z.writestr('xl/_rels/workbook.xml.rels',
                   '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/worksheet" '
                   'Target="worksheets/sheet1.xml"/>%s</Relationships>'
                   % (PACKAGE_RELATIONSHIPS, OFFICE_RELATIONSHIPS, workbook_relationships))
        z.writestr('xl/worksheets/sheet1.xml', sheet)
        for name, text in parts:
            z.writestr(name, text)


def write_structured_references(path, rows):
    """A sheet of rows x (a number, a structured reference to it) over a table part."""
    sheet = ['<worksheet xmlns="%s" xmlns:r="%s"><dimension ref="A1:B%d"/><sheetData>'
             % (SPREADSHEETML, OFFICE_RELATIONSHIPS, rows + 1),
             '<row r="1"><c r="A1" t="inlineStr"><is><t>Amount</t></is></c>'
             '<c r="B1" t="inlineStr"><is><t>Double</t></is></c></row>']
    for r in range(2, rows + 2):
        sheet.append('<row r="%d"><c r="A%d"><v>%d</v></c><c r="B%d"><f>Table1[[#This Row],[Amount]]*2</f>'
                     '<v>%d</v></c></row>' % (r, r, r, r, 2 * r))
    sheet.append('</sheetData><tableParts count="1"><tablePart r:id="rId1"/></tableParts></worksheet>')
    table = ('<table xmlns="%s" id="1" name="Table1" displayName="Table1" ref="A1:B%d"><autoFilter ref="A1:B%d"/>'
             '<tableColumns count="2"><tableColumn id="1" name="Amount"/><tableColumn id="2" name="Double">'
             '<calculatedColumnFormula>Table1[[#This Row],[Amount]]*2</calculatedColumnFormula></tableColumn>'
             '</tableColumns><tableStyleInfo name="TableStyleMedium9" showRowStripes="1"/></table>'
             % (SPREADSHEETML, rows + 1, rows + 1))
    sheet_relationships = ('<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/table" '
                           'Target="../tables/table1.xml"/></Relationships>'
                           % (PACKAGE_RELATIONSHIPS, OFFICE_RELATIONSHIPS))
    write_one_sheet_package(path, ''.join(sheet), parts=[('xl/worksheets/_rels/sheet1.xml.rels', sheet_relationships),
                                                         ('xl/tables/table1.xml', table)],
                            overrides=[('/xl/tables/table1.xml', 'table+xml')])


def bench_foreign_shapes(big, tessary, work, soffice):
    no_r = os.path.join(work, 'no-r.xlsx')
    without_r_attributes(big, no_r)
    structured = os.path.join(work, 'structured.xlsx')
    write_structured_references(structured, 100000)
    print()
    print('packages shaped as other programs write them, to CSV (processor seconds, best of 3):')
    print('%-32s %9s %9s %9s %10s %10s' % ('package', 'tessary', 'ssconvert', 'soffice', 'ssconvert/', 'soffice/'))
    for label, package in (('no r attributes (%s)' % os.path.basename(big), no_r),
                           ('100,000 structured references', structured)):
        base = os.path.splitext(os.path.basename(package))[0]
        lo_dir = os.path.join(work, 'lo-' + base)
        os.makedirs(lo_dir, exist_ok=True)
        ours_csv = os.path.join(work, base + '-ours.csv')
        processor_seconds([tessary, 'convert', '-q', package, ours_csv], work)
        processor_seconds(soffice + ['--convert-to', 'csv', '--outdir', lo_dir, package], work)
        difference = csv_difference(ours_csv, os.path.join(lo_dir, base + '.csv'))
        if difference:
            sys.exit('%s: our CSV differs from LibreOffice\'s: %s' % (label, difference))
        ours = best_cpu_of(3, [tessary, 'convert', '-q', package, ours_csv], work)
        lo = best_cpu_of(3, soffice + ['--convert-to', 'csv', '--outdir', lo_dir, package], work)
        gnumeric = (best_cpu_of(3, ['ssconvert', package, os.path.join(work, base + '-g.csv')], work)
                    if shutil.which('ssconvert') else float('nan'))
        print('%-32s %9.3f %9.3f %9.3f %10.2f %10.2f' % (label, ours, gnumeric, lo, gnumeric / ours, lo / ours))
    print('goal: ssconvert/ at least 2 on each; our CSV equals LibreOffice\'s on both')


def best_of(runs, command, cwd):
    """The least wall and processor times of the runs, and the largest peak."""
    results = [run_timed(command, cwd) for _ in range(runs)]
    return Timing(min(r.wall for r in results), max(r.memory for r in results), min(r.cpu for r in results))


def less(timing, start):
    """A timing with another's (a program's start-up) taken off its times."""
    return Timing(max(timing.wall - start.wall, 0.0), timing.memory, max(timing.cpu - start.cpu, 0.0))


# Columns I and J are results of functions (IF, ROUND); the others are typed or arithmetic.
FUNCTION_COLUMNS = (8, 9)


def read_csv_rows(path):
    with open(path, encoding='utf-8', newline='') as f:
        return [row for row in csv.reader(f)]


def csv_difference(ours, theirs):
    """None when the two CSV files agree (the same rows and fields, empty trailing ones included),
    else the first difference."""
    a, b = read_csv_rows(ours), read_csv_rows(theirs)
    if len(a) != len(b):
        return 'rows: %d against %d' % (len(a), len(b))
    for r, (x, y) in enumerate(zip(a, b)):
        if len(x) != len(y):
            return 'row %d: %d fields against %d' % (r + 1, len(x), len(y))
        for c, (p, q) in enumerate(zip(x, y)):
            if p == q:
                continue
            try:
                u, v = float(p), float(q)
            except ValueError:
                return 'row %d column %d: %r against %r' % (r + 1, c + 1, p, q)
            tolerance = 1e-9 if c in FUNCTION_COLUMNS else 1e-12
            if abs(u - v) > tolerance * max(1.0, abs(v)):
                return 'row %d column %d: %r against %r' % (r + 1, c + 1, p, q)
    return None


def print_results(results, ours):
    """Each program's best wall and processor times, their ratios to ours (yardstick / ours), and its
    peak resident memory as wait4 reports it (the largest single process of what it ran; below about
    15 MB that is this script's own pages, which a child starts with)."""
    print('load average %.1f' % os.getloadavg()[0])
    print('%-34s %9s %8s %9s %8s %6s %9s' % ('program', 'wall s', 'ratio', 'cpu s', 'ratio', 'goal', 'peak MB'))
    for name, timing, goal in results:
        wall_ratio = timing.wall / ours.wall if ours.wall > 0 else float('inf')
        cpu_ratio = timing.cpu / ours.cpu if ours.cpu > 0 else float('inf')
        print('%-34s %9.3f %8.2f %9.3f %8.2f %6s %9.1f' % (name, timing.wall, wall_ratio, timing.cpu, cpu_ratio,
                                                           '' if goal is None else '>= %g' % goal,
                                                           timing.memory / 1024))


def make_with_libreoffice(soffice, write, source, target, filter_name):
    """Unless target is there already, writes the flat document source with write(source) and has
    LibreOffice convert it with the filter into target, in source's folder."""
    if os.path.exists(target):
        return
    write(source)
    subprocess.run(soffice + ['--convert-to', filter_name, '--outdir', os.path.dirname(source), source], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def bench_records(args, tessary, work, soffice):
    big = os.path.join(work, 'big.xls')
    make_with_libreoffice(soffice, lambda path: write_source(path, args.rows), os.path.join(work, 'big.fods'), big,
                          'xls:MS Excel 97')
    empty_dir = os.path.join(work, 'empty')
    os.makedirs(empty_dir, exist_ok=True)
    empty = os.path.join(empty_dir, 'empty.xls')
    make_with_libreoffice(soffice, write_empty_source, os.path.join(empty_dir, 'empty.fods'), empty, 'xls:MS Excel 97')
    size = os.path.getsize(big)
    print('workbook: %s, %d rows x %d columns = %d cells, %.1f MB' %
          (big, args.rows, COLUMNS, args.rows * COLUMNS, size / 1e6))

    records_bench = build_bench_program('bench_xls_records_bench')
    # The record-level jobs as whole processes: the file read from disk, the workbook read with its
    # cell tables, every formula parsed and asked its text, and (write) all of it written back.
    job = lambda name: ['env', 'XLS_RECORDS_BENCH_FILE=' + big, 'XLS_RECORDS_ONCE=' + name, records_bench]

    lo_dir = os.path.join(work, 'lo')
    os.makedirs(lo_dir, exist_ok=True)
    # The first start of a fresh profile sets it up; that run is not counted.
    run_timed(soffice + ['--convert-to', 'csv', '--outdir', lo_dir, big], work)
    ours = best_of(3, [tessary, 'info', '--records', big], work)
    formulas = best_of(3, job('formulas'), work)
    written = best_of(3, job('write'), work)
    lo = best_of(3, soffice + ['--convert-to', 'csv', '--outdir', lo_dir, big], work)
    lo_start = best_of(3, soffice + ['--convert-to', 'csv', '--outdir', empty_dir, empty], work)
    results = [('tessary info --records', ours, None), ('read, formula texts', formulas, None),
               ('read, formula texts, write', written, None), ('soffice --convert-to csv', lo, 1.0),
               ('soffice, start-up taken off', less(lo, lo_start), 1.0)]
    if shutil.which('ssconvert'):
        results.append(('ssconvert', best_of(3, ['ssconvert', big, os.path.join(work, 'gnumeric.csv')], work), 1.0))
    print_results(results, ours)
    print('LibreOffice start-up (an empty workbook): %.3f s, %.3f s of processor time' % (lo_start.wall, lo_start.cpu))
    print('processor-time ratios (yardstick / ours; goal >= 1):')
    for name, mine in (('read, formula texts', formulas), ('read, formula texts, write', written)):
        print('  %-28s' % name + ''.join('  %s %.2f' % (other, timing.cpu / mine.cpu if mine.cpu > 0 else float('inf'))
                                          for other, timing, goal in results if goal is not None))

    print()
    print('the record-level workbook from memory (bench_xls_records_bench):')
    subprocess.run([records_bench, '--benchmark_repetitions=3', '--benchmark_report_aggregates_only=true'],
                   env=dict(os.environ, XLS_RECORDS_BENCH_FILE=big), check=True)


def bench_xlsx(args, tessary, work, soffice):
    big = os.path.join(work, 'big.xlsx')
    xlsx_filter = 'xlsx:Calc MS Excel 2007 XML'
    make_with_libreoffice(soffice, lambda path: write_source(path, args.rows), os.path.join(work, 'big.fods'), big,
                          xlsx_filter)
    empty_dir = os.path.join(work, 'empty')
    os.makedirs(empty_dir, exist_ok=True)
    empty = os.path.join(empty_dir, 'empty.xlsx')
    make_with_libreoffice(soffice, write_empty_source, os.path.join(empty_dir, 'empty.fods'), empty, xlsx_filter)
    size = os.path.getsize(big)
    with zipfile.ZipFile(big) as z:
        unpacked = sum(i.file_size for i in z.infolist())
    print('workbook: %s, %d rows x %d columns = %d cells, %.1f MB (parts %.1f MB uncompressed)' %
          (big, args.rows, COLUMNS, args.rows * COLUMNS, size / 1e6, unpacked / 1e6))

    ours_csv = os.path.join(work, 'ours.csv')
    lo_dir = os.path.join(work, 'lo')
    os.makedirs(lo_dir, exist_ok=True)
    # The first start of a fresh profile sets it up; that run is not counted.
    run_timed(soffice + ['--convert-to', 'csv', '--outdir', lo_dir, big], work)
    run_timed([tessary, 'convert', '-q', big, ours_csv], work)
    difference = csv_difference(ours_csv, os.path.join(lo_dir, 'big.csv'))
    if difference:
        sys.exit('our CSV differs from LibreOffice\'s: ' + difference)
    print('our CSV equals LibreOffice\'s (numbers within 1e-12 relative, 1e-9 for function results)')

    ours = best_of(3, [tessary, 'convert', '-q', big, ours_csv], work)
    our_memory = ours.memory
    lo = best_of(3, soffice + ['--convert-to', 'csv', '--outdir', lo_dir, big], work)
    lo_start = best_of(3, soffice + ['--convert-to', 'csv', '--outdir', empty_dir, empty], work)
    results = [('tessary convert', ours, None), ('soffice --convert-to csv', lo, 5.0),
               ('soffice, start-up taken off', less(lo, lo_start), 5.0)]
    gnumeric_memory = None
    if shutil.which('ssconvert'):
        gnumeric = best_of(3, ['ssconvert', big, os.path.join(work, 'gnumeric.csv')], work)
        gnumeric_memory = gnumeric.memory
        results.append(('ssconvert', gnumeric, 2.0))
    print_results(results, ours)
    print('LibreOffice start-up (an empty workbook): %.3f s, %.3f s of processor time' % (lo_start.wall, lo_start.cpu))
    print('our peak memory: %.1f MB = %.2f x the file size, %.2f x the parts\' uncompressed size' %
          (our_memory / 1024, our_memory * 1024 / size, our_memory * 1024 / unpacked))
    if gnumeric_memory:
        print('ssconvert peak memory: %.1f MB; ours / ssconvert\'s = %.2f (goal <= 1)' %
              (gnumeric_memory / 1024, our_memory / gnumeric_memory))

    print()
    print('convert big.xlsx b2.xlsx:')
    ours2 = best_of(3, [tessary, 'convert', '-q', big, os.path.join(work, 'b2.xlsx')], work)
    results2 = [('tessary convert', ours2, None)]
    if shutil.which('ssconvert'):
        gnumeric2 = best_of(3, ['ssconvert', big, os.path.join(work, 'g2.xlsx')], work)
        results2.append(('ssconvert', gnumeric2, None))
    print_results(results2, ours2)
    print('our peak memory: %.1f MB%s' % (ours2.memory / 1024, '' if not shutil.which('ssconvert') else
                                          '; ssconvert\'s: %.1f MB' % (gnumeric2.memory / 1024)))
    print_package_sizes(os.path.join(work, 'b2.xlsx'), [('ssconvert', os.path.join(work, 'g2.xlsx')),
                                                        ('LibreOffice (big.xlsx)', big)])
    bench_foreign_shapes(big, tessary, work, soffice)


def print_package_sizes(ours, others):
    """Our package's size against other programs' for the same content (goal: smaller, or at most
    10% larger), after checking it as Python's zipfile does (every CRC, valid entry dates)."""
    with zipfile.ZipFile(ours) as z:
        bad = z.testzip()
        if bad:
            sys.exit('%s: entry %s does not read back' % (ours, bad))
        for info in z.infolist():
            year, month, day = info.date_time[:3]
            if not (1 <= month <= 12 and 1 <= day <= 31 and year >= 1980):
                sys.exit('%s: entry %s has the date %r' % (ours, info.filename, info.date_time))
    size = os.path.getsize(ours)
    print('package sizes: ours %.2f MB' % (size / 1e6))
    for name, path in others:
        if os.path.exists(path):
            other = os.path.getsize(path)
            print('  %-24s %.2f MB; ours / theirs = %.2f (goal <= 1.10)' % (name, other / 1e6, size / other))


FODT_HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n'
             '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
             'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
             'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
             'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
             'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.2" '
             'office:mimetype="application/vnd.oasis.opendocument.text">'
             '<office:automatic-styles>'
             '<style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold"/>'
             '</style:style>'
             '<style:style style:name="I" style:family="text"><style:text-properties fo:font-style="italic"/>'
             '</style:style></office:automatic-styles><office:body><office:text>\n')
FODT_TAIL = '</office:text></office:body></office:document>\n'


def normalised_lines(path):
    """The lines of a text file with white space runs made one space, trimmed, blank ones and a
    byte-order mark left out."""
    with open(path, encoding='utf-8-sig') as f:
        return [' '.join(line.split()) for line in f.read().splitlines() if line.split()]


def write_one_paragraph_document(path):
    with open(path, 'w', encoding='utf-8') as out:
        out.write(FODT_HEAD + '<text:p>Empty.</text:p>' + FODT_TAIL)


def bench_document(args, tessary, work, soffice):
    from doc_read_bench import write_source as write_document_source
    big = os.path.join(work, 'big.doc')
    doc_filter = 'doc:MS Word 97'
    make_with_libreoffice(soffice, lambda path: write_document_source(path, args.paragraphs, note_every=25,
                                                                      table_rows=3),
                          os.path.join(work, 'big.fodt'), big, doc_filter)
    empty_dir = os.path.join(work, 'empty')
    os.makedirs(empty_dir, exist_ok=True)
    empty = os.path.join(empty_dir, 'empty.doc')
    make_with_libreoffice(soffice, write_one_paragraph_document, os.path.join(empty_dir, 'empty.fodt'), empty,
                          doc_filter)
    size = os.path.getsize(big)
    print('document: %s, %d paragraphs, %.2f MB' % (big, args.paragraphs, size / 1e6))

    ours_txt = os.path.join(work, 'ours.txt')
    lo_dir = os.path.join(work, 'lo')
    os.makedirs(lo_dir, exist_ok=True)
    lo_txt = soffice + ['--convert-to', 'txt:Text (encoded):UTF8', '--outdir', lo_dir, big]
    # The first start of a fresh profile sets it up; that run is not counted.
    run_timed(lo_txt, work)
    run_timed([tessary, 'convert', '-q', big, ours_txt], work)
    ours_lines, lo_lines = normalised_lines(ours_txt), normalised_lines(os.path.join(lo_dir, 'big.txt'))
    if ours_lines != lo_lines:
        first = next((i for i, (a, b) in enumerate(zip(ours_lines, lo_lines)) if a != b),
                     min(len(ours_lines), len(lo_lines)))
        sys.exit('our text differs from LibreOffice\'s at line %d (%d lines against %d)' %
                 (first + 1, len(ours_lines), len(lo_lines)))
    print('our text equals LibreOffice\'s, line by line (%d lines)' % len(ours_lines))

    ours = best_of(3, [tessary, 'convert', '-q', big, ours_txt], work)
    our_memory = max(peak_memory([tessary, 'convert', '-q', big, ours_txt], work) for _ in range(3))
    lo = best_of(3, lo_txt, work)
    lo_start = best_of(3, soffice + ['--convert-to', 'txt:Text (encoded):UTF8', '--outdir', empty_dir, empty], work)
    results = [('tessary convert', ours, None), ('soffice --convert-to txt', lo, 5.0),
               ('soffice, start-up taken off', less(lo, lo_start), 5.0)]
    if shutil.which('antiword'):
        results.append(('antiword -w 0', best_of(3, ['antiword', '-w', '0', big], work), None))
    print_results(results, ours)
    print('LibreOffice start-up (a one-paragraph document): %.3f s, %.3f s of processor time' %
          (lo_start.wall, lo_start.cpu))
    print('our peak memory: %.1f MB = %.2f x the file size (goal <= 10)' %
          (our_memory / 1024, our_memory * 1024 / size))
    # What the program takes whatever the document: its peak on the one-paragraph document.
    our_start_memory = max(
        peak_memory([tessary, 'convert', '-q', empty, os.path.join(work, 'empty.txt')], work) for _ in range(3))
    print('our peak on the one-paragraph document: %.1f MB; above it: %.1f MB = %.2f x the file size' %
          (our_start_memory / 1024, (our_memory - our_start_memory) / 1024,
           (our_memory - our_start_memory) * 1024 / size))


XLRD_DECOMPILE = r'''
import os, sys, time, xlrd
from xlrd import formula
book = xlrd.open_workbook(sys.argv[1], on_demand=True, logfile=open(os.devnull, 'w'))
kinds = {'0006': formula.FMLA_TYPE_CELL, '0221': formula.FMLA_TYPE_ARRAY, '04bc': formula.FMLA_TYPE_SHARED}
blocks = []
for path in sys.argv[2:]:
    with open(path) as lines:
        blocks.append([(kinds[line.split()[0]], bytes.fromhex(line.split()[1])) for line in lines])
for group in blocks:
    best = None
    for _ in range(3):
        start = time.process_time()
        texts = 0
        for kind, block in group:
            # The count first, then the tokens: the decompiler takes the tokens and the count.
            text = formula.decompile_formula(book, block[2:], block[0] | block[1] << 8, kind, browx=0, bcolx=0)
            texts += text is not None
        spent = time.process_time() - start
        best = spent if best is None else min(best, spent)
    print('%d %.6f' % (texts, best))
'''


def cut_formula_token_blocks(workbook, target):
    """The token blocks of the workbook's FORMULA, ARRAY and SHRFMLA records, as the independent
    walker lists them, written to target; their number."""
    walker = os.path.join(ROOT, 'tests', 'fixtures', 'xls', 'records', 'xls_tokens.py')
    listing = subprocess.run(['/usr/bin/python3', walker, workbook], check=True, stdout=subprocess.PIPE,
                             text=True).stdout
    with open(target, 'w') as out:
        out.write(listing)
    return len(listing.splitlines())


def callgrind_instructions(command, function):
    """The instructions callgrind counts in function (and what it calls) during one run of command."""
    with tempfile.TemporaryDirectory() as out_dir:
        run = subprocess.run(['valgrind', '--tool=callgrind', '--toggle-collect=' + function,
                              '--callgrind-out-file=' + os.path.join(out_dir, 'callgrind.out')] + command,
                             check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    for line in run.stderr.splitlines():
        if 'Collected :' in line:
            return int(line.split(':')[-1])
    sys.exit('callgrind printed no count:\n' + run.stderr)


def bench_formula_tokens(args, work, soffice):
    program = build_bench_program('bench_xls_formula_tokens_bench')

    sizes = []
    for rows in (args.rows, 2 * args.rows):
        size_dir = os.path.join(work, 'rows-%d' % rows)
        os.makedirs(size_dir, exist_ok=True)
        big = os.path.join(size_dir, 'big.xls')
        make_with_libreoffice(soffice, lambda path: write_source(path, rows), os.path.join(size_dir, 'big.fods'), big,
                              'xls:MS Excel 97')
        formulas = os.path.join(size_dir, 'formulas.xls')
        make_with_libreoffice(soffice, lambda path: write_source(path, rows, formulas_only=True),
                              os.path.join(size_dir, 'formulas.fods'), formulas, 'xls:MS Excel 97')
        blocks = os.path.join(size_dir, 'big.blocks')
        count = cut_formula_token_blocks(big, blocks)
        formula_blocks = os.path.join(size_dir, 'formulas.blocks')
        cut_formula_token_blocks(formulas, formula_blocks)
        with open(blocks) as a, open(formula_blocks) as b:
            if sorted(line.split()[1] for line in a) != sorted(line.split()[1] for line in b):
                sys.exit('the formula-only workbook does not hold the same blocks as %s' % big)
        print('%d rows: %s %.1f MB, %d token blocks; formulas alone %.1f MB' %
              (rows, big, os.path.getsize(big) / 1e6, count, os.path.getsize(formulas) / 1e6))
        sizes.append((rows, big, formulas, blocks, count))

    print()
    print('parse, write back and text of every block (bench_xls_formula_tokens_bench):')
    report = os.path.join(work, 'formula_tokens.json')
    subprocess.run([program, '--benchmark_repetitions=3', '--benchmark_report_aggregates_only=true',
                    '--benchmark_out=' + report, '--benchmark_out_format=json'],
                   env=dict(os.environ, XLS_FORMULA_TOKENS_BENCH_FILES=':'.join(s[3] for s in sizes)), check=True)
    with open(report) as data:
        runs = json.load(data)['benchmarks']
    # The median of the repetitions, in seconds (the program reports milliseconds).
    ours = [next(run['cpu_time'] / 1e3 for run in runs
                 if run['name'].startswith('XLSFormulaTokensParseWriteText/%d/' % index) and
                 run.get('aggregate_name') == 'median') for index in range(len(sizes))]

    xlrd_run = subprocess.run(['/usr/bin/python3', '-c', XLRD_DECOMPILE, sizes[0][1]] + [s[3] for s in sizes],
                              check=True, stdout=subprocess.PIPE, text=True).stdout.split('\n')
    xlrd_times = [float(line.split()[1]) for line in xlrd_run if line.strip()]

    print()
    print('load average %.1f' % os.getloadavg()[0])
    print('%-9s %8s %11s %11s %8s %13s %8s' % ('rows', 'blocks', 'ours cpu s', 'xlrd cpu s', 'ratio',
                                              'ssconvert s', 'ratio'))
    for (rows, big, formulas, blocks, count), our_time, xlrd_time in zip(sizes, ours, xlrd_times):
        gnumeric = best_of(3, ['ssconvert', formulas, os.path.join(work, 'gnumeric.csv')], work)
        print('%-9d %8d %11.4f %11.4f %8.2f %13.3f %8.2f' % (rows, count, our_time, xlrd_time, xlrd_time / our_time,
                                                             gnumeric.cpu, gnumeric.cpu / our_time))
    print('(ratios: yardstick / ours, goal >= 1; xlrd: decompile_formula alone, in its process; ssconvert: the '
          'whole program on the formula-only workbook)')

    if shutil.which('valgrind'):
        counts = [callgrind_instructions([program, '--pass', s[3]], '*xlsFormulaTokensPass*') for s in sizes]
        print('callgrind, one pass: %s instructions; twice the formulas: %.3f x (goal <= 2.1)' %
              (' and '.join('{:,}'.format(c) for c in counts), counts[1] / counts[0]))


def write_print_book(path, sheets):
    """The print benchmark's workbook: sheets of 1,000 rows x 10 columns fitted to a page each."""
    script = r'''
import sys
from openpyxl import Workbook
book = Workbook()
book.remove(book.active)
for s in range(int(sys.argv[2])):
    sheet = book.create_sheet("Sheet%d" % (s + 1))
    for r in range(1000):
        sheet.append([r * 1.5 + s if c % 2 == 0 else "text %d %d" % (r, c) for c in range(10)])
    sheet.page_setup.paperSize = sheet.PAPERSIZE_LETTER
    sheet.page_setup.fitToWidth = 1
    sheet.page_setup.fitToHeight = 1
    sheet.sheet_properties.pageSetUpPr.fitToPage = True
    sheet.print_options.gridLines = False
    sheet.print_options.headings = False
book.save(sys.argv[1])
'''
    subprocess.run(['/usr/bin/python3', '-c', script, path, str(sheets)], check=True)


def bench_print(args, tessary, work, soffice):
    big = os.path.join(work, 'big.xlsx')
    write_print_book(big, 20)
    empty = os.path.join(work, 'empty.xlsx')
    subprocess.run(
        ['/usr/bin/python3', '-c', 'import sys; from openpyxl import Workbook; Workbook().save(sys.argv[1])', empty],
        check=True)
    print('workbook: %s, 20 sheets of 10,000 cells, %.1f MB' % (big, os.path.getsize(big) / 1e6))
    ours = best_cpu_of(3, [tessary, 'convert', big, os.path.join(work, 'ours.pdf')], work)
    lo_dir = os.path.join(work, 'lo')
    os.makedirs(lo_dir, exist_ok=True)
    run_timed(soffice + ['--convert-to', 'pdf', '--outdir', lo_dir, big], work)
    lo = best_cpu_of(3, soffice + ['--convert-to', 'pdf', '--outdir', lo_dir, big], work)
    start = best_cpu_of(3, soffice + ['--convert-to', 'pdf', '--outdir', lo_dir, empty], work)
    pages = subprocess.run(['pdfinfo', os.path.join(work, 'ours.pdf')], capture_output=True, text=True).stdout
    lo_pages = subprocess.run(['pdfinfo', os.path.join(lo_dir, 'big.pdf')], capture_output=True, text=True).stdout
    count = lambda info: next((line.split()[-1] for line in info.splitlines() if line.startswith('Pages:')), '?')
    print('pages: ours %s, LibreOffice %s' % (count(pages), count(lo_pages)))
    print('processor seconds: tessary %.3f, soffice %.3f (%.3f less its start-up of %.3f)' %
          (ours, lo, lo - start, start))
    print('ratio %.2f (goal >= 10); less LibreOffice\'s start-up %.2f; load %.1f' %
          (lo / ours, (lo - start) / ours, os.getloadavg()[0]))
    if shutil.which('valgrind'):
        twice = os.path.join(work, 'twice.xlsx')
        write_print_book(twice, 40)
        counts = [callgrind_total_of([tessary, 'convert', book, os.path.join(work, 'cg.pdf')], work)
                  for book in (big, twice)]
        print('instructions: %d and %d million; twice the sheets: %.3f (goal <= 2.1)' %
              (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
        # One sheet, all its rows on one page: twice the rows is twice the cells on a page of half
        # the scale.
        counts = []
        for rows in (2000, 4000):
            book = os.path.join(work, 'one-page-%d.xlsx' % rows)
            write_one_page_book(book, rows)
            counts.append(callgrind_total_of([tessary, 'convert', book, os.path.join(work, 'cg.pdf')], work))
        print('one page of 2,000 and 4,000 rows: %d and %d million instructions; twice the rows: %.3f (goal <= 2.05)'
              % (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))


def write_one_page_book(path, rows):
    """One sheet of rows x 10 columns (numbers and short texts by turns), fitted to one page."""
    script = r'''
import sys
from openpyxl import Workbook
book = Workbook()
sheet = book.active
for r in range(int(sys.argv[2])):
    sheet.append([r * 1.5 if c % 2 == 0 else "text %d %d" % (r, c) for c in range(10)])
sheet.page_setup.fitToWidth = 1
sheet.page_setup.fitToHeight = 1
sheet.sheet_properties.pageSetUpPr.fitToPage = True
book.save(sys.argv[1])
'''
    subprocess.run(['/usr/bin/python3', '-c', script, path, str(rows)], check=True)


def callgrind_total_of(command, work):
    """The instructions callgrind counts in one whole run of command."""
    from benchtools import callgrind_total
    out = os.path.join(work, 'callgrind.out')
    subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + out] + command, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return callgrind_total(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--rows', type=int, default=20000)
    parser.add_argument('--keep', help='make the files in this folder and keep them')
    parser.add_argument('--format', choices=('xls', 'xlsx'), default='xls')
    parser.add_argument('--records', action='store_true', help='time info --records of the .xls instead')
    parser.add_argument('--document', action='store_true', help='time a long .doc converted to text instead')
    parser.add_argument('--paragraphs', type=int, default=2000)
    parser.add_argument('--print', action='store_true', help='time a workbook printed to PDF instead')
    parser.add_argument('--formula-tokens', action='store_true',
                        help='time the formula token layer on every formula block instead')
    args = parser.parse_args()

    tessary = build_tessary()
    work = args.keep or tempfile.mkdtemp(prefix='tessary-bench-')
    os.makedirs(work, exist_ok=True)
    profile = 'file://' + os.path.join(work, 'lo-profile')
    soffice = ['soffice', '--headless', '--norestore', '-env:UserInstallation=' + profile]
    try:
        if args.document:
            bench_document(args, tessary, work, soffice)
            return
        if args.print:
            bench_print(args, tessary, work, soffice)
            return
        if args.formula_tokens:
            bench_formula_tokens(args, work, soffice)
            return
        if args.records:
            bench_records(args, tessary, work, soffice)
            return
        if args.format == 'xlsx':
            bench_xlsx(args, tessary, work, soffice)
            return
        big = os.path.join(work, 'big.xls')
        make_with_libreoffice(soffice, lambda path: write_source(path, args.rows), os.path.join(work, 'big.fods'),
                              big, 'xls:MS Excel 97')
        size = os.path.getsize(big)
        print('workbook: %s, %d rows x %d columns = %d cells, %.1f MB' %
              (big, args.rows, COLUMNS, args.rows * COLUMNS, size / 1e6))

        ours = best_of(3, [tessary, 'convert', '-q', big, os.path.join(work, 'ours.csv')], work)
        lo_dir = os.path.join(work, 'lo')
        os.makedirs(lo_dir, exist_ok=True)
        # The first start of a fresh profile sets it up; that run is not counted.
        run_timed(soffice + ['--convert-to', 'csv', '--outdir', lo_dir, big], work)
        lo = best_of(3, soffice + ['--convert-to', 'csv', '--outdir', lo_dir, big], work)
        results = [('tessary convert', ours, None), ('soffice --convert-to csv', lo, 5.0)]
        if shutil.which('ssconvert'):
            gnumeric = best_of(3, ['ssconvert', big, os.path.join(work, 'gnumeric.csv')], work)
            results.append(('ssconvert', gnumeric, 2.0))

        print_results(results, ours)
        print('our peak memory: %.1f MB = %.2f x the file size (goal < 10)' %
              (ours.memory / 1024, ours.memory * 1024 / size))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
