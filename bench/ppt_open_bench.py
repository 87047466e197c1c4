#!/usr/bin/python3
"""Times opening slide shows into a presentation (bench_ppt_open_bench) and, in the same run,
listing their persist objects against the fixtures' walker and decrypting against msoffcrypto-tool,
and counts the instructions of twice the slides.

usage: bench/ppt_open_bench.py [--rounds R] [--keep DIR]

Builds the benchmark in the Release tree (build/release), makes the decks of 300 and 600 slides of
bench/ppt_records_bench.py with LibreOffice headless, and an RC4 CryptoAPI copy of the 600-slide deck
(128-bit key, password "Bench 2026") with tests/fixtures/ppt/encrypt_ppt.py. Then, R rounds (5 by
default) in turn:
  list      the benchmark's processor time listing the 600-slide deck's persist objects (the
            compound file read, the user-edit chain walked, the directory merged, each object's
            record type read) against tests/fixtures/ppt/make_model_fixtures.py's persist listing of
            the same deck on ppt_walk.py's reading, in this process's processor time; goal: at
            least 10 times faster
  decrypt   the benchmark's processor time opening the encrypted deck by the file road (the
            password checked, every persist object and the pictures decrypted, the records read
            and the model built) against `msoffcrypto-tool -p PASSWORD` on the same file, the
            processor time of its process; goal: at least 10 times faster
  open      the benchmark's processor time opening each plain deck by the file road (the whole
            model built: every slide, notes page and master with its shapes and their text)
            against atom_texts below, which pulls the texts of every text atom out of the same
            file with olefile and struct, in this process's processor time; goal: at least 10
            times faster. The texts the open finds (drawing objects holding text, counted by the
            benchmark's --texts) must be as many as the atoms' non-empty texts.
and prints the medians, ratios and the load average. Finally callgrind counts the instructions of
one open of each plain deck (openPPTBenchDeck alone); goal: 600 slides at most 2.1 times 300.
Not run by CI.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(ROOT), "tests", "fixtures", "ppt"))
sys.path.insert(0, ROOT)
import make_model_fixtures  # noqa: E402
import olefile  # noqa: E402
import ppt_walk  # noqa: E402
from benchtools import benchmark_cpu_seconds, build_release_bench, callgrind_total, headless_soffice  # noqa: E402
from doc_read_bench import processor_seconds  # noqa: E402
from ppt_records_bench import write_deck  # noqa: E402

PASSWORD = "Bench 2026"
TEXT_CHARS_ATOM, TEXT_BYTES_ATOM = 0x0FA0, 0x0FA8


def ours_seconds(bench, work, name):
    return benchmark_cpu_seconds(bench, name, {"PPT_OPEN_BENCH_DIR": work})


def walker_seconds(path):
    start = time.process_time()
    make_model_fixtures.persist_listing(path)
    return time.process_time() - start


def atom_texts(path):
    """The texts of the text atoms of the "PowerPoint Document" stream, in file order: UTF-16 of
    the chars atoms, Latin-1 of the bytes atoms, found by a plain walk of the record headers."""
    data = olefile.OleFileIO(path).openstream("PowerPoint Document").read()
    found = []
    ppt_walk.headers(data, 0, len(data), 0, found)
    texts = []
    for item in found:
        if item[0] == "overrun" or item[4] not in (TEXT_CHARS_ATOM, TEXT_BYTES_ATOM):
            continue
        body = data[item[0] + 8:item[0] + 8 + item[5]]
        texts.append(body.decode("utf-16-le", "replace") if item[4] == TEXT_CHARS_ATOM else body.decode("latin-1"))
    return texts


def atom_texts_seconds(path):
    start = time.process_time()
    atom_texts(path)
    return time.process_time() - start


def check_text_counts(bench, work, decks):
    for n, path in decks.items():
        theirs = sum(1 for text in atom_texts(path) if text)
        ours = int(subprocess.run([bench, "--texts", str(n)], check=True, capture_output=True, text=True,
                                  env=dict(os.environ, PPT_OPEN_BENCH_DIR=work)).stdout)
        print("texts of the %d-slide deck: %d drawing objects with text opened, %d non-empty text atoms" %
              (n, ours, theirs))
        if ours != theirs:
            sys.exit("the open and the atoms' texts do not find the same texts: the timings would not compare")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--keep", help="make the decks in this folder and keep them")
    args = parser.parse_args()
    for tool in ("soffice", "valgrind", "msoffcrypto-tool"):
        if not shutil.which(tool):
            sys.exit("%s is needed" % tool)
    bench = build_release_bench(os.path.dirname(ROOT), "bench_ppt_open_bench")
    work = args.keep or tempfile.mkdtemp(prefix="pptopen-")
    os.makedirs(work, exist_ok=True)
    try:
        decks = {n: os.path.join(work, "deck-%d.ppt" % n) for n in (300, 600)}
        missing = [n for n, path in decks.items() if not os.path.exists(path)]
        if missing:
            for n in missing:
                write_deck(os.path.join(work, "deck-%d.fodp" % n), n)
            subprocess.run(headless_soffice(work) + ["--convert-to", "ppt", "--outdir", work] +
                           [os.path.join(work, "deck-%d.fodp" % n) for n in missing], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        encrypted = os.path.join(work, "deck-600-rc4.ppt")
        subprocess.run([sys.executable, os.path.join(os.path.dirname(ROOT), "tests", "fixtures", "ppt",
                                                     "encrypt_ppt.py"), decks[600], encrypted, PASSWORD, "128"],
                       check=True)
        decrypted = os.path.join(work, "decrypted.ppt")
        check_text_counts(bench, work, decks)
        load_before = os.getloadavg()[0]
        ours_list, walker, ours_open, theirs_decrypt = [], [], [], []
        ours_plain = {n: [] for n in decks}
        texts_plain = {n: [] for n in decks}
        for _ in range(args.rounds):
            ours_list.append(ours_seconds(bench, work, "PPTListPersistObjects"))
            walker.append(walker_seconds(decks[600]))
            ours_open.append(ours_seconds(bench, work, "PPTOpenFile/600/1"))
            theirs_decrypt.append(processor_seconds(["msoffcrypto-tool", "-p", PASSWORD, encrypted, decrypted], work))
            for n, path in decks.items():
                ours_plain[n].append(ours_seconds(bench, work, "PPTOpenFile/%d/0" % n))
                texts_plain[n].append(atom_texts_seconds(path))
        load_after = os.getloadavg()[0]
        print("processor time, medians of %d rounds; load average %.1f before, %.1f after" %
              (args.rounds, load_before, load_after))
        for label, ours, theirs, yardstick in (
                ("listing the 600-slide deck's persist objects", ours_list, walker, "ppt_walk.py"),
                ("opening the encrypted 600-slide deck", ours_open, theirs_decrypt, "msoffcrypto-tool"),
                ("opening the 300-slide deck", ours_plain[300], texts_plain[300], "atom texts"),
                ("opening the 600-slide deck", ours_plain[600], texts_plain[600], "atom texts")):
            print("%-46s ours %.5f s, %s %.5f s: %.1f times (goal >= 10)" % (
                label, statistics.median(ours), yardstick, statistics.median(theirs),
                statistics.median(theirs) / statistics.median(ours)))
        counts = {}
        for n in (300, 600):
            output = os.path.join(work, "callgrind.%d" % n)
            subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + output,
                            "--toggle-collect=*openPPTBenchDeck*", bench, "--once", str(n)], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           env=dict(os.environ, PPT_OPEN_BENCH_DIR=work))
            counts[n] = callgrind_total(output)
        print("callgrind: %d instructions for 300 slides, %d for 600: %.3f (goal <= 2.1)" %
              (counts[300], counts[600], counts[600] / counts[300]))
    finally:
        if not args.keep:
            shutil.rmtree(work)


if __name__ == "__main__":
    main()
