#!/usr/bin/python3
"""Times the word processor's paragraph frames against Pango and LibreOffice on the same text, in
processor time, and counts instructions for twice the paragraphs.

usage: bench/wp_paragraph_frames_bench.py [--rounds R] [--office-rounds N] [--keep DIR]

python-docx writes a 2,000-paragraph document of mixed runs (Times New Roman and Arial, 10 to 14 pt,
bold and italic words, about 200 Letter pages) and one of 4,000. bench_wp_paragraph_frames_bench
(build/release) lays every paragraph out as one paragraph frame of the page's text width (Google
Benchmark, processor time, median of five). In the same run:

- Pango (python3-gi, PangoCairo's font map, the faces fontconfig gives for the same names): one
  Pango.Layout per paragraph with the same runs' faces, sizes and weights as attributes, wrapped at
  the same width, its lines counted; R rounds (5 by default), the median of time.process_time().
  The Python calls that build each layout are part of that time, as they are of every gi user's.
- LibreOffice converting the same .docx to PDF (soffice --headless --convert-to pdf, the whole
  job, user + system of the process tree), N rounds (3 by default), for context, with its
  start-up on a one-paragraph .docx printed beside it.

Goals: at least 2 times Pango and 20 times LibreOffice (ratio = their time / ours); then callgrind
counts the instructions of one pass over each document (--toggle-collect on the pass): twice the
paragraphs at most 2.1 times the instructions. Not run by CI.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from benchtools import benchmark_medians, build_release_bench, headless_soffice, measured, print_growth

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PARAGRAPHS = 2000
WORDS = ("layout text column margin paragraph frame letter figure window border reader writer morning "
         "evening garden river station kitchen summer winter harbour meadow lantern quietly slowly "
         "carefully brightly almost always never often together between").split()


def paragraph_runs(rng):
    """A paragraph's runs: (text, face, size, bold, italic)."""
    runs = []
    for _ in range(rng.randint(3, 8)):
        words = " ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 14)))
        runs.append((words + " ", rng.choice(("Times New Roman", "Arial")), rng.choice((10, 11, 12, 14)),
                     rng.random() < 0.2, rng.random() < 0.2))
    return runs


def write_document(path, paragraphs, seed):
    import docx
    from docx.shared import Pt
    rng = random.Random(seed)
    document = docx.Document()
    contents = []
    for _ in range(paragraphs):
        runs = paragraph_runs(rng)
        contents.append(runs)
        p = document.add_paragraph()
        for text, face, size, bold, italic in runs:
            run = p.add_run(text)
            run.font.name, run.font.size, run.bold, run.italic = face, Pt(size), bold, italic
    document.save(path)
    return contents


def pango_seconds(contents, width_points, rounds):
    """The median processor seconds of laying every paragraph out in its own Pango.Layout."""
    import gi
    gi.require_version("Pango", "1.0")
    gi.require_version("PangoCairo", "1.0")
    from gi.repository import Pango, PangoCairo
    fontmap = PangoCairo.FontMap.get_default()
    context = fontmap.create_context()
    width = int(width_points * Pango.SCALE)
    times, lines = [], 0
    for _ in range(rounds):
        start = time.process_time()
        lines = 0
        for runs in contents:
            layout = Pango.Layout.new(context)
            text = "".join(r[0] for r in runs)
            layout.set_text(text, -1)
            layout.set_width(width)
            layout.set_wrap(Pango.WrapMode.WORD)
            attributes = Pango.AttrList()
            at = 0
            for run_text, face, size, bold, italic in runs:
                end = at + len(run_text.encode("utf-8"))
                description = Pango.FontDescription.from_string("%s %d" % (face, size))
                if bold:
                    description.set_weight(Pango.Weight.BOLD)
                if italic:
                    description.set_style(Pango.Style.ITALIC)
                attribute = Pango.attr_font_desc_new(description)
                attribute.start_index, attribute.end_index = at, end
                attributes.insert(attribute)
                at = end
            layout.set_attributes(attributes)
            lines += layout.get_line_count()
        times.append(time.process_time() - start)
    return statistics.median(times), lines


def office_seconds(work, source, rounds):
    times = []
    for k in range(rounds):
        out = os.path.join(work, "pdf-%d" % k)
        command = headless_soffice(work) + ["--convert-to", "pdf", "--outdir", out, source]
        seconds, _ = measured(command)
        times.append(seconds)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--office-rounds", type=int, default=3)
    parser.add_argument("--keep")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_wp_paragraph_frames_bench")
    work = args.keep or tempfile.mkdtemp(prefix="wp-frames-")
    os.makedirs(work, exist_ok=True)
    contents = {}
    for size in (1, 2):
        contents[size] = write_document(os.path.join(work, "frames-%d.docx" % size), PARAGRAPHS * size, size)
    empty = os.path.join(work, "empty.docx")
    write_document(empty, 1, 9)

    env = dict(os.environ, TSR_WP_FRAMES_BENCH_DIR=work)
    ours = benchmark_medians([bench], env, work)
    width = 6.5 * 72  # Letter with python-docx's 1-inch margins
    pango = {size: pango_seconds(contents[size], width, args.rounds) for size in (1, 2)}
    office, startup = None, None
    if shutil.which("soffice"):
        office = office_seconds(work, os.path.join(work, "frames-1.docx"), args.office_rounds)
        startup = office_seconds(work, empty, args.office_rounds)

    mine = ours["LayOutParagraphFrames/1"]
    print("%-46s %10s" % ("", "seconds"))
    print("%-46s %10.4f" % ("ours, %d paragraphs" % PARAGRAPHS, mine))
    print("%-46s %10.4f" % ("ours, %d paragraphs" % (2 * PARAGRAPHS), ours["LayOutParagraphFrames/2"]))
    print("%-46s %10.4f   (%d lines)" % ("Pango, %d paragraphs" % PARAGRAPHS, pango[1][0], pango[1][1]))
    print("%-46s %10.4f   (%d lines)" % ("Pango, %d paragraphs" % (2 * PARAGRAPHS), pango[2][0], pango[2][1]))
    print("Pango / ours: %.2f (goal at least 2)" % (pango[1][0] / mine))
    if office is not None:
        print("%-46s %10.4f" % ("LibreOffice to PDF, %d paragraphs" % PARAGRAPHS, office))
        print("%-46s %10.4f" % ("LibreOffice to PDF, one paragraph (start-up)", startup))
        print("LibreOffice / ours: %.1f (goal at least 20)" % (office / mine))
    print_growth(bench, [os.path.join(work, "frames-%d.docx" % s) for s in (1, 2)], "wpParagraphFramesPass", work,
                 "one pass", "twice the paragraphs")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
