#!/usr/bin/python3
"""Times `tessary convert deck.pptx deck.pdf` against LibreOffice's `soffice --convert-to pdf` of
the same deck, and counts the instructions of our drawing for a deck and one twice as long.

usage: bench/slide_render_bench.py [--slides N] [--rounds R] [--their-rounds T] [--keep DIR] [--no-grind]

Builds the Release program (build/release), writes a .fodp of N slides (60 by default), each with
a title and a body text box, a filled star, an ellipse with text, a line, a PNG picture and a 3 x 3
table, and has LibreOffice save it as .pptx (one start for the deck and the one twice as long).
Times are processor time, user + system, of each process tree (the processes it waited for), as
wait4 reports them: `tessary convert` R rounds (5 by default), `soffice --headless --convert-to
pdf` with a profile made warm by a first run, T rounds (3 by default); medians and their ratio
(goal >= 10). Then, under callgrind, the instructions of our whole convert of the N-slide and the
2N-slide deck and their ratio (goal at most 2.2). Not run by CI.
"""
import argparse, os, shutil, statistics, subprocess, sys, tempfile

from benchtools import callgrind_total, headless_soffice, measured
from convert_bench import build_tessary

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'fixtures', 'ooxml'))
from flat_presentation import flat_presentation  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
# A 4 x 4 PNG.
PICTURE = "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAFElEQVR4nGP4z8DAAMb//0MZBDkA+EkT7YP5CsUAAAAASUVORK5CYII="
STAR = ('<draw:custom-shape draw:style-name="grFill" svg:x="20cm" svg:y="6cm" svg:width="5cm" svg:height="5cm">'
        '<draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="star5" '
        'draw:enhanced-path="M 10800 0 L 13300 8200 21600 8200 14900 13200 17400 21600 10800 16400 4200 21600 '
        '6700 13200 0 8200 8300 8200 Z N"/></draw:custom-shape>')


def slide(i):
    cells = "".join("<table:table-row>" + "".join(
        f"<table:table-cell><text:p>r{r}c{c}</text:p></table:table-cell>" for c in range(3)) + "</table:table-row>"
        for r in range(3))
    return f'''<draw:page draw:name="page{i + 1}" draw:master-page-name="Default">
 <draw:frame draw:style-name="grText" svg:x="1cm" svg:y="0.5cm" svg:width="26cm" svg:height="2.5cm"><draw:text-box>
  <text:p text:style-name="pTitle">Slide {i + 1} of the benchmark deck</text:p></draw:text-box></draw:frame>
 <draw:frame draw:style-name="grText" svg:x="1cm" svg:y="3.5cm" svg:width="17cm" svg:height="5cm"><draw:text-box>
  <text:p>The body of slide {i + 1} holds a paragraph of plain text that wraps across the width of its box</text:p>
  <text:p>and a second paragraph below it, so that every slide lays out several lines.</text:p></draw:text-box></draw:frame>
 {STAR}
 <draw:ellipse draw:style-name="grFill" svg:x="1cm" svg:y="9cm" svg:width="6cm" svg:height="3cm"><text:p>Ellipse</text:p></draw:ellipse>
 <draw:line draw:style-name="grLine" svg:x1="8cm" svg:y1="9cm" svg:x2="14cm" svg:y2="12cm"/>
 <draw:frame svg:x="20cm" svg:y="12cm" svg:width="4cm" svg:height="4cm"><draw:image><office:binary-data>{PICTURE}</office:binary-data></draw:image></draw:frame>
 <draw:frame svg:x="1cm" svg:y="13cm" svg:width="15cm" svg:height="6cm"><table:table>
  <table:table-column table:number-columns-repeated="3"/>{cells}</table:table></draw:frame>
</draw:page>'''


def deck(slides):
    pages = "".join(slide(i) for i in range(slides))
    automatic = '''
  <style:style style:name="grText" style:family="graphic"><style:graphic-properties draw:fill="none" draw:stroke="none"/></style:style>
  <style:style style:name="grFill" style:family="graphic"><style:graphic-properties draw:fill="solid" draw:fill-color="#3366cc" draw:stroke="solid" svg:stroke-color="#000000"/></style:style>
  <style:style style:name="grLine" style:family="graphic"><style:graphic-properties draw:stroke="solid" svg:stroke-color="#000000" svg:stroke-width="0.05cm" draw:marker-end="Arrow" draw:marker-end-width="0.3cm"/></style:style>
  <style:style style:name="pTitle" style:family="paragraph"><style:text-properties fo:font-size="32pt" fo:font-weight="bold"/></style:style>
 '''
    return flat_presentation(pages, automatic, width=28, height=21)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--slides', type=int, default=60)
    parser.add_argument('--rounds', type=int, default=5)
    parser.add_argument('--their-rounds', type=int, default=3)
    parser.add_argument('--keep', help='a folder to keep the decks and PDFs in')
    parser.add_argument('--no-grind', action='store_true')
    args = parser.parse_args()
    if not shutil.which('soffice'):
        sys.exit('LibreOffice is not installed: no peer to measure against')
    tessary = build_tessary()
    work = args.keep or tempfile.mkdtemp(prefix='tsr-slide-render-bench-')
    os.makedirs(work, exist_ok=True)
    sources = []
    for n in (args.slides, 2 * args.slides):
        path = os.path.join(work, 'deck%d.fodp' % n)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(deck(n))
        sources.append(path)
    # One start of LibreOffice saves both decks as .pptx.
    subprocess.run(headless_soffice(work, 'save-profile') + ['--convert-to', 'pptx:Impress MS PowerPoint 2007 XML',
                                                             '--outdir', work] + sources,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    decks = [p[:-len('.fodp')] + '.pptx' for p in sources]
    ours = [measured([tessary, 'convert', decks[0], os.path.join(work, 'ours.pdf')])[0]
            for _ in range(args.rounds)]
    soffice = headless_soffice(work, 'pdf-profile') + ['--convert-to', 'pdf', '--outdir',
                                                       os.path.join(work, 'theirs'), decks[0]]
    measured(soffice)  # the first run makes the profile; the rounds start warm
    theirs = [measured(soffice)[0] for _ in range(args.their_rounds)]
    pages = subprocess.run(['pdfinfo', os.path.join(work, 'ours.pdf')], capture_output=True,
                           text=True).stdout if shutil.which('pdfinfo') else ''
    print('deck of %d slides (%d bytes); our PDF: %s' % (args.slides, os.path.getsize(decks[0]),
                                                        ' '.join(l.split()[-1] for l in pages.splitlines()
                                                                 if l.startswith('Pages:')) + ' pages'))
    print('tessary convert: median %.3f s of %s' % (statistics.median(ours), ['%.3f' % t for t in ours]))
    print('soffice --convert-to pdf: median %.3f s of %s' % (statistics.median(theirs),
                                                              ['%.3f' % t for t in theirs]))
    print('ratio %.1f (goal >= 10)' % (statistics.median(theirs) / statistics.median(ours)))
    if args.no_grind:
        return
    if not shutil.which('valgrind'):
        print('valgrind is not installed: no instruction counts')
        return
    counts = []
    for path in decks:
        out = os.path.join(work, 'callgrind.out')
        subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + out, tessary, 'convert', path,
                        os.path.join(work, 'grind.pdf')], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        counts.append(callgrind_total(out))
    print('instructions of the whole convert: %d and %d million; twice the slides: %.3f (goal <= 2.2)' %
          (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
