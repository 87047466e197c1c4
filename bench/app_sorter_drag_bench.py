#!/usr/bin/python3
"""Sorter drag in chromium: a thumbnail of a 60-slide deck carried down the slide editor's strip
through tessary app, against the same browser's frame times for a plain page's box of 60 carried
by a CSS transform with the same steps, in one run.

usage: bench/app_sorter_drag_bench.py [--tessary PROGRAM] [--steps N] [--json FILE]

bench/app_sorter_drag.mjs drives one headless chromium (Debian's) through the DevTools protocol:
a long press on slide 2's thumbnail, then N moves of 6 points down (80 by default), one every
16 ms, and the lift; the frame-to-frame times of the tab's screencast while the pointer moves are
the figure (the driver's comment says which frames count); each move's time to the first frame
after it is printed beside it, since a program that sends more frames than the moves has shorter
intervals without following the pointer sooner. The plain page is dragged before and
after the app; its floor is the median of both. Prints each case's median and 90th percentile
and the sorter's ratio to the floor (goal: at most 2). The deck is a flat presentation written
here and made a .pptx by LibreOffice. Builds the Release program unless --tessary names one.
Needs node with tests/browser's playwright-core, chromium and LibreOffice. Not run by CI.
"""
import argparse, json, os, shutil, statistics, subprocess, sys, tempfile

from benchtools import build_release_tessary, percentile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SLIDES = 60


def make_deck(work, folder):
    """Writes a flat presentation of SLIDES pages (a title and a square on each, the square placed
    differently from slide to slide so that no two thumbnails are alike) and has LibreOffice make
    it Sorter.pptx in folder."""
    pages = ''.join(
        '<draw:page draw:name="p%d" draw:master-page-name="Default">'
        '<draw:frame presentation:class="title" svg:x="1cm" svg:y="1cm" svg:width="26cm" svg:height="3cm">'
        '<draw:text-box><text:p>Slide %d of the sorter</text:p></draw:text-box></draw:frame>'
        '<draw:custom-shape svg:x="%dcm" svg:y="6cm" svg:width="6cm" svg:height="6cm">'
        '<draw:enhanced-geometry draw:type="rectangle"/></draw:custom-shape></draw:page>' % (i, i, 2 + i % 18)
        for i in range(1, SLIDES + 1))
    ns = ' '.join('xmlns:%s="urn:oasis:names:tc:opendocument:xmlns:%s"' % pair for pair in (
        ('office', 'office:1.0'), ('draw', 'drawing:1.0'), ('text', 'text:1.0'), ('svg', 'svg-compatible:1.0'),
        ('presentation', 'presentation:1.0'), ('style', 'style:1.0'), ('fo', 'xsl-fo-compatible:1.0')))
    flat = os.path.join(work, 'Sorter.fodp')
    with open(flat, 'w') as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?><office:document %s office:version="1.3" '
                'office:mimetype="application/vnd.oasis.opendocument.presentation"><office:styles/>'
                '<office:automatic-styles><style:page-layout style:name="PM1">'
                '<style:page-layout-properties fo:page-width="28cm" fo:page-height="15.75cm"/>'
                '</style:page-layout></office:automatic-styles><office:master-styles>'
                '<style:master-page style:name="Default" style:page-layout-name="PM1"/></office:master-styles>'
                '<office:body><office:presentation>%s</office:presentation></office:body></office:document>'
                % (ns, pages))
    subprocess.run(['soffice', '-env:UserInstallation=file://' + os.path.join(work, 'lo'), '--headless',
                    '--convert-to', 'pptx', flat, '--outdir', folder], check=True, capture_output=True, timeout=300)
    if not os.path.exists(os.path.join(folder, 'Sorter.pptx')):
        sys.exit('LibreOffice made no Sorter.pptx')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--tessary', help='the program to run (default: the Release build)')
    parser.add_argument('--steps', type=int, default=80)
    parser.add_argument('--json', help='also write every interval to this file')
    args = parser.parse_args()
    tessary = args.tessary or build_release_tessary(ROOT)
    work = tempfile.mkdtemp(prefix='app-sorter-drag-bench-')
    try:
        folder = os.path.join(work, 'Documents')
        os.makedirs(folder)
        make_deck(work, folder)
        home = os.path.join(work, 'home')
        os.makedirs(home)
        run = subprocess.run(['node', os.path.join(ROOT, 'bench', 'app_sorter_drag.mjs'),
                              os.path.join(ROOT, 'tests', 'browser', 'package.json'), tessary, folder, home,
                              str(args.steps)], capture_output=True, text=True, timeout=600)
        if run.returncode != 0:
            sys.exit('the driver failed: %s' % run.stderr[-3000:])
        found = json.loads(run.stdout.strip().splitlines()[-1])
        if args.json:
            with open(args.json, 'w') as f:
                json.dump(found, f)
        for what in ('plain', 'sorter', 'plainAfter'):
            case = found[what]
            if len(case['intervals']) < 2:
                sys.exit('%s: fewer than three frames during the drag' % what)
            print('%-11s %3d frames in %4.0f ms: frame time median %5.1f ms, 90th percentile %5.1f ms, longest %5.1f ms'
                  % (what, case['frames'], case['dragMs'], statistics.median(case['intervals']),
                     percentile(case['intervals'], 0.9), max(case['intervals'])))
            print('%-11s move to the next frame: median %5.1f ms, 90th percentile %5.1f ms'
                  % ('', statistics.median(case['lags']), percentile(case['lags'], 0.9)))
        floor = found['plain']['intervals'] + found['plainAfter']['intervals']
        ratio = statistics.median(found['sorter']['intervals']) / statistics.median(floor)
        ratio90 = percentile(found['sorter']['intervals'], 0.9) / percentile(floor, 0.9)
        print('floor (both plain drags): median %.1f ms, 90th percentile %.1f ms'
              % (statistics.median(floor), percentile(floor, 0.9)))
        lags = found['plain']['lags'] + found['plainAfter']['lags']
        print('move to frame: sorter %.2f x the plain drags at the median, %.2f x at the 90th percentile'
              % (statistics.median(found['sorter']['lags']) / statistics.median(lags),
                 percentile(found['sorter']['lags'], 0.9) / percentile(lags, 0.9)))
        print('sorter %.2f x the floor at the median, %.2f x at the 90th percentile (goal <= 2)' % (ratio, ratio90))
        return 0 if ratio <= 2 else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
