#!/usr/bin/python3
"""Times typing into light documents against LibreOffice typing the same keystrokes through UNO.

usage: bench/light_editing_bench.py [--rounds R] [--keep DIR]

The documents of bench_light_editing_bench: 10,000 and 20,000 paragraphs of 100 characters (words
of 1 to 9 letters from the same generator and seed), and the keystrokes: 10,000 characters with a
return after every tenth (11,000 keystrokes), at the end of the last paragraph or of the middle one.
  ours      bench_light_editing_bench (Release tree, build/release): the keystrokes through
            DocumentObjectContainer::writeCharacter, the document built and laid out beforehand
            and not timed; median of five repetitions, processor time
  soffice   one office through UNO (tests/fixtures/ooxml/libreoffice_uno.py) with the same text
            loaded from a .txt: the processor time of its processes over loading the file, putting
            a cursor at the place, typing the keystrokes one call each (insertString, and
            insertControlCharacter with a paragraph break for a return) and closing it, less the
            same without the typing; best of R rounds (2 by default). Goal: at least 1 (ours ahead)
and prints the load average. Then callgrind counts the instructions of 1,100 of the keystrokes on
each document (lightEditingKeystrokes); goal: twice the paragraphs at most 1.1 times a keystroke.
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
from benchtools import benchmark_medians, build_release_bench, callgrind_instructions  # noqa: E402
from xls_record_edit_bench import office_processes, processor_seconds  # noqa: E402

SIZES = (10000, 20000)
KEYSTROKES = 11000


def next_seed(seed):
    return (seed * 1103515245 + 12345) & 0xFFFFFFFF


def words(seed, length):
    """The benchmark program's words: answers the text and the seed after it."""
    text = ""
    while len(text) < length:
        seed = next_seed(seed)
        letters = 1 + (seed >> 16) % 9
        for _ in range(letters):
            seed = next_seed(seed)
            text += chr(ord("a") + (seed >> 16) % 26)
        text += " "
    return text[:length], seed


def write_text(path, paragraphs):
    seed = 7
    with open(path, "w", encoding="ascii") as f:
        for _ in range(paragraphs):
            line, seed = words(seed, 100)
            f.write(line + "\n")


def build_bench():
    return build_release_bench(ROOT, "bench_light_editing_bench")


def libreoffice_typing_seconds(paths, rounds, work):
    """{(paragraphs, middle): (with typing, without)}, processor seconds, best of the rounds."""
    import uno
    from com.sun.star.text.ControlCharacter import PARAGRAPH_BREAK
    from libreoffice_uno import office_desktop, property_value
    letters, _ = words(11, 64)
    pipe = "tsr_light_editing_bench_%d" % os.getpid()
    results = {}
    with office_desktop(os.path.join(work, "lo-profile-uno"), pipe) as desktop:
        pids = office_processes(pipe)

        def run(path, paragraphs, middle, typing):
            start = processor_seconds(pids)
            document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                                    (property_value("Hidden", True),))
            text = document.Text
            cursor = text.createTextCursor()
            if middle:
                cursor.gotoStart(False)
                for _ in range(paragraphs // 2):
                    cursor.gotoNextParagraph(False)
                cursor.gotoEndOfParagraph(False)
            else:
                cursor.gotoEnd(False)
            if typing:
                for k in range(KEYSTROKES):
                    if k % 11 == 10:
                        text.insertControlCharacter(cursor, PARAGRAPH_BREAK, False)
                    else:
                        text.insertString(cursor, letters[k % len(letters)], False)
            document.close(True)
            return processor_seconds(pids) - start

        run(paths[0], SIZES[0], False, False)  # the first load sets the profile up
        for path, paragraphs in zip(paths, SIZES):
            for middle in (False, True):
                typed, plain = [], []
                for _ in range(rounds):
                    plain.append(run(path, paragraphs, middle, False))
                    typed.append(run(path, paragraphs, middle, True))
                results[(paragraphs, middle)] = (min(typed), min(plain))
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_bench()
    work = args.keep or tempfile.mkdtemp(prefix="tessary-light-editing-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        paths = []
        for paragraphs in SIZES:
            path = os.path.join(work, "text-%d.txt" % paragraphs)
            write_text(path, paragraphs)
            paths.append(path)
        load_before = os.getloadavg()[0]
        medians = benchmark_medians([bench], dict(os.environ), work)
        lo = libreoffice_typing_seconds(paths, args.rounds, work)
        print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
        for paragraphs in SIZES:
            for middle in (False, True):
                name = "TypeIntoLightDocument/%d/%d" % (paragraphs, 1 if middle else 0)
                ours = next(seconds for run, seconds in medians.items() if run.startswith(name))
                typed, plain = lo[(paragraphs, middle)]
                print("%d paragraphs, %s: ours %.3f s; soffice %.3f s less %.3f s = %.3f s; ratio %.2f (goal >= 1)" %
                      (paragraphs, "middle" if middle else "end", ours, typed, plain, typed - plain,
                       (typed - plain) / ours))
        if shutil.which("valgrind"):
            for where in ("end", "middle"):
                counts = [callgrind_instructions([bench, "--once", str(n), where, "1100"], "lightEditingKeystrokes",
                                                 work) for n in SIZES]
                print("instructions of 1,100 keystrokes at the %s: %d and %d million; twice the paragraphs: %.3f "
                      "(goal <= 1.1)" % (where, counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
