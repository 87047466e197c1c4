#!/usr/bin/python3
"""Times edits of an open .docx through the rich-text model against python-docx making the same.

usage: bench/docx_edit_bench.py [--paragraphs N] [--rounds R] [--keep DIR] [--no-callgrind]

Builds bench_docx_edit_bench (Release tree, build/release) and writes the reader benchmark's
document (bench/docx_read_bench.py: N paragraphs, 9,000 by default, about 200,000 words, bold and
italic runs, a table of 4 x 5 cells every 50 paragraphs, a footnote every 20 paragraphs), saved as
.docx by LibreOffice. Both sides open it, make every run of the body and its tables bold, give one
body paragraph in ten a left indent of half an inch and save:
  ours         bench_docx_edit_bench IN OUT: one bold format over the main text and one paragraph
               format for each tenth body paragraph, through the model into the kept package
  python-docx  run.bold = True on every run of the body's and the cells' paragraphs,
               paragraph_format.left_indent on every tenth of document.paragraphs, save
Both results are read by python-docx and must agree: the runs with text that are not bold and
the paragraphs indented by 720 twips. The times are processor time (user + system of the process
and what it waited for, interpreter start and import included for python-docx), R rounds (3 by
default): each round runs each program in a block of one uncounted run and three counted ones,
the blocks in turn and each round's order the reverse of the last; medians. Goal: python-docx's
time at least 3 times ours.
Unless --no-callgrind, callgrind counts the instructions of one edit at the end (the last body
paragraph bold and indented, docxEditBenchEndEdit) of the document and of one twice as long;
goal: at most 2.2 times; and the instructions of 10,000 characters typed one at a time with tracking
on at the end of the last body paragraph, a comment every 100 and a footnote every 500
(docxEditBenchReview), in the same two documents; goal: at most 2.2 times. Prints the load average
before and after. Not run by CI.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.abspath(__file__ + '/..'))
sys.path.insert(0, os.path.join(ROOT, 'bench'))
from benchtools import build_release_bench, callgrind_instructions, headless_soffice  # noqa: E402
from doc_read_bench import write_source  # noqa: E402
from docx_read_bench import blocks_of, make_docx, write_script  # noqa: E402

# Both scripts open the package and walk the paragraphs of the body and of its tables' cells.
PYTHON_DOCX_OPEN = r'''
import sys, docx
from docx.shared import Inches
document = docx.Document(sys.argv[1])
def every_paragraph(document):
    yield from document.paragraphs
    for table in document.tables:
        for row in table.rows:
            for cell in row.cells:
                yield from cell.paragraphs
'''

PYTHON_DOCX_EDITS = PYTHON_DOCX_OPEN + r'''
for paragraph in every_paragraph(document):
    for run in paragraph.runs:
        run.bold = True
for i, paragraph in enumerate(document.paragraphs):
    if i % 10 == 0:
        paragraph.paragraph_format.left_indent = Inches(0.5)
document.save(sys.argv[2])
'''

# What a saved result shows: runs with text that are not bold (body and cells), and the body
# paragraphs indented by 720 twips, by their index.
PYTHON_DOCX_CHECK = PYTHON_DOCX_OPEN + r'''
runs = not_bold = 0
for paragraph in every_paragraph(document):
    for run in paragraph.runs:
        if run.text:
            runs += 1
            not_bold += run.bold is not True
indented = [i for i, p in enumerate(document.paragraphs)
            if p.paragraph_format.left_indent is not None and round(p.paragraph_format.left_indent.twips) == 720]
print(len(document.paragraphs), not_bold, indented)
'''


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--paragraphs', type=int, default=9000)
    parser.add_argument('--rounds', type=int, default=3)
    parser.add_argument('--keep', help='make the files in this folder and keep them')
    parser.add_argument('--no-callgrind', action='store_true')
    args = parser.parse_args()
    if not shutil.which('soffice'):
        sys.exit('soffice is needed to write the document')
    program = build_release_bench(ROOT, 'bench_docx_edit_bench')
    work = args.keep or tempfile.mkdtemp(prefix='docx-edit-bench-')
    os.makedirs(work, exist_ok=True)
    print('load average before: %.2f %.2f %.2f' % os.getloadavg())
    soffice = headless_soffice(work)
    big = make_docx(soffice, work, 'big', lambda path: write_source(path, args.paragraphs, note_every=20))
    print('document: %d paragraphs, %.1f MB' % (args.paragraphs, os.path.getsize(big) / 1e6))
    edits = write_script(work, 'python_docx_edits.py', PYTHON_DOCX_EDITS)
    check = write_script(work, 'python_docx_check.py', PYTHON_DOCX_CHECK)
    ours = [program, big, os.path.join(work, 'ours.docx')]
    theirs = ['/usr/bin/python3', edits, big, os.path.join(work, 'python-docx.docx')]

    subprocess.run(ours, cwd=work, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(theirs, cwd=work, check=True)
    shown = {}
    for name in ('ours.docx', 'python-docx.docx'):
        shown[name] = subprocess.run(['/usr/bin/python3', check, os.path.join(work, name)], cwd=work, check=True,
                                     capture_output=True, text=True).stdout.split(' ', 2)
    paragraphs, not_bold, indented = shown['ours.docx']
    print('ours read by python-docx: %s body paragraphs, %s runs not bold, %d indented' %
          (paragraphs, not_bold, indented.count(',') + 1))
    if shown['ours.docx'] != shown['python-docx.docx'] or not_bold != '0':
        sys.exit('the two results differ: ours %s, python-docx %s' %
                 (' '.join(shown['ours.docx'])[:200], ' '.join(shown['python-docx.docx'])[:200]))

    times, firsts = blocks_of(args.rounds, [ours, theirs], work)
    mine, yardstick = statistics.median(times[0]), statistics.median(times[1])
    print('ours (open, edits, save): %.3f s; python-docx: %.3f s; python-docx / ours %.2f (goal >= 3)' %
          (mine, yardstick, yardstick / mine))
    print('first runs of the blocks: ours %s; python-docx %s' %
          (', '.join('%.3f' % s for s in firsts[0]), ', '.join('%.3f' % s for s in firsts[1])))

    if not args.no_callgrind and shutil.which('valgrind'):
        twice = make_docx(soffice, work, 'twice', lambda path: write_source(path, 2 * args.paragraphs, note_every=20))
        counts = [callgrind_instructions([program, '--end', path, os.path.join(work, 'end.docx')],
                                         'docxEditBenchEndEdit', work) for path in (big, twice)]
        print('instructions of one edit at the end: %d and %d thousand; twice the paragraphs: %.3f (goal <= 2.2)' %
              (counts[0] // 1000, counts[1] // 1000, counts[1] / counts[0]))
        counts = [callgrind_instructions([program, '--review', path, os.path.join(work, 'review.docx')],
                                         'docxEditBenchReview', work) for path in (big, twice)]
        print('instructions of 10,000 tracked keystrokes with comments and notes: %d and %d thousand; '
              'twice the paragraphs: %.3f (goal <= 2.2)' % (counts[0] // 1000, counts[1] // 1000, counts[1] / counts[0]))
    print('load average after: %.2f %.2f %.2f' % os.getloadavg())
    if not args.keep:
        shutil.rmtree(work)


if __name__ == '__main__':
    main()
