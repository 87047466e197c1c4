#!/usr/bin/python3
"""Times `tessary cat big.doc` against catdoc, antiword and LibreOffice's plain-text conversion of
the same document, and `tessary convert big.doc out.doc` against LibreOffice's conversion of it to
.doc.

usage: bench/doc_read_bench.py [--paragraphs N] [--rounds R] [--keep DIR]

Builds the Release program (build/release), writes a flat text document (.fodt) of N paragraphs
(4,700 by default: about 0.8 million characters, a .doc of about 2 MB), each with bold and italic
runs, and a table of 4 x 5 cells every 50 paragraphs, and saves it as .doc with LibreOffice
("MS Word 97").
Each program then prints the document's text, and the times are processor time, user + system, of
the program's own process and the processes it waited for, as wait4 reports them to this script.
`tessary cat`, catdoc and antiword run in turn, R rounds (9 by default), so that a change of the
machine's load falls on all three alike; LibreOffice, which takes seconds, runs three times. The
script prints each program's median, the ratios of the medians (yardstick / ours; the goals are 1
against catdoc and 50 against LibreOffice; antiword has none), the spread of the round-by-round
ratio against catdoc, the load average, and our peak memory against the file's size (the goal is
under 8), measured by GNU time where it is installed: a child of this script starts as a copy of
it, and wait4's peak counts the script's pages too. Our words are checked equal to LibreOffice's
and to catdoc's. The re-save is timed the same way (three runs; goals: 50 against LibreOffice,
our peak memory under 8 times the file), and the words of our save are checked equal to the
original's.
Not run by CI.
"""
import argparse, os, shutil, statistics, subprocess, sys, tempfile

from benchtools import headless_soffice
from convert_bench import FODT_HEAD, FODT_TAIL, build_tessary, peak_memory, processor_seconds, run_timed

WORDS = ('alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma '
         'tau upsilon phi chi psi omega').split()


def sentence(n, length):
    return ' '.join(WORDS[(n * 7 + i * 3) % len(WORDS)] for i in range(length))


def write_source(path, paragraphs, note_every=0, table_rows=5):
    """A flat text document of paragraphs with bold and italic runs, a table of 4 x table_rows cells
    every 50 paragraphs and, with note_every, a footnote in every note_every-th paragraph."""
    with open(path, 'w', encoding='utf-8') as out:
        out.write(FODT_HEAD)
        for n in range(paragraphs):
            note = ''
            if note_every and n % note_every == note_every - 1:
                note = ('<text:note text:id="n%d" text:note-class="footnote"><text:note-citation>%d</text:note-citation>'
                        '<text:note-body><text:p>Note %d: %s.</text:p></text:note-body></text:note>' %
                        (n, n // note_every + 1, n, sentence(n, 6)))
            out.write('<text:p>%d. %s <text:span text:style-name="B">%s</text:span> %s%s '
                      '<text:span text:style-name="I">%s</text:span> %s.</text:p>\n' %
                      (n, sentence(n, 8), sentence(n + 1, 4), sentence(n + 2, 10), note, sentence(n + 3, 3),
                       sentence(n + 4, 6)))
            if n % 50 == 49:
                out.write('<table:table table:name="T%d"><table:table-column table:number-columns-repeated="4"/>' % n)
                for r in range(table_rows):
                    out.write('<table:table-row>%s</table:table-row>' % ''.join(
                        '<table:table-cell><text:p>%s %d.%d</text:p></table:table-cell>' % (WORDS[(r + c) % 24], r, c)
                        for c in range(4)))
                out.write('</table:table>\n')
        out.write(FODT_TAIL)


def rounds_of(rounds, commands, cwd):
    """Each command's processor seconds, the commands run in turn, rounds times."""
    times = [[] for _ in commands]
    for _ in range(rounds):
        for i, command in enumerate(commands):
            times[i].append(processor_seconds(command, cwd))
    return times


def words_of(command, cwd):
    return subprocess.run(command, cwd=cwd, check=True, capture_output=True).stdout.decode('utf-8').split()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--paragraphs', type=int, default=4700)
    parser.add_argument('--rounds', type=int, default=9)
    parser.add_argument('--keep', help='make the files in this folder and keep them')
    args = parser.parse_args()
    for tool in ('soffice', 'catdoc'):
        if not shutil.which(tool):
            sys.exit('%s is needed as a yardstick' % tool)
    tessary = build_tessary()
    work = args.keep or tempfile.mkdtemp(prefix='docbench-')
    os.makedirs(work, exist_ok=True)
    soffice = headless_soffice(work)
    try:
        big = os.path.join(work, 'big.doc')
        if not os.path.exists(big):
            source = os.path.join(work, 'big.fodt')
            write_source(source, args.paragraphs)
            subprocess.run(soffice + ['--convert-to', 'doc:MS Word 97', '--outdir', work, source], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        size = os.path.getsize(big)
        lo_dir = os.path.join(work, 'lo')
        os.makedirs(lo_dir, exist_ok=True)
        lo_txt = soffice + ['--convert-to', 'txt:Text (encoded):UTF8', '--outdir', lo_dir, big]
        # The first start of a fresh profile sets it up; that run is not counted.
        run_timed(lo_txt, work)
        load_before = os.getloadavg()[0]
        turns = [('tessary cat', [tessary, 'cat', big], None),
                 ('catdoc -d utf-8 -w', ['catdoc', '-d', 'utf-8', '-w', big], 1.0)]
        if shutil.which('antiword'):
            turns.append(('antiword -w 0', ['antiword', '-w', '0', big], None))
        times = rounds_of(args.rounds, [command for _, command, _ in turns], work)
        ours = statistics.median(times[0])
        results = [(name, statistics.median(t), goal) for (name, _, goal), t in zip(turns, times)]
        round_ratios = sorted(c / o if o > 0 else float('inf') for o, c in zip(times[0], times[1]))
        results.append(('soffice --convert-to txt', statistics.median(rounds_of(3, [lo_txt], work)[0]), 50.0))
        saved = os.path.join(work, 'out.doc')
        lo_doc = soffice + ['--convert-to', 'doc:MS Word 97', '--outdir', lo_dir, big]
        our_save = statistics.median(rounds_of(3, [[tessary, 'convert', big, saved]], work)[0])
        lo_save = statistics.median(rounds_of(3, [lo_doc], work)[0])
        load_after = os.getloadavg()[0]
        our_memory = max(peak_memory([tessary, 'cat', big], work) for _ in range(3))
        our_save_memory = max(peak_memory([tessary, 'convert', big, saved], work) for _ in range(3))

        with open(os.path.join(lo_dir, 'big.txt'), encoding='utf-8-sig') as f:
            lo_words = f.read().split()
        ours_words = words_of([tessary, 'cat', big], work)
        print('document: %s, %.1f MB, %d words (LibreOffice)' % (big, size / 1e6, len(lo_words)))
        if ours_words != lo_words:
            sys.exit('our words differ from LibreOffice\'s')
        if words_of(['catdoc', '-d', 'utf-8', '-w', big], work) != ours_words:
            sys.exit('our words differ from catdoc\'s')
        print('our words equal LibreOffice\'s and catdoc\'s')
        if words_of([tessary, 'cat', saved], work) != ours_words:
            sys.exit('the words of our save differ from the original\'s')
        print('the words of our save equal the original\'s')
        print('processor time (user + system), medians; load average %.1f before, %.1f after' %
              (load_before, load_after))
        print('%-30s %9s %8s %6s' % ('program', 'seconds', 'ratio', 'goal'))
        for name, seconds, goal in results:
            ratio = seconds / ours if ours > 0 else float('inf')
            print('%-30s %9.3f %8.2f %6s' % (name, seconds, ratio, '' if goal is None else '>= %g' % goal))
        print('catdoc / ours, round by round (%d rounds): %.2f to %.2f, median %.2f' %
              (args.rounds, round_ratios[0], round_ratios[-1], statistics.median(round_ratios)))
        print('our peak memory: %.1f MB = %.2f x the file size (goal < 8)' %
              (our_memory / 1024, our_memory * 1024 / size))
        print()
        print('%-30s %9s %8s %6s' % ('re-save as .doc', 'seconds', 'ratio', 'goal'))
        print('%-30s %9.3f %8.2f %6s' % ('tessary convert', our_save, 1.0, ''))
        print('%-30s %9.3f %8.2f %6s' % ('soffice --convert-to doc', lo_save,
                                         lo_save / our_save if our_save > 0 else float('inf'), '>= 50'))
        print('our peak memory: %.1f MB = %.2f x the file size (goal < 8)' %
              (our_save_memory / 1024, our_save_memory * 1024 / size))
    finally:
        if not args.keep:
            shutil.rmtree(work)


if __name__ == '__main__':
    main()
