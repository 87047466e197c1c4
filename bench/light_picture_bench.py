#!/usr/bin/python3
"""Times the picture round of the light model (decode a PNG, write it again as PNG) against Pillow
doing the same, in processor time, and counts the round's instructions for twice the pixels.

usage: bench/light_picture_bench.py [--rounds R] [--keep DIR]

Writes with Pillow a 2,048 by 2,048 RGBA PNG and one of twice the pixels (2,048 by 4,096): a
gradient in red and blue, Pillow's Gaussian noise in green and a mixture of both in alpha, so that
the filters and the compressor have real work. Builds bench_light_picture_bench in build/release
and runs it on both files (Google Benchmark, processor time per round). In the same run, Pillow
makes the same round R times (9 by default) on each file from bytes in memory, before and after
our program (Image.open, load, save as PNG into memory; time.process_time around each round), and
the script prints the medians, the ratio Pillow / ours (goal at least 1) and the load average.
Then callgrind counts the instructions of one round on each file (--toggle-collect on the round's
function, so start-up is left out): twice the pixels at most 2.1 times the instructions.
Not run by CI.
"""
import argparse, io, os, shutil, statistics, subprocess, tempfile, time

from PIL import Image

from benchtools import benchmark_medians, print_growth

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def build_bench():
    build = os.path.join(ROOT, 'build', 'release')
    subprocess.run(['cmake', '-S', ROOT, '-B', build, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release',
                    '-DTSR_BUILD_BENCH=ON'], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(['cmake', '--build', build, '-j2', '--target', 'bench_light_picture_bench'], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, 'bench', 'bench_light_picture_bench')


def write_picture(path, width, height):
    red = Image.linear_gradient('L').resize((width, height))
    blue = red.rotate(90).resize((width, height))
    green = Image.effect_noise((width, height), 64)
    alpha = Image.blend(red, green, 0.3)
    Image.merge('RGBA', (red, green, blue, alpha)).save(path)


def pillow_round(data):
    start = time.process_time()
    image = Image.open(io.BytesIO(data))
    image.load()
    out = io.BytesIO()
    image.save(out, 'PNG')
    return time.process_time() - start


def ours(bench, folder):
    seconds = benchmark_medians([bench, '--benchmark_filter=PictureRound'],
                                dict(os.environ, TSR_PICTURE_BENCH_DIR=folder), folder)
    return seconds['PictureRound/1'], seconds['PictureRound/2']


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--rounds', type=int, default=9)
    parser.add_argument('--keep', help='write the pictures in this folder and keep them')
    args = parser.parse_args()
    bench = build_bench()
    folder = args.keep or tempfile.mkdtemp(prefix='picturebench-')
    os.makedirs(folder, exist_ok=True)
    try:
        paths = [os.path.join(folder, 'rgba-%d.png' % n) for n in (1, 2)]
        for path, height in zip(paths, (2048, 4096)):
            if not os.path.exists(path):
                write_picture(path, 2048, height)
        data = [open(path, 'rb').read() for path in paths]
        load_before = os.getloadavg()[0]
        pillow = [[pillow_round(d) for _ in range(args.rounds)] for d in data]
        our_seconds = ours(bench, folder)
        for i, d in enumerate(data):
            pillow[i] += [pillow_round(d) for _ in range(args.rounds)]
        load_after = os.getloadavg()[0]
        print('processor time (user + system) of one round, medians; load average %.1f before, %.1f after' %
              (load_before, load_after))
        print('%-22s %12s %12s %14s' % ('picture', 'ours (s)', 'Pillow (s)', 'Pillow / ours'))
        for name, size, mine, theirs in zip(('2048 x 2048 RGBA', '2048 x 4096 RGBA'), data, our_seconds, pillow):
            median = statistics.median(theirs)
            print('%-22s %12.4f %12.4f %14.2f   (a PNG of %.1f MB read; goal >= 1)' %
                  (name, mine, median, median / mine, len(size) / 1e6))
        print_growth(bench, paths, 'lightPictureRound', folder, 'one round', 'twice the pixels / the pixels')
    finally:
        if not args.keep:
            shutil.rmtree(folder)


if __name__ == '__main__':
    main()
