#!/usr/bin/python3
"""Times typing into the light view against LibreOffice typing the same characters through UNO.

usage: bench/light_typing_bench.py [--rounds R] [--keep DIR]

The documents of bench_light_typing_bench: 6,000 paragraphs of 100 characters (about 200 pages)
and 12,000 (words of 1 to 9 letters from the same generator and seed), and the keystrokes:
10,000 characters, one at a time, at character 50 of the middle paragraph.
  ours      bench_light_typing_bench (Release tree, build/release): each character through
            DocumentView::insertText with its relayout and the redraw of the caret's line, the
            document attached and laid out beforehand and not timed; median of five repetitions,
            processor time
  soffice   one office through UNO (tests/fixtures/ooxml/libreoffice_uno.py) with the same text
            loaded from a .txt: the processor time of its processes over loading the file, putting
            a cursor at the place, inserting the characters one insertString call each and closing
            it, less the same without the typing; best of R rounds (2 by default). Goal: at least
            10 (ours ten times ahead)
and prints the load average. Then callgrind counts the instructions of the keystrokes
(lightTypingKeystrokes): 2,000 and 4,000 characters into the 200-page document (goal: at most 2.2
times) and 2,000 into each document (goal: twice the document at most 1.2 times).
Run with Debian's /usr/bin/python3, whose uno module matches the installed LibreOffice. Not run by CI.
"""
import argparse
import os
import shutil
import sys
import tempfile

ROOT = os.path.dirname(os.path.abspath(__file__ + "/.."))
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "ooxml"))
from benchtools import benchmark_medians, build_release_bench, callgrind_instructions, office_type_characters  # noqa: E402
from light_editing_bench import words  # noqa: E402
from xls_record_edit_bench import office_processes, processor_seconds  # noqa: E402

SIZES = (6000, 12000)
KEYSTROKES = 10000


def write_text(path, paragraphs):
    seed = 7
    with open(path, "w", encoding="ascii") as f:
        for _ in range(paragraphs):
            line, seed = words(seed, 100)
            f.write(line + "\n")


def libreoffice_typing_seconds(paths, rounds, work):
    """{paragraphs: (with typing, without)}, processor seconds, best of the rounds."""
    from libreoffice_uno import office_desktop
    letters, _ = words(11, 64)
    pipe = "tsr_light_typing_bench_%d" % os.getpid()
    results = {}
    with office_desktop(os.path.join(work, "lo-profile-uno"), pipe) as desktop:
        pids = office_processes(pipe)

        def run(path, paragraphs, typing):
            start = processor_seconds(pids)
            office_type_characters(desktop, path, paragraphs // 2, 50, KEYSTROKES if typing else 0, letters)
            return processor_seconds(pids) - start

        run(paths[0], SIZES[0], False)  # the first load sets the profile up
        for path, paragraphs in zip(paths, SIZES):
            typed, plain = [], []
            for _ in range(rounds):
                plain.append(run(path, paragraphs, False))
                typed.append(run(path, paragraphs, True))
            results[paragraphs] = (min(typed), min(plain))
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_light_typing_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-light-typing-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        paths = []
        for paragraphs in SIZES:
            path = os.path.join(work, "text-%d.txt" % paragraphs)
            write_text(path, paragraphs)
            paths.append(path)
        load_before = os.getloadavg()[0]
        medians = benchmark_medians([bench], dict(os.environ), work)
        lo = libreoffice_typing_seconds(paths, args.rounds, work) if shutil.which("soffice") else {}
        print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
        for paragraphs in SIZES:
            name = "TypeIntoLightView/%d" % paragraphs
            ours = next(seconds for run, seconds in medians.items() if run.startswith(name))
            if paragraphs not in lo:
                print("%d paragraphs: ours %.3f s; soffice is not installed" % (paragraphs, ours))
                continue
            typed, plain = lo[paragraphs]
            print("%d paragraphs: ours %.3f s; soffice %.3f s less %.3f s = %.3f s; ratio %.2f (goal >= 10)" %
                  (paragraphs, ours, typed, plain, typed - plain, (typed - plain) / ours))
        if shutil.which("valgrind"):
            def count(paragraphs, keystrokes):
                return callgrind_instructions([bench, "--once", str(paragraphs), str(keystrokes)],
                                              "lightTypingKeystrokes", work)
            once, twice = count(SIZES[0], 2000), count(SIZES[0], 4000)
            longer = count(SIZES[1], 2000)
            print("instructions: 2,000 characters %d million, 4,000 %d million: %.3f (goal <= 2.2)" %
                  (once // 1000000, twice // 1000000, twice / once))
            print("2,000 characters into the document twice as long: %d million: %.3f (goal <= 1.2)" %
                  (longer // 1000000, longer / once))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
