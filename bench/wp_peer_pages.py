#!/usr/bin/python3
"""Our page counts and words of the peer folder's documents against LibreOffice's PDFs of them.

usage: bench/wp_peer_pages.py [--tessary PATH] [--peer DIR] [--work DIR] [--only TEXT] [--jobs N]
                              [--address-cap BYTES] [--ink] [--references DIR] [--candidates DIR]

Every .docx and .doc under PEER/files that has LibreOffice's PDF beside it (PEER/libreoffice/KIND/
SOURCE/NAME.lo.pdf) is converted with `tessary convert IN OUT.pdf` (build/release by default),
each run bounded to 120 s and 4 GB of address space, so that a runaway layout is counted, not
waited for (--address-cap 0 lifts the second, for a sanitizer build, whose shadow memory alone
reserves more). Printed per file: our pages, LibreOffice's, and the words of the whole document
(pdftotext's words as a multiset, the share both hold of the larger of the two); then, per kind
and pooled, and per kind again over the files read (those refused with a named cause set
apart): files whose page counts are equal, files over twice LibreOffice's count, the pages in
sum, and the pooled word similarity. With --ink, each pair of pages rasterised at 50 dpi is
matched as the slide bench does (slide_pdf_corpus.ink_match: dark pixels within 1.5 mm of the
other's, F1 of both directions): the file's median and, per kind, the median over all pages (a
page only one PDF has counts 0). A failed or timed-out conversion is listed with its cause and
counts as unequal. The whole folder is a measurement on demand, kept out of CI.

--references DIR takes the PDFs to measure against from DIR/KIND/SOURCE/NAME.lo.pdf (the stored
folder's layout; PEER/libreoffice by default), and the files measured are those with a PDF there.
--candidates DIR measures the PDFs DIR/KIND/SOURCE/NAME.lo.pdf (or NAME.pdf, as WORK holds ours)
in place of ours, running no program: with bench/peer_lo_here.py's folder of LibreOffice's PDFs
made on this machine, what the reference program itself reaches here. A candidate that is missing
counts as a failed conversion.
"""
import argparse
import collections
import concurrent.futures
import glob
import os
import re
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import slide_pdf_corpus  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MEMORY_CAP = 4000000000
TIME_CAP = 120


def page_count(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    found = re.search(r"^Pages:\s+(\d+)", info, re.M)
    return int(found.group(1)) if found else 0


def words_of(pdf):
    text = subprocess.run(["pdftotext", "-q", pdf, "-"], capture_output=True, text=True, errors="replace").stdout
    return collections.Counter(text.split())


def page_inks(mine, theirs, our_pages, their_pages, folder):
    # A page only one PDF has, or one that could not be rasterised, matches nothing.
    tag = os.path.basename(mine)
    ours = slide_pdf_corpus.grey_pages(mine, folder, tag + ".ours") if our_pages else []
    their = slide_pdf_corpus.grey_pages(theirs, folder, tag + ".theirs")
    inks = [slide_pdf_corpus.ink_match(a, b) for a, b in zip(ours, their)]
    return inks + [0.0] * (max(our_pages, their_pages) - len(inks))


def convert(path, tessary, work, address_cap, ink=False, candidates=None):
    kind, source, name = path.split(os.sep)[-3:]
    theirs = os.path.join(REFERENCES, kind, source, name + ".lo.pdf")
    os.makedirs(os.path.join(work, kind, source), exist_ok=True)
    if candidates:
        mine = slide_pdf_corpus.candidate(candidates, kind, source, name)
        failure = None if os.path.exists(mine) else "no candidate PDF"
        stderr = ""
    else:
        mine = os.path.join(work, kind, source, name + ".pdf")
        if os.path.exists(mine):
            os.remove(mine)
        command = [tessary, "convert", path, mine, "-q"]
        if address_cap:
            command = ["prlimit", "--as=%d" % address_cap, "--"] + command
        try:
            run = subprocess.run(command, capture_output=True, text=True, errors="replace", timeout=TIME_CAP)
            failure = None if run.returncode == 0 else "exit %d: %s" % (run.returncode, run.stderr.strip()[:100])
            stderr = run.stderr.strip()
        except subprocess.TimeoutExpired:
            failure, stderr = "over %d s" % TIME_CAP, ""
    ours = page_count(mine) if failure is None and os.path.exists(mine) else 0
    their_words = words_of(theirs)
    our_words = words_of(mine) if ours else collections.Counter()
    shared = sum((their_words & our_words).values())
    their_pages = page_count(theirs)
    inks = page_inks(mine, theirs, ours, their_pages, os.path.join(work, kind, source)) if ink else []
    return {"kind": kind, "name": source + "/" + name, "ours": ours, "theirs": their_pages,
            "shared": shared, "larger": max(sum(their_words.values()), sum(our_words.values())),
            "failure": failure, "stderr": stderr, "inks": inks}


def refused(row):
    return bool(row["failure"]) and any(cause in row["stderr"] for cause in ("unsupported", "not supported",
                                                                                "damaged"))


def summary(label, rows):
    equal = sum(r["ours"] == r["theirs"] for r in rows)
    over = [r["name"] for r in rows if r["ours"] > 2 * r["theirs"]]
    shared, larger = sum(r["shared"] for r in rows), sum(r["larger"] for r in rows)
    inks = [i for r in rows for i in r["inks"]]
    print("%-6s page counts equal %3d of %3d (%.1f %%); over twice LibreOffice's %d; pages %d against %d; "
          "words %.4f%s" % (label, equal, len(rows), 100.0 * equal / max(len(rows), 1), len(over),
                            sum(r["ours"] for r in rows), sum(r["theirs"] for r in rows), shared / max(larger, 1),
                            "; ink median %.3f" % statistics.median(inks) if inks else ""))


def main():
    global REFERENCES
    parser = argparse.ArgumentParser()
    parser.add_argument("--tessary", default=os.path.join(ROOT, "build", "release", "cli", "tessary"))
    parser.add_argument("--peer", default=os.path.join(os.path.dirname(ROOT), "shared", "peer"))
    parser.add_argument("--work", default="/tmp/wp-peer-pages")
    parser.add_argument("--only")
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--address-cap", type=int, default=MEMORY_CAP)
    parser.add_argument("--ink", action="store_true")
    parser.add_argument("--references")
    parser.add_argument("--candidates")
    args = parser.parse_args()
    REFERENCES = args.references or os.path.join(args.peer, "libreoffice")
    paths = []
    for kind in ("docx", "doc"):
        for path in sorted(glob.glob(os.path.join(args.peer, "files", kind, "*", "*"))):
            source, name = path.split(os.sep)[-2:]
            if os.path.exists(os.path.join(REFERENCES, kind, source, name + ".lo.pdf")):
                paths.append(path)
    if args.only:
        paths = [p for p in paths if args.only in p]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        rows = list(pool.map(lambda p: convert(p, args.tessary, args.work, args.address_cap, args.ink,
                                               args.candidates), paths))
    for r in rows:
        note = "  " + r["failure"] if r["failure"] else ""
        mark = "" if r["ours"] == r["theirs"] else "  *"
        ink = "  ink %.3f" % statistics.median(r["inks"]) if r["inks"] else ""
        print("%-5s %-48s pages %5d / %3d  words %.3f%s%s%s" % (r["kind"], r["name"][:48], r["ours"], r["theirs"],
                                                             r["shared"] / max(r["larger"], 1), ink, mark, note))
        for line in r["stderr"].splitlines()[:3]:
            print("      stderr: " + line[:150])
    for kind in ("docx", "doc"):
        summary(kind, [r for r in rows if r["kind"] == kind])
    summary("pooled", rows)
    # A file refused with its cause named (an older format, damage, a format not read) is a
    # verdict, not a page left out: the figures over the files read set those apart.
    read = [r for r in rows if not refused(r)]
    print("files read (refused with a cause set apart: %s)" % (", ".join(r["name"] for r in rows if refused(r))
                                                             or "none"))
    for kind in ("docx", "doc"):
        summary(kind + "/r", [r for r in read if r["kind"] == kind])


if __name__ == "__main__":
    sys.exit(main())
