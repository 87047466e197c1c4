#!/usr/bin/python3
"""Times drawing every page of a word-processing document to PNG against LibreOffice exporting it
to PDF and pdftoppm drawing the PDF's pages, in processor time, and counts instructions for twice
the pages.

usage: bench/wp_page_render_bench.py [--rounds R] [--keep DIR]

python-docx writes a document of about 100 Letter pages in Liberation Serif (Times New Roman in the
file): headings, paragraphs of mixed runs, bulleted and numbered lists, a table of 4 x 6 cells
every few pages and 20 inline PNG pictures; and one of twice that. Ours: tessary convert DOC.docx
OUT.png --page all (build/release), every page at 96 dpi in one process. The peer: soffice
--headless --convert-to pdf, then pdftoppm -r 96 -png of every page of its PDF, the two processes'
processor time (user + system, children included) added. Each is run R times (3 by default); the
medians are printed with the ratio peer / ours (goal at least 10), and LibreOffice's start-up on
an empty document beside them.

Then, under callgrind, one run of ours on each document (--toggle-collect on the conversion road,
tsr::WordPageOutput::Convert): twice the pages at most 2.1 times the instructions. Not run by CI.
"""
import argparse
import glob
import io
import os
import random
import shutil
import statistics
import sys
import tempfile

from benchtools import LAYOUT_WORDS, build_release_tessary, callgrind_instructions, headless_soffice, measured

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Parts of the document; about 100 pages in all (LibreOffice's) for scale 1.
PARTS = 135
PICTURES = 20


def picture_png(seed):
    from PIL import Image, ImageDraw
    rng = random.Random(seed)
    image = Image.new("RGB", (160, 100), (255, 255, 255))
    draw = ImageDraw.Draw(image)
    for _ in range(12):
        x, y = rng.randint(0, 150), rng.randint(0, 90)
        draw.rectangle([x, y, x + rng.randint(5, 40), y + rng.randint(5, 30)],
                       fill=(rng.randint(0, 255), rng.randint(0, 255), rng.randint(0, 255)))
    data = io.BytesIO()
    image.save(data, "PNG")
    data.seek(0)
    return data


def sentence(rng, low, high):
    return " ".join(rng.choice(LAYOUT_WORDS) for _ in range(rng.randint(low, high)))


def write_document(path, scale, seed):
    import docx
    from docx.shared import Inches, Pt
    rng = random.Random(seed)
    document = docx.Document()
    style = document.styles["Normal"]
    style.font.name, style.font.size = "Times New Roman", Pt(11)
    parts = PARTS * scale
    pictures_every = max(1, parts // PICTURES)
    for part in range(parts):
        document.add_heading("Part %d" % (part + 1), level=1)
        for _ in range(5):
            p = document.add_paragraph()
            for _ in range(rng.randint(2, 5)):
                run = p.add_run(sentence(rng, 4, 14) + " ")
                run.bold, run.italic = rng.random() < 0.15, rng.random() < 0.15
        for k in range(4):
            document.add_paragraph(sentence(rng, 3, 10), style="List Bullet" if part % 2 else "List Number")
        if part % 3 == 0:
            table = document.add_table(rows=4, cols=6)
            table.style = "Table Grid"
            for row in table.rows:
                for cell in row.cells:
                    cell.text = sentence(rng, 1, 3)
        if part % pictures_every == 0 and part // pictures_every < PICTURES * scale:
            p = document.add_paragraph("A picture: ")
            p.add_run().add_picture(picture_png(seed * 1000 + part), width=Inches(2))
    document.save(path)


def ours_seconds(tessary, path, out, rounds):
    def one():
        for old in glob.glob(out[:-4] + "-*.png"):
            os.remove(old)
        return measured([tessary, "convert", path, out, "--page", "all", "-q"])[0]
    seconds = statistics.median(one() for _ in range(rounds))
    return seconds, len(glob.glob(out[:-4] + "-*.png"))


def peer_seconds(work, path, rounds):
    pdf = os.path.join(work, os.path.basename(path)[:-5] + ".pdf")

    def one():
        office = measured(headless_soffice(work) + ["--convert-to", "pdf", "--outdir", work, path])[0]
        prefix = os.path.join(work, "lo")
        for old in glob.glob(prefix + "-*.png"):
            os.remove(old)
        pictures = measured(["pdftoppm", "-r", "96", "-png", pdf, prefix])[0]
        return office + pictures, office, pictures
    runs = [one() for _ in range(rounds)]
    total = statistics.median(r[0] for r in runs)
    pages = len(glob.glob(os.path.join(work, "lo-*.png")))
    return total, statistics.median(r[1] for r in runs), statistics.median(r[2] for r in runs), pages


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep")
    args = parser.parse_args()
    tessary = build_release_tessary(ROOT)
    work = args.keep or tempfile.mkdtemp(prefix="wp-page-render-")
    os.makedirs(work, exist_ok=True)
    paths = [os.path.join(work, "render-%d.docx" % scale) for scale in (1, 2)]
    for scale, path in zip((1, 2), paths):
        write_document(path, scale, scale)
    empty = os.path.join(work, "empty.docx")
    import docx
    docx.Document().save(empty)

    out = os.path.join(work, "ours", "page.png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    ours, our_pages = ours_seconds(tessary, paths[0], out, args.rounds)
    print("%-64s %10s" % ("", "seconds"))
    print("%-64s %10.3f" % ("ours, %d pages to PNG at 96 dpi (--page all)" % our_pages, ours))
    if shutil.which("soffice") and shutil.which("pdftoppm"):
        peer, office, pictures, their_pages = peer_seconds(work, paths[0], args.rounds)
        startup = statistics.median(
            measured(headless_soffice(work) + ["--convert-to", "pdf", "--outdir", work, empty])[0]
            for _ in range(args.rounds))
        print("%-64s %10.3f" % ("LibreOffice to PDF (%d pages) + pdftoppm -r 96 of every page" % their_pages, peer))
        print("%-64s %10.3f" % ("  of which LibreOffice", office))
        print("%-64s %10.3f" % ("  of which pdftoppm", pictures))
        print("%-64s %10.3f" % ("LibreOffice to PDF, an empty document (start-up)", startup))
        print("peer / ours: %.1f (goal at least 10)" % (peer / ours))
    if not shutil.which("valgrind"):
        print("valgrind is not installed: no instruction counts")
    else:
        counts = []
        for path in paths:
            folder = os.path.join(work, "grind")
            os.makedirs(folder, exist_ok=True)
            counts.append(callgrind_instructions([tessary, "convert", path, os.path.join(folder, "p.png"), "--page",
                                                  "all", "-q"], "WordPageOutput*Convert", work))
            shutil.rmtree(folder, ignore_errors=True)
        print("instructions of the conversion: %d and %d million; twice the pages: %.3f (goal <= 2.1)"
              % (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    main()
