#!/usr/bin/python3
"""Times writing and reading the light pasteboard form and finding a word, against Python's struct
reader and writer of the same form and against grep.

usage: bench/light_clipboard_bench.py [--rounds R] [--keep DIR]

The data of bench_light_clipboard_bench: a selection of 100,000 paragraphs of 20 characters and
1,000 tables of two by two cells (about 10 MB of the form), and twice that; a document of 100,000
paragraphs of 100 characters (10 MB of text) in which every 50th word is "needle".
  ours      bench_light_clipboard_bench (Release tree, build/release): dataFromDocumentObjects and
            documentObjectsFromData over each selection, and every occurrence of the word found by
            repeated searchText; median of five repetitions, processor time
  python    tests/fixtures/light/lightfmt.py's read and write over the same bytes, in this process;
            best of R rounds (3 by default), processor time. Goal: ours ahead (ratio at least 1)
  grep      grep -o needle | wc -l over the same text, the floor of finding (reported, no goal):
            best of R rounds, the processor time of the two processes
and prints the load average. Then callgrind counts the instructions of one write and one read of
each selection; goal: twice the selection at most 2.1 times the instructions. Not run by CI.
"""
import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.abspath(__file__ + "/.."))
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "light"))
from benchtools import benchmark_medians, build_release_bench, callgrind_instructions  # noqa: E402
import lightfmt  # noqa: E402


def python_seconds(data, rounds):
    """(read, write): the best processor seconds of lightfmt's read and write of the bytes."""
    reads, writes = [], []
    for _ in range(rounds):
        start = time.process_time()
        tree = lightfmt.read(data)
        reads.append(time.process_time() - start)
        start = time.process_time()
        written = lightfmt.write(tree)
        writes.append(time.process_time() - start)
        if written != data:
            sys.exit("lightfmt.py does not write the bytes it read")
    return min(reads), min(writes)


def grep_seconds(path, rounds):
    """(seconds, count): the best processor seconds of grep -o needle | wc -l, and its answer."""
    best, count = None, None
    for _ in range(rounds):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        out = subprocess.run("grep -o needle '%s' | wc -l" % path, shell=True, check=True, capture_output=True,
                             text=True).stdout
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        seconds = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        best = seconds if best is None else min(best, seconds)
        count = int(out.strip())
    return best, count


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_light_clipboard_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-light-clipboard-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        selections = []
        for scale in (1, 2):
            path = os.path.join(work, "selection-%d.bin" % scale)
            subprocess.run([bench, "--write-selection", str(scale), path], check=True)
            selections.append(path)
        text = os.path.join(work, "document.txt")
        subprocess.run([bench, "--write-text", text], check=True)
        load_before = os.getloadavg()[0]
        medians = benchmark_medians([bench], dict(os.environ), work)
        found = subprocess.run([bench, "--once-find"], check=True, capture_output=True, text=True).stdout.split()[0]
        theirs = {}
        for scale, path in zip((1, 2), selections):
            with open(path, "rb") as f:
                theirs[scale] = python_seconds(f.read(), args.rounds)
        grep, count = grep_seconds(text, args.rounds)
        print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
        for scale, path in zip((1, 2), selections):
            size = os.path.getsize(path) / 1e6
            ours_write = medians["WriteSelection/%d" % scale]
            ours_read = medians["ReadSelection/%d" % scale]
            read, write = theirs[scale]
            print("selection %d (%.1f MB): write ours %.3f s, lightfmt.py %.3f s, ratio %.2f; read ours %.3f s, "
                  "lightfmt.py %.3f s, ratio %.2f (goal >= 1)" %
                  (scale, size, ours_write, write, write / ours_write, ours_read, read, read / ours_read))
        ours_find = medians["FindWord"]
        print("find every needle in %.1f MB of text: ours %.3f s (%s found), grep -o | wc -l %.3f s (%d found), "
              "ratio %.2f (the floor, no goal)" %
              (os.path.getsize(text) / 1e6, ours_find, found, grep, count, grep / ours_find))
        if shutil.which("valgrind"):
            for what in ("write", "read"):
                counts = [callgrind_instructions([bench, "--once-" + what, str(scale)], "lightClipboard*Pass", work)
                          for scale in (1, 2)]
                print("instructions of one %s: %d and %d million; twice the selection: %.3f (goal <= 2.1)" %
                      (what, counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
        else:
            print("valgrind is not installed: no instruction counts")
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
