#!/usr/bin/python3
"""Times `tessary convert big.txt out.txt` (a plain-text document read and saved again) against
iconv's conversion of the same file to UTF-16LE and against LibreOffice's text import and export,
with `cat` copying the file as the floor; and `tessary convert big.txt big.doc` against
LibreOffice's conversion to .doc (both of a tenth of the file). Then counts our instructions for
twice the text.

usage: bench/text_bench.py [--megabytes M] [--tenth-only] [--rounds R] [--keep DIR] [--no-callgrind]

Builds the Release program (build/release) and writes M megabytes (100 by default) of UTF-8 text in
lines of about 60 characters, every seventh line Greek and every eleventh Chinese, so that a save
is UTF-16. Beside them, bench_plain_text_bench's floors: the file decoded and written as UTF-16LE by
the engine with no document, and the same with one empty paragraph made for each line, which the
import cannot do without. The times are processor time, user + system, of each program and the processes it
waited for (wait4), the best of R rounds (3 by default) taken in turn so that a change of load
falls on all alike. LibreOffice, which takes seconds to start, converts a tenth of the file; its
time for an empty file is taken off and the rest multiplied by ten for the text. The .doc is made
of the tenth by both (ours of the whole would hold some 5 GB). The ratios printed are
yardstick / ours (goal: above 1 against iconv and LibreOffice). --tenth-only times everything on the
tenth. Unless --no-callgrind, the instructions of `convert` of 20 MB against 10 MB (goal at most
2.1). Prints the load average before and after. Not run by CI.
"""
import argparse, os, shutil, subprocess, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import callgrind_total, headless_soffice
from convert_bench import build_bench_program, build_tessary, peak_memory, processor_seconds

LATIN = ('alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma '
         'tau upsilon phi chi psi omega').split()
GREEK = 'άλφα βήτα γάμμα δέλτα έψιλον ζήτα ήτα θήτα ιώτα κάππα λάμδα μι νι ξι όμικρον πι ρο σίγμα'.split()
CHINESE = '中文文本日本語の文章一二三四五六七八九十天地人山水火木金土'


def text_line(n):
    if n % 11 == 10:
        return ''.join(CHINESE[(n + i * 5) % len(CHINESE)] for i in range(30))
    words = GREEK if n % 7 == 6 else LATIN
    line = ''
    i = 0
    while len(line) < 56:
        line += words[(n * 7 + i * 3) % len(words)] + ' '
        i += 1
    return line.rstrip()


def write_text(path, megabytes):
    target = megabytes * 1000000
    written = 0
    n = 0
    with open(path, 'wb') as out:
        while written < target:
            chunk = ''.join(text_line(n + i) + '\n' for i in range(1000)).encode('utf-8')
            out.write(chunk)
            written += len(chunk)
            n += 1000


def soffice_command(soffice, work, source, convert_to):
    return headless_soffice(work, 'lo-profile', soffice) + [
        '--infilter=Text (encoded):UTF8,LF,,', '--convert-to', convert_to, '--outdir', os.path.join(work, 'lo'), source]


def best(rounds, commands, cwd):
    """The least processor seconds of each command, the commands run in turn, rounds times."""
    times = [[] for _ in commands]
    for _ in range(rounds):
        for i, command in enumerate(commands):
            times[i].append(processor_seconds(command, cwd))
    return [min(t) for t in times]


def instructions(command, cwd):
    out = os.path.join(cwd, 'callgrind.out')
    subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + out] + command, cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return callgrind_total(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--megabytes', type=int, default=100)
    parser.add_argument('--tenth-only', action='store_true')
    parser.add_argument('--rounds', type=int, default=3)
    parser.add_argument('--keep', help='make the files in this folder and keep them')
    parser.add_argument('--no-callgrind', action='store_true')
    args = parser.parse_args()
    tessary = build_tessary()
    work = args.keep or tempfile.mkdtemp(prefix='text-bench-')
    os.makedirs(work, exist_ok=True)
    print('load average before: %.2f %.2f %.2f' % os.getloadavg())
    big = os.path.join(work, 'big.txt')
    tenth = os.path.join(work, 'tenth.txt')
    empty = os.path.join(work, 'empty.txt')
    if not os.path.exists(big):
        write_text(big, args.megabytes)
        write_text(tenth, max(1, args.megabytes // 10))
        open(empty, 'w').close()
    source = tenth if args.tenth_only else big
    scale = 1 if args.tenth_only else 10
    print('%s: %.1f MB' % (os.path.basename(source), os.path.getsize(source) / 1e6))

    floors = build_bench_program('bench_plain_text_bench')
    # The .doc of the whole file would hold some 5 GB at its peak: the tenth is converted.
    ours, ours_doc, iconv, floor, bare, paragraphs = best(args.rounds, [
        [tessary, 'convert', source, 'out.txt'],
        [tessary, 'convert', tenth, 'out.doc'],
        ['iconv', '-f', 'UTF-8', '-t', 'UTF-16LE', source, '-o', 'iconv.txt'],
        ['sh', '-c', 'cat "$0" > copy.txt', source],
        [floors, 'bare', source, 'bare.txt'],
        [floors, 'paragraphs', source, 'paragraphs.txt'],
    ], work)
    print('convert to .txt: %.3f s, peak %.1f MB' %
          (ours, peak_memory([tessary, 'convert', source, 'out.txt'], work) / 1024))
    print('convert the tenth to .doc: %.3f s, peak %.1f MB' %
          (ours_doc, peak_memory([tessary, 'convert', tenth, 'out.doc'], work) / 1024))
    print('iconv to UTF-16LE: %.3f s (%.2fx ours, goal > 1)' % (iconv, iconv / ours))
    print('cat, the floor: %.3f s (ours is %.1fx the floor)' % (floor, ours / floor))
    print('the file decoded and written as UTF-16LE by the engine, no document: %.3f s' % bare)
    print('the same with an empty paragraph made for each line (the model floor): %.3f s; iconv / this: %.3f; '
          'ours / this: %.2f' % (paragraphs, iconv / paragraphs, ours / paragraphs))

    soffice = shutil.which('soffice')
    if soffice:
        start_up, lo_text, lo_doc = best(min(args.rounds, 2), [
            soffice_command(soffice, work, empty, 'txt:Text (encoded):UNICODE,CRLF,,'),
            soffice_command(soffice, work, tenth, 'txt:Text (encoded):UNICODE,CRLF,,'),
            soffice_command(soffice, work, tenth, 'doc:MS Word 97'),
        ], work)
        text_scaled = max(lo_text - start_up, 0) * scale
        doc_scaled = max(lo_doc - start_up, 0) * scale
        print('LibreOffice start-up: %.3f s; text import and export of the tenth %.3f s, less start-up x%d: '
              '%.3f s (%.2fx ours, goal > 1)' % (start_up, lo_text, scale, text_scaled, text_scaled / ours))
        print('LibreOffice .doc of the tenth %.3f s, less start-up: %.3f s (%.2fx ours, goal > 1)' %
              (lo_doc, doc_scaled / scale, doc_scaled / scale / ours_doc))
    else:
        print('LibreOffice is not installed: not compared')

    if not args.no_callgrind and shutil.which('valgrind'):
        ten = os.path.join(work, 'ten.txt')
        twenty = os.path.join(work, 'twenty.txt')
        if not os.path.exists(twenty):
            write_text(ten, 10)
            write_text(twenty, 20)
        counts = [instructions([tessary, 'convert', path, 'growth.txt'], work) for path in (ten, twenty)]
        print('instructions of convert to .txt: %d and %d million; 20 MB / 10 MB: %.3f (goal <= 2.1)' %
              (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    print('load average after: %.2f %.2f %.2f' % os.getloadavg())
    if not args.keep:
        shutil.rmtree(work)


if __name__ == '__main__':
    main()
