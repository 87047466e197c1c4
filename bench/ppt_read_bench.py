#!/usr/bin/python3
"""Times `tessary cat big.ppt` against LibreOffice's conversion of the same slide show to a flat
presentation, counts our instructions for twice the slides, and measures our peak memory against
the file's size.

usage: bench/ppt_read_bench.py [--rounds R] [--keep DIR] [--no-callgrind]

Builds the Release program (build/release) and writes flat presentations of 1, 300 and 600 slides,
each slide a title, a bulleted body of three points, a rectangle and an ellipse with a line of
text each, and notes, which LibreOffice saves as .ppt. Our text of each deck is first checked
equal to what tests/fixtures/ppt/fodp_text.py draws from LibreOffice's flat export of the .ppt.
Then, R rounds (7 by default), `tessary cat` of the 300- and 600-slide decks in turn, and three
rounds of `soffice --headless --convert-to fodp` of each deck and of the one-slide deck (its
start-up); the times are processor time, user + system, of each process and those it waited for,
as wait4 reports them. The script prints the medians, the ratios (LibreOffice / ours; goal at
least 20), the same with LibreOffice's start-up taken off, the load average, our peak memory
(GNU time) of the 600-slide deck against its size (goal at most 4) beside our peak of the one-slide
deck (the program's own) and beside the floor, the peak of bench_ppt_open_bench --once 600 (the
same deck opened into the presentation, nothing printed; built in the Release tree), and, unless
--no-callgrind, callgrind's instructions of the whole `tessary cat` for 600 against 300 slides
(goal at most 2.1).
Not run by CI.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "ppt"))
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "pptx"))
from benchtools import build_release_bench, callgrind_total, headless_soffice  # noqa: E402
from convert_bench import build_tessary, peak_memory, processor_seconds  # noqa: E402

PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else "python3"
FODP_TEXT = os.path.join(ROOT, "tests", "fixtures", "ppt", "fodp_text.py")
WORDS = ("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma "
         "tau upsilon phi chi psi omega").split()


def words(n, count):
    return " ".join(WORDS[(n * 5 + i * 7) % len(WORDS)] for i in range(count))


def slide(n):
    import make_lo_fixtures
    points = "".join("<text:list-item><text:p>Point %d of slide %d: %s</text:p></text:list-item>" % (p, n, words(n + p, 6))
                     for p in range(1, 4))
    return ('<draw:page draw:name="page%d" draw:master-page-name="Default" '
            'presentation:presentation-page-layout-name="AL1T1">%s'
            '<draw:frame draw:layer="layout" presentation:style-name="Default-outline1" presentation:class="outline" '
            'svg:x="1cm" svg:y="5cm" svg:width="14cm" svg:height="10cm"><draw:text-box><text:list>%s</text:list>'
            '</draw:text-box></draw:frame>'
            '<draw:rect svg:x="16cm" svg:y="5cm" svg:width="8cm" svg:height="3cm"><text:p>Box %d: %s</text:p>'
            '</draw:rect>'
            '<draw:ellipse svg:x="16cm" svg:y="10cm" svg:width="8cm" svg:height="3cm"><text:p>Ring %d: %s</text:p>'
            '</draw:ellipse>%s</draw:page>\n'
            % (n, make_lo_fixtures.title("Slide %d: %s" % (n, words(n, 3))), points, n, words(n + 4, 3), n,
               words(n + 5, 3), make_lo_fixtures.notes("Notes of slide %d: %s" % (n, words(n + 6, 8)))))


def peak_memory_env(command, cwd, env):
    """Peak resident memory (KiB) of one run of command in the environment env, by GNU time."""
    with tempfile.NamedTemporaryFile("r", suffix=".peak") as report:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + command, cwd=cwd, env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return int(report.read().split()[-1])


def make_deck(work, slides):
    """The .ppt of a deck of that many slides, made once in work."""
    import make_lo_fixtures
    deck = os.path.join(work, "deck%d.ppt" % slides)
    if not os.path.exists(deck):
        source = os.path.join(work, "deck%d.fodp" % slides)
        with open(source, "w", encoding="utf-8") as out:
            out.write(make_lo_fixtures.HEAD + "".join(slide(n) for n in range(1, slides + 1)) + make_lo_fixtures.TAIL)
        subprocess.run(headless_soffice(work, "profile-make") + ["--convert-to", "ppt", "--outdir", work, source],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not os.path.exists(deck):
            sys.exit("LibreOffice made no %s: is LibreOffice Impress installed?" % deck)
    return deck


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--keep", help="make the decks in this folder and keep them")
    parser.add_argument("--no-callgrind", action="store_true")
    args = parser.parse_args()
    if not shutil.which("soffice"):
        sys.exit("soffice is needed as a yardstick")
    tessary = build_tessary()
    work = args.keep or tempfile.mkdtemp(prefix="ppt-read-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        decks = {slides: make_deck(work, slides) for slides in (1, 300, 600)}
        soffice = headless_soffice(work)
        lo_out = os.path.join(work, "lo")
        os.makedirs(lo_out, exist_ok=True)
        lo = {slides: soffice + ["--convert-to", "fodp", "--outdir", lo_out, deck] for slides, deck in decks.items()}
        # The first start of a fresh profile sets it up; that run is not counted. Its exports are
        # what our text is checked against.
        for slides in decks:
            subprocess.run(lo[slides], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for slides, deck in decks.items():
            flat = os.path.join(lo_out, "deck%d.fodp" % slides)
            theirs = subprocess.run([PYTHON, FODP_TEXT, flat], check=True, capture_output=True).stdout
            ours = subprocess.run([tessary, "cat", deck], check=True, capture_output=True).stdout
            if ours != theirs:
                sys.exit("our text of the %d-slide deck differs from fodp_text.py's" % slides)
        print("our text of each deck equals fodp_text.py's of LibreOffice's export (%d, %d and %d lines)" %
              tuple(len(subprocess.run([tessary, "cat", decks[s]], check=True, capture_output=True).stdout.splitlines())
                    for s in (1, 300, 600)))
        load_before = os.getloadavg()
        ours = {300: [], 600: []}
        for _ in range(args.rounds):
            for slides in ours:
                ours[slides].append(processor_seconds([tessary, "cat", decks[slides]], work))
        office = {slides: [] for slides in decks}
        for _ in range(3):
            for slides in decks:
                office[slides].append(processor_seconds(lo[slides], work))
        load_after = os.getloadavg()
        start_up = statistics.median(office[1])
        print("processor time (user + system), medians of %d rounds (LibreOffice: 3); load average %.2f %.2f %.2f "
              "before, %.2f %.2f %.2f after" % ((args.rounds,) + load_before + load_after))
        print("LibreOffice's start-up (the one-slide deck): %.3f s" % start_up)
        print("%-8s %8s %10s %14s %8s %20s %6s" % ("slides", "size", "tessary", "LibreOffice", "ratio",
                                                   "less start-up", "goal"))
        for slides in (300, 600):
            mine, theirs = statistics.median(ours[slides]), statistics.median(office[slides])
            print("%-8d %6.2fMB %9.4fs %13.3fs %8.1f %20.1f %6s" % (
                slides, os.path.getsize(decks[slides]) / 1e6, mine, theirs, theirs / mine,
                (theirs - start_up) / mine, ">= 20"))
        size = os.path.getsize(decks[600])
        peak = max(peak_memory([tessary, "cat", decks[600]], work) for _ in range(3))
        small = max(peak_memory([tessary, "cat", decks[1]], work) for _ in range(3))
        print("our peak memory, 600 slides: %.1f MB for a %.2f MB file, %.2f times (goal <= 4); the one-slide "
              "deck's: %.1f MB (%.2f times the 600-slide file)" % (peak / 1024, size / 1e6, peak * 1024 / size,
                                                                   small / 1024, small * 1024 / size))
        # The floor: the same deck opened into the presentation and nothing printed.
        opener = build_release_bench(ROOT, "bench_ppt_open_bench")
        for slides in (1, 600):
            linked = os.path.join(work, "deck-%d.ppt" % slides)
            if not os.path.exists(linked):
                os.symlink(decks[slides], linked)
        env = dict(os.environ, PPT_OPEN_BENCH_DIR=work)
        opened = max(peak_memory_env([opener, "--once", "600"], work, env) for _ in range(3))
        print("the floor, the deck opened alone (bench_ppt_open_bench --once 600): %.1f MB, %.2f times the file" %
              (opened / 1024, opened * 1024 / size))
        if not args.no_callgrind and shutil.which("valgrind"):
            counts = []
            for slides in (300, 600):
                out = os.path.join(work, "callgrind%d.out" % slides)
                subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, tessary, "cat",
                                decks[slides]], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                counts.append(callgrind_total(out))
            print("instructions of tessary cat: %d and %d million; 600 against 300 slides: %.3f (goal <= 2.1)" %
                  (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    finally:
        if not args.keep:
            shutil.rmtree(work)


if __name__ == "__main__":
    main()
