#!/usr/bin/python3
"""The file browser's grouped list of a large folder against find, sort and a Python grouping.

usage: bench/file_list_bench.py [--files N] [--runs R] [--no-growth]

Makes a document folder of N files (20,000 by default) with spread modification times and sizes.
Ours: bench_app_launch_bench --launch in an application home holding that folder: the launch, the
listing grouped by modification time (the default sort) and the first screen drawn. The peer:
`find DIR -maxdepth 1 -printf '%T@ %s %p\\n' | sort -rn` piped into a Python script that groups
the lines by the list's time bounds. Median processor time of the process trees over R runs (3).
Goal: ours / peer at most 2. Growth: the same launch under callgrind on N and 2N files; goal
twice the files at most 2.2 times the instructions. Not run by CI.
"""
import argparse, os, shutil, statistics, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import build_release_bench, callgrind_growth, measured  # noqa: E402

GROUPING = r'''
import datetime, sys
now = datetime.datetime.now()
today = datetime.datetime(now.year, now.month, now.day).timestamp()
weekday = now.isoweekday() % 7 + 1
def first(year, month, day):
    while month < 1:
        month += 12; year -= 1
    return (datetime.datetime(year, month, 1) + datetime.timedelta(days=day - 1)).timestamp()
bounds = [today, today - 86400, first(now.year, now.month, now.day + 1 - weekday),
          first(now.year, now.month, now.day + 1 - weekday - 7), first(now.year, now.month, 1),
          first(now.year, now.month - 1, 1), first(now.year, 1, 1), float('-inf')]
sections = [[] for _ in bounds]
step = 0
for line in sys.stdin:
    when, size, path = line.rstrip('\n').split(' ', 2)
    when = float(when)
    while step < len(bounds) - 1 and not when > bounds[step]:
        step += 1
    sections[step].append((path.rsplit('/', 1)[-1], int(size)))
print(sum(len(s) for s in sections))
'''


def make_folder(folder, count):
    os.makedirs(folder)
    now = time.time()
    for i in range(count):
        path = os.path.join(folder, 'Document %05d.%s' % (i, ('xlsx', 'docx', 'pptx', 'txt', 'pdf')[i % 5]))
        with open(path, 'wb') as f:
            f.write(b'x' * (i % 97))
        when = now - (i * 7919 % 900) * 86400 / 10.0
        os.utime(path, (when, when))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--files', type=int, default=20000)
    parser.add_argument('--runs', type=int, default=3)
    parser.add_argument('--no-growth', action='store_true')
    args = parser.parse_args()
    bench = build_release_bench(ROOT, 'bench_app_launch_bench')
    work = tempfile.mkdtemp(prefix='tsr-file-list-bench-')
    try:
        homes = {}
        for count in ([args.files] if args.no_growth else [args.files, 2 * args.files]):
            home = os.path.join(work, 'home%d' % count)
            make_folder(os.path.join(home, 'Documents'), count)
            homes[count] = home
        home = homes[args.files]
        env = dict(os.environ, TESSARY_HOME=home)
        measured([bench, '--launch'], env=env)  # the user guide copied and the settings made once
        ours = statistics.median(measured([bench, '--launch'], env=env)[0] for _ in range(args.runs))
        script = os.path.join(work, 'group.py')
        with open(script, 'w') as f:
            f.write(GROUPING)
        peer_command = ['sh', '-c', "find '%s' -mindepth 1 -maxdepth 1 -printf '%%T@ %%s %%p\\n' | sort -rn | %s %s"
                        % (os.path.join(home, 'Documents'), sys.executable, script)]
        peer = statistics.median(measured(peer_command)[0] for _ in range(args.runs))
        print('%d files grouped by time, first screen: ours %.3f s, find | sort | python %.3f s; ours / peer %.2f '
              '(goal <= 2; load %.1f)' % (args.files, ours, peer, ours / peer, os.getloadavg()[0]))
        if not args.no_growth and shutil.which('valgrind'):
            counts = callgrind_growth([bench, '--launch'], [homes[args.files], homes[2 * args.files]])
            print('instructions: %d and %d million; twice the files: %.3f (goal <= 2.2)' %
                  (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
