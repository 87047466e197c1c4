#!/usr/bin/python3
"""Times reading a slide-show package into a PPTXDocument, with every slide, layout and master
loaded, and saving it unchanged, against a Python script that parses every part with lxml and
writes a new zip of the re-serialised parts; and counts our instructions for twice the slides.

usage: bench/pptx_package_bench.py [--slides N] [--rounds R] [--pptxgenjs DIR] [--keep DIR]
                                   [--no-callgrind]

Builds bench_pptx_package_bench in the Release tree (build/release, TSR_JOBS compile jobs when
set), then makes four decks: N and 2N slides (300 and 600 by default) written by LibreOffice from
a flat presentation (tests/fixtures/pptx/make_lo_fixtures.py) and by pptxgenjs 4.0.1
(tests/fixtures/pptx/make_pptxgenjs.js, with node and the pptxgenjs modules of DIR, by default
/tmp/pptxgen/node_modules: `mkdir /tmp/pptxgen && cd /tmp/pptxgen && npm install
pptxgenjs@4.0.1`; without them the pptxgenjs decks are left out).

For each deck three runs take turns, R rounds (7 by default), so that a change of the machine's
load falls on all: our program; the floor (the same program with --floor: the yardstick's own
work done with the engine's archive reader, inflate, XML parser and writer, every XML part parsed
into a tree that is kept and written again, no part object made); and the yardstick. The times
are processor time, user + system, of each process as wait4 reports it, interpreter start-up and
imports included on the yardstick's side, the program's start-up on ours. The script prints the
medians and the ratios of the medians: yardstick / ours (goal at least 2), yardstick / floor (what
the goal could reach at best), ours / floor. The yardstick writes its zip as zipfile does by
default (stored entries); our package writer stores its parts too (deflate in stored blocks), so
neither side compresses.

Then, unless --no-callgrind, each deck of 2N slides against its deck of N under valgrind's
callgrind: the ratio of the instruction counts (goal at most 2.1), and ours against the floor.
Not run by CI.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURES = os.path.join(ROOT, 'tests', 'fixtures', 'pptx')
sys.path.insert(0, FIXTURES)


def yardstick(source, target):
    """Every XML part parsed and written again from its tree, the other entries copied."""
    from lxml import etree
    with zipfile.ZipFile(source) as inp, zipfile.ZipFile(target, 'w') as out:
        for info in inp.infolist():
            data = inp.read(info.filename)
            if info.filename.endswith(('.xml', '.rels')):
                root = etree.fromstring(data)
                data = etree.tostring(root, xml_declaration=True, encoding='UTF-8', standalone=True)
            out.writestr(info.filename, data)


def build_bench(target='bench_pptx_package_bench'):
    """The benchmark program, built in the Release tree; pptx_text_bench.py builds its own here."""
    build = os.path.join(ROOT, 'build', 'release')
    subprocess.run(['cmake', '-S', ROOT, '-B', build, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release',
                    '-DTSR_BUILD_BENCH=ON'], check=True, stdout=subprocess.DEVNULL)
    jobs = ['-j', os.environ['TSR_JOBS']] if os.environ.get('TSR_JOBS') else []
    subprocess.run(['cmake', '--build', build, '--target', target] + jobs, check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, 'bench', target)


def make_decks(work, slides, modules):
    import make_lo_fixtures
    decks = []
    for count in (slides, 2 * slides):
        source = os.path.join(work, 'lo_%d.fodp' % count)
        with open(source, 'w', encoding='utf-8') as f:
            f.write(make_lo_fixtures.deck_fodp(count))
        decks.append(('LibreOffice', count, make_lo_fixtures.convert(source, work)))
    if shutil.which('node') and os.path.isdir(os.path.join(modules, 'pptxgenjs')):
        for count in (slides, 2 * slides):
            path = os.path.join(work, 'pptxgenjs_%d.pptx' % count)
            subprocess.run(['node', os.path.join(FIXTURES, 'make_pptxgenjs.js'), path, str(count)], check=True,
                           stdout=subprocess.DEVNULL, env=dict(os.environ, NODE_PATH=modules))
            decks.append(('pptxgenjs', count, path))
    else:
        print('pptxgenjs not found in %s: its decks are left out' % modules)
    return decks


def instructions(program, deck, work, *options):
    # Imported here, not at the top: the timed yardstick runs this script too.
    from benchtools import callgrind_total
    out = os.path.join(work, 'callgrind.out')
    subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + out, program, deck,
                    os.path.join(work, 'callgrind.pptx')] + list(options), check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return callgrind_total(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--slides', type=int, default=300)
    parser.add_argument('--rounds', type=int, default=7)
    parser.add_argument('--pptxgenjs', default='/tmp/pptxgen/node_modules')
    parser.add_argument('--keep')
    parser.add_argument('--no-callgrind', action='store_true')
    parser.add_argument('--yardstick', nargs=2, metavar=('IN', 'OUT'), help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.yardstick:
        yardstick(*args.yardstick)
        return
    # Imported here, not at the top: the yardstick runs this script too, and its start-up is timed.
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from doc_read_bench import processor_seconds
    program = build_bench()
    work = args.keep or tempfile.mkdtemp(prefix='pptx-bench-')
    os.makedirs(work, exist_ok=True)
    try:
        decks = make_decks(work, args.slides, args.pptxgenjs)
        print('load average %.1f %.1f %.1f' % os.getloadavg())
        for writer, count, deck in decks:
            out = os.path.join(work, 'out.pptx')
            ours, floor, theirs = [], [], []
            for _ in range(args.rounds):
                ours.append(processor_seconds([program, deck, out], work))
                floor.append(processor_seconds([program, deck, out, '--floor'], work))
                theirs.append(processor_seconds([sys.executable, os.path.abspath(__file__), '--yardstick', deck, out], work))
            a, f, b = statistics.median(ours), statistics.median(floor), statistics.median(theirs)
            print('%-11s %4d slides, %7d bytes: ours %.3f s, floor %.3f s, python %.3f s; python / ours %.2f '
                  '(goal >= 2), python / floor %.2f, ours / floor %.2f; rounds %s' % (
                      writer, count, os.path.getsize(deck), a, f, b, b / a, b / f, a / f,
                      ' '.join('%.2f' % (t / o) for o, t in zip(ours, theirs))))
        if not args.no_callgrind and shutil.which('valgrind'):
            for writer in sorted({d[0] for d in decks}):
                small, large = [d[2] for d in decks if d[0] == writer]
                a, b = instructions(program, small, work), instructions(program, large, work)
                f = instructions(program, small, work, '--floor')
                print('%-11s callgrind: %d and %d instructions, twice the slides %.3f (goal <= 2.1); '
                      'the floor %d, ours / floor %.2f' % (writer, a, b, b / a, f, a / f))
        print('load average %.1f %.1f %.1f' % os.getloadavg())
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
