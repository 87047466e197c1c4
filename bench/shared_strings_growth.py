#!/usr/bin/python3
"""Growth of `tessary convert big.xlsx out.csv` with the size of one shared-strings part, in
instructions counted by callgrind (a busy machine's times swing too much for a factor of two).

usage: bench/shared_strings_growth.py [--strings N] [--keep DIR]

Builds the Release program (build/release), writes two packages whose shared-strings part holds
N and 2N distinct strings (200,000 by default: 8.1 and 16.3 MB of text) read by a sheet of
100 cells spread over the table, runs the conversion of each under
`valgrind --tool=callgrind` and prints the instruction counts and their ratio. The goal is a
ratio of at most 2.2: the part is read in time that grows linearly with it. Not run by CI.
"""
import argparse, os, re, shutil, subprocess, sys, tempfile, zipfile

from convert_bench import OFFICE_RELATIONSHIPS, SPREADSHEETML, build_tessary, write_one_sheet_package

def write_package(path, strings):
    cells = 100
    sst = ['<sst xmlns="%s" count="%d" uniqueCount="%d">' % (SPREADSHEETML, strings, strings)]
    sst.extend('<si><t>shared text number %d</t></si>' % i for i in range(strings))
    sst.append('</sst>')
    sheet = ['<worksheet xmlns="%s"><sheetData>' % SPREADSHEETML]
    sheet.extend('<row r="%d"><c r="A%d" t="s"><v>%d</v></c></row>' % (r + 1, r + 1, r * (strings // cells))
                 for r in range(cells))
    sheet.append('</sheetData></worksheet>')
    write_one_sheet_package(path, ''.join(sheet), parts=[('xl/sharedStrings.xml', ''.join(sst))],
                            overrides=[('/xl/sharedStrings.xml', 'sharedStrings+xml')],
                            workbook_relationships='<Relationship Id="rId2" Type="%s/sharedStrings" '
                                                   'Target="sharedStrings.xml"/>' % OFFICE_RELATIONSHIPS)


def instructions(tessary, package, work):
    out = os.path.join(work, 'callgrind.out')
    run = subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + out, tessary, 'convert', '-q',
                          package, os.path.join(work, 'out.csv')], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit('failed: %s\n%s' % (package, run.stderr))
    found = re.search(r'Collected : (\d+)', run.stderr)
    if not found:
        sys.exit('callgrind printed no count:\n' + run.stderr)
    return int(found.group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--strings', type=int, default=200000)
    parser.add_argument('--keep', help='make the files in this folder and keep them')
    args = parser.parse_args()
    if not shutil.which('valgrind'):
        sys.exit('valgrind is not installed')
    tessary = build_tessary()
    work = args.keep or tempfile.mkdtemp(prefix='tessary-bench-')
    os.makedirs(work, exist_ok=True)
    try:
        counts = []
        for strings in (args.strings, 2 * args.strings):
            package = os.path.join(work, 'strings-%d.xlsx' % strings)
            write_package(package, strings)
            with zipfile.ZipFile(package) as z:
                part = z.getinfo('xl/sharedStrings.xml').file_size
            counts.append(instructions(tessary, package, work))
            print('%9d strings (part %.1f MB): %14d instructions' % (strings, part / 1e6, counts[-1]))
        print('twice the strings: %.2f x the instructions (goal at most 2.2)' % (counts[1] / counts[0]))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
