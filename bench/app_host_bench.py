#!/usr/bin/python3
"""Times the browser host's full redraw of a 1024 x 768 window with its encoding into tiles
against Cairo painting the same window's picture into an image and libpng (through Cairo)
encoding it, over 1,000 frames each, and reports what one typed character sends down.

usage: bench/app_host_bench.py [--keep DIR]

Builds bench_app_host_bench in build/release and runs it five times (Google Benchmark
repetitions, 1,000 frames a run for the redraws, 200 characters for the typing). Prints the
medians of the processor time a frame, the ratio ours / Cairo and libpng (goal at most 1.5), the
bytes a frame sends, and for a typed character the tiles and bytes sent (goal: at most 2
rectangles and under 20 KB). Not run by CI.
"""
import argparse, json, os, shutil, subprocess, sys, tempfile

from benchtools import build_release_bench

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--keep', help='keep the JSON report in this folder')
    args = parser.parse_args()
    bench = build_release_bench(ROOT, 'bench_app_host_bench')
    folder = args.keep or tempfile.mkdtemp(prefix='app-host-bench-')
    os.makedirs(folder, exist_ok=True)
    report = os.path.join(folder, 'report.json')
    try:
        subprocess.run([bench, '--benchmark_repetitions=5', '--benchmark_out=' + report,
                        '--benchmark_out_format=json'], check=True, stdout=subprocess.DEVNULL)
        with open(report) as f:
            runs = json.load(f)['benchmarks']
        medians = {run['run_name'].split('/')[0]: run for run in runs if run.get('aggregate_name') == 'median'}
        ours, floor, typed = medians['OursFullRedraw'], medians['CairoPaintAndPNG'], medians['TypedCharacter']
        print('full redraw and tiles:   %.2f ms a frame, %.0f bytes' % (ours['cpu_time'], ours['bytes_a_frame']))
        print('Cairo paint and libpng:  %.2f ms a frame, %.0f bytes' % (floor['cpu_time'], floor['bytes_a_frame']))
        ratio = ours['cpu_time'] / floor['cpu_time']
        print('ratio ours / Cairo and libpng: %.2f (goal <= 1.5)' % ratio)
        print('a typed character: %.1f tiles, %.0f bytes on average, %.0f at most (goal: <= 2 tiles, < 20480 bytes)'
              % (typed['tiles_a_character'], typed['bytes_a_character'], typed['most_bytes']))
        ok = ratio <= 1.5 and typed['tiles_a_character'] <= 2 and typed['most_bytes'] < 20480
        return 0 if ok else 1
    finally:
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
