#!/usr/bin/python3
"""The read-only viewer against poppler's and LibreOffice's own programs.

usage: bench/viewer_bench.py [--pages N] [--text-mb M]

Builds bench_viewer_bench in build/release. Makes, with LibreOffice, a PDF of N pages (200 by
default) from an HTML page whose paragraphs each begin a page, and a text file of M megabytes (10
by default) of numbered lines.

- PDF: the viewer opens the PDF on the headless tablet host and draws every page (scrolled to each
  in turn, the window composed) against `pdftoppm -r 96 -png` of the same file; goal: at most
  pdftoppm's processor time.
- Text: the viewer shows the text and prints it to PDF against LibreOffice headless converting it to
  PDF (`soffice --convert-to pdf`); goal: ours at most a tenth of LibreOffice's.
  Under ours: the same text printed from a web view that is never shown (nothing lays it out
  for the screen), through the same print panel (`--print-only`); and under that, the same
  pages, laid out beforehand, only written through the PDF surface (`--surface-only`, the
  program's own processor time of the writing). The floor of the job: the text shown alone
  (`--show-only`, its one layout, at the screen's width) and the pages written alone, added; and
  with them what the viewer's print does after presenting the panel (`--copy-only`: the item read
  as a document, saved into a temporary copy for the delegate and let go of, the program's own
  processor time of that).

Processor time (user + system) of each process tree, the best of three runs each.
"""
import argparse, os, shutil, subprocess, sys, tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import build_release_bench, headless_soffice, measured  # noqa: E402


def best(command, runs=3, env=None):
    return min(measured(command, env)[0] for _ in range(runs))


def reported(command, env, runs=3):
    """The least of the seconds the bench reports (its output's last " in X s") over the runs."""
    return min(float(subprocess.run(command, check=True, capture_output=True, text=True,
                                    env=env).stdout.rsplit(' in ', 1)[1].split()[0])
               for _ in range(runs))


def make_pdf(work, pages):
    html = os.path.join(work, 'pages.html')
    with open(html, 'w') as f:
        f.write('<html><body>')
        for page in range(pages):
            style = ' style="page-break-before: always"' if page else ''
            f.write('<h1%s>Page %d</h1>' % (style, page + 1))
            f.write('<p>' + ' '.join('Word%d of page %d.' % (w, page + 1) for w in range(120)) + '</p>')
        f.write('</body></html>')
    subprocess.run(headless_soffice(work) + ['--convert-to', 'pdf:writer_web_pdf_Export', '--outdir', work, html],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return os.path.join(work, 'pages.pdf')


def make_text(work, megabytes):
    path = os.path.join(work, 'long.txt')
    with open(path, 'w') as f:
        line = 0
        while f.tell() < megabytes * 1000 * 1000:
            f.write('Line %d of the long text, with words enough to fill most of a printed line.\n' % line)
            line += 1
    return path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--pages', type=int, default=200)
    parser.add_argument('--text-mb', type=float, default=10)
    args = parser.parse_args()
    for tool in ('soffice', 'pdftoppm'):
        if not shutil.which(tool):
            sys.exit('%s is not installed: no peer to compare with' % tool)
    bench = build_release_bench(ROOT, 'bench_viewer_bench')
    work = tempfile.mkdtemp(prefix='tsr-viewer-bench-')
    try:
        env = dict(os.environ, TESSARY_HOME=os.path.join(work, 'home'))
        os.makedirs(env['TESSARY_HOME'])
        pdf = make_pdf(work, args.pages)
        ours = best([bench, '--pages', pdf], env=env)
        peer = best(['pdftoppm', '-r', '96', '-png', pdf, os.path.join(work, 'ppm')])
        print('%d-page PDF opened and every page drawn: ours %.2f s, pdftoppm -r 96 %.2f s; ours / pdftoppm %.2f '
              '(goal <= 1)' % (args.pages, ours, peer, ours / peer))
        text = make_text(work, args.text_mb)
        printed = os.path.join(work, 'printed')
        os.makedirs(printed)
        ours = best([bench, '--print', text, printed], env=env)
        peer = best(headless_soffice(work) + ['--convert-to', 'pdf', '--outdir', os.path.join(work, 'office'), text])
        print('%.0f MB text shown and printed to PDF: ours %.2f s, LibreOffice %.2f s; ours / LibreOffice %.3f '
              '(goal <= 0.1)' % (args.text_mb, ours, peer, ours / peer))
        # Under it: the same text printed from a web view never shown, so nothing lays it out for
        # the screen: each page laid out and drawn once, and the PDF surface.
        alone = os.path.join(work, 'printed-alone')
        os.makedirs(alone)
        floor = best([bench, '--print-only', text, alone], env=env)
        print('%.0f MB text printed alone: ours %.2f s; ours / LibreOffice %.3f'
              % (args.text_mb, floor, floor / peer))
        # Under that: the pages only written through the PDF surface, their layout not counted.
        surface = os.path.join(work, 'surface')
        os.makedirs(surface)
        writing = reported([bench, '--surface-only', text, surface], env)
        print('%.0f MB text\'s pages written through the PDF surface alone: %.2f s; that / LibreOffice %.3f'
              % (args.text_mb, writing, writing / peer))
        # What the job cannot do without: the text laid out once, for the screen (the print takes
        # its lines), and the pages written.
        shown = best([bench, '--show-only', text], env=env)
        print('%.0f MB text shown alone: %.2f s; the floor, shown and written: %.2f s, / LibreOffice %.3f'
              % (args.text_mb, shown, shown + writing, (shown + writing) / peer))
        # And the print's last step, which the job does as well: the item read, copied and let go of.
        copying = reported([bench, '--copy-only', text], env)
        floor = shown + writing + copying
        print('%.0f MB text\'s item read and copied for the delegate alone: %.2f s; shown, written and copied: '
              '%.2f s, / LibreOffice %.3f' % (args.text_mb, copying, floor, floor / peer))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
