#!/usr/bin/python3
"""Times `tessary cat big.docx` and `tessary convert big.docx out.txt` against a python-docx script
printing every body paragraph (cells included) and LibreOffice's plain-text conversion of the same
package; with --drawings, `tessary info` of packages full of drawings against a python-docx script
listing every inline shape's size and the same conversion.

usage: bench/docx_read_bench.py [--paragraphs N] [--rounds R] [--keep DIR] [--growth]
       bench/docx_read_bench.py --drawings [--count D] [--rounds R] [--keep DIR] [--growth]

Builds the Release program (build/release), writes the flat text document of doc_read_bench.py
(N paragraphs, 9,000 by default: about 200,000 words, bold and italic runs, a table of 4 x 5 cells
every 50 paragraphs, a footnote every 20 paragraphs) and saves it as .docx with LibreOffice
("MS Word 2007 XML"). Our words are checked equal to LibreOffice's text and to python-docx's
paragraphs. Then the commands are timed in processor time (user + system of the process and what
it waited for), R rounds (5 by default; LibreOffice, which takes seconds, three runs).
Each round runs every program in a block of its own: one run first that is not counted, then
three counted ones, the blocks of a round in turn and each round's order the reverse of the last.
A program that frees a large heap leaves the system's memory fragmented, and the next program to
ask for large pages pays for compacting it (tenths of a second); run in turn, the figure of
whichever program came next would carry the previous one's cost. In a block every counted run
follows a run of itself, so each side's median is its own; the first runs of the blocks are
printed apart as what a run right after another program costs. The script prints the medians,
the ratios side by side (yardstick / ours; the goals are 10 against LibreOffice and 3 against
python-docx), the load average, and our peak memory against the parts' uncompressed size and
python-docx's peak (GNU time where installed).
With --growth it instead makes a second document of twice the paragraphs and prints the
instructions callgrind counts in DocumentFromDOCXFile (DocumentFromDOCXData and the file read
before it) for `tessary cat` of each, and their ratio (the goal is at most 2.2).
With --drawings it makes two packages with LibreOffice, of D drawings (2,000 by default) and of
twice as many, in paragraphs of text: each paragraph holds an inline picture, a floating picture, a
free-form shape (written by LibreOffice as VML with a path) and a text frame. Our counts of
pictures and shapes are checked against the drawings placed, and python-docx's inline shapes
against the inline pictures; `tessary info` of the smaller package is timed against the python-docx
script and LibreOffice's conversion as above (goals 3 and 10), and with --growth the instructions
of DocumentFromDOCXFile are counted for both (goal at most 2.2).
Not run by CI.
"""
import argparse, os, re, shutil, statistics, subprocess, sys, tempfile, zipfile

from benchtools import headless_soffice
from convert_bench import build_tessary, callgrind_instructions, peak_memory, processor_seconds, run_timed
from doc_read_bench import sentence, words_of, write_source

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

PYTHON_DOCX_SHAPES_SCRIPT = r'''
import sys, docx
document = docx.Document(sys.argv[1])
sys.stdout.write(''.join('%d %d\n' % (shape.width, shape.height) for shape in document.inline_shapes))
'''

# A 40 x 20 PNG, placed by every drawing paragraph twice.
DRAWING_PNG = ('iVBORw0KGgoAAAANSUhEUgAAACgAAAAUCAIAAABwJOjsAAAAJ0lEQVR4nGM8ISfHMBCAaUBsHbV41OJRi0ctHrV41OJRi0ctHhAAAF+M'
               'ASwoT9QRAAAAAElFTkSuQmCC')

DRAWINGS_FODT_HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="gr1" style:family="graphic">
   <style:graphic-properties draw:fill="solid" draw:fill-color="#3366ff" style:wrap="parallel"/>
  </style:style>
 </office:automatic-styles>
 <office:body>
  <office:text>
"""
DRAWINGS_FODT_TAIL = """  </office:text>
 </office:body>
</office:document>
"""
DRAWINGS_PER_PARAGRAPH = 4


def write_drawings_source(path, drawings):
    """A flat text document of paragraphs of text each holding an inline picture, a floating one, a
    free-form path shape and a text frame: drawings of them in all."""
    with open(path, 'w', encoding='utf-8') as out:
        out.write(DRAWINGS_FODT_HEAD)
        for n in range(drawings // DRAWINGS_PER_PARAGRAPH):
            out.write(
                '<text:p>%d. %s <draw:frame draw:name="I%d" text:anchor-type="as-char" svg:width="2cm" svg:height="1cm">'
                '<draw:image><office:binary-data>%s</office:binary-data></draw:image></draw:frame> %s'
                '<draw:frame draw:name="F%d" text:anchor-type="paragraph" svg:x="1cm" svg:y="0.5cm" svg:width="3cm" '
                'svg:height="1.5cm"><draw:image><office:binary-data>%s</office:binary-data></draw:image></draw:frame>'
                '<draw:path draw:style-name="gr1" text:anchor-type="paragraph" svg:x="5cm" svg:y="0.5cm" svg:width="2cm" '
                'svg:height="2cm" svg:viewBox="0 0 2000 2000" svg:d="M0 0 L2000 %d L%d 2000 L%d %d Z"/>'
                '<draw:frame draw:name="T%d" text:anchor-type="paragraph" svg:x="8cm" svg:y="0.5cm" svg:width="4cm" '
                'svg:height="1.5cm"><draw:text-box><text:p>Frame %d: %s</text:p></draw:text-box></draw:frame> %s.</text:p>\n'
                % (n, sentence(n, 8), n, DRAWING_PNG, sentence(n + 1, 6), n, DRAWING_PNG, 500 + n % 1000, 300 + n % 900,
                   n % 700, 1000 + n % 500, n, n, sentence(n + 2, 3), sentence(n + 3, 5)))
        out.write(DRAWINGS_FODT_TAIL)


def blocks_of(rounds, commands, cwd, counted=3):
    """Each command's counted processor seconds and the seconds of the first run of each of its
    blocks. A round runs every command in a block: one run not counted (it follows another
    program), then counted runs; each round's order is the reverse of the last, so that a change of
    the machine's load falls on every command alike."""
    times = [[] for _ in commands]
    firsts = [[] for _ in commands]
    for r in range(rounds):
        order = list(range(len(commands)))
        if r % 2:
            order.reverse()
        for i in order:
            firsts[i].append(processor_seconds(commands[i], cwd))
            times[i].extend(processor_seconds(commands[i], cwd) for _ in range(counted))
    return times, firsts


def print_ratio_table(rows, ours):
    """rows: (name, seconds); ours: the names of our commands, each a column of ratios."""
    print('%-30s %9s' % ('program', 'seconds') + ''.join(' %14s' % ('vs ' + name) for name, _ in ours))
    for name, seconds in rows:
        print('%-30s %9.3f' % (name, seconds) + ''.join(' %14.2f' % (seconds / mine) for _, mine in ours))


def make_docx(soffice, work, name, write):
    """The package name.docx in work, made by LibreOffice from the flat file write makes."""
    path = os.path.join(work, name + '.docx')
    if not os.path.exists(path):
        source = os.path.join(work, name + '.fodt')
        write(source)
        subprocess.run(soffice + ['--convert-to', 'docx:MS Word 2007 XML', '--outdir', work, source], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


def parts_size_of(path):
    with zipfile.ZipFile(path) as package:
        return sum(entry.file_size for entry in package.infolist())


def print_growth(tessary, command, one, two, what):
    function = '*DOCXReaderWriter::DocumentFromDOCXFile*'
    first = callgrind_instructions([tessary, command, one], function)
    second = callgrind_instructions([tessary, command, two], function)
    print('instructions in DocumentFromDOCXFile (the read of the data and DocumentFromDOCXData), `%s`: %d for %s, '
          '%d for twice as many: %.3f (goal <= 2.2)' % (command, first, what, second, second / first))


def write_script(work, name, text):
    path = os.path.join(work, name)
    with open(path, 'w') as f:
        f.write(text)
    return path


def libreoffice_text(soffice, work, path):
    """LibreOffice's text conversion of path (its command and the words it wrote); the first start
    of a fresh profile sets it up, and that run is not counted."""
    lo_dir = os.path.join(work, 'lo')
    os.makedirs(lo_dir, exist_ok=True)
    command = soffice + ['--convert-to', 'txt:Text (encoded):UTF8', '--outdir', lo_dir, path]
    run_timed(command, work)
    name = os.path.splitext(os.path.basename(path))[0] + '.txt'
    with open(os.path.join(lo_dir, name), encoding='utf-8-sig') as f:
        return command, f.read().split()


def time_against_peers(args, work, ours, peers, lo_command):
    """Times our commands and the python-docx script in blocks, LibreOffice three times; prints the
    table. ours and peers: (name, command)."""
    load_before = os.getloadavg()[0]
    named = ours + peers
    times, firsts = blocks_of(args.rounds, [command for _, command in named], work)
    lo_time = statistics.median(processor_seconds(lo_command, work) for _ in range(3))
    load_after = os.getloadavg()[0]
    medians = [statistics.median(t) for t in times]
    print('processor time (user + system), medians of %d counted runs each; load average %.1f before, %.1f after' %
          (len(times[0]), load_before, load_after))
    mine = [(name, seconds) for (name, _), seconds in zip(ours, medians)]
    rows = mine + [(name + ' (goal 3)', seconds) for (name, _), seconds in zip(peers, medians[len(ours):])]
    print_ratio_table(rows + [('soffice to txt (goal 10)', lo_time)], mine)
    for (name, _), first in zip(named, firsts):
        print('%s, first runs of the blocks (after another program): %s' % (
            name, ', '.join('%.3f' % seconds for seconds in first)))


def bench_paragraphs(args, tessary, work, soffice):
    big = make_docx(soffice, work, 'big', lambda path: write_source(path, args.paragraphs, note_every=20))
    if args.growth:
        twice = make_docx(soffice, work, 'twice', lambda path: write_source(path, 2 * args.paragraphs, note_every=20))
        print_growth(tessary, 'cat', big, twice, '%d paragraphs' % args.paragraphs)
        return
    parts_size = parts_size_of(big)
    script = write_script(work, 'paragraphs.py', PYTHON_DOCX_SCRIPT)
    lo_txt, lo_words = libreoffice_text(soffice, work, big)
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
    time_against_peers(args, work, [('tessary cat', [tessary, 'cat', big]),
                                    ('tessary convert .txt', [tessary, 'convert', big, out_txt])],
                       [('python-docx paragraphs', python_docx)], lo_txt)
    ours_peak = max(peak_memory([tessary, 'cat', big], work) for _ in range(3))
    pd_peak = max(peak_memory(python_docx, work) for _ in range(3))
    print('peak memory: ours %.1f MB = %.2f x the parts uncompressed; python-docx %.1f MB' %
          (ours_peak / 1024, ours_peak * 1024 / parts_size, pd_peak / 1024))


def info_counts(tessary, path, work):
    """Our info's picture and drawing counts of path, by name."""
    text = subprocess.run([tessary, 'info', path], cwd=work, check=True, capture_output=True, text=True).stdout
    pictures = re.search(r'^pictures: (\d+) \(inline (\d+), floating drawings (\d+)\)$', text, re.M)
    drawings = re.search(r'^drawings: pictures (\d+), charts (\d+), diagrams (\d+), shapes (\d+)$', text, re.M)
    if not pictures or not drawings:
        sys.exit('tessary info printed no drawing counts:\n' + text)
    return {'inline': int(pictures.group(2)), 'floating': int(pictures.group(3)),
            'pictures': int(drawings.group(1)), 'shapes': int(drawings.group(4))}


def bench_drawings(args, tessary, work, soffice):
    small = make_docx(soffice, work, 'drawings', lambda path: write_drawings_source(path, args.count))
    large = make_docx(soffice, work, 'drawings2', lambda path: write_drawings_source(path, 2 * args.count))
    if args.growth:
        print_growth(tessary, 'info', small, large, '%d drawings' % args.count)
        return
    script = write_script(work, 'shapes.py', PYTHON_DOCX_SHAPES_SCRIPT)
    python_docx = ['/usr/bin/python3', script, small]
    inline_shapes = subprocess.run(python_docx, cwd=work, check=True, capture_output=True, text=True).stdout.split('\n')
    counts = info_counts(tessary, small, work)
    paragraphs = args.count // DRAWINGS_PER_PARAGRAPH
    print('document: %s, %.1f MB, parts %.1f MB uncompressed; ours: %d inline, %d floating, pictures %d, shapes %d; '
          'python-docx: %d inline shapes' % (small, os.path.getsize(small) / 1e6, parts_size_of(small) / 1e6,
                                             counts['inline'], counts['floating'], counts['pictures'],
                                             counts['shapes'], len(inline_shapes) - 1))
    # Each paragraph holds two pictures, one of them inline, and two shapes. (A VML shape whose
    # style gives no "z-index", as LibreOffice writes its free-form shapes, counts as inline in our
    # model; python-docx's inline shapes are the "wp:inline" pictures alone.)
    if len(inline_shapes) - 1 != paragraphs:
        sys.exit('python-docx found %d inline shapes, not %d' % (len(inline_shapes) - 1, paragraphs))
    if (counts['pictures'], counts['shapes'], counts['inline'] + counts['floating']) != (
            2 * paragraphs, 2 * paragraphs, 4 * paragraphs):
        sys.exit('our drawings differ in number from the ones placed')
    lo_txt, _ = libreoffice_text(soffice, work, small)
    time_against_peers(args, work, [('tessary info', [tessary, 'info', small])],
                       [('python-docx inline shapes', python_docx)], lo_txt)
    print('peak memory: ours %.1f MB, python-docx %.1f MB' % (
        max(peak_memory([tessary, 'info', small], work) for _ in range(3)) / 1024,
        max(peak_memory(python_docx, work) for _ in range(3)) / 1024))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--paragraphs', type=int, default=9000)
    parser.add_argument('--drawings', action='store_true', help='packages of drawings, read by tessary info')
    parser.add_argument('--count', type=int, default=2000, help='drawings of the smaller package')
    parser.add_argument('--rounds', type=int, default=5)
    parser.add_argument('--keep', help='make the files in this folder and keep them')
    parser.add_argument('--growth', action='store_true', help='count instructions for twice the input')
    args = parser.parse_args()
    if not shutil.which('soffice'):
        sys.exit('soffice is needed as a yardstick')
    tessary = build_tessary()
    work = args.keep or tempfile.mkdtemp(prefix='docxbench-')
    os.makedirs(work, exist_ok=True)
    soffice = headless_soffice(work)
    try:
        (bench_drawings if args.drawings else bench_paragraphs)(args, tessary, work, soffice)
    finally:
        if not args.keep:
            shutil.rmtree(work)


if __name__ == '__main__':
    main()
