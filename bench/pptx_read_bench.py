#!/usr/bin/python3
"""Times `tessary cat big.pptx` against LibreOffice's conversion of the deck to a flat presentation
and against tests/fixtures/pptx/pptx_text.py (zipfile and lxml), counts our instructions for twice
the slides, and measures our peak memory against the parts' uncompressed size.

usage: bench/pptx_read_bench.py [--slides N] [--rounds R] [--pptxgenjs DIR] [--keep DIR]
                                [--no-callgrind] [--save]

With --save, saving is timed instead: `tessary convert deck.pptx out.pptx` (the kept package
written again) and `tessary convert deck.ppt out.pptx` (a new package filled from the slide show
that LibreOffice made of the LibreOffice deck), each against `soffice --convert-to pptx` of the
same input (processor time, goal at least 20), and callgrind's instructions for 2N against N
slides of both (goal at most 2.1).

Builds the Release program (build/release), makes the decks of pptx_package_bench.py (N and 2N
slides, 300 and 600 by default, by LibreOffice and, when installed, pptxgenjs), and checks that
our text of each equals the script's (notes left out of the pptxgenjs decks, whose notes
placeholders the package layer does not match; see tests/cli/TessaryPPTXTest.cpp). For each deck
of N slides, `tessary cat` and the script take turns, R rounds (7 by default), and LibreOffice runs
three times; the times are processor time, user + system, as wait4 reports them. The script
prints the medians, the ratios (yardstick / ours; goals: at least 20 against LibreOffice, at least
2 against the script), the load average, and our peak memory (GNU time) against the deck's parts
uncompressed (goal at most 6), beside the script's. The floor takes turns with both:
`bench_pptx_package_bench DECK --read-floor`, every XML part of the deck inflated and parsed into
a tree that is kept, with the engine's own archive reader, inflate and parser, and nothing else:
the least `tessary cat` has to do, as it reads those parts and keeps their trees. Its time and
peak memory are printed beside ours, with the ratios the goals could reach at best. Then, unless
--no-callgrind, callgrind's instructions of the whole `tessary cat` for 2N against N slides (goal
at most 2.1).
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

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from benchtools import callgrind_total, headless_soffice  # noqa: E402
from convert_bench import build_tessary, peak_memory, processor_seconds  # noqa: E402
from pptx_package_bench import build_bench, make_decks  # noqa: E402

SCRIPT = os.path.join(ROOT, 'tests', 'fixtures', 'pptx', 'pptx_text.py')
PYTHON = '/usr/bin/python3' if os.path.exists('/usr/bin/python3') else 'python3'


def without_notes(text):
    kept, in_notes = [], False
    for line in text.split('\n'):
        if line == 'Notes':
            in_notes = True
        elif line == '' or line.startswith('Slide '):
            in_notes = False
        if not in_notes:
            kept.append(line)
    return '\n'.join(kept)


def unpacked_size(path):
    with zipfile.ZipFile(path) as archive:
        return sum(entry.file_size for entry in archive.infolist())


def instructions(command, folder):
    out = os.path.join(folder, 'callgrind.out')
    subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + out] + command, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return callgrind_total(out)


def decks_of(work, slides, modules):
    """The decks kept in the folder from an earlier run, else new ones."""
    kept = [(maker, count, os.path.join(work, '%s_%d.pptx' % (stem, count)))
            for maker, stem in (('LibreOffice', 'lo'), ('pptxgenjs', 'pptxgenjs')) for count in (slides, 2 * slides)]
    if all(os.path.exists(path) for _, _, path in kept):
        return kept
    return make_decks(work, slides, modules)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--slides', type=int, default=300)
    parser.add_argument('--rounds', type=int, default=7)
    parser.add_argument('--pptxgenjs', default='/tmp/pptxgen/node_modules')
    parser.add_argument('--keep', help='make the decks in this folder and keep them')
    parser.add_argument('--no-callgrind', action='store_true')
    parser.add_argument('--save', action='store_true', help='time saving as .pptx instead of cat')
    args = parser.parse_args()
    if not shutil.which('soffice'):
        sys.exit('soffice is needed as a yardstick')
    tessary = build_tessary()
    floor_program = build_bench()
    work = args.keep or tempfile.mkdtemp(prefix='pptxreadbench-')
    os.makedirs(work, exist_ok=True)
    soffice = headless_soffice(work)
    try:
        decks = decks_of(work, args.slides, args.pptxgenjs)
        if args.save:
            return save_bench(args, tessary, soffice, work, decks)
        for maker, count, path in decks:
            ours = subprocess.run([tessary, 'cat', path], check=True, capture_output=True).stdout.decode('utf-8')
            theirs = subprocess.run([PYTHON, SCRIPT, path], check=True, capture_output=True).stdout.decode('utf-8')
            if maker == 'pptxgenjs':
                ours, theirs = without_notes(ours), without_notes(theirs)
            if ours != theirs:
                sys.exit('our text of %s differs from the script\'s' % path)
        print('our text of every deck equals the script\'s')
        lo_out = os.path.join(work, 'lo')
        os.makedirs(lo_out, exist_ok=True)
        for maker, count, path in decks:
            if count != args.slides:
                continue
            size = unpacked_size(path)
            lo = soffice + ['--convert-to', 'fodp', '--outdir', lo_out, path]
            processor_seconds(lo, work)  # the first start sets the profile up
            load_before = os.getloadavg()[0]
            floor_command = [floor_program, path, '--read-floor']
            cat, script, floor = [], [], []
            for _ in range(args.rounds):
                cat.append(processor_seconds([tessary, 'cat', path], work))
                script.append(processor_seconds([PYTHON, SCRIPT, path], work))
                floor.append(processor_seconds(floor_command, work))
            office = [processor_seconds(lo, work) for _ in range(3)]
            load_after = os.getloadavg()[0]
            ours = statistics.median(cat)
            print('\n%s deck of %d slides: %s, %.1f KB, parts %.1f KB unpacked; load %.1f before, %.1f after' %
                  (maker, count, path, os.path.getsize(path) / 1e3, size / 1e3, load_before, load_after))
            print('%-32s %9s %8s %6s' % ('program', 'seconds', 'ratio', 'goal'))
            print('%-32s %9.3f %8.2f %6s' % ('tessary cat', ours, 1.0, ''))
            floor_time = statistics.median(floor)
            print('%-32s %9.3f %8.2f %6s' % ('floor (--read-floor)', floor_time, floor_time / ours if ours > 0 else 0, ''))
            for name, times, goal in (('soffice --convert-to fodp', office, 20), ('pptx_text.py', script, 2)):
                median = statistics.median(times)
                print('%-32s %9.3f %8.2f %6s' % (name, median, median / ours if ours > 0 else float('inf'),
                                                 '>= %g' % goal))
            our_peak = max(peak_memory([tessary, 'cat', path], work) for _ in range(3))
            script_peak = max(peak_memory([PYTHON, SCRIPT, path], work) for _ in range(3))
            floor_peak = max(peak_memory(floor_command, work) for _ in range(3))
            print('peak memory: ours %.1f MB = %.2f x the parts (goal <= 6); the script\'s %.1f MB = %.2f x' %
                  (our_peak / 1024, our_peak * 1024 / size, script_peak / 1024, script_peak * 1024 / size))
            print('the floor: %.1f MB = %.2f x the parts; script / floor time %.2f (goal >= 2 at best)' %
                  (floor_peak / 1024, floor_peak * 1024 / size,
                   statistics.median(script) / floor_time if floor_time > 0 else float('inf')))
        if not args.no_callgrind and shutil.which('valgrind'):
            for maker in sorted({m for m, _, _ in decks}):
                paths = [p for m, _, p in decks if m == maker]
                counts = [instructions([tessary, 'cat', p], work) for p in paths]
                print('%s: instructions of tessary cat %d and %d million; %d against %d slides: %.3f (goal <= 2.1)' %
                      (maker, counts[0] // 1000000, counts[1] // 1000000, 2 * args.slides, args.slides,
                       counts[1] / counts[0]))
    finally:
        if not args.keep:
            shutil.rmtree(work)


def save_bench(args, tessary, soffice, work, decks):
    """`tessary convert` to .pptx from the LibreOffice decks and from their .ppt copies."""
    lo_decks = [(count, path) for maker, count, path in decks if maker == 'LibreOffice']
    ppt_out = os.path.join(work, 'ppt')
    os.makedirs(ppt_out, exist_ok=True)
    subprocess.run(soffice + ['--convert-to', 'ppt', '--outdir', ppt_out] + [p for _, p in lo_decks], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    inputs = [(kind, count, path if kind == 'pptx' else
               os.path.join(ppt_out, os.path.splitext(os.path.basename(path))[0] + '.ppt'))
              for kind in ('pptx', 'ppt') for count, path in lo_decks]
    out = os.path.join(work, 'saved.pptx')
    lo_out = os.path.join(work, 'lo-saved')
    os.makedirs(lo_out, exist_ok=True)
    for kind, count, path in inputs:
        if count != args.slides:
            continue
        lo = soffice + ['--convert-to', 'pptx', '--outdir', lo_out, path]
        processor_seconds(lo, work)
        load_before = os.getloadavg()[0]
        ours = statistics.median([processor_seconds([tessary, 'convert', path, out], work) for _ in range(args.rounds)])
        office = statistics.median([processor_seconds(lo, work) for _ in range(3)])
        print('\n.%s of %d slides (%s); load %.1f before, %.1f after' % (kind, count, path, load_before,
                                                                        os.getloadavg()[0]))
        print('%-36s %9.3f' % ('tessary convert to .pptx', ours))
        print('%-36s %9.3f  ratio %.2f (goal >= 20)' % ('soffice --convert-to pptx', office,
                                                         office / ours if ours > 0 else float('inf')))
    if not args.no_callgrind and shutil.which('valgrind'):
        for kind in ('pptx', 'ppt'):
            paths = [p for k, _, p in inputs if k == kind]
            counts = [instructions([tessary, 'convert', p, out], work) for p in paths]
            print('.%s to .pptx: instructions %d and %d million; %d against %d slides: %.3f (goal <= 2.1)' %
                  (kind, counts[0] // 1000000, counts[1] // 1000000, 2 * args.slides, args.slides,
                   counts[1] / counts[0]))


if __name__ == '__main__':
    main()
