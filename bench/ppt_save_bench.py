#!/usr/bin/python3
"""Times saving slide shows again (`tessary convert big.ppt out.ppt`: the file read into records
and the model, the records written back) against LibreOffice doing the same job
(`soffice --headless --convert-to ppt`), counts the instructions of twice the slides, and measures
the program's peak memory against the file's size.

usage: bench/ppt_save_bench.py [--rounds R] [--keep DIR]

Builds the program in the Release tree (build/release) and makes the decks of 300 and 600 slides of
bench/ppt_records_bench.py with LibreOffice headless. Each round, for each deck: our processor time
(the child's user + system) converting it against LibreOffice's converting the same deck, after
checking that the two outputs' text (tests/fixtures/ppt/lo_compare.py's listing) equals the
source's; goal: at least 20 times faster. Then callgrind counts the instructions of one convert of
each deck (goal: 600 slides at most 2.1 times 300), and the peak resident memory of one convert of
the 600-slide deck is set against the deck's size (goal: at most 4 times). Prints the medians,
ratios and the load average. Not run by CI.
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(ROOT), "tests", "fixtures", "ppt"))
sys.path.insert(0, ROOT)
import lo_compare  # noqa: E402
from benchtools import build_release_tessary, callgrind_total, headless_soffice  # noqa: E402
from ppt_records_bench import write_deck  # noqa: E402


def child_seconds(command):
    """The processor time (user + system) of command, run to its end."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def flat_listing(work, path, name):
    """lo_compare's listing of the deck at path, converted by LibreOffice in a folder of its own."""
    folder = os.path.join(work, "flat-" + name)
    os.makedirs(folder, exist_ok=True)
    subprocess.run(headless_soffice(work, "profile-flat") + ["--convert-to", "fodp", "--outdir", folder, path],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return lo_compare.listing(os.path.join(folder, os.path.splitext(os.path.basename(path))[0] + ".fodp"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--keep", help="make the decks in this folder and keep them")
    args = parser.parse_args()
    for tool in ("soffice", "valgrind"):
        if not shutil.which(tool):
            sys.exit("%s is not installed" % tool)
    tessary = build_release_tessary(os.path.dirname(ROOT))
    work = args.keep or tempfile.mkdtemp(prefix="ppt-save-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        decks = {}
        for slides in (300, 600):
            source = os.path.join(work, "deck%d.fodp" % slides)
            deck = os.path.join(work, "deck%d.ppt" % slides)
            if not os.path.exists(deck):
                write_deck(source, slides)
                subprocess.run(headless_soffice(work) + ["--convert-to", "ppt", "--outdir", work, source], check=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            decks[slides] = deck
        # The outputs say what their sources say.
        for slides, deck in decks.items():
            ours = os.path.join(work, "ours%d.ppt" % slides)
            subprocess.run([tessary, "convert", deck, ours], check=True)
            theirs_folder = os.path.join(work, "lo%d" % slides)
            os.makedirs(theirs_folder, exist_ok=True)
            subprocess.run(headless_soffice(work) + ["--convert-to", "ppt", "--outdir", theirs_folder, deck],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            expected = flat_listing(work, deck, "source%d" % slides)
            if flat_listing(work, ours, "ours%d" % slides) != expected:
                sys.exit("our save of the %d-slide deck does not read as its source" % slides)
            if flat_listing(work, os.path.join(theirs_folder, os.path.basename(deck)), "lo%d" % slides) != expected:
                print("LibreOffice's save of the %d-slide deck reads otherwise than its source" % slides)
        times = {slides: ([], []) for slides in decks}
        for _ in range(args.rounds):
            for slides, deck in decks.items():
                out = os.path.join(work, "round%d.ppt" % slides)
                times[slides][0].append(child_seconds([tessary, "convert", deck, out]))
                folder = os.path.join(work, "round-lo%d" % slides)
                os.makedirs(folder, exist_ok=True)
                times[slides][1].append(child_seconds(headless_soffice(work) +
                                                      ["--convert-to", "ppt", "--outdir", folder, deck]))
        for slides in decks:
            ours, theirs = statistics.median(times[slides][0]), statistics.median(times[slides][1])
            print("%d slides: tessary convert %.3f s, LibreOffice %.3f s, ratio %.1f (goal >= 20)"
                  % (slides, ours, theirs, theirs / ours))
        counts = []
        for slides in (300, 600):
            out = os.path.join(work, "callgrind%d.out" % slides)
            subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, tessary, "convert",
                            decks[slides], os.path.join(work, "cg%d.ppt" % slides)], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            counts.append(callgrind_total(out))
        print("instructions of one convert: %d and %d million; 600 against 300 slides: %.3f (goal <= 2.1)"
              % (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
        child = subprocess.Popen([tessary, "convert", decks[600], os.path.join(work, "peak.ppt")])
        _, status, usage = os.wait4(child.pid, 0)
        if status != 0:
            sys.exit("the convert for the peak memory failed")
        peak = usage.ru_maxrss * 1024
        size = os.path.getsize(decks[600])
        print("peak memory of the 600-slide convert: %.1f MB for a %.1f MB file: %.2f times (goal <= 4)"
              % (peak / 1e6, size / 1e6, peak / size))
        print("load average: %.2f %.2f %.2f" % os.getloadavg())
    finally:
        if not args.keep:
            shutil.rmtree(work)


if __name__ == "__main__":
    main()
