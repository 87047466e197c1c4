#!/usr/bin/python3
"""Key to glyph in chromium: tessary app's word processor, a cell and a slide against the same
browser's own key-to-paint time for a plain <textarea>, in one run.

usage: bench/app_key_glyph_bench.py [--tessary PROGRAM] [--keys N]

bench/app_key_glyph.mjs drives one headless chromium (Debian's) through the DevTools protocol:
each key is sent by Input.dispatchKeyEvent and its latency is the timestamp of the first
screencast frame whose pixels show its glyph, less the time the key was sent (the driver's
comment says how a frame is judged). N keys (40 by default) a case; the <textarea> is timed
before and after the editors and its floor is the median of both. Prints the medians and each
editor's ratio to the floor (goal: at most 2 for all three). Builds the Release program unless
--tessary names one. Needs node with tests/browser's playwright-core, chromium, python-docx and
openpyxl (the documents are tests/browser/documents.py's). Not run by CI.
"""
import argparse, json, os, shutil, statistics, subprocess, sys, tempfile

from benchtools import build_release_tessary, percentile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--tessary', help='the program to run (default: the Release build)')
    parser.add_argument('--keys', type=int, default=40)
    parser.add_argument('--json', help='also write every latency to this file')
    args = parser.parse_args()
    tessary = args.tessary or build_release_tessary(ROOT)
    work = tempfile.mkdtemp(prefix='app-key-glyph-bench-')
    try:
        folder = os.path.join(work, 'Documents')
        os.makedirs(folder)
        subprocess.run(['/usr/bin/python3', os.path.join(ROOT, 'tests', 'browser', 'documents.py'), 'make', folder],
                       check=True)
        home = os.path.join(work, 'home')
        os.makedirs(home)
        run = subprocess.run(['node', os.path.join(ROOT, 'bench', 'app_key_glyph.mjs'),
                              os.path.join(ROOT, 'tests', 'browser', 'package.json'), tessary, folder, home,
                              str(args.keys)], capture_output=True, text=True, timeout=1800)
        if run.returncode != 0:
            sys.exit('the driver failed: %s' % run.stderr[-3000:])
        found = json.loads(run.stdout.strip().splitlines()[-1])
        if args.json:
            with open(args.json, 'w') as f:
                json.dump(found, f)
        phases = found.pop('phases', [])
        timed = {what: [v for v in values if v is not None] for what, values in found.items()}
        for what, values in found.items():
            if not timed[what]:
                sys.exit('%s: no glyph was seen' % what)
            missed = len(values) - len(timed[what])
            print('%-14s %2d keys%s: median %5.1f ms, 95th percentile %5.1f ms'
                  % (what, len(timed[what]), ' (%d unseen)' % missed if missed else '', statistics.median(timed[what]),
                     percentile(timed[what], 0.95)))
        # In the tab, the editors in order: the key to its text message, the message to the tiles
        # arriving, their decoding to the canvas, the canvas to the frame.
        for what, phase in zip(('document', 'cell', 'slide'), phases):
            print('%-14s in the tab: key to message %.1f, to tiles %.1f, decoded %.1f, drawn to frame %.1f ms'
                  % (what, phase['sent'], phase['arrived'], phase['drawn'], phase['shown']))
        floor = statistics.median(timed['textarea'] + timed['textareaAfter'])
        print('floor (both <textarea> runs): median %.1f ms' % floor)
        ok = True
        for what in ('document', 'cell', 'slide'):
            ratio = statistics.median(timed[what]) / floor
            print('%-14s %.2f x the floor (goal <= 2)' % (what, ratio))
            ok = ok and ratio <= 2
        return 0 if ok else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
