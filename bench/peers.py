#!/usr/bin/python3
"""README's performance table, measured again: every row one job done by `./tessary` and by a
program a user may pick for the same job today, side by side on the same input in one run.

usage: bench/peers.py [--rounds R] [--only KEY,...] [--list] [--keep DIR] [--tessary PATH]
                      [--cpus LIST] [--samples] [--check] [--results FILE]
       bench/peers.py --middle-of RUN RUN RUN [...]

The peers are Debian packages: `scripts/bootstrap --bench` installs them. Builds the Release
program (build/release) unless --tessary names one. Makes every input itself
with independent tools: workbooks, documents and decks are written as flat OpenDocument files and
saved as .xls, .xlsx, .doc, .docx, .ppt and .pptx by LibreOffice; charts by openpyxl; metafiles,
texts and CSV by the writers of the other scripts here. LibreOffice runs with a private profile of
its own (under the work folder), made and warmed by an uncounted conversion before its first
timed run, so that no row pays for a first start.

Each row runs its two sides in pairs, ours then the peer's, R times (A B A B; 5 by default, the
least README's figures are taken with), each sample straight after as many uncounted runs of its
own command as it counts (see measure), and takes the median processor time (user + system) of
each side's whole process tree (wait4 of the process, which holds the times of the children it
waited for). A command that takes less than 0.5 s runs a fixed number of times back to back in each
sample, enough for half a second and three at least, and the sample is the median run; when both sides of a row are
that short they run the same number of times. The servers' transfers are four of 1 GiB a sample.
The editors' rows drive a benchmark program of the Release tree (bench_*) against the peer doing
the same; where the peer is LibreOffice driven
through python3-uno, only its own script can count the office's processes, and the row runs that
script (its --rounds R) and reads its figures. So does the launch's row: its script starts the
application on the headless host with a new application folder each round (single runs, as a
first start is).
The peer's start-up, the same command on an empty input, runs in the same rounds and is printed
beside the row, never taken off. The servers' rows time the servers' own processes, and their
transfers as rates. The one-minute load average is printed beside every row.

--cpus LIST (taskset's form, e.g. 12-14) runs everything the script starts after the program is
built on those processors alone: it sets its own affinity, which every process it starts inherits
(ours, the peers, the servers, curl and wrk, LibreOffice, the UNO scripts and the office they
start, the bench programs), while a build it needs still runs on the processors it was given. On a
machine whose other work is kept off those processors this is a fixed state to measure in: the
rows no longer follow the machine's load. The table's heading names the processors and how much
of their busy time in the run was the run's own processes.

--samples prints every sample of every row (each side's rounds, the servers' transfers, the lines
of the UNO scripts' rounds) to the standard error as well: how much a row moves between rounds.

The output is a Markdown table headed by its date, commit, machine and load; README shows it less
its start-up and load columns, and bench/README.md keeps it whole. Rows that
measure a library inside one process (inflate, XML parsing) are not here: bench/README.md names
their programs.

--check compares the ratios measured (or, with --results FILE, those of a table an earlier run
printed) with README's table, row by row (a row is its job and its peer; "the same" repeats the
job above), and fails when one is off by more than 15 % either way or when a row of the one has
none in the other (with --only, only the rows measured count). It compares like with like only:
README's table names the processors it was taken on (`--cpus LIST` in its heading, or none), and
a run on other processors, or on none, is a different state of the machine: the check says so
and fails without comparing a row. Not run by CI.

--middle-of RUN RUN RUN (an odd number of tables whole runs printed, all on the same --cpus)
prints one table whose every row is, of those runs' rows for it, the one with the middle ratio,
whole as that run printed it, headed by each run's heading. Why: some rows' figures hold for a
whole run and move from one run to the next by more than the check allows (a peer's time, the
machine's own state for an hour), so one run's table may sit at one edge of that spread; a row
taken from the middle of several runs is what the next run is likeliest to measure again.

A run stopped by SIGINT or SIGTERM ends the command it was timing, prints the rows it had measured
under a line that says it was stopped, and (with --check) compares those rows alone.
"""
import argparse, collections, csv, datetime, os, re, shutil, signal, statistics, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
PYTHON = '/usr/bin/python3' if os.path.exists('/usr/bin/python3') else sys.executable

# The work folder of this run, the program and LibreOffice's command with its private profile.
Context = collections.namedtuple('Context', 'work tessary soffice')
# One side-by-side pair: a key for --only, the job and the peer as README names them, our command,
# the peer's, the peer's on an empty input (or None), and the command that re-runs the row alone.
Pair = collections.namedtuple('Pair', 'key job peer ours theirs start rerun limit', defaults=(600,))


def tree_seconds(command, cwd, limit=None):
    """Processor seconds (user + system) of command and the processes it waited for; with a limit
    (wall seconds), None when it has not ended by then (its process group is stopped)."""
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    deadline = time.monotonic() + limit if limit else None
    while True:
        try:
            pid, status, usage = os.wait4(process.pid, os.WNOHANG if deadline else 0)
        except KeyboardInterrupt:
            os.killpg(process.pid, signal.SIGKILL)
            os.waitpid(process.pid, 0)
            raise
        if pid:
            process.returncode = os.waitstatus_to_exitcode(status)
            if process.returncode != 0:
                sys.exit('failed (status %d): %s' % (process.returncode, ' '.join(command)))
            return usage.ru_utime + usage.ru_stime
        if time.monotonic() > deadline:
            os.killpg(process.pid, signal.SIGKILL)
            os.waitpid(process.pid, 0)
            return None
        try:
            time.sleep(0.05)
        except KeyboardInterrupt:
            os.killpg(process.pid, signal.SIGKILL)
            os.waitpid(process.pid, 0)
            raise


def load_average():
    return os.getloadavg()[0]


# The inputs, each made once in the work folder (kept there with --keep).

def made(context, name, make):
    path = os.path.join(context.work, name)
    if not os.path.exists(path):
        make(path)
        if not os.path.exists(path):
            sys.exit('no %s was made' % path)
    return path


def saved_by_libreoffice(context, name, write_flat, flat_extension, filter_name):
    """name (in the work folder), saved by LibreOffice with filter_name from the flat document that
    write_flat writes."""
    def make(path):
        stem = os.path.splitext(path)[0]
        source = stem + '-source.' + flat_extension
        write_flat(source)
        folder = os.path.join(context.work, 'made-' + os.path.basename(stem))
        os.makedirs(folder, exist_ok=True)
        # LibreOffice's status is not to be trusted either way (it answers 1 after some conversions
        # that wrote their file): the file itself tells.
        subprocess.run(context.soffice + ['--convert-to', filter_name, '--outdir', folder, source],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        made_path = os.path.join(folder, os.path.basename(stem) + '-source' + os.path.splitext(path)[1])
        if os.path.exists(made_path):
            os.rename(made_path, path)
    return made(context, name, make)


def workbook(context, extension, rows=20000):
    from convert_bench import write_empty_source, write_source
    write = (lambda path: write_source(path, rows)) if rows else write_empty_source
    name = ('book' if rows else 'empty-book') + '.' + extension
    filter_name = {'xls': 'xls:MS Excel 97', 'xlsx': 'xlsx:Calc MS Excel 2007 XML'}[extension]
    return saved_by_libreoffice(context, name, write, 'fods', filter_name)


def document(context, extension, paragraphs=9000):
    from doc_read_bench import write_source
    from convert_bench import write_one_paragraph_document
    write = (lambda path: write_source(path, paragraphs, note_every=20)) if paragraphs else write_one_paragraph_document
    name = ('document%d' % paragraphs if paragraphs else 'empty-document') + '.' + extension
    filter_name = {'doc': 'doc:MS Word 97', 'docx': 'docx:MS Word 2007 XML'}[extension]
    return saved_by_libreoffice(context, name, write, 'fodt', filter_name)


def drawings_document(context, drawings=2000):
    from docx_read_bench import write_drawings_source
    return saved_by_libreoffice(context, 'drawings.docx', lambda path: write_drawings_source(path, drawings), 'fodt',
                                'docx:MS Word 2007 XML')


def deck(context, extension, slides=300):
    def write(path):
        import make_lo_fixtures
        from ppt_read_bench import slide
        with open(path, 'w', encoding='utf-8') as out:
            out.write(make_lo_fixtures.HEAD + ''.join(slide(n) for n in range(1, slides + 1)) + make_lo_fixtures.TAIL)
    sys.path.insert(0, os.path.join(ROOT, 'tests', 'fixtures', 'pptx'))
    filter_name = {'ppt': 'ppt:MS PowerPoint 97', 'pptx': 'pptx:Impress MS PowerPoint 2007 XML'}[extension]
    return saved_by_libreoffice(context, 'deck%d.%s' % (slides, extension), write, 'fodp', filter_name)


def encrypted_deck(context):
    plain = deck(context, 'ppt', 600)
    return made(context, 'deck600-rc4.ppt', lambda path: subprocess.run(
        [PYTHON, os.path.join(ROOT, 'tests', 'fixtures', 'ppt', 'encrypt_ppt.py'), plain, path, PASSWORD, '128'],
        check=True, stdout=subprocess.DEVNULL))


def text_file(context, megabytes):
    from text_bench import write_text
    return made(context, 'text%d.txt' % megabytes, lambda path: write_text(path, megabytes))


def paragraphs_text(context, paragraphs):
    from light_docx_bench import write_text
    return made(context, 'paragraphs%d.txt' % paragraphs, lambda path: write_text(path, paragraphs))


def one_line_text(context):
    def write(path):
        with open(path, 'w', encoding='utf-8') as out:
            out.write('One line.\n')
    return made(context, 'one-line.txt', write)


def csv_rows(context, rows, lookup):
    from csv_convert_bench import write_rows
    return made(context, 'rows%d%s.csv' % (rows, '-lookup' if lookup else ''), lambda path: write_rows(path, rows, lookup))


def chart_book(context, kind, points=100000):
    from chart_render_bench import write_chart_book
    return made(context, 'chart-%s-%d.xlsx' % (kind, points), lambda path: write_chart_book(path, points, context.work,
                                                                                           kind))


def metafile(context, kind, records=10000):
    from metafile_render_bench import write_enhanced_metafile, write_metafile
    write = write_enhanced_metafile if kind == 'emf' else write_metafile
    return made(context, 'picture%d.%s' % (records, kind), lambda path: write(path, records))


def script(context, name, text):
    return made(context, name, lambda path: open(path, 'w').write(text))


PASSWORD = 'peers'
CHART_WIDTH, CHART_HEIGHT = 1200, 600
# LibreOffice has not finished some of these charts in minutes: a side past this many seconds of
# wall time is stopped and reported as not finished.
CHART_LIMIT = 120
EXPORT_CHARTS = os.path.join(ROOT, 'tests', 'fixtures', 'drawing', 'charts', 'export_lo_charts.py')

LIGHT_DOCX_WRITE = r'''
import sys, docx
document = docx.Document()
with open(sys.argv[1], encoding='utf-8') as f:
    for line in f:
        document.add_paragraph(line.rstrip('\n'))
document.save(sys.argv[2])
'''


def lo(context, source, convert_to, text_input=False):
    """LibreOffice's conversion of source, into a folder of its own."""
    infilter = ['--infilter=Text (encoded):UTF8,LF,,'] if text_input else []
    return context.soffice + infilter + ['--convert-to', convert_to, '--outdir', os.path.join(context.work, 'lo'),
                                         source]


def out(context, name):
    return os.path.join(context.work, 'out', name)


def pairs(context):
    """Every row of README's table, in its order."""
    from docx_read_bench import PYTHON_DOCX_SCRIPT, PYTHON_DOCX_SHAPES_SCRIPT
    c, t = context, context.tessary
    rows = []

    def pair(key, job, peer, ours, theirs, start, rerun):
        rows.append(Pair(key, job, peer, ours, theirs, start, rerun))

    # Workbooks: 20,000 rows of ten columns, four formulas a row (200,000 cells).
    if wanted('xls-csv') or wanted('xlsx-csv') or wanted('xlsx-xlsx'):
        for ext in ('xls', 'xlsx'):
            book, empty = workbook(c, ext), workbook(c, ext, rows=0)
            job = '`.%s` → `.csv`, 200,000 cells (%.1f MB)' % (ext, os.path.getsize(book) / 1e6)
            ours = [t, 'convert', '-q', book, out(c, ext + '.csv')]
            pair(ext + '-csv', job, 'LibreOffice', ours, lo(c, book, 'csv'), lo(c, empty, 'csv'),
                 'bench/peers.py --only %s-csv' % ext)
            pair(ext + '-csv', 'the same', 'ssconvert', ours, ['ssconvert', book, out(c, 'g-' + ext + '.csv')],
                 ['ssconvert', empty, out(c, 'g-empty.csv')], 'bench/peers.py --only %s-csv' % ext)
        book, empty = workbook(c, 'xlsx'), workbook(c, 'xlsx', rows=0)
        pair('xlsx-xlsx', '`.xlsx` → `.xlsx`, the same workbook', 'ssconvert',
             [t, 'convert', '-q', book, out(c, 'ours.xlsx')], ['ssconvert', book, out(c, 'g.xlsx')],
             ['ssconvert', empty, out(c, 'g-empty.xlsx')], 'bench/peers.py --only xlsx-xlsx')
    if wanted('csv-csv'):
        # Both programs must read these formulas as formulas and compute them (ssconvert read a
        # file of quoted formulas without commas as text): their outputs are compared first.
        one = made(c, 'one-row.csv', lambda path: open(path, 'w').write('1,2,=A1+B1\n'))
        for rows_count, lookup, job in ((160000, False, '`.csv` → `.csv`, 160,000 formula rows'),
                                        (10000, True, '`.csv` → `.csv`, 10,000 rows with a VLOOKUP each')):
            rows_csv = csv_rows(c, rows_count, lookup)
            the_same_csv(c, rows_csv)
            pair('csv-csv', job, 'ssconvert', [t, 'convert', '-q', rows_csv, out(c, 'rows.csv')],
                 ['ssconvert', rows_csv, out(c, 'g-rows.csv')], ['ssconvert', one, out(c, 'g-one.csv')],
                 'bench/peers.py --only csv-csv')

    # Documents: 9,000 paragraphs of bold and italic runs, a table every 50, a footnote every 20.
    for key, job, script_name, text in (('docx-cat', '`cat` of a `.docx` of 295,200 words', 'paragraphs.py',
                                         PYTHON_DOCX_SCRIPT),
                                        ('docx-drawings', '`info` of a `.docx` of 2,000 drawings', 'shapes.py',
                                         PYTHON_DOCX_SHAPES_SCRIPT)):
        if not wanted(key):
            continue
        source = document(c, 'docx') if key == 'docx-cat' else drawings_document(c)
        empty = document(c, 'docx', paragraphs=0)
        ours = [t, 'cat' if key == 'docx-cat' else 'info', source]
        pair(key, job, 'LibreOffice (`--convert-to txt`)', ours, lo(c, source, 'txt'), lo(c, empty, 'txt'),
             'bench/peers.py --only ' + key)
        reader = script(c, script_name, text)
        peer = 'python-docx (every paragraph printed)' if key == 'docx-cat' else 'python-docx (inline shapes listed)'
        pair(key, 'the same', peer, ours, [PYTHON, reader, source], [PYTHON, reader, empty],
             'bench/peers.py --only ' + key)
    if wanted('doc'):
        doc, empty = document(c, 'doc'), document(c, 'doc', paragraphs=0)
        docx, empty_docx = document(c, 'docx'), document(c, 'docx', paragraphs=0)
        size = '%.1f MB' % (os.path.getsize(doc) / 1e6)
        # antiword refuses a document as short as one paragraph: the text readers start on ten.
        short = document(c, 'doc', paragraphs=10)
        for peer, theirs, start in (('catdoc', ['catdoc', '-w', doc], ['catdoc', '-w', short]),
                                    ('antiword', ['antiword', '-w', '0', doc], ['antiword', '-w', '0', short]),
                                    ('LibreOffice (`--convert-to txt`)', lo(c, doc, 'txt'), lo(c, empty, 'txt'))):
            pair('doc', '`cat` of a %s `.doc`' % size if peer == 'catdoc' else 'the same', peer, [t, 'cat', doc],
                 theirs, start, 'bench/peers.py --only doc')
        for target, job, source, source_empty in (('doc', '`.doc` → `.doc`', doc, empty),
                                                  ('docx', '`.doc` → `.docx`', doc, empty),
                                                  ('doc', '`.docx` → `.doc`, the same words', docx, empty_docx)):
            filter_name = {'doc': 'doc:MS Word 97', 'docx': 'docx:MS Word 2007 XML'}[target]
            pair('doc', job, 'LibreOffice', [t, 'convert', '-q', source, out(c, 'converted.' + target)],
                 lo(c, source, filter_name), lo(c, source_empty, filter_name), 'bench/peers.py --only doc')

    # Plain text: 10 MB of lines in Latin, Greek and Chinese; 100,000 paragraphs of 100 letters.
    if wanted('text'):
        text, one = text_file(c, 10), one_line_text(c)
        utf16 = 'txt:Text (encoded):UNICODE,CRLF,,'
        pair('text', '`.txt` → `.txt` (UTF-16), 10 MB', 'iconv', [t, 'convert', '-q', text, out(c, 'text.txt')],
             ['iconv', '-f', 'UTF-8', '-t', 'UTF-16LE', '-o', out(c, 'iconv.txt'), text],
             ['iconv', '-f', 'UTF-8', '-t', 'UTF-16LE', '-o', out(c, 'iconv-one.txt'), one], 'bench/peers.py --only text')
        pair('text', 'the same', 'LibreOffice', [t, 'convert', '-q', text, out(c, 'text.txt')],
             lo(c, text, utf16, True), lo(c, one, utf16, True), 'bench/peers.py --only text')
        pair('text', '`.txt` → `.doc`, 10 MB', 'LibreOffice', [t, 'convert', '-q', text, out(c, 'text.doc')],
             lo(c, text, 'doc:MS Word 97', True), lo(c, one, 'doc:MS Word 97', True), 'bench/peers.py --only text')
        lines = paragraphs_text(c, 100000)
        ours = [t, 'convert', '-q', lines, out(c, 'lines.docx')]
        pair('text', '`.txt` → `.docx`, 100,000 paragraphs', 'LibreOffice', ours,
             lo(c, lines, 'docx:MS Word 2007 XML', True), lo(c, one, 'docx:MS Word 2007 XML', True),
             'bench/peers.py --only text')
        writer = script(c, 'light_docx_write.py', LIGHT_DOCX_WRITE)
        pair('text', 'the same', 'python-docx (the lines added as paragraphs)', ours,
             [PYTHON, writer, lines, out(c, 'python-docx.docx')], [PYTHON, writer, one, out(c, 'python-docx-one.docx')],
             'bench/peers.py --only text')

    # Slide shows: 300 slides of a title, three points, a rectangle, an ellipse and notes.
    if wanted('slides'):
        ppt, pptx, empty_ppt, empty_pptx = deck(c, 'ppt'), deck(c, 'pptx'), deck(c, 'ppt', 1), deck(c, 'pptx', 1)
        flat = 'fodp'
        pair('slides', '`cat` of a 300-slide `.pptx`', 'LibreOffice (flat export)', [t, 'cat', pptx], lo(c, pptx, flat),
             lo(c, empty_pptx, flat), 'bench/peers.py --only slides')
        walker = os.path.join(ROOT, 'tests', 'fixtures', 'pptx', 'pptx_text.py')
        pair('slides', 'the same', 'a zipfile and lxml script', [t, 'cat', pptx], [PYTHON, walker, pptx],
             [PYTHON, walker, empty_pptx], 'bench/peers.py --only slides')
        pair('slides', '`cat` of a 300-slide `.ppt`', 'LibreOffice (flat export)', [t, 'cat', ppt], lo(c, ppt, flat),
             lo(c, empty_ppt, flat), 'bench/peers.py --only slides')
        for source, empty, target, job in ((ppt, empty_ppt, 'ppt', '`.ppt` → `.ppt`, 300 slides'),
                                           (pptx, empty_pptx, 'pptx', '`.pptx` → `.pptx`, 300 slides'),
                                           (ppt, empty_ppt, 'pptx', '`.ppt` → `.pptx`, 300 slides')):
            filter_name = {'ppt': 'ppt:MS PowerPoint 97', 'pptx': 'pptx:Impress MS PowerPoint 2007 XML'}[target]
            pair('slides', job, 'LibreOffice', [t, 'convert', '-q', source, out(c, 'deck.' + target)],
                 lo(c, source, filter_name), lo(c, empty, filter_name), 'bench/peers.py --only slides')
        locked = encrypted_deck(c)
        pair('slides', '`cat` of a 600-slide `.ppt` (RC4 CryptoAPI)', 'msoffcrypto-tool (decrypting it alone)',
             [t, 'cat', locked, '--password', PASSWORD],
             ['msoffcrypto-tool', '-p', PASSWORD, locked, out(c, 'decrypted.ppt')], None, 'bench/peers.py --only slides')

    # Charts of 100,000 points drawn at 1200 x 600 pixels; LibreOffice through python3-uno.
    if wanted('charts'):
        small = chart_book(c, 'column', 4)
        for kind, shape in (('column', '100,000 points'), ('line', '100,000 points'), ('scatter', '100,000 points'),
                            ('radar', '100,000 points'), ('surface', '100 x 1,000 points')):
            book = chart_book(c, kind)
            rows.append(Pair('charts', '`render` of a %s chart of %s' % (kind, shape), 'LibreOffice (start, load, export)',
                             [t, 'render', book, '--chart', '1', out(c, kind + '.png'), '--width', str(CHART_WIDTH)],
                             [PYTHON, EXPORT_CHARTS, book, out(c, 'lo-' + kind), '%dx%d' % (CHART_WIDTH, CHART_HEIGHT)],
                             [PYTHON, EXPORT_CHARTS, small, out(c, 'lo-small'), '%dx%d' % (CHART_WIDTH, CHART_HEIGHT)],
                             'bench/peers.py --only charts', CHART_LIMIT))

    # Metafiles of 10,000 drawing records on 1000 x 1000.
    if wanted('metafiles'):
        for kind, converter in (('wmf', 'wmf2svg'), ('emf', 'emf2svg-conv')):
            picture = metafile(c, kind)
            tiny = metafile(c, kind, 1)
            svg = out(c, kind + '.svg')
            to_svg = (['emf2svg-conv', '-i', picture, '-o', svg] if kind == 'emf' else ['wmf2svg', '-o', svg, picture])
            tiny_svg = (['emf2svg-conv', '-i', tiny, '-o', svg] if kind == 'emf' else ['wmf2svg', '-o', svg, tiny])
            both = lambda first: ['sh', '-c', '"$@" && rsvg-convert -o "%s" "%s"' % (out(c, kind + '-rsvg.png'), svg),
                                  'sh'] + first
            ours = [t, 'convert', picture, out(c, kind + '.png')]
            pair('metafiles', '`.%s` → `.png`, 10,000 records' % kind, '%s + rsvg-convert' % converter, ours,
                 both(to_svg), both(tiny_svg), 'bench/peers.py --only metafiles')
            pair('metafiles', 'the same', 'LibreOffice', ours, lo(c, picture, 'png'), lo(c, tiny, 'png'),
                 'bench/peers.py --only metafiles')

    # The document store: 10,000 small documents of mixed kinds and 100 folders.
    if wanted('store'):
        from store_list_bench import make_folder
        home = os.path.join(c.work, 'store-home')
        if not os.path.isdir(home):
            make_folder(home, 10000)
        pair('store', '`store list` of 10,000 documents', '`ls -l`', [t, 'store', 'list', '--home', home],
             ['ls', '-l', os.path.join(home, 'Documents')], None, 'bench/peers.py --only store')

    # Documents printed: headings and mixed runs (wp_pdf_bench.py's document), at the 150 pages the
    # speed goal names and at 5,000 paragraphs (426 pages), where the peer's start-up weighs less.
    if wanted('wp-pdf'):
        from benchtools import write_text_docx
        empty_docx = made(c, 'one-paragraph.docx', lambda path: write_text_docx(path, 1, 9))
        # The check knows a row by its words with the numbers left out: the two rows' words differ.
        for name, paragraphs, job in (('pages-150', 1750, '`convert` of a %s-page `.docx` to `.pdf`'),
                                      ('long-pages', 5000, 'the same for a %s-page `.docx`')):
            source = made(c, name + '.docx', lambda path, n=paragraphs: write_text_docx(path, n, 1))
            pdf = out(c, name + '.pdf')
            if not os.path.exists(pdf):
                subprocess.run([t, 'convert', '-q', source, pdf], check=True)
            pair('wp-pdf', job % pdf_pages(pdf),
                 'LibreOffice (`--convert-to pdf`)', [t, 'convert', '-q', source, pdf], lo(c, source, 'pdf'),
                 lo(c, empty_docx, 'pdf'), 'bench/peers.py --only wp-pdf')

    # The application's viewer: 10 MB of numbered lines shown and printed (viewer_bench.py's text).
    if wanted('viewer'):
        from viewer_bench import make_text
        bench = bench_program('bench_viewer_bench')
        folder = os.path.join(c.work, 'viewer')
        os.makedirs(os.path.join(folder, 'home'), exist_ok=True)
        os.makedirs(os.path.join(folder, 'printed'), exist_ok=True)
        text = os.path.join(folder, 'long.txt')
        if not os.path.exists(text):
            make_text(folder, 10)
        pages_pdf = os.path.join(folder, 'printed', 'pages.pdf')
        home = ['env', 'TESSARY_HOME=' + os.path.join(folder, 'home')]
        ours = home + [bench, '--print', text, os.path.join(folder, 'printed')]
        if not os.path.exists(pages_pdf):
            subprocess.run(ours, check=True, stdout=subprocess.DEVNULL)
        printed = [os.path.join(folder, 'printed', n) for n in os.listdir(os.path.join(folder, 'printed'))]
        pages = pdf_pages(printed[0]) if printed else '?'
        pair('viewer', 'a 10 MB `.txt` shown in `app`\'s viewer and printed to `.pdf` (%s pages)' % pages,
             'LibreOffice (`--convert-to pdf`)', ours, lo(c, text, 'pdf', True), lo(c, one_line_text(c), 'pdf', True),
             'bench/peers.py --only viewer')

    # The worksheet editor: a 200,000-cell workbook of openpyxl's (sheet_editor_session_bench.py and
    # sheet_clipboard_bench.py), the session against openpyxl doing the same to the file.
    if wanted('sheet-session'):
        import sheet_editor_session_bench as session
        book = made(c, 'session.xlsx', lambda path: subprocess.run([PYTHON, '-c', session.MAKE, path, '20000'],
                                                                    check=True))
        empty = made(c, 'session-empty.xlsx', lambda path: subprocess.run([PYTHON, '-c', session.MAKE, path, '1'],
                                                                           check=True))
        bench = bench_program('bench_sheet_editor_session_bench')
        pair('sheet-session', 'a 200,000-cell `.xlsx` opened in `app`\'s worksheet editor, 1,000 entries typed, '
             'saved', 'openpyxl (load, the same cells set, save)', [bench, '--session', '1000', book],
             [PYTHON, '-c', session.PEER, book, out(c, 'session-peer.xlsx'), '1000'],
             [PYTHON, '-c', session.PEER, empty, out(c, 'session-peer-empty.xlsx'), '0'],
             'bench/peers.py --only sheet-session')
    if wanted('sheet-clipboard'):
        import sheet_clipboard_bench as clipboard
        book = made(c, 'clipboard.xlsx', lambda path: subprocess.run([PYTHON, '-c', clipboard.MAKE, path, '20000'],
                                                                      check=True))
        bench = bench_program('bench_sheet_clipboard_bench')
        pair('sheet-clipboard', 'a 100,000-cell block of formulas copied and pasted, 1,000 rows inserted and '
             'deleted in a 200,000-cell sheet by the worksheet editor\'s commands, saved',
             'openpyxl (`move_range`, `insert_rows`, `delete_rows`, save)',
             [bench, '--run', '20000', book, out(c, 'clipboard-ours.xlsx')],
             [PYTHON, '-c', clipboard.PEER, book, out(c, 'clipboard-peer.xlsx'), '20000'], None,
             'bench/peers.py --only sheet-clipboard')
    return rows


def the_same_csv(context, source):
    """Stops the run unless ours and ssconvert's conversions of source hold the same values."""
    ours, theirs = out(context, 'check-ours.csv'), out(context, 'check-theirs.csv')
    subprocess.run([context.tessary, 'convert', '-q', source, ours], check=True)
    subprocess.run(['ssconvert', source, theirs], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def values(path):
        with open(path, newline='', encoding='utf-8') as f:
            return [[cell for cell in row if cell != ''] for row in csv.reader(f)]

    a, b = values(ours), values(theirs)
    if a != b:
        first = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
        sys.exit('%s: ours and ssconvert\'s differ from row %d (%s against %s): the row would time two '
                 'different jobs' % (source, first + 1, a[first] if first < len(a) else 'none',
                                     b[first] if first < len(b) else 'none'))


def pdf_pages(path):
    info = subprocess.run(['pdfinfo', path], capture_output=True, text=True).stdout
    count = next((line.split()[-1] for line in info.splitlines() if line.startswith('Pages:')), '?')
    return '{:,}'.format(int(count)) if count.isdigit() else count


def bench_program(name):
    """A benchmark program of the Release tree beside the program timed, built first."""
    from benchtools import build_release_bench
    return build_release_bench(ROOT, name)


# The rows whose peer is LibreOffice through python3-uno: the script that counts the office's own
# processes runs with the rounds asked for, and its figure lines give the row. Each: key, the
# script and its arguments, then per row the job, the peer, and a pattern whose groups are our
# seconds and the peer's.
ScriptRows = collections.namedtuple('ScriptRows', 'key script arguments rows')
SCRIPT_ROWS = (
    ScriptRows('docview-typing', 'docview_typing_bench.py', ['--no-growth'], (
        ('10,000 characters typed one at a time at page 150 of a 300-page `.docx` in `app`\'s document editor',
         'LibreOffice (python3-uno)',
         r'characters: ours ([\d.]+) s .*?= ([\d.]+) s; ratio'),)),
    ScriptRows('shape-text', 'shape_text_bench.py', ['--no-grind'], (
        ('500 text shapes of 200 words drawn into a `.pdf` by `app`\'s slide view',
         'LibreOffice (python3-uno: loaded and exported as PDF)',
         r'drawn to PDF: ours ([\d.]+) s .*?export ([\d.]+) s'),
        ('1,000 characters typed into one of those shapes', 'LibreOffice (python3-uno)',
         r'characters typed: ours ([\d.]+) s, soffice ([\d.]+) s'))),
    ScriptRows('launch', 'app_launch_bench.py', ['--no-settings'], (
        ('`app` launched to its first frame (tablet, a new application folder)',
         'LibreOffice (`--headless --terminate_after_init`, its profile made before)',
         r'first frame: ours ([\d.]+) s, LibreOffice start and quit ([\d.]+) s'),)),
    ScriptRows('presentation-editor', 'presentation_editor_bench.py', ['--no-growth'], (
        ('a 200-slide deck in `app`\'s presentation editor: every thumbnail made, 50 reorders, 20 duplicates and '
         'deletes, saved', 'LibreOffice (python3-uno; the reorders in its slide sorter)',
         r'save: ours ([\d.]+) s, soffice ([\d.]+) s'),)),
)


def script_rows(rounds, results):
    """Adds the rows of SCRIPT_ROWS wanted to results, as each is measured: (job, peer, ours, theirs,
    ratio, start, load, rerun)."""
    for group in SCRIPT_ROWS:
        if not wanted(group.key):
            continue
        load = load_average()
        command = [PYTHON, os.path.join(HERE, group.script), '--rounds', str(rounds)] + group.arguments
        run = subprocess.run(command, cwd=ROOT, capture_output=True, text=True)
        rerun = 'bench/peers.py --only %s' % group.key
        if SAMPLES:
            for line in run.stdout.splitlines():
                print('samples: %s: %s' % (group.key, line.strip()), file=sys.stderr)
        for job, peer, pattern in group.rows:
            found = re.search(pattern, run.stdout) if run.returncode == 0 else None
            if not found:
                results.append((job, peer, 'failed', (run.stderr or run.stdout).strip()[-200:], None, '—', load,
                                rerun))
                continue
            ours, theirs = float(found.group(1)), float(found.group(2))
            results.append((job, peer, '%.3f s' % ours, '%.3f s' % theirs, theirs / ours if ours else None, '—',
                            load, rerun))
        print('measured: %s' % group.key, file=sys.stderr)


ONLY = None
# --samples: every sample of every row goes to the standard error too, for a record of the rounds.
SAMPLES = False


def wanted(key):
    return ONLY is None or key in ONLY


def median_or_none(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


# The least processor time one sample takes: a command that ends sooner runs a fixed number of
# times back to back within each sample, and the sample is the median of those runs. A run of a
# hundredth of a second is a few scheduler ticks and a page fault storm on a loaded machine, and its
# medians moved by a third between runs of the same program.
SAMPLE_SECONDS = 0.5
# So many back-to-back runs at most make one sample (a run of a millisecond would make hundreds).
MOST_RUNS = 50


def runs_for(seconds):
    """How many runs of a command whose first run took seconds make one sample: one of a long
    command, else enough for SAMPLE_SECONDS and never fewer than three, so that the median can
    leave a slow run out."""
    if seconds is None or seconds >= SAMPLE_SECONDS:
        return 1
    return max(3, min(MOST_RUNS, -int(-SAMPLE_SECONDS // max(seconds, 1e-4))))


def sample_seconds(command, cwd, runs, limit=None):
    """Processor seconds of one run of command: the median of runs of it back to back, after as
    many uncounted ones; None when a run has not ended within limit.

    Why the median of runs after uncounted ones: back to back, ours' short runs are steady (19-24
    ms a run for the drawings' `info`), but the first runs after another program, or after a pause
    of a second or two, take up to five times as long (22 -> 94-140 ms, while gzip's and iconv's
    moved by a few milliseconds under the same pauses); one such run in a mean of ten moved the
    sample by a fifth. Not in turn with the peer's runs: ours' runs of the drawings' `info`, each
    straight after one of python-docx's, took 0.057-0.096 s for 0.021 s."""
    values = []
    for counted in (False, True):
        for _ in range(runs):
            seconds = tree_seconds(command, cwd, limit)
            if seconds is None:
                return None
            if counted:
                values.append(seconds)
    return statistics.median(values)


def measure(pair, rounds, cwd):
    """Medians of ours, theirs and the peer's start-up, A B (S) A B (S), every sample made alike
    (sample_seconds: as many uncounted runs of its own command as it counts, then the median of its
    runs); None for a side whose first run did not finish within the row's limit (it is not run
    again).

    The runs a sample takes are fixed for the row by each side's first runs (runs_for), and ours and
    the peer's are the same number when both are short, so that neither side's sample is the
    warmer for running more often in a row.

    The uncounted runs before each sample: a run's first touches of fresh memory cost it system time
    that depends on what the machine ran just before (freed memory a whole other program had held).
    Ours straight after LibreOffice's runs took 0.093-0.300 s for a `.docx`'s `cat` (0.07-0.09 s of
    it user time) against 0.095-0.109 s straight after a run of its own, while LibreOffice's 2.2 s
    did not move; the pairs measured the memory's state as much as the job."""
    sides = [pair.ours, pair.theirs] + ([pair.start] if pair.start else [])
    first = [tree_seconds(command, cwd, pair.limit) for command in sides]
    # A first run is often the slowest (see sample_seconds), by up to five times: one under a second
    # is run twice more, and the least of the three sets the count.
    first = [min([seconds] + [t for t in (tree_seconds(command, cwd, pair.limit) for _ in range(2)) if t is not None])
             if seconds is not None and seconds < 2 * SAMPLE_SECONDS else seconds
             for command, seconds in zip(sides, first)]
    runs = [runs_for(seconds) for seconds in first]
    if runs[0] > 1 and runs[1] > 1:
        runs[0] = runs[1] = max(runs[0], runs[1])
    times = [[] for _ in sides]
    for _ in range(rounds):
        for i, command in enumerate(sides):
            if first[i] is not None:
                times[i].append(sample_seconds(command, cwd, runs[i], pair.limit))
    medians = [median_or_none(t) for t in times]
    if SAMPLES:
        print('samples: %s / %s / %s: %s' % (pair.key, pair.job, pair.peer, '; '.join(
            '%s (%d a sample) %s' % (side, n, ' '.join('—' if t is None else '%.4f' % t for t in values))
            for side, n, values in zip(('ours', 'peer', 'start-up'), runs, times))), file=sys.stderr)
    return medians[0], medians[1], medians[2] if pair.start else None


# The servers: `tessary serve` and lighttpd with mod_webdav over the same folder.


class Servers:
    """Ours and lighttpd serving one folder on free loopback ports, until closed."""

    def __init__(self, tessary, work):
        self.share = os.path.join(work, 'share')
        os.makedirs(self.share, exist_ok=True)
        with open(os.path.join(self.share, 'small.bin'), 'wb') as f:
            f.write(bytes((7 * i + 3) & 0xFF for i in range(4096)))
        self.big = os.path.join(work, 'upload.bin')
        if not os.path.exists(self.big) or os.path.getsize(self.big) != 1 << 30:
            with open(self.big, 'wb') as f:
                block = os.urandom(1 << 20)
                for _ in range(1024):
                    f.write(block)
        shutil.copyfile(self.big, os.path.join(self.share, 'big.bin'))
        listing = os.path.join(self.share, 'list')
        if not os.path.isdir(listing):
            os.mkdir(listing)
            for i in range(10000):
                with open(os.path.join(listing, 'Dokument %05d é.txt' % i), 'wb') as f:
                    f.write(bytes(i % 100))
        self.tessary, self.work = tessary, work
        self.start()

    def start(self):
        from webdav_load import free_port, wait_for_port
        from benchtools import start_lighttpd_webdav
        self.ours_port, self.theirs_port = free_port(), free_port()
        self.ours = subprocess.Popen([self.tessary, 'serve', self.share, '--port', str(self.ours_port)],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.theirs = start_lighttpd_webdav(self.work, self.share, self.theirs_port,
                                            'server.max-keep-alive-requests = 1000000\n'
                                            'mimetype.assign = (".bin" => "application/octet-stream")\n')
        wait_for_port(self.ours_port)
        wait_for_port(self.theirs_port)

    def restart(self):
        self.close()
        self.start()

    def close(self):
        for process in (self.ours, self.theirs):
            process.terminate()
            process.wait()


def curl_rate(arguments):
    text = subprocess.run(['curl', '-s', '-f'] + arguments, check=True, capture_output=True, text=True).stdout
    return float(text)


# 1 GiB transfers a sample, each side's in turn with the other's: a single one took lighttpd
# 0.19-0.64 s of server time in one run, the processes' clock ticks 10 ms, and its rate moved by
# half between rounds.
TRANSFERS = 4
# Rounds of transfers for each round asked for: one sample of ours moved by a fifth either way
# from the next in the same run (2,941-4,537 MB/s), so that the median of five still moved by a
# tenth from run to run; the median of fifteen moves by about half that.
TRANSFER_ROUNDS = 3


def transfer_rates(servers, rounds, upload):
    """Median rates (bytes a second) of TRANSFERS uploads or downloads of 1 GiB by curl, ours and
    lighttpd's in turn, and each server's processor seconds a transfer; a sample's rate is its
    bytes over the transfers' time together.

    Both servers are started afresh for each round. Samples of one pair of processes stayed
    within a few percent of each other, while the same program started again moved the ratio by
    up to a sixth (downloads 0.49-0.61 against lighttpd over six starts, uploads 0.93-1.11): where
    a process's buffers fell held for its whole life. A median over rounds of fresh processes
    takes that in, where one pair of processes measured the pair's luck."""
    from webdav_load import cpu_seconds, warm_page_cache
    rates, cpu = ([], []), ([], [])
    size = os.path.getsize(servers.big)
    for r in range(rounds + 1):
        servers.restart()
        sides = ((servers.ours_port, servers.ours), (servers.theirs_port, servers.theirs))
        before, took = [cpu_seconds(process.pid) for _, process in sides], [0.0, 0.0]
        for _ in range(TRANSFERS):
            for side, (port, process) in enumerate(sides):
                url = 'http://127.0.0.1:%d/' % port
                warm_page_cache(servers.big if upload else os.path.join(servers.share, 'big.bin'))
                if upload:
                    rate = curl_rate(['-H', 'Expect:', '-T', servers.big, '-o', '/dev/null', '-w', '%{speed_upload}',
                                      url + 'uploaded%d.bin' % r])
                    os.remove(os.path.join(servers.share, 'uploaded%d.bin' % r))
                else:
                    rate = curl_rate(['-o', '/dev/null', '-w', '%{speed_download}', url + 'big.bin'])
                took[side] += size / rate
        if r:  # the first round is not counted
            for side, (_, process) in enumerate(sides):
                rates[side].append(TRANSFERS * size / took[side])
                cpu[side].append((cpu_seconds(process.pid) - before[side]) / TRANSFERS)
    if SAMPLES:
        print('samples: serve / %s: %s' % ('upload' if upload else 'download', '; '.join(
            '%s %s' % (side, ' '.join('%.0f MB/s (%.3f s)' % (rate / 1e6, c) for rate, c in zip(rates[i], cpu[i])))
            for i, side in enumerate(('ours', 'lighttpd')))), file=sys.stderr)
    return [statistics.median(x) for x in rates], [statistics.median(x) for x in cpu]


def request_seconds(servers, rounds, seconds=5):
    """Median processor seconds a request of each server under wrk (GETs of a 4 KiB file)."""
    import re
    from webdav_load import cpu_seconds
    per_request = ([], [])
    for _ in range(rounds):
        for side, (port, process) in enumerate(((servers.ours_port, servers.ours),
                                                (servers.theirs_port, servers.theirs))):
            before = cpu_seconds(process.pid)
            text = subprocess.run(['wrk', '-t2', '-c32', '-d%ds' % seconds, 'http://127.0.0.1:%d/small.bin' % port],
                                  check=True, capture_output=True, text=True).stdout
            requests = int(re.search(r'(\d+) requests in', text).group(1))
            per_request[side].append((cpu_seconds(process.pid) - before) / requests)
    if SAMPLES:
        print('samples: serve / GETs: %s' % '; '.join('%s %s' % (side, ' '.join('%.2f µs' % (t * 1e6) for t in values))
                                                       for side, values in zip(('ours', 'lighttpd'), per_request)),
              file=sys.stderr)
    return [statistics.median(x) for x in per_request]


LXML_LISTING = r'''
import subprocess, sys
from lxml import etree
body = subprocess.run(['curl', '-s', '-X', 'PROPFIND', '-H', 'Depth: 1', sys.argv[1]], check=True,
                      capture_output=True).stdout
ns = {'d': 'DAV:'}
items = []
for response in etree.fromstring(body).iterfind('d:response', ns):
    name = response.findtext('d:href', namespaces=ns)
    size = response.findtext('.//d:getcontentlength', namespaces=ns)
    folder = response.find('.//d:resourcetype/d:collection', ns) is not None
    items.append((name, int(size or 0), folder))
items.sort()
print(len(items))
'''


def server_rows(context, rounds, results):
    """Adds the servers' and the WebDAV client's rows to results, as each is measured: (job, peer,
    ours, theirs, ratio, start, load, rerun)."""
    servers = Servers(context.tessary, context.work)
    try:
        if wanted('serve'):
            load = load_average()
            ours, theirs = request_seconds(servers, rounds)
            results.append(('`serve`: GETs of a 4 KiB file under wrk, processor time a request', 'lighttpd',
                            '%.1f µs' % (ours * 1e6), '%.1f µs' % (theirs * 1e6), theirs / ours, '—', load,
                            'bench/peers.py --only serve'))
            for upload, job in ((False, '`serve`: a 1 GiB download by curl, rate'),
                                (True, '`serve`: a 1 GiB upload by curl (PUT), rate')):
                load = load_average()
                (ours, theirs), (ours_cpu, theirs_cpu) = transfer_rates(servers, TRANSFER_ROUNDS * rounds, upload)
                results.append((job + ' (server processor time)', 'lighttpd',
                                '%.0f MB/s (%.2f s)' % (ours / 1e6, ours_cpu), '%.0f MB/s (%.2f s)' % (theirs / 1e6, theirs_cpu),
                                ours / theirs, '—', load, 'bench/peers.py --only serve'))
        if wanted('client'):
            listing = script(context, 'lxml_listing.py', LXML_LISTING)
            url = 'http://127.0.0.1:%d/' % servers.theirs_port
            load = load_average()
            ours_cmd = [context.tessary, 'webdav', 'ls', url + 'list/']
            theirs_cmd = [PYTHON, listing, url + 'list/']
            pair = Pair('client', '', '', ours_cmd, theirs_cmd, None, '')
            ours, theirs, _ = measure(pair, rounds, context.work)
            results.append(('`webdav ls` of a folder of 10,000 files (from lighttpd)', 'curl + lxml',
                            '%.3f s' % ours, '%.3f s' % theirs, theirs / ours, '—', load, 'bench/peers.py --only client'))
            load = load_average()
            get = Pair('client', '', '', [context.tessary, 'webdav', 'get', url + 'big.bin', out(context, 'got.bin')],
                       ['curl', '-s', '-f', '-o', out(context, 'curl-got.bin'), url + 'big.bin'], None, '')
            ours, theirs, _ = measure(get, rounds, context.work)
            results.append(('`webdav get` of a 1 GiB file (from lighttpd), processor time', 'curl', '%.3f s' % ours,
                            '%.3f s' % theirs, theirs / ours, '—', load, 'bench/peers.py --only client'))
            load = load_average()
            put = Pair('client', '', '', [context.tessary, 'webdav', 'put', servers.big, url + 'put/'],
                       ['curl', '-s', '-f', '-H', 'Expect:', '-T', servers.big, url + 'put/curl.bin'], None, '')
            os.makedirs(os.path.join(servers.share, 'put'), exist_ok=True)
            ours, theirs, _ = measure(put, rounds, context.work)
            results.append(('`webdav put` of a 1 GiB file (to lighttpd), processor time', 'curl', '%.3f s' % ours,
                            '%.3f s' % theirs, theirs / ours, '—', load, 'bench/peers.py --only client'))
    finally:
        servers.close()


def figure(seconds, limit):
    return 'not finished in %d s' % limit if seconds is None else '%.3f s' % seconds


def ratio_text(value):
    if value is None:
        return '—'
    return '%.0f' % value if value >= 100 else '%.1f' % value if value >= 10 else '%.2f' % value


def commit_of():
    try:
        return subprocess.run(['git', '-C', ROOT, 'rev-parse', '--short', 'HEAD'], check=True, capture_output=True,
                              text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return 'unknown'


def build_tessary():
    from convert_bench import build_tessary as build
    return build()


KEYS = ('xls-csv', 'xlsx-csv', 'xlsx-xlsx', 'csv-csv', 'docx-cat', 'docx-drawings', 'doc', 'text', 'slides', 'charts',
        'metafiles', 'store', 'wp-pdf', 'viewer', 'sheet-session', 'sheet-clipboard', 'serve', 'client') + tuple(
            group.key for group in SCRIPT_ROWS)
CHECK_TOLERANCE = 0.15
# The head of the table a run prints, which --middle-of prints again and table_rows reads.
TABLE_HEAD = '| job | peer | ours | peer | ratio | peer\'s start-up | load | re-run |\n|---|---|---|---|---|---|---|---|'
# The line a run stopped by a signal prints above its rows, which --middle-of refuses to take.
STOPPED_LINE = 'Stopped before its end (SIGINT or SIGTERM)'


def table_rows(lines):
    """The (job, peer) and ratio of each row of a Markdown table of ratios: README's, or one printed
    here; "the same" stands for the job of the row above. Rows with no ratio give None."""
    rows = collections.OrderedDict()
    job = None
    header = None
    for line in lines:
        if not line.startswith('|') or line.startswith('|---'):
            continue
        cells = [cell.strip() for cell in line.strip().strip('|').split('|')]
        if cells[0] == 'job':
            header = cells
            continue
        if not header or 'ratio' not in header:
            continue
        job = job if cells[0] == 'the same' else cells[0]
        text = cells[header.index('ratio')]
        try:
            ratio = float(text)
        except ValueError:
            ratio = None
        rows[(normalised_job(job), cells[1])] = ratio
    return rows


def normalised_job(job):
    # What a run measures of its inputs (a size, a page count) may move by a little: the row stays.
    return re.sub(r'\([\d.]+ MB\)|\b[\d,]+[- ]page|\([\d,]+ pages\)', '#', job)


def middle_of(paths):
    """The table of --middle-of: each row the row, of those of the runs at paths, whose ratio is the
    middle one (a row without a ratio sorts after every ratio)."""
    if len(paths) < 3 or len(paths) % 2 == 0:
        sys.exit('--middle-of takes an odd number of runs, three at least')
    runs = []
    for path in paths:
        with open(path, encoding='utf-8') as f:
            text = f.read()
        if not text.startswith('Measured ') or STOPPED_LINE in text:
            sys.exit('%s: not the table of a whole run' % path)
        lines = [line for line in text.splitlines() if line.startswith('| ') and not line.startswith('| job')]
        keys = list(table_rows(TABLE_HEAD.splitlines() + lines).items())
        if len(keys) != len(lines):
            sys.exit('%s: two rows of one job and peer' % path)
        runs.append((text.split('\n', 1)[0], cpus_of(text), collections.OrderedDict(
            (key, (ratio, line)) for (key, ratio), line in zip(keys, lines))))
    if len({cpus for _, cpus, _ in runs}) != 1:
        sys.exit('--middle-of: the runs were taken on different processors')
    order = list(runs[-1][2])
    for _, _, rows in runs:
        if set(rows) != set(order):
            sys.exit('--middle-of: the runs measured different rows')
    print('The middle of %d runs of `bench/peers.py`: each row is the one, of those the runs printed for it, '
          'with the middle ratio, whole as its run printed it. The runs\' headings:' % len(runs))
    for heading, _, _ in runs:
        print()
        print('- ' + heading)
    print()
    print(TABLE_HEAD)
    for key in order:
        ranked = sorted((rows[key] for _, _, rows in runs),
                        key=lambda row: (row[0] is None, row[0] if row[0] is not None else 0))
        # Every run prints the same jobs in the same order, so a "the same" row stays under its job.
        print(ranked[len(ranked) // 2][1])


def readme_table():
    with open(os.path.join(ROOT, 'README.md'), encoding='utf-8') as f:
        text = f.read()
    section = text.split('## Performance', 1)[1].split('\n## ', 1)[0]
    return table_rows(section.splitlines())


def check(measured_rows, published, partial):
    """The rows off by more than CHECK_TOLERANCE, or missing on one side, as lines to print."""
    problems = []
    for key, ratio in measured_rows.items():
        if key not in published:
            problems.append('measured, not in README: %s / %s' % key)
            continue
        want = published[key]
        if want is None or ratio is None:
            if want != ratio:
                problems.append('%s / %s: README %s, measured %s' % (key + (want, ratio)))
            continue
        if abs(ratio / want - 1) > CHECK_TOLERANCE:
            problems.append('%s / %s: README %.3g, measured %.3g (%+.0f %%)' %
                            (key + (want, ratio, 100 * (ratio / want - 1))))
    if not partial:
        problems += ['in README, not measured: %s / %s' % key for key in published if key not in measured_rows]
    return problems


# The processors a --cpus table was taken on, as its heading names them (None: the machine's, shared).
CPUS_PATTERN = re.compile(r'`--cpus ([\d,-]+)`')


def cpus_of(text):
    """The processors named in a table's heading as a canonical list ("12-14"), or None."""
    from benchtools import processor_list, processor_text
    found = CPUS_PATTERN.search(text)
    return processor_text(processor_list(found.group(1))) if found else None


def busy_seconds(cpus):
    """Seconds the given processors have spent on anything but idling (and waiting for input or
    output) since the machine started, from /proc/stat."""
    tick = os.sysconf('SC_CLK_TCK')
    total = 0
    with open('/proc/stat') as f:
        for line in f:
            name, *fields = line.split()
            if name.startswith('cpu') and name[3:].isdigit() and int(name[3:]) in cpus:
                user, nice, system, idle, iowait, irq, softirq, steal = (int(x) for x in fields[:8])
                total += user + nice + system + irq + softirq + steal
    return total / tick


def own_seconds():
    """Processor seconds of this process and of every process it has waited for."""
    import resource
    return sum(u.ru_utime + u.ru_stime for u in (resource.getrusage(resource.RUSAGE_SELF),
                                                 resource.getrusage(resource.RUSAGE_CHILDREN)))


def pin(text):
    """Runs this process, and so every process it starts, on the processors of text from now on;
    a build started later runs on the processors it had. Answers the canonical list."""
    from benchtools import processor_list, processor_text
    try:
        cpus = processor_list(text)
    except ValueError as error:
        sys.exit('--cpus: %s' % error)
    given = os.sched_getaffinity(0)
    os.environ['TSR_BUILD_CPUS'] = processor_text(given)
    try:
        os.sched_setaffinity(0, cpus)
    except OSError as error:
        sys.exit('--cpus %s: %s' % (text, error))
    return processor_text(cpus)


def main():
    global ONLY, SAMPLES
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--rounds', type=int, default=5, help='A B pairs a row (5: A B A B A B A B A B)')
    parser.add_argument('--check', action='store_true',
                        help='fail when a ratio is more than 15 %% off README\'s (see above)')
    parser.add_argument('--results', help='with --check: the table an earlier run printed, instead of measuring')
    parser.add_argument('--middle-of', nargs='+', metavar='RUN',
                        help='print the table of the middle row of each of these runs\' tables (see above)')
    parser.add_argument('--only', help='comma-separated row keys (see --list)')
    parser.add_argument('--list', action='store_true', help='print the row keys and end')
    parser.add_argument('--keep', help='make the inputs in this folder and keep them for the next run')
    parser.add_argument('--tessary', help='the program to time (default: build/release, built first)')
    parser.add_argument('--cpus', help='run every measured command on these processors alone (taskset\'s list, '
                        'e.g. 12-14); see above')
    parser.add_argument('--samples', action='store_true', help='print every sample of every row to the standard '
                        'error as well')
    args = parser.parse_args()
    SAMPLES = args.samples
    # Stopped by SIGINT or SIGTERM (a shell's background job ignores SIGINT unless told), a run
    # prints and checks the rows it has measured.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    if args.list:
        print('\n'.join(KEYS))
        return
    if args.only:
        ONLY = set(args.only.split(','))
        unknown = ONLY - set(KEYS)
        if unknown:
            sys.exit('unknown rows: %s (see --list)' % ', '.join(sorted(unknown)))
    if args.middle_of:
        middle_of(args.middle_of)
        return
    if args.results:
        if not args.check:
            sys.exit('--results is read only with --check')
        with open(args.results, encoding='utf-8') as f:
            text = f.read()
        report_check(table_rows(text.splitlines()), bool(args.only), cpus_of(text))
        return
    if args.check:
        # A run in another state than README's would be measured only to fail.
        same_state(cpus_of('`--cpus %s`' % args.cpus) if args.cpus else None)
    tessary = os.path.abspath(args.tessary) if args.tessary else build_tessary()
    cpus = pin(args.cpus) if args.cpus else None
    if cpus:
        busy_start, own_start = busy_seconds(set(os.sched_getaffinity(0))), own_seconds()
    work = os.path.abspath(args.keep) if args.keep else tempfile.mkdtemp(prefix='peers-')
    os.makedirs(os.path.join(work, 'out'), exist_ok=True)
    os.makedirs(os.path.join(work, 'lo'), exist_ok=True)
    from benchtools import headless_soffice
    context = Context(work, tessary, headless_soffice(work, 'lo-profile'))
    # The charts' exporter starts its own office: the same kind of kept profile, made on its first run.
    os.environ['TSR_LO_PROFILE'] = os.path.join(work, 'lo-chart-profile')
    # LibreOffice's OOXML parser hands its tokens from a second thread. Given three processors, the
    # same `.xlsx` conversion then took 1.1 s or 1.5 s of processor time, one or the other for a
    # whole stretch of a run (1.10-1.17 s in three rounds, 1.54 s in the next two), so its row
    # measured which state a run met. Parsing on the one thread it took 1.06-1.11 s in every run:
    # the peer's lower figure, steadily.
    os.environ['SAX_DISABLE_THREADS'] = '1'
    started = datetime.datetime.now(datetime.timezone.utc)
    lines, stopped = [], False
    commit = commit_of()
    load_start = os.getloadavg()
    try:
        # The profile is made and warmed before anything is timed or made with it.
        subprocess.run(context.soffice + ['--convert-to', 'pdf', '--outdir', os.path.join(work, 'lo'),
                                          one_line_text(context)], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        try:
            for pair in pairs(context):
                load = load_average()
                try:
                    ours, theirs, start = measure(pair, args.rounds, work)
                except SystemExit as failure:
                    # One program failing leaves the other rows to be measured; the row says why.
                    lines.append((pair.job, pair.peer, 'failed', str(failure), None, '—', load, pair.rerun))
                    continue
                lines.append((pair.job, pair.peer, figure(ours, pair.limit), figure(theirs, pair.limit),
                              theirs / ours if ours and theirs is not None else None,
                              figure(start, pair.limit) if pair.start else '—', load, pair.rerun))
                print('measured: %s / %s' % (pair.job, pair.peer), file=sys.stderr)
            if wanted('serve') or wanted('client'):
                server_rows(context, args.rounds, lines)
            script_rows(args.rounds, lines)
        except KeyboardInterrupt:
            # A run stopped (SIGINT, SIGTERM) still prints, and checks, the rows it had measured.
            stopped = True
            print('stopped: %d rows measured' % len(lines), file=sys.stderr)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    load_end = os.getloadavg()
    if cpus:
        busy, own = busy_seconds(set(os.sched_getaffinity(0))) - busy_start, own_seconds() - own_start
        where = ('on processors %s of %d alone (`--cpus %s`: every command it ran, and every process those started, '
                 'ran there; of the %.1f s they were busy in the run, %.1f s were the run\'s own processes), the '
                 'machine\'s other work on the others: machine' % (cpus, os.cpu_count(), cpus, busy, own))
    else:
        where = 'on %d processors shared with other work (no `--cpus`):' % os.cpu_count()
    print('Measured %s UTC by `bench/peers.py` at commit `%s` (Release build), %s '
          'load average %.1f / %.1f / %.1f at the start, %.1f / %.1f / %.1f at the end. Processor time (user + '
          'system) of each whole process tree, medians of %d rounds of pairs (ours, then the peer), each sample '
          'straight after as many uncounted runs of its own command as it counts; a command under 0.5 s runs a fixed '
          'number of times back to back in each sample, enough for 0.5 s and three at least (both sides the same '
          'number when both are that short), and the sample is the median run; a server\'s sample is %d transfers of 1 GiB by each side in turn, both servers started afresh for it, and its median is of %d rounds. The ratio '
          'is the peer\'s time over ours (for rates, our rate over the peer\'s), so '
          'above 1 we take less. The peer\'s start-up is its run on an empty input, in the same rounds: shown, not '
          'taken off. LibreOffice 7.4 headless with a warmed private profile, its OOXML parser on one thread.' %
          ((started.strftime('%Y-%m-%d %H:%M'), commit, where) + load_start + load_end +
           (args.rounds, TRANSFERS, TRANSFER_ROUNDS * args.rounds)))
    if stopped:
        print(STOPPED_LINE + ': the %d rows measured by then, no other.' % len(lines))
    print()
    print(TABLE_HEAD)
    table = []
    for job, peer, ours, theirs, ratio, start, load, rerun in lines:
        table.append('| %s | %s | %s | %s | %s | %s | %.1f | `%s` |' % (job, peer, ours, theirs, ratio_text(ratio),
                                                                      start, load, rerun))
    print('\n'.join(table))
    if args.check:
        report_check(table_rows(TABLE_HEAD.splitlines() + table), bool(args.only) or stopped, cpus)


def readme_cpus():
    with open(os.path.join(ROOT, 'README.md'), encoding='utf-8') as f:
        text = f.read()
    return cpus_of(text.split('## Performance', 1)[1].split('\n## ', 1)[0])


def same_state(cpus):
    """Stops the check unless the table was taken on the processors README's was."""
    published = readme_cpus()
    if cpus != published:
        describe = lambda c: 'on processors %s alone (`--cpus %s`)' % (c, c) if c else 'on the shared machine (no --cpus)'
        sys.exit('check: README\'s table was taken %s, this one %s: a different state of the machine, not '
                 'compared (run with %s)' % (describe(published), describe(cpus),
                                             '--cpus ' + published if published else 'no --cpus'))


def report_check(measured_rows, partial, cpus):
    same_state(cpus)
    problems = check(measured_rows, readme_table(), partial)
    for problem in problems:
        print('check: ' + problem, file=sys.stderr)
    if problems:
        sys.exit('check: %d of %d rows off README by more than %d %%' %
                 (len(problems), len(measured_rows), round(CHECK_TOLERANCE * 100)))
    print('check: %d rows within %d %% of README' % (len(measured_rows), round(CHECK_TOLERANCE * 100)),
          file=sys.stderr)


if __name__ == '__main__':
    main()
