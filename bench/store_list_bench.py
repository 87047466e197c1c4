#!/usr/bin/python3
"""Times `tessary store list` against `ls -l` on the same document folder of small documents of
mixed types (the floor: ls also reads every entry's attributes and sorts), and prints `stat`'s time
over the same entries too.

usage: bench/store_list_bench.py [--documents 10000] [--rounds 7] [--no-growth]

Each round runs the three commands once, one after another, and takes their processor time (user
+ system); the ratios printed are the medians over the rounds (goal: store list at most 2 times
ls -l). Then callgrind counts the instructions of store list on the folder and on one twice as
large (goal: at most 2.2 times). Not run by CI.
"""
import argparse, os, shutil, statistics, subprocess, sys, tempfile

from benchtools import callgrind_total
from convert_bench import build_tessary

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURES = os.path.join(ROOT, 'tests', 'fixtures', 'store')
# Real small documents, and made-up entries of the kinds that are only listed.
SOURCES = ['lo.xlsx', 'lo.xls', 'plain.csv', 'lo_conversion.doc', 'lo_conversion.docx', 'utf8.txt']
MADE = [('.pdf', b'%PDF-1.4\n'), ('.one', b'one'), ('.xml', b'<a/>'), ('', b'no extension'), ('.XLSX', None)]


def make_folder(home, count):
    docs = os.path.join(home, 'Documents')
    os.makedirs(docs)
    for i in range(count):
        kind = i % (len(SOURCES) + len(MADE))
        if kind < len(SOURCES):
            source = SOURCES[kind]
            path = os.path.join(docs, 'doc%d%s' % (i, os.path.splitext(source)[1]))
            shutil.copyfile(os.path.join(FIXTURES, source), path)
        else:
            extension, data = MADE[kind - len(SOURCES)]
            path = os.path.join(docs, 'doc%d%s' % (i, extension))
            if data is None:
                shutil.copyfile(os.path.join(FIXTURES, 'lo.xlsx'), path)
            else:
                with open(path, 'wb') as f:
                    f.write(data)
        # A spread of times, so that the order by time is not the order of the names.
        stamp = 1.7e9 + (i * 7919) % count
        os.utime(path, (stamp, stamp))
    for i in range(count // 100):
        os.makedirs(os.path.join(docs, 'folder%d' % i))
    return docs


def cpu_seconds(command):
    before = os.times()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = os.times()
    return (after.children_user - before.children_user) + (after.children_system - before.children_system)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--documents', type=int, default=10000)
    parser.add_argument('--rounds', type=int, default=7)
    parser.add_argument('--no-growth', action='store_true')
    args = parser.parse_args()
    tessary = build_tessary()
    work = tempfile.mkdtemp(prefix='tsr-store-list-bench-')
    try:
        home = os.path.join(work, 'home')
        docs = make_folder(home, args.documents)
        names = sorted(os.listdir(docs))
        store = [tessary, 'store', 'list', '--home', home]
        ls = ['ls', '-l', docs]
        stat = ['stat', '-c', '%n %s %Y'] + [os.path.join(docs, n) for n in names]
        times = {'store': [], 'ls': [], 'stat': []}
        for _ in range(args.rounds):
            times['store'].append(cpu_seconds(store))
            times['ls'].append(cpu_seconds(ls))
            times['stat'].append(cpu_seconds(stat))
        ratios = [s / l for s, l in zip(times['store'], times['ls']) if l > 0]
        print('%d entries, %d rounds, load %.1f' % (len(names), args.rounds, os.getloadavg()[0]))
        for name in ('store', 'ls', 'stat'):
            print('  %-6s median processor time %.3f s' % (name, statistics.median(times[name])))
        print('store list / ls -l: median ratio %.2f (goal <= 2)' % statistics.median(ratios))
        print('store list / stat:  %.2f' % (statistics.median(times['store']) / max(statistics.median(times['stat']), 1e-9)))
        if args.no_growth or not shutil.which('valgrind'):
            return
        home2 = os.path.join(work, 'home2')
        make_folder(home2, args.documents * 2)
        counts = []
        for h in (home, home2):
            out = os.path.join(work, 'callgrind.out')
            subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + out, tessary, 'store', 'list',
                            '--home', h], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            counts.append(callgrind_total(out))
        print('instructions: %d and %d million; twice the folder: %.3f (goal <= 2.2)' %
              (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
