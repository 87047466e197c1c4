#!/usr/bin/python3
"""Times light paragraphs broken into lines against fold and LibreOffice laying out the same text,
and whole light documents laid out, looked up and walked for their text against LibreOffice and
cat, in processor time, and counts instructions for twice the text.

usage: bench/light_layout_bench.py [--rounds R] [--office-rounds N] [--keep DIR] [--no-documents]

Writes 10,000 paragraphs of 1 MB of ASCII text (one paragraph a line: words of 1 to 12 letters
drawn from a fixed seed, 100 bytes a paragraph with its line feed) and twice that (20,000 paragraphs, 2 MB).
Builds bench_light_layout_bench in build/release and runs it on both (Google Benchmark, processor
time of laying every paragraph out whole at a width of 60 average characters, measured by the
default face). In the same run: `fold -s -w 60` on the same text R times (9 by default), the
floor, a byte loop with no measuring; and `soffice --headless --convert-to pdf` of the .txt N times
(3 by default), less the median of the same conversion of a one-line text, its start-up. The
medians of the processor time (user + system, of each child and what it waited for) are printed
with the ratios LibreOffice / ours (goal at least 1) and fold / ours. Then callgrind counts the
instructions of one layout of each text (--toggle-collect on the layout's function, so reading
and building the paragraphs are left out): twice the text at most 2.1 times the instructions.

Whole documents, the same way: 100,000 paragraphs (10 MB) and 200,000 (20 MB) in a light document
laid out through the document, 1,000 y look-ups spread over it, and the length and copy walks of
the plain-text export; LibreOffice converts the same texts to PDF (start-up taken off) and `cat`
copies them to a file (the floor of reading and writing the bytes). Ratios: LibreOffice / (layout
+ both walks), goal at least 1; cat / copy walk. Callgrind: layout and each walk, twice the
paragraphs at most 2.1 times the instructions (the look-ups walk the children by design and are
timed only).
Not run by CI.
"""
import argparse, os, random, shutil, statistics, subprocess, sys, tempfile

from benchtools import benchmark_medians, print_growth

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PARAGRAPHS = 10000
BYTES = 1000000
DOCUMENT_PARAGRAPHS = 100000


def build_bench():
    build = os.path.join(ROOT, 'build', 'release')
    subprocess.run(['cmake', '-S', ROOT, '-B', build, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release',
                    '-DTSR_BUILD_BENCH=ON'], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(['cmake', '--build', build, '-j2', '--target', 'bench_light_layout_bench'], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, 'bench', 'bench_light_layout_bench')


def write_text(path, paragraphs, seed):
    """paragraphs lines of words, each line close to BYTES / PARAGRAPHS bytes with its line feed."""
    rng = random.Random(seed)
    letters = 'etaoinshrdlcumwfgypbvkjxqz'
    weights = [13, 9, 8, 8, 7, 7, 6, 6, 6, 4, 4, 3, 3, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1]
    target = BYTES // PARAGRAPHS - 1
    with open(path, 'w', encoding='ascii') as out:
        for _ in range(paragraphs):
            words, length = [], -1
            while True:
                word = ''.join(rng.choices(letters, weights, k=rng.randint(1, 12)))
                if length + 1 + len(word) > target:
                    break
                words.append(word)
                length += 1 + len(word)
            # The last word takes up what room is left, so that the text is BYTES long.
            room = target - length
            if room >= 2:
                words.append(''.join(rng.choices(letters, weights, k=room - 1)))
            elif room == 1:
                words[-1] += rng.choice(letters)
            out.write(' '.join(words) + '\n')


def processor_seconds(command, cwd, output=None):
    """User + system seconds of one run (with the processes it waited for); its standard output
    goes to the file output, or nowhere."""
    with tempfile.TemporaryFile() as errors, open(output or os.devnull, 'wb') as out:
        process = subprocess.Popen(command, cwd=cwd, stdout=out, stderr=errors)
        _, status, usage = os.wait4(process.pid, 0)
        if os.waitstatus_to_exitcode(status) != 0:
            errors.seek(0)
            sys.exit('failed: %s\n%s' % (' '.join(command), errors.read().decode(errors='replace')[-4000:]))
    return usage.ru_utime + usage.ru_stime


def ours(bench, folder):
    """The medians of every benchmark of the program, by run name."""
    return benchmark_medians([bench], dict(os.environ, TSR_LAYOUT_BENCH_DIR=folder), folder)


def office_seconds(paths, folder, rounds, one_line):
    """LibreOffice's median processor time converting each text to PDF, less its start-up; None
    without soffice."""
    if not shutil.which('soffice'):
        return None, None
    profile = 'file://' + os.path.join(folder, 'lo-profile')
    soffice = ['soffice', '--headless', '--norestore', '-env:UserInstallation=' + profile,
               '--convert-to', 'pdf', '--outdir', os.path.join(folder, 'pdf')]
    processor_seconds(soffice + [one_line], folder)  # the profile is made once, untimed
    start_up = statistics.median(processor_seconds(soffice + [one_line], folder) for _ in range(rounds))
    return [statistics.median(processor_seconds(soffice + [p], folder) for _ in range(rounds)) - start_up
            for p in paths], start_up


def documents(bench, args, folder, one_line, seconds):
    """The whole-document rounds: cat and LibreOffice on the texts, our medians from seconds."""
    paths = [os.path.join(folder, 'document-%d.txt' % n) for n in (1, 2)]
    copy = os.path.join(folder, 'copy.txt')
    cat = [statistics.median(processor_seconds(['cat', p], folder, copy) for _ in range(args.rounds))
           for p in paths]
    office, start_up = office_seconds(paths, folder, args.office_rounds, one_line)
    print()
    if office:
        print('LibreOffice start-up (a one-line text to PDF): %.3f s, taken off below' % start_up)
    print('%-28s %9s %9s %9s %9s %9s %11s %9s %12s' % ('document', 'layout', 'look-ups', 'length', 'copy',
                                                     'cat', 'soffice', 'soffice /', 'cat / copy'))
    print('%-28s %9s %9s %9s %9s %9s %11s %9s' % ('', '(s)', '(s)', '(s)', '(s)', '(s)', '(s)',
                                                 '(l+l+c)'))
    for n in (1, 2):
        layout, looks = seconds['LayOutDocument/%d' % n], seconds['LookUpY/%d' % n]
        length, copied = seconds['WalkTextLength/%d' % n], seconds['WalkTextCopy/%d' % n]
        lo = office[n - 1] if office else float('nan')
        print('%-28s %9.4f %9.4f %9.4f %9.4f %9.4f %11.3f %9.2f %12.3f' % (
            '%d paragraphs, %d MB' % (DOCUMENT_PARAGRAPHS * n, 10 * n), layout, looks, length, copied,
            cat[n - 1], lo, lo / (layout + length + copied), cat[n - 1] / copied))
    print('goal: soffice / (layout + length + copy) at least 1; cat is the floor of copying the bytes')
    for function, what in (('lightDocumentLayoutPass', 'one document layout'),
                           ('lightDocumentLengthPass', 'one length walk'),
                           ('lightDocumentCopyPass', 'one copy walk')):
        print_growth(bench, paths, function, folder, what, 'twice the paragraphs / the paragraphs',
                     once='--once-document')


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--rounds', type=int, default=9)
    parser.add_argument('--office-rounds', type=int, default=3)
    parser.add_argument('--keep', help='write the texts in this folder and keep them')
    parser.add_argument('--no-documents', action='store_true', help='the paragraph rounds only')
    args = parser.parse_args()
    bench = build_bench()
    folder = args.keep or tempfile.mkdtemp(prefix='layoutbench-')
    os.makedirs(folder, exist_ok=True)
    try:
        paths = [os.path.join(folder, 'text-%d.txt' % n) for n in (1, 2)]
        for n, path in enumerate(paths, 1):
            if not os.path.exists(path):
                write_text(path, PARAGRAPHS * n, n)
        for n in (1, 2) if not args.no_documents else ():
            path = os.path.join(folder, 'document-%d.txt' % n)
            if not os.path.exists(path):
                write_text(path, DOCUMENT_PARAGRAPHS * n, 10 + n)
        one_line = os.path.join(folder, 'one-line.txt')
        with open(one_line, 'w') as f:
            f.write('one line\n')
        load_before = os.getloadavg()[0]
        fold = [[processor_seconds(['fold', '-s', '-w', '60', p], folder) for _ in range(args.rounds)]
                for p in paths]
        seconds = ours(bench, folder)
        our_seconds = seconds['LayOutParagraphs/1'], seconds['LayOutParagraphs/2']
        office, start_up = office_seconds(paths, folder, args.office_rounds, one_line)
        load_after = os.getloadavg()[0]
        print('processor time (user + system), medians; load average %.1f before, %.1f after' %
              (load_before, load_after))
        if office:
            print('LibreOffice start-up (a one-line text to PDF): %.3f s, taken off below' % start_up)
        print('%-26s %10s %10s %12s %14s %12s' % ('text', 'ours (s)', 'fold (s)', 'soffice (s)', 'soffice / ours',
                                                   'fold / ours'))
        for n, mine in enumerate(our_seconds):
            fold_median = statistics.median(fold[n])
            lo = office[n] if office else float('nan')
            print('%-26s %10.4f %10.4f %12.3f %14.2f %12.3f' % ('%d paragraphs, %d MB' % (PARAGRAPHS * (n + 1), n + 1),
                                                                mine, fold_median, lo, lo / mine,
                                                                fold_median / mine))
        print('goal: soffice / ours at least 1; fold is the floor of a byte loop with no measuring')
        print_growth(bench, paths, 'lightLayoutPass', folder, 'one layout', 'twice the text / the text')
        if not args.no_documents:
            documents(bench, args, folder, one_line, seconds)
            print('load average %.1f after the document rounds' % os.getloadavg()[0])
    finally:
        if not args.keep:
            shutil.rmtree(folder)


if __name__ == '__main__':
    main()
