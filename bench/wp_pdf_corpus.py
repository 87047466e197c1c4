#!/usr/bin/python3
"""Compares our PDFs of the layout corpus with LibreOffice's, per file and in sum.

usage: bench/wp_pdf_corpus.py [--tessary PATH] [--work DIR] [--only NAME] [--pages]

Every .docx and .doc of tests/fixtures/layout is converted with `tessary convert IN OUT.pdf`
(build/release by default). LibreOffice's PDF is the stored NAME.docx.pdf or NAME.doc.pdf beside
the input where make_corpus.py wrote one; otherwise (most .doc files) soffice --headless
--convert-to pdf writes it into WORK once and later runs reuse it.

Printed per file and in sum, the end-to-end gates of the word-processing PDF output:
- page counts equal (goal 90 per cent of files);
- page text: whitespace-normalised pdftotext -f N -l N, difflib ratio at least 0.98 (goal 95 per
  cent of pages);
- word positions on the pages whose text matches: the words both pages share in order (difflib's
  matching blocks over the words), x within 1 pt and baseline within 3 pt (goal 95 per cent);
- pdffonts lists only embedded fonts.
A baseline is taken from poppler's word box (pdftotext -bbox): LibreOffice writes Ascent 0 and
Descent 0, so poppler puts 0.95 of the size above the baseline and 0.35 below it; we write the
face's ascent and descent, read here from our PDF's font descriptors (the corpus's faces differ by
less than 0.1 pt in where that puts the baseline). With --pages each page's ratio and the median
baseline offset (ours minus LibreOffice's) of its shared words are printed too.
"""
import argparse
import difflib
import glob
import os
import re
import statistics
import subprocess
import sys
import zlib

from benchtools import headless_soffice
from wp_pdf_bench import embedded_only, page_count, page_ratio

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "tests", "fixtures", "layout")
X_TOLERANCE, BASELINE_TOLERANCE = 1.0, 3.0
WORD_BOX = re.compile(r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="[-\d.]+" yMax="([-\d.]+)">([^<]*)</word>')


def below_baseline_share(pdf):
    """The share of a poppler word box that lies below the baseline, from the PDF's font
    descriptors (0.35 / 1.3 where they give Ascent and Descent 0, as LibreOffice's do)."""
    data = open(pdf, "rb").read()
    texts = [data]
    for stream in re.finditer(rb"stream\r?\n", data):
        try:
            texts.append(zlib.decompressobj().decompress(data[stream.end():stream.end() + 200000]))
        except zlib.error:
            pass
    shares = []
    for text in texts:
        for ascent, descent in re.findall(rb"/Ascent\s+(-?[\d.]+)\s+/Descent\s+(-?[\d.]+)", text):
            ascent, descent = abs(float(ascent)) / 1000, abs(float(descent)) / 1000
            if 0 < ascent < 3:
                shares.append(descent / (ascent + descent))
    return statistics.mean(shares) if shares else 0.35 / 1.3


def page_words(pdf, n, share):
    xhtml = subprocess.run(["pdftotext", "-bbox", "-f", str(n), "-l", str(n), pdf, "-"], check=True,
                           capture_output=True, text=True).stdout
    return [(word, float(x), float(y_max) - (float(y_max) - float(y_min)) * share)
            for x, y_min, y_max, word in WORD_BOX.findall(xhtml)]


def theirs_pdf(path, work):
    stored = path + ".pdf"
    if os.path.exists(stored):
        return stored
    out_dir = os.path.join(work, "theirs", os.path.splitext(os.path.basename(path))[1][1:])
    made = os.path.join(out_dir, os.path.splitext(os.path.basename(path))[0] + ".pdf")
    if not os.path.exists(made):
        os.makedirs(out_dir, exist_ok=True)
        subprocess.run(headless_soffice(work) + ["--convert-to", "pdf", "--outdir", out_dir, path], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not os.path.exists(made):
        raise SystemExit("LibreOffice wrote no PDF for " + path)
    return made


def compare(path, tessary, work, show_pages):
    name = os.path.basename(path)
    mine = os.path.join(work, "ours", name + ".pdf")
    os.makedirs(os.path.dirname(mine), exist_ok=True)
    subprocess.run([tessary, "convert", path, mine, "-q"], check=True)
    other = theirs_pdf(path, work)
    a, b = page_count(mine), page_count(other)
    ours_share, theirs_share = below_baseline_share(mine), 0.35 / 1.3
    row = {"counts": (a, b), "pages": 0, "matching": 0, "words": 0, "placed": 0, "fonts": embedded_only(mine)}
    for n in range(1, min(a, b) + 1):
        ratio = page_ratio(mine, other, n)
        row["pages"] += 1
        ours_words, their_words = page_words(mine, n, ours_share), page_words(other, n, theirs_share)
        matcher = difflib.SequenceMatcher(None, [w[0] for w in ours_words], [w[0] for w in their_words],
                                          autojunk=False)
        offsets = []
        for block in matcher.get_matching_blocks():
            for k in range(block.size):
                mine_word, their_word = ours_words[block.a + k], their_words[block.b + k]
                offsets.append((mine_word[1] - their_word[1], mine_word[2] - their_word[2]))
        if ratio >= 0.98:
            row["matching"] += 1
            row["words"] += len(offsets)
            row["placed"] += sum(abs(dx) <= X_TOLERANCE and abs(dy) <= BASELINE_TOLERANCE for dx, dy in offsets)
        if show_pages:
            dy = statistics.median(o[1] for o in offsets) if offsets else float("nan")
            print("    page %3d  ratio %.3f  baseline ours - theirs (median of %d words) %+.2f pt" %
                  (n, ratio, len(offsets), dy))
    print("%-26s pages %3d / %3d  text >= 0.98 on %3d of %3d  words placed %5d of %5d  fonts embedded: %s" %
          (name, a, b, row["matching"], row["pages"], row["placed"], row["words"], "yes" if row["fonts"] else "no"))
    return row


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tessary", default=os.path.join(ROOT, "build", "release", "cli", "tessary"))
    parser.add_argument("--work", default="/tmp/wp-pdf-corpus")
    parser.add_argument("--only")
    parser.add_argument("--pages", action="store_true")
    args = parser.parse_args()
    corpus = sorted(glob.glob(os.path.join(CORPUS, "*.docx")) + glob.glob(os.path.join(CORPUS, "*.doc")))
    if args.only:
        corpus = [p for p in corpus if args.only in os.path.basename(p)]
    rows = [compare(path, args.tessary, args.work, args.pages) for path in corpus]
    equal = sum(r["counts"][0] == r["counts"][1] for r in rows)
    pages, matching = sum(r["pages"] for r in rows), sum(r["matching"] for r in rows)
    words, placed = sum(r["words"] for r in rows), sum(r["placed"] for r in rows)
    print("page counts equal for %d of %d files (goal 90 %%); text on %d of %d pages (%.1f %%, goal 95 %%); "
          "words placed %d of %d on those pages (%.1f %%, goal 95 %%); fonts embedded in %d of %d" %
          (equal, len(rows), matching, pages, 100.0 * matching / max(pages, 1), placed, words,
           100.0 * placed / max(words, 1), sum(r["fonts"] for r in rows), len(rows)))


if __name__ == "__main__":
    sys.exit(main())
