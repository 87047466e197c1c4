#!/usr/bin/python3
"""Times `tessary cat big.docx` and `tessary convert big.docx out.txt` against a python-docx script
printing every body paragraph (cells included) and LibreOffice's plain-text conversion of the same
package.

usage: bench/docx_read_bench.py [--paragraphs N] [--rounds R] [--keep DIR] [--growth]

Builds the Release program (build/release), writes the flat text document of doc_read_bench.py
(N paragraphs, 9,000 by default: about 200,000 words, bold and italic runs, a table of 4 x 5 cells
every 50 paragraphs, a footnote every 20 paragraphs) and saves it as .docx with LibreOffice
("MS Word 2007 XML"). Our words are checked equal to LibreOffice's text and to python-docx's
paragraphs. Then the four commands run in turn, R rounds (5 by default; LibreOffice, which takes
seconds, three), in processor time (user + system of the process and what it waited for). The
script prints the medians, the ratios side by side (yardstick / ours; the goals are 10 against
LibreOffice and 3 against python-docx), the load average, and our peak memory against the parts'
uncompressed size and python-docx's peak (GNU time where installed).
With --growth it instead makes a second document of twice the paragraphs and prints the
instructions callgrind counts in DocumentFromDOCXFile (DocumentFromDOCXData and the file read before it) for `tessary cat` of each, and their ratio
(the goal is at most 2.2).
Not run by CI.
"""
import argparse, os, shutil, statistics, subprocess, sys, tempfile, zipfile

from benchtools import headless_soffice
from convert_bench import build_tessary, callgrind_instructions, peak_memory, run_timed
from doc_read_bench import rounds_of, words_of, write_source

PYTHON_DOCX_SCRIPT = r'''
import sys, docx, docx.table, docx.text.paragraph
def cells(table):
    for row in table.rows:
        for cell in row.cells:
            for paragraph in cell.paragraphs:
                yield paragraph.text
            for inner in cell.tables:
                yield from cells(inner)
document = docx.Document(sys.argv[1])
out = []
for block in document.element.body.iterchildren():
    tag = block.tag.rsplit('}', 1)[-1]
    if tag == 'p':
        out.append(docx.text.paragraph.Paragraph(block, document).text)
    elif tag == 'tbl':
        out.extend(cells(docx.table.Table(block, document)))
sys.stdout.write('\n'.join(out) + '\n')
'''


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--paragraphs', type=int, default=9000)
    parser.add_argument('--rounds', type=int, default=5)
    parser.add_argument('--keep', help='make the files in this folder and keep them')
    parser.add_argument('--growth', action='store_true', help='count instructions for N and 2N paragraphs')
    args = parser.parse_args()
    if not shutil.which('soffice'):
        sys.exit('soffice is needed as a yardstick')
    tessary = build_tessary()
    work = args.keep or tempfile.mkdtemp(prefix='docxbench-')
    os.makedirs(work, exist_ok=True)
    soffice = headless_soffice(work)
    def make_docx(name, paragraphs):
        path = os.path.join(work, name + '.docx')
        if not os.path.exists(path):
            source = os.path.join(work, name + '.fodt')
            write_source(source, paragraphs, note_every=20)
            subprocess.run(soffice + ['--convert-to', 'docx:MS Word 2007 XML', '--outdir', work, source], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path

    try:
        big = make_docx('big', args.paragraphs)
        if args.growth:
            twice = make_docx('twice', 2 * args.paragraphs)
            function = '*DOCXReaderWriter::DocumentFromDOCXFile*'
            one = callgrind_instructions([tessary, 'cat', big], function)
            two = callgrind_instructions([tessary, 'cat', twice], function)
            print('instructions in DocumentFromDOCXFile (the read of the data and DocumentFromDOCXData): %d for %d paragraphs, %d for twice as many: %.3f (goal <= 2.2)'
                  % (one, args.paragraphs, two, two / one))
            return
        with zipfile.ZipFile(big) as package:
            parts_size = sum(entry.file_size for entry in package.infolist())
        script = os.path.join(work, 'paragraphs.py')
        with open(script, 'w') as f:
            f.write(PYTHON_DOCX_SCRIPT)
        lo_dir = os.path.join(work, 'lo')
        os.makedirs(lo_dir, exist_ok=True)
        lo_txt = soffice + ['--convert-to', 'txt:Text (encoded):UTF8', '--outdir', lo_dir, big]
        run_timed(lo_txt, work)
        with open(os.path.join(lo_dir, 'big.txt'), encoding='utf-8-sig') as f:
            lo_words = f.read().split()
        ours_words = words_of([tessary, 'cat', big], work)
        python_docx = ['/usr/bin/python3', script, big]
        pd_words = words_of(python_docx, work)
        print('document: %s, %.1f MB, parts %.1f MB uncompressed, %d words (LibreOffice)' %
              (big, os.path.getsize(big) / 1e6, parts_size / 1e6, len(lo_words)))
        # LibreOffice's text carries the note numbers at their references; python-docx's none.
        if ours_words != pd_words:
            sys.exit('our words differ from python-docx\'s')
        lo_without_numbers = [w for w in lo_words if not w.isdigit()]
        ours_without_numbers = [w for w in ours_words if not w.isdigit()]
        print('our words equal python-docx\'s; LibreOffice\'s without bare numbers: %s' %
              (lo_without_numbers == ours_without_numbers))
        out_txt = os.path.join(work, 'out.txt')
        load_before = os.getloadavg()[0]
        turns = [('tessary cat', [tessary, 'cat', big]), ('tessary convert .txt', [tessary, 'convert', big, out_txt]),
                 ('python-docx paragraphs', python_docx)]
        times = rounds_of(args.rounds, [command for _, command in turns], work)
        lo_time = statistics.median(rounds_of(3, [lo_txt], work)[0])
        load_after = os.getloadavg()[0]
        cat, convert, pd = (statistics.median(t) for t in times)
        print('processor time (user + system), medians; load average %.1f before, %.1f after' %
              (load_before, load_after))
        print('%-26s %9s %14s %14s' % ('program', 'seconds', 'vs cat', 'vs convert'))
        for name, seconds in [('tessary cat', cat), ('tessary convert .txt', convert), ('python-docx (goal 3)', pd),
                              ('soffice to txt (goal 10)', lo_time)]:
            print('%-26s %9.3f %14.2f %14.2f' % (name, seconds, seconds / cat, seconds / convert))
        ours_peak = max(peak_memory([tessary, 'cat', big], work) for _ in range(3))
        pd_peak = max(peak_memory(python_docx, work) for _ in range(3))
        print('peak memory: ours %.1f MB = %.2f x the parts uncompressed; python-docx %.1f MB' %
              (ours_peak / 1024, ours_peak * 1024 / parts_size, pd_peak / 1024))
    finally:
        if not args.keep:
            shutil.rmtree(work)


if __name__ == '__main__':
    main()
