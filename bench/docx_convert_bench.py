#!/usr/bin/python3
"""Times `tessary convert big.doc out.docx` against `soffice --convert-to docx big.doc`, and
`tessary convert big.docx out.doc` against `soffice --convert-to doc big.docx`.

usage: bench/docx_convert_bench.py [--paragraphs N] [--rounds R] [--keep DIR] [--growth]

Builds the Release program (build/release) and writes the flat text document of the reader
benchmarks (doc_read_bench.py: N paragraphs, 9,000 by default, about 200,000 words, bold and
italic runs, a table of 4 x 5 cells every 50 paragraphs, a footnote every 20 paragraphs), saved by
LibreOffice as .doc ("MS Word 97") and as .docx ("MS Word 2007 XML"). Our two outputs are first
checked: the words of LibreOffice's body text of each equal those of LibreOffice's export of the
input (the notes' texts, which LibreOffice's text export puts after the body, left out of both),
and each output holds as many footnotes as the input.
Then each conversion and LibreOffice's are timed in processor time (user + system of the process
and what it waited for) in R alternating rounds (3 by default) of blocks as docx_read_bench.py
runs them, and the ratios (LibreOffice / ours; the goal is 10 each way) are printed side by side
with the load average, then the size of our .docx against LibreOffice's (the goal is at most 1.2)
and our peak memory against the input file (the goal for .doc -> .docx is at most 20 times) and the
.docx parts' uncompressed size.
With --growth it instead makes the document of twice the paragraphs in both formats and prints
the instructions callgrind counts for each conversion of each (the whole run) and their ratio
(the goal is at most 2.2).
Not run by CI.
"""
import argparse, os, re, shutil, statistics, subprocess, sys, tempfile

from benchtools import callgrind_total, headless_soffice
from convert_bench import build_tessary, peak_memory, processor_seconds
from doc_read_bench import write_source
from docx_read_bench import blocks_of, make_docx, parts_size_of, print_ratio_table


def make_doc(soffice, work, name, paragraphs):
    """name.doc and name.docx in work, both saved by LibreOffice from one flat text document."""
    docx = make_docx(soffice, work, name, lambda path: write_source(path, paragraphs, note_every=20))
    doc = os.path.join(work, name + '.doc')
    if not os.path.exists(doc):
        subprocess.run(soffice + ['--convert-to', 'doc:MS Word 97', '--outdir', work, os.path.join(work, name + '.fodt')],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return doc, docx


def libreoffice_words(soffice, work, path):
    """The words of LibreOffice's text export of path."""
    out = os.path.join(work, 'words')
    os.makedirs(out, exist_ok=True)
    subprocess.run(soffice + ['--convert-to', 'txt:Text (encoded):UTF8', '--outdir', out, path], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    name = os.path.splitext(os.path.basename(path))[0] + '.txt'
    with open(os.path.join(out, name), encoding='utf-8-sig') as f:
        return f.read().split()


# A footnote's reference shows its number in LibreOffice's text, glued to the word before it, and
# the note's own text follows the body there: the bodies are compared without either.
NOTE_TEXT = re.compile(r'^Note \d+:')
NOTE_REFERENCE = re.compile(r'(?<=[a-z])\d+$')


def body_words(words):
    """The words before the first note's text, note references (bare or after a word) left out."""
    out = []
    for i, word in enumerate(words):
        if word == 'Note' and i + 1 < len(words) and NOTE_TEXT.match(word + ' ' + words[i + 1]):
            break
        word = NOTE_REFERENCE.sub('', word)
        if word and not word.isdigit():
            out.append(word)
    return out


def convert(tessary, source, target, work):
    """Our conversion; answers its standard error."""
    run = subprocess.run([tessary, 'convert', source, target], cwd=work, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit('tessary convert %s %s failed:\n%s' % (source, target, run.stderr))
    return run.stderr.strip()


def footnotes_of(tessary, path):
    """The footnotes `tessary info` counts in path."""
    info = subprocess.run([tessary, 'info', path], capture_output=True, text=True, check=True).stdout
    found = re.search(r'footnotes (\d+)', info)
    return int(found.group(1)) if found else 0


def check_outputs(tessary, soffice, work, doc, docx):
    expected = body_words(libreoffice_words(soffice, work, doc))
    notes = footnotes_of(tessary, doc)
    for source, target in ((doc, os.path.join(work, 'out.docx')), (docx, os.path.join(work, 'out.doc'))):
        said = convert(tessary, source, target, work)
        ours = body_words(libreoffice_words(soffice, work, target))
        kept = footnotes_of(tessary, target)
        print('%s -> %s: %s; %d words, LibreOffice\'s export of the input less the notes: %s; %d of %d footnotes' % (
            os.path.basename(source), os.path.basename(target), said or 'nothing left out', len(ours),
            'equal' if ours == expected else 'DIFFERENT', kept, notes))
        if kept != notes:
            sys.exit('%s holds %d footnotes, the input %d' % (target, kept, notes))
        if ours != expected:
            first = next((i for i, (a, b) in enumerate(zip(ours, expected)) if a != b), min(len(ours), len(expected)))
            sys.exit('our words differ from LibreOffice\'s at word %d: %r against %r' % (
                first, ours[first:first + 8], expected[first:first + 8]))


def print_growth(tessary, work, soffice, paragraphs):
    if not shutil.which('valgrind'):
        sys.exit('valgrind is needed for --growth')
    one = make_doc(soffice, work, 'big', paragraphs)
    two = make_doc(soffice, work, 'twice', 2 * paragraphs)
    out = os.path.join(work, 'callgrind.out')
    for index, (source, target) in enumerate(((0, 'out.docx'), (1, 'out.doc'))):
        counts = []
        for files in (one, two):
            subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + out, tessary, 'convert',
                            files[source], os.path.join(work, target)], cwd=work, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            counts.append(callgrind_total(out))
        print('instructions of `tessary convert %s %s`: %d million, for twice the paragraphs %d million: %.3f '
              '(goal <= 2.2)' % (os.path.basename(one[source]), target, counts[0] // 1000000, counts[1] // 1000000,
                                 counts[1] / counts[0]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--paragraphs', type=int, default=9000)
    parser.add_argument('--rounds', type=int, default=3)
    parser.add_argument('--keep', help='make the files in this folder and keep them')
    parser.add_argument('--growth', action='store_true', help='count instructions for twice the input')
    args = parser.parse_args()
    if not shutil.which('soffice'):
        sys.exit('soffice is needed as a yardstick')
    tessary = build_tessary()
    work = args.keep or tempfile.mkdtemp(prefix='docxconvertbench-')
    os.makedirs(work, exist_ok=True)
    soffice = headless_soffice(work)
    try:
        if args.growth:
            print_growth(tessary, work, soffice, args.paragraphs)
            return
        doc, docx = make_doc(soffice, work, 'big', args.paragraphs)
        parts = parts_size_of(docx)
        print('documents: %s %.1f MB, %s %.1f MB (parts %.1f MB uncompressed)' % (
            doc, os.path.getsize(doc) / 1e6, docx, os.path.getsize(docx) / 1e6, parts / 1e6))
        check_outputs(tessary, soffice, work, doc, docx)
        lo_out = os.path.join(work, 'lo')
        os.makedirs(lo_out, exist_ok=True)
        commands = [
            ('tessary .doc -> .docx', [tessary, 'convert', doc, os.path.join(work, 'out.docx')]),
            ('soffice .doc -> .docx', soffice + ['--convert-to', 'docx:MS Word 2007 XML', '--outdir', lo_out, doc]),
            ('tessary .docx -> .doc', [tessary, 'convert', docx, os.path.join(work, 'out.doc')]),
            ('soffice .docx -> .doc', soffice + ['--convert-to', 'doc:MS Word 97', '--outdir', lo_out, docx]),
        ]
        load_before = os.getloadavg()[0]
        times, _ = blocks_of(args.rounds, [command for _, command in commands], work, counted=2)
        load_after = os.getloadavg()[0]
        medians = [statistics.median(t) for t in times]
        print('processor time (user + system), medians of %d counted runs each; load average %.1f before, %.1f after'
              % (len(times[0]), load_before, load_after))
        print_ratio_table([(name, seconds) for (name, _), seconds in zip(commands, medians)],
                          [(commands[0][0], medians[0]), (commands[2][0], medians[2])])
        print('ratios (goal 10 each): .doc -> .docx %.2f, .docx -> .doc %.2f' % (
            medians[1] / medians[0], medians[3] / medians[2]))
        ours, theirs = os.path.getsize(os.path.join(work, 'out.docx')), os.path.getsize(os.path.join(lo_out, 'big.docx'))
        print('.doc -> .docx output: ours %d bytes, LibreOffice\'s %d: %.2f of its size (goal at most 1.2)' % (
            ours, theirs, ours / theirs))
        for (name, command), source in ((commands[0], doc), (commands[2], docx)):
            peak = max(peak_memory(command, work) for _ in range(3)) * 1024
            goal = ' (goal at most 20)' if source == doc else ''
            print('peak memory of %s: %.1f MB = %.1f x the input file%s, %.2f x the .docx parts uncompressed' % (
                name, peak / 1e6, peak / os.path.getsize(source), goal, peak / parts))
    finally:
        if not args.keep:
            shutil.rmtree(work)


if __name__ == '__main__':
    main()
