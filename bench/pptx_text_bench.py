#!/usr/bin/python3
"""Times reading the text of every slide shape with what it inherits against a Python script that
resolves each run's text and size through the same levels with lxml; and counts our instructions
for twice the slides.

usage: bench/pptx_text_bench.py [--slides N] [--rounds R] [--pptxgenjs DIR] [--keep DIR]
                                [--no-callgrind]

Builds bench_pptx_text_bench in the Release tree, makes the decks of pptx_package_bench.py (N and
2N slides, 300 and 600 by default, by LibreOffice and, when installed, pptxgenjs), and for each
deck takes turns, R rounds (7 by default), between our program and the yardstick. Both parse the
parts before the clock starts and report the processor time of the text phase alone: ours every
"p:sp" text body through the slide's set-up helper into a document; the yardstick, for every run
of every such body, its text (the "a:t" joined) and its size from the run, the paragraph's
"a:defRPr", the shape's list style at the paragraph's level, the layout's and master's matching
placeholders' list styles and the master's title, body or other text style. The script prints
the medians and yardstick / ours (goal at least 2).

Then, unless --no-callgrind, each deck of 2N slides against its deck of N under callgrind,
collecting the text phase only: the ratio of the instruction counts (goal at most 2.1).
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
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
A = '{http://schemas.openxmlformats.org/drawingml/2006/main}'
P = '{http://schemas.openxmlformats.org/presentationml/2006/main}'
R = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'


def targets(archive, part):
    """The relationship targets of a part, by type's last word, as archive paths."""
    from lxml import etree
    folder, name = os.path.split(part)
    rels = os.path.join(folder, '_rels', name + '.rels')
    found = {}
    if rels not in archive.namelist():
        return found
    for rel in etree.fromstring(archive.read(rels)):
        kind = rel.get('Type').rsplit('/', 1)[-1]
        found.setdefault(kind, []).append(os.path.normpath(os.path.join(folder, rel.get('Target'))))
    return found


def placeholders(root):
    """(type, idx, shape) of each placeholder shape of a part."""
    out = []
    for shape in root.iter(P + 'sp'):
        ph = shape.find(P + 'nvSpPr/' + P + 'nvPr/' + P + 'ph')
        if ph is not None:
            out.append((ph.get('type', 'body'), ph.get('idx'), shape))
    return out


def matching(parent, ph):
    if ph is None:
        return None
    kind, idx = ph.get('type', 'body'), ph.get('idx')
    for other_kind, other_idx, shape in parent:
        if idx is not None and other_idx == idx:
            return shape
    for other_kind, other_idx, shape in parent:
        if other_kind == kind:
            return shape
    return None


def level_size(list_style, level):
    if list_style is None:
        return None
    found = list_style.find(A + 'lvl%dpPr/' % (level + 1) + A + 'defRPr')
    return found.get('sz') if found is not None else None


def yardstick(path):
    from lxml import etree
    with zipfile.ZipFile(path) as archive:
        presentation = 'ppt/presentation.xml'
        slides = []
        parsed = {}

        def tree(part):
            if part not in parsed:
                parsed[part] = etree.fromstring(archive.read(part))
            return parsed[part]

        for slide in targets(archive, presentation).get('slide', []):
            layout = targets(archive, slide)['slideLayout'][0]
            master = targets(archive, layout)['slideMaster'][0]
            slides.append((tree(slide), placeholders(tree(layout)), placeholders(tree(master)), tree(master)))
    start = time.process_time()
    runs = 0
    characters = 0
    points = 0
    for slide, layout, master, master_root in slides:
        styles = master_root.find(P + 'txStyles')
        for shape in slide.iter(P + 'sp'):
            body = shape.find(P + 'txBody')
            if body is None:
                continue
            ph = shape.find(P + 'nvSpPr/' + P + 'nvPr/' + P + 'ph')
            on_layout = matching(layout, ph)
            on_master = matching(master, on_layout.find(P + 'nvSpPr/' + P + 'nvPr/' + P + 'ph')
                                 if on_layout is not None else ph)
            kind = ph.get('type', 'body') if ph is not None else None
            style = styles.find(P + ('titleStyle' if kind in ('title', 'ctrTitle') else
                                     'bodyStyle' if kind is not None else 'otherStyle')) if styles is not None else None
            lists = [body.find(A + 'lstStyle')] + [
                s.find(P + 'txBody/' + A + 'lstStyle') if s is not None else None for s in (on_layout, on_master)
            ] + [style]
            for paragraph in body.iter(A + 'p'):
                p_pr = paragraph.find(A + 'pPr')
                level = int(p_pr.get('lvl', '0')) if p_pr is not None else 0
                defaults = p_pr.find(A + 'defRPr') if p_pr is not None else None
                for run in paragraph.iter(A + 'r'):
                    text = ''.join(t.text or '' for t in run.iter(A + 't'))
                    r_pr = run.find(A + 'rPr')
                    size = r_pr.get('sz') if r_pr is not None else None
                    size = size or (defaults.get('sz') if defaults is not None else None)
                    for list_style in lists:
                        size = size or level_size(list_style, level)
                    runs += 1
                    characters += len(text)
                    points += int(size or 1800) / 100
    seconds = time.process_time() - start
    print('%d slides, %d runs, %d characters, %g points; %.6f s' % (len(slides), runs, characters, points, seconds))
    return seconds


def phase_seconds(command):
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return float(out.strip().rsplit(' ', 2)[-2])


def instructions(program, deck, work):
    # Imported here, not at the top: the timed yardstick runs this script too.
    from benchtools import callgrind_total
    out = os.path.join(work, 'callgrind.out')
    subprocess.run(['valgrind', '--tool=callgrind', '--collect-atstart=no', '--callgrind-out-file=' + out, program,
                    deck], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return callgrind_total(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--slides', type=int, default=300)
    parser.add_argument('--rounds', type=int, default=7)
    parser.add_argument('--pptxgenjs', default='/tmp/pptxgen/node_modules')
    parser.add_argument('--keep')
    parser.add_argument('--no-callgrind', action='store_true')
    parser.add_argument('--yardstick', metavar='IN', help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.yardstick:
        yardstick(args.yardstick)
        return
    sys.path.insert(0, HERE)
    from pptx_package_bench import build_bench, make_decks
    program = build_bench('bench_pptx_text_bench')
    work = args.keep or tempfile.mkdtemp(prefix='pptx-text-bench-')
    os.makedirs(work, exist_ok=True)
    try:
        decks = make_decks(work, args.slides, args.pptxgenjs)
        print('load average %.1f %.1f %.1f' % os.getloadavg())
        for writer, count, deck in decks:
            print(subprocess.run([program, deck], check=True, capture_output=True, text=True).stdout.strip())
            ours, theirs = [], []
            for _ in range(args.rounds):
                ours.append(phase_seconds([program, deck]))
                theirs.append(phase_seconds([sys.executable, os.path.abspath(__file__), '--yardstick', deck]))
            a, b = statistics.median(ours), statistics.median(theirs)
            print('%-11s %4d slides: ours %.4f s, python %.4f s; python / ours %.2f (goal >= 2); rounds %s' % (
                writer, count, a, b, b / a, ' '.join('%.2f' % (t / o) for o, t in zip(ours, theirs))))
        if not args.no_callgrind and shutil.which('valgrind'):
            for writer in sorted({d[0] for d in decks}):
                small, large = [d[2] for d in decks if d[0] == writer]
                a, b = instructions(program, small, work), instructions(program, large, work)
                print('%-11s callgrind, text phase: %d and %d instructions, twice the slides %.3f (goal <= 2.1)' % (
                    writer, a, b, b / a))
        print('load average %.1f %.1f %.1f' % os.getloadavg())
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
