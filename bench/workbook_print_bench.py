#!/usr/bin/python3
"""Workbooks printed to PDF by `tessary convert BOOK OUT.pdf` and by LibreOffice
(`soffice --convert-to pdf`), each under an address-space cap and a time limit: processor time
(user + system) and peak resident memory of each, and the workbooks where ours compares worst.

Usage: bench/workbook_print_bench.py [--all] [--peer DIR] [--cap-mb N] [--timeout S] [BOOK ...]
  BOOK ...   the workbooks (default: the four the printing work was measured on, found in the
             peer folder: testFileToSliceValueOnly, issue_174, 57893-many-merges, bug62181)
  --all      every .xlsx of the peer folder's files/xlsx
  --peer     the folder of other programs' files (default: ../shared/peer beside the repository)
Goals: peak ≤ 2 × LibreOffice's, processor time ≤ LibreOffice's, for every workbook.
Also printed: the words of LibreOffice's pages (pdftotext) that our PDF holds too, counted as
multisets and pooled over the workbooks, over LibreOffice's (goal 0.98), with the workbooks that
miss the most; a workbook either side fails to print counts as no words on that side.
"""
import argparse
import collections
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import benchtools  # noqa: E402

NAMED = ['testFileToSliceValueOnly.xlsx', 'issue_174.xlsx', '57893-many-merges.xlsx', 'bug62181.xlsx']


def run_capped(command, cap_bytes, timeout):
    """(processor seconds, peak KiB, status) of one run, its own usage from wait4; status 'ok',
    'failed' or 'timeout' (killed at the time limit)."""
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (cap_bytes, cap_bytes))
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=limit)
    deadline = time.monotonic() + timeout
    killed = False
    while True:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid == process.pid:
            break
        if not killed and time.monotonic() > deadline:
            process.kill()
            killed = True
        time.sleep(0.02)
    process.returncode = os.waitstatus_to_exitcode(status)
    state = 'timeout' if killed else ('ok' if process.returncode == 0 else 'failed')
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss, state


WORD = re.compile(r'\w+', re.UNICODE)


def pdf_words(pdf):
    """The words pdftotext reads in a PDF, lower-cased, as a multiset; none for no PDF."""
    if not os.path.exists(pdf):
        return collections.Counter()
    try:
        done = subprocess.run(['pdftotext', '-q', pdf, '-'], capture_output=True, timeout=120)
    except subprocess.TimeoutExpired:
        return collections.Counter()
    text = done.stdout.decode('utf-8', 'replace') if done.returncode == 0 else ''
    return collections.Counter(w.lower() for w in WORD.findall(text))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('books', nargs='*')
    parser.add_argument('--all', action='store_true')
    parser.add_argument('--peer', default=os.path.join(ROOT, '..', 'shared', 'peer'))
    parser.add_argument('--cap-mb', type=int, default=4000)
    parser.add_argument('--timeout', type=float, default=120)
    args = parser.parse_args()
    files = os.path.join(args.peer, 'files', 'xlsx')
    found = {}
    for folder, _, names in os.walk(files):
        for name in names:
            if name.endswith('.xlsx'):
                found.setdefault(name, os.path.join(folder, name))
    books = args.books or (sorted(found.values()) if args.all else [found[n] for n in NAMED if n in found])
    if not books:
        sys.exit('no workbooks: give them, or --peer the folder that holds files/xlsx')
    tessary = benchtools.build_release_tessary(ROOT)
    cap = args.cap_mb * 1000 * 1000
    rows = []
    words = []
    with tempfile.TemporaryDirectory() as work:
        for book in books:
            out = os.path.join(work, 'ours.pdf')
            ours = run_capped([tessary, 'convert', book, out], cap, args.timeout)
            local = os.path.join(work, os.path.basename(book))
            shutil.copyfile(book, local)
            theirs = run_capped(benchtools.headless_soffice(work) + ['--convert-to', 'pdf', '--outdir', work, local],
                                2 * cap, args.timeout)
            mine = pdf_words(out) if ours[2] == 'ok' else collections.Counter()
            lo_pdf = os.path.splitext(local)[0] + '.pdf'
            lo = pdf_words(lo_pdf) if theirs[2] == 'ok' else collections.Counter()
            shared_words = sum(min(count, mine[word]) for word, count in lo.items())
            words.append((sum(lo.values()) - shared_words, sum(lo.values()), os.path.basename(book)))
            for path in (out, lo_pdf, local):
                if os.path.exists(path):
                    os.remove(path)
            rows.append((book, ours, theirs))
            cpu = ours[0] / theirs[0] if theirs[0] > 0 else float('inf')
            peak = ours[1] / theirs[1] if theirs[1] > 0 else float('inf')
            print('%-40s ours %7.2f s %8.1f MB %-7s  LibreOffice %7.2f s %8.1f MB %-7s  time %.2f peak %.2f' % (
                os.path.basename(book)[:40], ours[0], ours[1] / 1000, ours[2], theirs[0], theirs[1] / 1000,
                theirs[2], cpu, peak), flush=True)
    print('load %.1f' % os.getloadavg()[0])
    theirs_words = sum(total for _, total, _ in words)
    found_words = theirs_words - sum(missed for missed, _, _ in words)
    print('LibreOffice\'s words found in ours: %d of %d, %.4f (goal 0.98); missing the most:' % (
        found_words, theirs_words, found_words / theirs_words if theirs_words else 1.0))
    for missed, total, name in sorted(words, reverse=True)[:10]:
        print('  %6d of %6d  %s' % (missed, total, name))
    worst = sorted(rows, key=lambda r: -(r[1][1] / max(r[2][1], 1)))[:10]
    print('worst by peak against LibreOffice\'s:')
    for book, ours, theirs in worst:
        print('  %.2f  %s%s' % (ours[1] / max(theirs[1], 1), os.path.basename(book), '' if ours[2] == 'ok' else ' (' + ours[2] + ')'))
    worst = sorted(rows, key=lambda r: -(r[1][0] / max(r[2][0], 1e-9)))[:10]
    print('worst by processor time against LibreOffice\'s:')
    for book, ours, theirs in worst:
        print('  %.2f  %s%s' % (ours[0] / max(theirs[0], 1e-9), os.path.basename(book), '' if ours[2] == 'ok' else ' (' + ours[2] + ')'))


if __name__ == '__main__':
    main()
