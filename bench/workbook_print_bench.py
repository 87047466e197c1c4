#!/usr/bin/python3
"""Workbooks printed to PDF by `tessary convert BOOK OUT.pdf` and by LibreOffice
(`soffice --convert-to pdf`), each under an address-space cap and a time limit: processor time
(user + system) and peak resident memory of each, and the workbooks where ours compares worst.

Usage: bench/workbook_print_bench.py [--all] [--peer DIR] [--cap-mb N] [--timeout S]
                                     [--tessary PROGRAM] [--keep-text DIR] [--lo-text DIR] [BOOK ...]
  BOOK ...     the workbooks (default: the four the printing work was measured on, found in the
               peer folder: testFileToSliceValueOnly, issue_174, 57893-many-merges, bug62181)
  --all        every .xlsx of the peer folder's files/xlsx
  --peer       the folder of other programs' files (default: ../shared/peer beside the repository)
  --cap-mb     the address-space cap of our run (LibreOffice's is twice it); 0: none, for a
               sanitizer build, whose shadow memory no cap leaves room for
  --tessary    the program to run (default: the Release tree's, built if need be); a Debug
               program's words are the same, its time and peak are not ours to compare
  --keep-text  write each side's text to DIR (BOOK.lo.txt, BOOK.ours.txt), to sort the missed
               words into causes afterwards (bench/workbook_print_words.py)
  --lo-text    take LibreOffice's text from DIR (as --keep-text wrote it) instead of running it
               again: words only, its time and peak show as 0
Goals: peak ≤ 2 × LibreOffice's, processor time ≤ LibreOffice's, for every workbook.
Also printed: the words of LibreOffice's pages (pdftotext) that our PDF holds too, counted as
multisets and pooled over the workbooks, over LibreOffice's (goal 0.98), with the workbooks that
miss the most; a workbook either side fails to print counts as no words on that side. pdftotext
reads at most 50,000 words of a page: a page that reaches that is read again in bands.
"""
import argparse
import collections
import os
import re
import resource
import shutil
import signal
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
    'failed' or 'timeout' (killed at the time limit). The run leads a process group of its own, and
    the whole group goes at the time limit and after the run: LibreOffice's launcher starts the
    office as a child, which a kill of the launcher alone left holding the profile, so that every
    later run failed."""
    def limit():
        if cap_bytes:
            resource.setrlimit(resource.RLIMIT_AS, (cap_bytes, cap_bytes))
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=limit,
                               start_new_session=True)
    deadline = time.monotonic() + timeout
    killed = False
    while True:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid == process.pid:
            break
        if not killed and time.monotonic() > deadline:
            kill_group(process.pid)
            killed = True
        time.sleep(0.02)
    kill_group(process.pid)
    process.returncode = os.waitstatus_to_exitcode(status)
    state = 'timeout' if killed else ('ok' if process.returncode == 0 else 'failed')
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss, state


def kill_group(group):
    try:
        os.killpg(group, signal.SIGKILL)
    except ProcessLookupError:
        pass


WORD = re.compile(r'\w+', re.UNICODE)


# pdftotext (poppler 22.12) reads at most this many words of one page and drops the rest: our
# one page of bug62181.xlsx gave 50,000 words read whole and 175,095, every cell's, read in bands.
PDFTOTEXT_PAGE_WORDS = 50000


def pdftotext_region(pdf, page, box=None):
    """pdftotext's text of one page of the PDF, or of the box (x, y, width, height) on it."""
    command = ['pdftotext', '-q', '-f', str(page), '-l', str(page)]
    if box:
        command += ['-x', '%d' % box[0], '-y', '%d' % box[1], '-W', '%d' % box[2], '-H', '%d' % box[3]]
    done = subprocess.run(command + [pdf, '-'], capture_output=True, timeout=PDFTOTEXT_TIMEOUT)
    return done.stdout.decode('utf-8', 'replace') if done.returncode == 0 else ''


# pdftotext's own time on a PDF: the page of bug62181.xlsx takes it 82 s alone, and several times
# that on a loaded machine.
PDFTOTEXT_TIMEOUT = 900

# Bands a crowded page is read in: pdftotext's time grows faster than the words it reads (the
# whole page of bug62181.xlsx 82 s, a band of 50 pt 4 s).
PAGE_BANDS = 16


def band_text(pdf, page, width, top, height):
    """The text of a band of a page, halved until pdftotext reads each part whole."""
    text = pdftotext_region(pdf, page, (0, top, width, height))
    if len(text.split()) < PDFTOTEXT_PAGE_WORDS or height <= 2:
        return text
    half = height // 2
    return band_text(pdf, page, width, top, half) + band_text(pdf, page, width, top + half, height - half)


def page_read_in_bands(pdf, page, width, height):
    step = -(-height // PAGE_BANDS)
    return ''.join(band_text(pdf, page, width, top, step) for top in range(0, height, step))


def page_size(pdf, page):
    done = subprocess.run(['pdfinfo', '-f', str(page), '-l', str(page), pdf], capture_output=True, timeout=60)
    found = re.search(r'size:\s+([\d.]+) x ([\d.]+)', done.stdout.decode('utf-8', 'replace'))
    return (int(float(found.group(1))) + 1, int(float(found.group(2))) + 1) if found else (612, 792)


def words_of(text):
    """The words of a text, lower-cased, as a multiset."""
    return collections.Counter(w.lower() for w in WORD.findall(text))


def pdf_text(pdf):
    """The text pdftotext reads in a PDF, pages parted by form feeds; none for no PDF. A page of
    more words than pdftotext reads at once is read in bands."""
    if not os.path.exists(pdf):
        return ''
    try:
        done = subprocess.run(['pdftotext', '-q', pdf, '-'], capture_output=True, timeout=PDFTOTEXT_TIMEOUT)
        text = done.stdout.decode('utf-8', 'replace') if done.returncode == 0 else ''
        pages = text.split('\f')
        for number, page in enumerate(pages, 1):
            if len(page.split()) >= PDFTOTEXT_PAGE_WORDS:
                width, height = page_size(pdf, number)
                pages[number - 1] = page_read_in_bands(pdf, number, width, height)
        return '\f'.join(pages)
    except subprocess.TimeoutExpired:
        return ''


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('books', nargs='*')
    parser.add_argument('--all', action='store_true')
    parser.add_argument('--peer', default=os.path.join(ROOT, '..', 'shared', 'peer'))
    parser.add_argument('--cap-mb', type=int, default=4000)
    parser.add_argument('--timeout', type=float, default=120)
    parser.add_argument('--tessary')
    parser.add_argument('--keep-text')
    parser.add_argument('--lo-text')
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
    tessary = args.tessary or benchtools.build_release_tessary(ROOT)
    cap = args.cap_mb * 1000 * 1000 if args.cap_mb > 0 else None
    if args.keep_text:
        os.makedirs(args.keep_text, exist_ok=True)
    rows = []
    words = []
    with tempfile.TemporaryDirectory() as work:
        for number, book in enumerate(books):
            out = os.path.join(work, 'ours.pdf')
            ours = run_capped([tessary, 'convert', book, out], cap, args.timeout)
            name = os.path.basename(book)
            local = os.path.join(work, name)
            lo_pdf = os.path.splitext(local)[0] + '.pdf'
            mine_text = pdf_text(out) if ours[2] == 'ok' else ''
            if args.lo_text:
                kept = os.path.join(args.lo_text, name + '.lo.txt')
                theirs = (0.0, 0, 'ok' if os.path.exists(kept) else 'failed')
                lo_text = open(kept, encoding='utf-8').read() if os.path.exists(kept) else ''
            else:
                shutil.copyfile(book, local)
                # A profile of its own per run: one a killed office left half written cannot fail
                # the next workbook.
                profile = 'profile-%d' % number
                theirs = run_capped(benchtools.headless_soffice(work, profile) +
                                    ['--convert-to', 'pdf', '--outdir', work, local], cap and 2 * cap, args.timeout)
                shutil.rmtree(os.path.join(work, profile), ignore_errors=True)
                lo_text = pdf_text(lo_pdf) if theirs[2] == 'ok' else ''
            if args.keep_text:
                with open(os.path.join(args.keep_text, name + '.ours.txt'), 'w', encoding='utf-8') as f:
                    f.write(mine_text)
                if not args.lo_text and theirs[2] == 'ok':
                    with open(os.path.join(args.keep_text, name + '.lo.txt'), 'w', encoding='utf-8') as f:
                        f.write(lo_text)
            mine = words_of(mine_text)
            lo = words_of(lo_text)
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
