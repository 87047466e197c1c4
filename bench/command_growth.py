#!/usr/bin/python3
"""Growth of two commands with their input, in instructions counted by callgrind (a busy machine's
times swing too much for a factor of two): `tessary info` of a .doc as its pieces and its text
grow, and `tessary convert` of a workbook of many sheets to .xlsx as the sheets grow.

usage: bench/command_growth.py [--paragraphs N] [--piece-length L] [--sheets S] [--keep DIR]
                               [--only doc|xlsx]

Builds the Release program (build/release).

The .doc: a flat text document of N paragraphs (2,000 by default) with bold and italic runs and a
4 x 5 table every 50, saved as .doc by LibreOffice ("MS Word 97", one piece), then its piece table
cut into pieces of L characters (16 by default) whose bytes follow one another, so that the text
and its runs stay as they were (tests/fixtures/doc/doc_patch.py reads and writes the streams).
Counted: the document of N paragraphs in L-character pieces against the same text in L/2-character
pieces (twice the pieces), and against the document of 2N paragraphs in L-character pieces (twice
the text and the pieces).

The workbook: a package of S sheets (5,000 by default) of one cell each, written with Python's
zipfile, converted to .xlsx, against a package of S/2 sheets.

The goal for each is a ratio of at most 2.2: the command takes time that grows linearly with its
input. Not run by CI.
"""
import argparse, os, re, shutil, struct, subprocess, sys, tempfile, zipfile

from convert_bench import OFFICE_RELATIONSHIPS, PACKAGE_RELATIONSHIPS, ROOT, SPREADSHEETML, build_tessary
from doc_read_bench import write_source

sys.path.insert(0, os.path.join(ROOT, 'tests', 'fixtures', 'doc'))
from doc_patch import PAIR_CLX, DocStreams, convert_fodt  # noqa: E402

FIB_COMPLEX = 0x0004


def split_pieces(source, target, length):
    """The document with every piece cut into pieces of length characters, their bytes in the
    order of the text; answers the number of pieces."""
    doc = DocStreams(source)
    pieces, groups = doc.descriptors()
    fc, lcb = doc.pair(PAIR_CLX)
    clx = doc.table[fc:fc + lcb]
    starts, descriptors = [], []
    for cp_start, cp_end, offset, compressed, at in pieces:
        original = doc.table[at:at + 8]
        for cp in range(cp_start, cp_end, length):
            byte = offset + (cp - cp_start) * (1 if compressed else 2)
            stored = (byte * 2) | 0x40000000 if compressed else byte
            starts.append(cp)
            descriptors.append(bytes(original[:2]) + struct.pack('<I', stored) + bytes(original[6:8]))
    starts.append(pieces[-1][1])
    table = struct.pack('<%dI' % len(starts), *starts) + b''.join(descriptors)
    new_clx = groups + b'\x02' + struct.pack('<I', len(table)) + table
    del clx
    at = len(doc.table)
    doc.table.extend(new_clx)
    doc.set_pair(PAIR_CLX, at, len(new_clx))
    doc.set_flags(doc.flags() | FIB_COMPLEX)
    doc.write(target)
    return len(descriptors)


def write_sheets_package(path, sheets):
    kind = 'application/vnd.openxmlformats-officedocument.spreadsheetml.'
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('[Content_Types].xml',
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="%ssheet.main+xml"/>%s</Types>'
                   % (kind, ''.join('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="%sworksheet+xml"/>'
                                    % (i + 1, kind) for i in range(sheets))))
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
        for i in range(sheets):
            z.writestr('xl/worksheets/sheet%d.xml' % (i + 1),
                       '<worksheet xmlns="%s"><sheetData><row r="1"><c r="A1"><v>%d</v></c></row></sheetData>'
                       '</worksheet>' % (SPREADSHEETML, i))


def instructions(command, work):
    out = os.path.join(work, 'callgrind.out')
    run = subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + out] + command,
                         capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit('failed: %s\n%s' % (' '.join(command), run.stderr[-2000:]))
    found = re.search(r'Collected : (\d+)', run.stderr)
    if not found:
        sys.exit('callgrind printed no count:\n' + run.stderr)
    return int(found.group(1)), run.stdout


def prepare_growth_run(keep):
    """The Release program, built, and the folder the inputs are made in (keep, or a new one)."""
    if not shutil.which('valgrind'):
        sys.exit('valgrind is not installed')
    tessary = build_tessary()
    work = keep or tempfile.mkdtemp(prefix='tessary-bench-')
    os.makedirs(work, exist_ok=True)
    return tessary, work


def print_ratio(what, smaller, larger):
    print('%s: %.2f x the instructions (goal at most 2.2)' % (what, larger / smaller))


def bench_doc(args, tessary, work):
    made = {}
    for paragraphs in (args.paragraphs, 2 * args.paragraphs):
        fodt = os.path.join(work, 'text-%d.fodt' % paragraphs)
        write_source(fodt, paragraphs)
        with open(fodt, encoding='utf-8') as f:
            made[paragraphs] = convert_fodt(f.read(), 'text-%d' % paragraphs, work, work)
    counts = {}
    for paragraphs, length in ((args.paragraphs, args.piece_length), (args.paragraphs, args.piece_length // 2),
                               (2 * args.paragraphs, args.piece_length)):
        doc = os.path.join(work, 'pieces-%d-%d.doc' % (paragraphs, length))
        pieces = split_pieces(made[paragraphs], doc, length)
        count, out = instructions([tessary, 'info', doc], work)
        characters = re.search(r'main: (\d+)', out).group(1)
        counts[(paragraphs, length)] = count
        print('info: %6d paragraphs, %9s characters, %7d pieces: %14d instructions' %
              (paragraphs, characters, pieces, count))
    base = counts[(args.paragraphs, args.piece_length)]
    print_ratio('twice the pieces', base, counts[(args.paragraphs, args.piece_length // 2)])
    print_ratio('twice the text and the pieces', base, counts[(2 * args.paragraphs, args.piece_length)])


def bench_xlsx(args, tessary, work):
    counts = []
    for sheets in (args.sheets // 2, args.sheets):
        package = os.path.join(work, 'sheets-%d.xlsx' % sheets)
        write_sheets_package(package, sheets)
        count, _ = instructions([tessary, 'convert', '-q', package, os.path.join(work, 'out.xlsx')], work)
        counts.append(count)
        print('convert to .xlsx: %6d sheets: %14d instructions' % (sheets, count))
    print_ratio('twice the sheets', counts[0], counts[1])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--paragraphs', type=int, default=2000)
    parser.add_argument('--piece-length', type=int, default=16)
    parser.add_argument('--sheets', type=int, default=5000)
    parser.add_argument('--only', choices=('doc', 'xlsx'))
    parser.add_argument('--keep', help='make the files in this folder and keep them')
    args = parser.parse_args()
    tessary, work = prepare_growth_run(args.keep)
    try:
        if args.only != 'xlsx':
            bench_doc(args, tessary, work)
        if args.only != 'doc':
            bench_xlsx(args, tessary, work)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
