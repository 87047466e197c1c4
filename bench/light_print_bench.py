#!/usr/bin/python3
"""Plain text printed to PDF: `tessary convert notes.txt notes.pdf` (the light text view's
printing) against `soffice --convert-to pdf notes.txt`, processor time of each whole process tree
in pairs, and the growth of our run's instructions under callgrind for twice the text.

    bench/light_print_bench.py [--megabytes 1.0] [--rounds 3] [--growth-kilobytes 128] [--tessary PATH]

The text: seeded paragraphs of words (long ones of several lines, short ones, blank lines), as
print_check.py writes them for the layout comparison, repeated to the size asked. Goal: 10 times
less processor time than LibreOffice; twice the text at most 2.2 times the instructions.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, 'tests', 'fixtures', 'light', 'render'))
import benchtools  # noqa: E402
import print_check  # noqa: E402


def write_text(path, size):
    text, seed = '', 218
    while len(text.encode('utf-8')) < size:
        text += print_check.make_text(pages=30, seed=seed)
        seed += 1
    data = text.encode('utf-8')[:size]
    # Cut at a line's end so that no character is split.
    data = data[:data.rfind(b'\n') + 1]
    with open(path, 'wb') as f:
        f.write(data)


def pages_of(pdf):
    info = subprocess.run(['pdfinfo', pdf], capture_output=True, text=True).stdout
    for line in info.splitlines():
        if line.startswith('Pages:'):
            return int(line.split()[1])
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--megabytes', type=float, default=1.0)
    parser.add_argument('--rounds', type=int, default=3)
    parser.add_argument('--growth-kilobytes', type=int, default=128)
    parser.add_argument('--tessary')
    args = parser.parse_args()
    tessary = args.tessary or benchtools.build_release_tessary(ROOT)
    work = tempfile.mkdtemp(prefix='light-print-bench-')
    try:
        txt = os.path.join(work, 'notes.txt')
        write_text(txt, int(args.megabytes * 1000 * 1000))
        soffice = benchtools.headless_soffice(work)
        lo_out = os.path.join(work, 'lo')
        os.mkdir(lo_out)
        # LibreOffice's first start makes its profile: not counted.
        benchtools.measured(soffice + ['--convert-to', 'pdf', '--outdir', lo_out, txt])
        ours, theirs = [], []
        for _ in range(args.rounds):
            ours.append(benchtools.measured([tessary, 'convert', txt, os.path.join(work, 'ours.pdf')])[0])
            theirs.append(benchtools.measured(soffice + ['--convert-to', 'pdf', '--outdir', lo_out, txt])[0])
        ours.sort()
        theirs.sort()
        mine, peer = ours[len(ours) // 2], theirs[len(theirs) // 2]
        print('input: %d bytes; pages: ours %d, LibreOffice %d' %
              (os.path.getsize(txt), pages_of(os.path.join(work, 'ours.pdf')), pages_of(os.path.join(lo_out, 'notes.pdf'))))
        print('processor time, medians of %d: ours %.3f s, LibreOffice %.3f s; ratio %.2f (goal >= 10)' %
              (args.rounds, mine, peer, peer / mine))
        print('load average: %.1f %.1f %.1f' % os.getloadavg())
        if shutil.which('valgrind'):
            counts = []
            for kilobytes in (args.growth_kilobytes, 2 * args.growth_kilobytes):
                path = os.path.join(work, 'growth-%d.txt' % kilobytes)
                write_text(path, kilobytes * 1000)
                out = os.path.join(work, 'callgrind.out')
                subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + out, tessary, 'convert',
                                path, path + '.pdf'], check=True, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
                counts.append(benchtools.callgrind_total(out))
            print('instructions: %d and %d million for %d and %d kB; ratio %.3f (goal <= 2.2)' %
                  (counts[0] // 1000000, counts[1] // 1000000, args.growth_kilobytes, 2 * args.growth_kilobytes,
                   counts[1] / counts[0]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
