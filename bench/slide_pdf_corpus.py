#!/usr/bin/python3
"""Compares our PDFs and text of the decks in the shared peer folder with LibreOffice's.

usage: bench/slide_pdf_corpus.py [--tessary PATH] [--peer DIR] [--work DIR] [--only TEXT] [--files]
                                 [--no-ink] [--references DIR] [--candidates DIR]

Every .pptx and .ppt of PEER/files (../shared/peer beside the repository by default) that has
LibreOffice's PDF beside it (PEER/libreoffice/KIND/SOURCE/NAME.lo.pdf) is converted with
`tessary convert IN OUT.pdf` (build/release by default) into WORK; every deck with LibreOffice's
text (NAME.lo.txt) is read with `tessary cat`. Printed per kind, and per file with --files:
- pages equal: our PDF has as many pages as LibreOffice's (goal 100 per cent);
- words: pooled over the kind, the words of LibreOffice's pages (pdftotext) that ours hold too,
  counted as multisets, over LibreOffice's (goal 0.99); --files adds per deck the words of ours
  that LibreOffice's do not hold ("extra");
- ink: each page pair rasterised by pdftoppm at 50 dpi in grey, the dark pixels (below 128) of
  each matched within 1.5 mm (3 pixels) of the other's, F1 of the two shares; the median over the
  kind's pages (goal 0.95);
- bytes: our PDF's size over LibreOffice's, median and largest (goals 1.2 and 2);
- cat: the words of LibreOffice's text that `tessary cat` prints too, pooled, over LibreOffice's
  (goal 0.995); and the words ours prints that LibreOffice's text does not ("extra"), with those
  that the deck's SmartArt diagrams and slide footers hold set apart, as LibreOffice's text leaves
  out footers and the diagrams it cannot lay out itself.
A file that fails to convert counts as no pages and no words. Each deck is converted with
SOURCE_DATE_EPOCH set to the creation date of LibreOffice's PDF (and TZ=UTC), so that its fields
that show today's date show the day LibreOffice showed. Not run by CI.

--references DIR takes the PDFs to measure against from DIR/KIND/SOURCE/NAME.lo.pdf (the stored
folder's layout; PEER/libreoffice by default; the text for cat stays PEER's), and the decks
measured are those with a PDF there. --candidates DIR measures the PDFs DIR/KIND/SOURCE/NAME.lo.pdf
(or NAME.pdf) in place of ours, running no program, and cat is not measured: with
bench/peer_lo_here.py's folder of LibreOffice's PDFs made on this machine, what the reference
program itself reaches here. A candidate that is missing counts as a failed conversion.
"""
import argparse
import collections
import glob
import os
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORD = re.compile(r"\w+", re.UNICODE)


def run(command, timeout=120, env=None):
    try:
        return subprocess.run(command, capture_output=True, timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        return None


def made_at(pdf):
    """The environment that makes our "now" the creation date of a PDF (pdfinfo -isodates), or
    none where it gives none."""
    done = run(["pdfinfo", "-isodates", pdf])
    found = re.search(rb"^CreationDate:\s+(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)(Z|[+-]\d\d:?\d\d)?",
                      done.stdout, re.M) if done and done.returncode == 0 else None
    if not found:
        return None
    import calendar
    fields = [int(found.group(i)) for i in range(1, 7)]
    seconds = calendar.timegm(tuple(fields) + (0, 0, 0))
    zone = found.group(7)
    if zone and zone != b"Z":
        sign = -1 if zone[:1] == b"-" else 1
        digits = zone[1:].replace(b":", b"")
        seconds -= sign * (int(digits[:2]) * 3600 + int(digits[2:]) * 60)
    return dict(os.environ, SOURCE_DATE_EPOCH=str(seconds), TZ="UTC")


def page_count(pdf):
    done = run(["pdfinfo", pdf])
    if not done or done.returncode != 0:
        return 0
    found = re.search(rb"^Pages:\s+(\d+)", done.stdout, re.M)
    return int(found.group(1)) if found else 0


def words_of(text):
    return collections.Counter(w.lower() for w in WORD.findall(text))


PLACEHOLDER = re.compile(rb'<p:ph\b[^>]*\btype="(ftr|dt|sldNum)"')
TEXT = re.compile(rb"<a:t>([^<]*)</a:t>")


def set_apart_words(deck):
    """The words of a .pptx that LibreOffice's text leaves out and ours prints: its SmartArt
    diagrams' (their data and drawings) and its footers' (the footer, date and slide-number
    placeholders of its slides, layouts and masters), counted as often as the parts hold them."""
    import html
    import zipfile
    words = collections.Counter()
    try:
        package = zipfile.ZipFile(deck)
    except (OSError, zipfile.BadZipFile):
        return words
    with package:
        for part in package.namelist():
            if not part.endswith(".xml"):
                continue
            if part.startswith("ppt/diagrams/") and re.search(r"/(data|drawing)\d*\.xml$", part):
                texts = TEXT.findall(package.read(part))
            elif re.match(r"ppt/(slides|slideLayouts|slideMasters)/[^/]+\.xml$", part):
                texts = []
                for shape in re.split(rb"<p:sp>", package.read(part))[1:]:
                    if PLACEHOLDER.search(shape.split(b"</p:nvSpPr>")[0]):
                        texts += TEXT.findall(shape)
            else:
                continue
            for text in texts:
                words += words_of(html.unescape(text.decode("utf-8", "replace")))
    return words


def pdf_words(pdf):
    done = run(["pdftotext", "-q", pdf, "-"])
    return words_of(done.stdout.decode("utf-8", "replace")) if done and done.returncode == 0 else collections.Counter()


def shared(theirs, ours):
    return sum(min(n, ours[w]) for w, n in theirs.items())


def candidate(folder, kind, source, name):
    """A given PDF of a file in folder: as the stored folder names it, else as wp_peer_pages's WORK
    names ours."""
    stored = os.path.join(folder, kind, source, name + ".lo.pdf")
    return stored if os.path.exists(stored) else os.path.join(folder, kind, source, name + ".pdf")


def grey_pages(pdf, folder, tag):
    import numpy
    from PIL import Image
    prefix = os.path.join(folder, tag)
    done = run(["pdftoppm", "-r", "50", "-gray", "-png", pdf, prefix], timeout=300)
    if not done or done.returncode != 0:
        return []
    names = sorted(glob.glob(prefix + "-*.png"), key=lambda n: int(re.search(r"-(\d+)\.png$", n).group(1)))
    pages = [numpy.asarray(Image.open(n).convert("L")) < 128 for n in names]
    for n in names:
        os.remove(n)
    return pages


def near(dark, pixels):
    """The pixels within pixels (a square of that radius) of a dark one."""
    import numpy
    grown = dark.copy()
    h, w = dark.shape
    for dy in range(-pixels, pixels + 1):
        for dx in range(-pixels, pixels + 1):
            if dx * dx + dy * dy > pixels * pixels:
                continue
            shifted = numpy.zeros_like(dark)
            shifted[max(dy, 0):h + min(dy, 0), max(dx, 0):w + min(dx, 0)] = \
                dark[max(-dy, 0):h + min(-dy, 0), max(-dx, 0):w + min(-dx, 0)]
            grown |= shifted
    return grown


def ink_match(ours, theirs):
    h, w = min(ours.shape[0], theirs.shape[0]), min(ours.shape[1], theirs.shape[1])
    ours, theirs = ours[:h, :w], theirs[:h, :w]
    n_ours, n_theirs = int(ours.sum()), int(theirs.sum())
    if n_ours == 0 and n_theirs == 0:
        return 1.0
    if n_ours == 0 or n_theirs == 0:
        return 0.0
    precision = float((ours & near(theirs, 3)).sum()) / n_ours
    recall = float((theirs & near(ours, 3)).sum()) / n_theirs
    return 0.0 if precision + recall == 0 else 2 * precision * recall / (precision + recall)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tessary", default=os.path.join(ROOT, "build", "release", "cli", "tessary"))
    parser.add_argument("--peer", default=os.path.join(os.path.dirname(ROOT), "shared", "peer"))
    parser.add_argument("--work")
    parser.add_argument("--only")
    parser.add_argument("--files", action="store_true")
    parser.add_argument("--no-ink", action="store_true")
    parser.add_argument("--references")
    parser.add_argument("--candidates")
    args = parser.parse_args()
    references = args.references or os.path.join(args.peer, "libreoffice")
    work = args.work or tempfile.mkdtemp(prefix="slide_pdf_corpus.")
    os.makedirs(work, exist_ok=True)
    for kind in ("pptx", "ppt"):
        pages_equal = decks = 0
        words_theirs = words_shared = cat_theirs = cat_shared = cat_extra = cat_extra_apart = 0
        inks, ratios = [], []
        for path in sorted(glob.glob(os.path.join(args.peer, "files", kind, "*", "*"))):
            if not path.lower().endswith("." + kind) or (args.only and args.only not in path):
                continue
            source, name = path.split(os.sep)[-2:]
            reference = os.path.join(args.peer, "libreoffice", kind, source, name)
            theirs_text = reference + ".lo.txt"
            if os.path.exists(theirs_text) and not args.candidates:
                theirs = words_of(open(theirs_text, encoding="utf-8", errors="replace").read())
                pdf = reference + ".lo.pdf"
                done = run([args.tessary, "cat", path], env=made_at(pdf) if os.path.exists(pdf) else None)
                ours = words_of(done.stdout.decode("utf-8", "replace")) if done and done.returncode == 0 \
                    else collections.Counter()
                cat_theirs += sum(theirs.values())
                cat_shared += shared(theirs, ours)
                extra = ours - theirs
                apart = set_apart_words(path) if kind == "pptx" else collections.Counter()
                cat_extra += sum(extra.values())
                cat_extra_apart += sum((extra & apart).values())
                if args.files:
                    print("%-5s %-70s cat %5d/%5d extra %5d (SmartArt or footers %d)" % (
                        kind, source + "/" + name, shared(theirs, ours), sum(theirs.values()),
                        sum(extra.values()), sum((extra & apart).values())))
            theirs_pdf = os.path.join(references, kind, source, name + ".lo.pdf")
            if not os.path.exists(theirs_pdf):
                continue
            decks += 1
            if args.candidates:
                ours_pdf = candidate(args.candidates, kind, source, name)
                converted = os.path.exists(ours_pdf)
            else:
                ours_pdf = os.path.join(work, "%s_%s.pdf" % (source, name))
                if os.path.exists(ours_pdf):
                    os.remove(ours_pdf)
                done = run([args.tessary, "convert", path, ours_pdf], timeout=300, env=made_at(theirs_pdf))
                converted = done is not None and done.returncode == 0 and os.path.exists(ours_pdf)
            n_ours = page_count(ours_pdf) if converted else 0
            n_theirs = page_count(theirs_pdf)
            pages_equal += n_ours == n_theirs
            their_words = pdf_words(theirs_pdf)
            our_words = pdf_words(ours_pdf) if converted else collections.Counter()
            words_theirs += sum(their_words.values())
            words_shared += shared(their_words, our_words)
            ratio = os.path.getsize(ours_pdf) / os.path.getsize(theirs_pdf) if converted else float("nan")
            if converted:
                ratios.append(ratio)
            page_inks = []
            if converted and not args.no_ink:
                for a, b in zip(grey_pages(ours_pdf, work, "ours"), grey_pages(theirs_pdf, work, "theirs")):
                    page_inks.append(ink_match(a, b))
                inks += page_inks
            if args.files:
                print("%-5s %-70s pages %3d/%3d words %5d/%5d extra %5d ink %s bytes %.2f" % (
                    kind, source + "/" + name, n_ours, n_theirs, shared(their_words, our_words),
                    sum(their_words.values()), sum(our_words.values()) - shared(our_words, their_words),
                    "%.3f" % statistics.median(page_inks) if page_inks else "  -  ", ratio))
        if not decks:
            continue
        print("%s: %d decks with LibreOffice's PDF; pages equal %d (%.1f%%); words %.4f; ink median %s; "
              "bytes median %.2f, largest %.2f; cat %s, extra %d (%d of them SmartArt or footers)" % (
                  kind, decks, pages_equal, 100.0 * pages_equal / decks,
                  words_shared / words_theirs if words_theirs else 1.0,
                  "%.3f" % statistics.median(inks) if inks else "-",
                  statistics.median(ratios) if ratios else float("nan"), max(ratios) if ratios else float("nan"),
                  "%.4f" % (cat_shared / cat_theirs) if cat_theirs else "-", cat_extra, cat_extra_apart))
    return 0


if __name__ == "__main__":
    sys.exit(main())
