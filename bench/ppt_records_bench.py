#!/usr/bin/python3
"""Times reading the record streams of a slide show into records and writing them back
(bench_ppt_records_bench) against LibreOffice's conversion of the same deck and against the
fixtures' walker, does the same for the slides' timing trees alone against the walker's decoding
of those trees, and counts the instructions of twice the slides.

usage: bench/ppt_records_bench.py [--rounds R] [--keep DIR] [--trees]

Builds the benchmark in the Release tree (build/release) and makes three flat presentations of 1,
300 and 600 slides (a title and a text placeholder, a rectangle, an ellipse, an 8 x 8 PNG and notes
on each slide, and two animations: the rectangle fading in on a click, the ellipse flying in from
the left with it), saved as .ppt by LibreOffice headless. Then, R rounds (9 by default) in turn:
  ours      the benchmark's processor time for one read and write of the 300-slide deck's two
            streams (Google Benchmark's cpu_time, the decks read from their compound files first)
  soffice   `soffice --headless --convert-to odp` of the 300-slide deck, the processor time of its
            process and the processes it waited for, less the same for the one-slide deck (its
            start-up); goal: at least 20 times ours. Where LibreOffice's start-up costs as much as
            300 slides and varies by more (it did on a shared machine whose page faults are dear),
            the difference is mostly noise, so the 600-slide deck is converted too and half of its
            time less the start-up is printed beside it as a second estimate of 300 slides' work
  walker    tests/fixtures/ppt/ppt_walk.py's listing of the same deck, in this process's processor
            time (it makes no records: its ratio is printed without a goal)
Then R rounds of the timing trees alone (with --trees, these alone, without LibreOffice):
  trees     the benchmark's processor time for reading each slide's timing tree of the 300-slide
            deck (every time node that stands inside no other) as a time node container and
            writing it back, against ppt_walk.decode_time_tree over the same trees in this process
            (the trees found beforehand, untimed); goal: the walker at least 10 times ours
  floor     the same trees read and written as one object per record, containers holding their
            children and atoms their bytes, nothing decoded (PPTTimingTreesFloor): the record
            machinery's share, which no work on the animation records goes under
and prints the medians and ratios, the load average, the deck's record count (the walker's headers)
and stream size. Finally callgrind counts the instructions of one read and write of each deck
(roundTripPPTBenchDeck alone) and of the timing trees alone (roundTripPPTBenchTrees); goal: 600
slides at most 2.1 times 300, each.
Not run by CI.
"""
import argparse
import base64
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "ppt"))
import olefile  # noqa: E402
import ppt_walk  # noqa: E402
from benchtools import benchmark_cpu_seconds, build_release_bench, headless_soffice  # noqa: E402
from doc_read_bench import processor_seconds  # noqa: E402
from make_fixtures import animation_effect, appear, fly_in, png_8x8  # noqa: E402

HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document'
        ' xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"'
        ' xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"'
        ' xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"'
        ' xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"'
        ' xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"'
        ' xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"'
        ' xmlns:anim="urn:oasis:names:tc:opendocument:xmlns:animation:1.0"'
        ' xmlns:smil="urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0"'
        ' office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">\n'
        '<office:master-styles><style:master-page style:name="Default"/></office:master-styles>\n'
        '<office:body><office:presentation>\n')
TAIL = '</office:presentation></office:body>\n</office:document>\n'


def animations(n):
    """The slide's timing: its rectangle fading in on a click and its ellipse flying in with it."""
    return ('<anim:par presentation:node-type="timing-root"><anim:seq presentation:node-type="main-sequence">'
            + animation_effect("on-click", "entrance", "ooo-entrance-fade-in", appear("r%d" % n)
                               + '<anim:transitionFilter smil:dur="0.5s" smil:targetElement="r%d" smil:type="fade"'
                               ' smil:subtype="crossfade"/>' % n)
            + animation_effect("with-previous", "entrance", "ooo-entrance-fly-in", fly_in("e%d" % n, "0-width/2", "y"))
            + '</anim:seq></anim:par>')


def write_deck(path, slides):
    picture = base64.b64encode(png_8x8()).decode("ascii")
    with open(path, "w", encoding="utf-8") as out:
        out.write(HEAD)
        for n in range(slides):
            out.write(
                '<draw:page draw:name="s%d" draw:master-page-name="Default">'
                '<draw:frame presentation:class="title" svg:x="2cm" svg:y="1cm" svg:width="24cm" svg:height="3cm">'
                '<draw:text-box><text:p>Slide %d</text:p></draw:text-box></draw:frame>'
                '<draw:frame presentation:class="outline" svg:x="2cm" svg:y="5cm" svg:width="14cm" svg:height="9cm">'
                '<draw:text-box><text:p>Point one of slide %d</text:p><text:p>Point two</text:p></draw:text-box>'
                '</draw:frame>'
                '<draw:custom-shape draw:id="r%d" xml:id="r%d" svg:x="17cm" svg:y="5cm" svg:width="4cm"'
                ' svg:height="3cm"><draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="rectangle"/>'
                '</draw:custom-shape>'
                '<draw:custom-shape draw:id="e%d" xml:id="e%d" svg:x="22cm" svg:y="5cm" svg:width="4cm"'
                ' svg:height="3cm"><draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="ellipse"/>'
                '</draw:custom-shape>'
                '<draw:frame svg:x="17cm" svg:y="10cm" svg:width="2cm" svg:height="2cm"><draw:image>'
                '<office:binary-data>%s</office:binary-data></draw:image></draw:frame>%s'
                '<presentation:notes><draw:frame presentation:class="notes" svg:x="2cm" svg:y="12cm" svg:width="17cm"'
                ' svg:height="10cm"><draw:text-box><text:p>Notes of slide %d</text:p></draw:text-box></draw:frame>'
                '</presentation:notes></draw:page>\n' % (n, n + 1, n + 1, n, n, n, n, picture, animations(n), n + 1))
        out.write(TAIL)


def ours_seconds(bench, work, name="PPTRecordsRoundTrip"):
    return benchmark_cpu_seconds(bench, name + "/300", {"PPT_RECORDS_BENCH_DIR": work})


def walker_seconds(path):
    ole = olefile.OleFileIO(path)
    start = time.process_time()
    ppt_walk.listing(ole)
    return time.process_time() - start


def time_trees(path):
    """(offset, length) of every time node of the document stream that stands inside no other, as
    the walker's listing takes them."""
    data = olefile.OleFileIO(path).openstream("PowerPoint Document").read()
    found = []
    ppt_walk.headers(data, 0, len(data), 0, found)
    trees, tree_end = [], 0
    for item in found:
        if item[0] != "overrun" and item[4] == 0xF144 and item[0] >= tree_end:
            trees.append((item[0], item[5]))
            tree_end = item[0] + 8 + item[5]
    return data, trees


def walker_tree_seconds(path):
    data, trees = time_trees(path)
    start = time.process_time()
    for at, length in trees:
        ppt_walk.decode_time_tree(data, at, length)
    return time.process_time() - start


def callgrind_instructions(bench, work, slides, once="--once", function="roundTripPPTBenchDeck"):
    # Imported here, not at the top: the timed yardstick runs this script too.
    from benchtools import callgrind_total
    output = os.path.join(work, "callgrind.%s.%d" % (once.strip("-"), slides))
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + output,
                    "--toggle-collect=*%s*" % function, bench, once, str(slides)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=dict(os.environ, PPT_RECORDS_BENCH_DIR=work))
    return callgrind_total(output)


def trees_report(bench, work, deck, rounds):
    load_before = os.getloadavg()[0]
    ours, floor, walker = [], [], []
    for _ in range(rounds):
        ours.append(ours_seconds(bench, work, "PPTTimingTreesRoundTrip"))
        floor.append(ours_seconds(bench, work, "PPTTimingTreesFloor"))
        walker.append(walker_tree_seconds(deck))
    load_after = os.getloadavg()[0]
    _, trees = time_trees(deck)
    print("timing trees of 300 slides: %d trees, %d bytes; medians of %d rounds, load average %.1f before, %.1f after"
          % (len(trees), sum(8 + n for _, n in trees), rounds, load_before, load_after))
    ours_median, floor_median, walker_median = (statistics.median(v) for v in (ours, floor, walker))
    print("%-44s %10s %9s %7s" % ("", "seconds", "walker /", "goal"))
    print("%-44s %10.5f %9.1f %7s" % ("ours: read and write the timing trees", ours_median,
                                     walker_median / ours_median, ">= 10"))
    print("%-44s %10.5f %9.1f %7s" % ("floor: one kept object per record", floor_median,
                                     walker_median / floor_median, ""))
    print("%-44s %10.5f" % ("ppt_walk.decode_time_tree of the same trees", walker_median))
    counts = {}
    for once, function in (("--once-trees", "roundTripPPTBenchTrees"), ("--once-floor", "roundTripPPTBenchTreesFloor")):
        counts[once] = [callgrind_instructions(bench, work, n, once, function) for n in (300, 600)]
    small, large = counts["--once-trees"]
    print("callgrind, the timing trees: %d instructions for 300 slides, %d for 600: %.3f (goal <= 2.1)" %
          (small, large, large / small))
    print("callgrind, their floor: %d for 300 slides, %d for 600" % tuple(counts["--once-floor"]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--keep", help="make the decks in this folder and keep them")
    parser.add_argument("--trees", action="store_true", help="time the timing trees alone")
    args = parser.parse_args()
    for tool in ("soffice", "valgrind"):
        if not shutil.which(tool):
            sys.exit("%s is needed" % tool)
    bench = build_release_bench(ROOT, "bench_ppt_records_bench")
    work = args.keep or tempfile.mkdtemp(prefix="pptbench-")
    os.makedirs(work, exist_ok=True)
    soffice = headless_soffice(work)
    try:
        decks = {n: os.path.join(work, "deck-%d.ppt" % n) for n in (1, 300, 600)}
        missing = [n for n, path in decks.items() if not os.path.exists(path)]
        if missing:
            for n in missing:
                write_deck(os.path.join(work, "deck-%d.fodp" % n), n)
            subprocess.run(soffice + ["--convert-to", "ppt", "--outdir", work] +
                           [os.path.join(work, "deck-%d.fodp" % n) for n in missing], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        lo_dir = os.path.join(work, "odp")
        os.makedirs(lo_dir, exist_ok=True)
        to_odp = soffice + ["--convert-to", "odp", "--outdir", lo_dir]
        processor_seconds(to_odp + [decks[1]], work)  # a fresh profile's first start sets it up
        load_before = os.getloadavg()[0]
        if args.trees:
            trees_report(bench, work, decks[300], args.rounds)
            return
        ours, lo, lo_double, lo_start, walker = [], [], [], [], []
        for _ in range(args.rounds):
            ours.append(ours_seconds(bench, work))
            lo.append(processor_seconds(to_odp + [decks[300]], work))
            lo_start.append(processor_seconds(to_odp + [decks[1]], work))
            lo_double.append(processor_seconds(to_odp + [decks[600]], work))
            walker.append(walker_seconds(decks[300]))
        load_after = os.getloadavg()[0]
        ours_median = statistics.median(ours)
        lo_net = statistics.median(lo) - statistics.median(lo_start)
        lo_half = (statistics.median(lo_double) - statistics.median(lo_start)) / 2
        walker_median = statistics.median(walker)
        listing = ppt_walk.listing(olefile.OleFileIO(decks[300]))
        headers = sum(1 for line in listing if line.startswith("header "))
        document = olefile.OleFileIO(decks[300]).get_size("PowerPoint Document")
        print("deck of 300 slides: %d record headers in its streams, a document stream of %d bytes" % (headers, document))
        print("processor time (user + system), medians of %d rounds; load average %.1f before, %.1f after" %
              (args.rounds, load_before, load_after))
        print("%-44s %10s %9s %7s" % ("", "seconds", "ratio", "goal"))
        print("%-44s %10.5f %9s %7s" % ("ours: read and write both streams", ours_median, "1", ""))
        print("%-44s %10.3f %9.0f %7s" % ("soffice --convert-to odp, less its start-up", lo_net,
                                         lo_net / ours_median, ">= 20"))
        print("%-44s %10.3f %9.0f %7s" % ("  the same, half of 600 slides' less start-up", lo_half,
                                         lo_half / ours_median, ""))
        print("%-44s %10.3f %9s %7s" % ("  (its start-up: the one-slide deck)", statistics.median(lo_start), "", ""))
        print("%-44s %10.3f %9s %7s" % ("  (the 300-slide deck whole)", statistics.median(lo), "", ""))
        print("%-44s %10.3f %9s %7s" % ("  (the 600-slide deck whole)", statistics.median(lo_double), "", ""))
        print("%-44s %10.5f %9.1f %7s" % ("ppt_walk.py listing", walker_median, walker_median / ours_median, ""))
        small = callgrind_instructions(bench, work, 300)
        large = callgrind_instructions(bench, work, 600)
        print("callgrind: %d instructions for 300 slides, %d for 600: %.3f (goal <= 2.1)" % (small, large, large / small))
        trees_report(bench, work, decks[300], args.rounds)
    finally:
        if not args.keep:
            shutil.rmtree(work)


if __name__ == "__main__":
    main()
