#!/usr/bin/python3
"""Times light paragraphs broken into lines against fold and LibreOffice laying out the same text,
in processor time, and counts the layout's instructions for twice the text.

usage: bench/light_layout_bench.py [--rounds R] [--office-rounds N] [--keep DIR]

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
Not run by CI.
"""
import argparse, os, random, shutil, statistics, subprocess, sys, tempfile

from benchtools import benchmark_medians, print_growth

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PARAGRAPHS = 10000
BYTES = 1000000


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


def processor_seconds(command, cwd):
    """User + system seconds of one run (with the processes it waited for)."""
    with tempfile.TemporaryFile() as errors:
        process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=errors)
        _, status, usage = os.wait4(process.pid, 0)
        if os.waitstatus_to_exitcode(status) != 0:
            errors.seek(0)
            sys.exit('failed: %s\n%s' % (' '.join(command), errors.read().decode(errors='replace')[-4000:]))
    return usage.ru_utime + usage.ru_stime


def ours(bench, folder):
    seconds = benchmark_medians([bench], dict(os.environ, TSR_LAYOUT_BENCH_DIR=folder), folder)
    return seconds['LayOutParagraphs/1'], seconds['LayOutParagraphs/2']


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--rounds', type=int, default=9)
    parser.add_argument('--office-rounds', type=int, default=3)
    parser.add_argument('--keep', help='write the texts in this folder and keep them')
    args = parser.parse_args()
    bench = build_bench()
    folder = args.keep or tempfile.mkdtemp(prefix='layoutbench-')
    os.makedirs(folder, exist_ok=True)
    try:
        paths = [os.path.join(folder, 'text-%d.txt' % n) for n in (1, 2)]
        for n, path in enumerate(paths, 1):
            if not os.path.exists(path):
                write_text(path, PARAGRAPHS * n, n)
        one_line = os.path.join(folder, 'one-line.txt')
        with open(one_line, 'w') as f:
            f.write('one line\n')
        load_before = os.getloadavg()[0]
        fold = [[processor_seconds(['fold', '-s', '-w', '60', p], folder) for _ in range(args.rounds)]
                for p in paths]
        our_seconds = ours(bench, folder)
        office = None
        if shutil.which('soffice'):
            profile = 'file://' + os.path.join(folder, 'lo-profile')
            soffice = ['soffice', '--headless', '--norestore', '-env:UserInstallation=' + profile,
                       '--convert-to', 'pdf', '--outdir', os.path.join(folder, 'pdf')]
            processor_seconds(soffice + [one_line], folder)  # the profile is made once, untimed
            start_up = statistics.median(processor_seconds(soffice + [one_line], folder)
                                         for _ in range(args.office_rounds))
            office = [statistics.median(processor_seconds(soffice + [p], folder) for _ in range(args.office_rounds))
                      - start_up for p in paths]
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
    finally:
        if not args.keep:
            shutil.rmtree(folder)


if __name__ == '__main__':
    main()
