#!/usr/bin/python3
"""The application's launch against LibreOffice starting and quitting, and its settings against
plistlib.

usage: bench/app_launch_bench.py [--runs N] [--settings N] [--no-settings]

Launch: bench_app_launch_bench --launch (UIApplicationMain on the headless host, tablet, a fresh
application home each run, up to the first composed frame) against `soffice --headless
--terminate_after_init` with a profile made once beforehand, in pairs (ours, then LibreOffice,
N times: 5 by default; --rounds is the same, as bench/peers.py passes it); the median processor
time (user + system of the process tree) of each. Goal: ours 20 times less. The floor
beside it: the same program started and ended at once (--nothing), and the least any launch
showing a first frame pays (--least-frame: the drawing and text libraries opened, the window's
bitmap painted, one line drawn).

Settings: N reads and N writes (10,000 by default) through the delegate's accessors and the file
written, timed inside the program, against plistlib loading the settings file that run left and
dumping it again N times. Goal: ours at most 5 times plistlib's. Not run by CI.
"""
import argparse, os, plistlib, shutil, statistics, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import build_release_bench, headless_soffice, measured  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--runs', '--rounds', type=int, default=5)
    parser.add_argument('--settings', type=int, default=10000)
    parser.add_argument('--no-settings', action='store_true', help='the launch alone (bench/peers.py\'s row)')
    args = parser.parse_args()
    bench = build_release_bench(ROOT, 'bench_app_launch_bench')
    work = tempfile.mkdtemp(prefix='tsr-launch-bench-')
    try:
        office = headless_soffice(work) + ['--terminate_after_init'] if shutil.which('soffice') else None
        if office:
            measured(office)  # the profile, made once
        ours, theirs = [], []
        for run in range(args.runs):
            home = os.path.join(work, 'home%d' % run)
            os.makedirs(home)
            seconds, _ = measured([bench, '--launch'], env=dict(os.environ, TESSARY_HOME=home))
            ours.append(seconds)
            if office:
                theirs.append(measured(office)[0])
        peer = statistics.median(theirs) if theirs else None
        floor = statistics.median(measured([bench, '--nothing'])[0] for _ in range(args.runs))
        least = statistics.median(measured([bench, '--least-frame'])[0] for _ in range(args.runs))
        load = os.getloadavg()[0]
        ours_median = statistics.median(ours)
        print('launch to the first frame: ours %.4f s, LibreOffice start and quit %s (load %.1f)' %
              (ours_median, '%.4f s' % peer if peer else 'not installed', load))
        print('  the floor, the program started and ended doing nothing: %.4f s' % floor)
        print('  the least first frame (libraries opened, the window painted, one line drawn): %.4f s' % least)
        if peer:
            print('  LibreOffice / ours: %.1f (goal >= 20); LibreOffice / floor: %.1f; LibreOffice / least frame: %.1f'
                  % (peer / ours_median, peer / floor, peer / least))
        if args.no_settings:
            return

        home = os.path.join(work, 'settings-home')
        os.makedirs(home)
        result = subprocess.run([bench, '--settings', str(args.settings)], check=True, capture_output=True, text=True,
                                env=dict(os.environ, TESSARY_HOME=home))
        ours_settings = float(result.stdout)
        path = os.path.join(home, 'Library', 'Preferences', 'tessary.plist')
        start = time.process_time()
        for _ in range(args.settings):
            with open(path, 'rb') as f:
                values = plistlib.load(f)
            with open(path + '.peer', 'wb') as f:
                plistlib.dump(values, f)
        peer_settings = time.process_time() - start
        print('%d settings reads and writes: ours %.4f s, plistlib load and dump %.4f s; ours / peer %.3f (goal <= 5)'
              % (args.settings, ours_settings, peer_settings, ours_settings / peer_settings))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
