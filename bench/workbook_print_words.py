#!/usr/bin/python3
"""The words LibreOffice prints of each workbook that ours does not, from the texts
`workbook_print_bench.py --keep-text DIR` kept: per workbook, largest first, how many and a sample
of them (the most frequent first); with --causes, every missed word sorted into a cause by what the
workbook's package holds and what ours printed instead.

Usage: bench/workbook_print_words.py DIR [--top N] [--sample N] [--except NAME ...] [--extra]
                                     [--causes] [--peer DIR] [--show CAUSE ...]
  --top     the workbooks listed (default 60)
  --sample  the missed words shown of each (default 12)
  --except  workbooks left out of the pooled figure (as the README's row leaves out bug62181)
  --extra   also list the words ours prints that LibreOffice does not
  --causes  the missed words by cause, word by word (the first rule below that holds), pooled,
            with the workbooks that miss the most under each
  --peer    the folder of other programs' files, to open each workbook's package (default:
            ../shared/peer beside the repository)
  --show    under these causes, each workbook's words too

The rules, in order, for a word LibreOffice prints more often than ours:
  our page empty: the package does not open as a zip (encrypted, damaged), or it holds drawings
      (text boxes, comments, pictures), or ours refused it;
  in a page header or footer of the package; one of LibreOffice's own (a sheet's name, "Page",
      a page number) where the package has none;
  in a chart's part (or, in a workbook with charts, a number or a generic series word: an axis
      label LibreOffice makes); in a drawing, text box, comment, form control or embedded object;
  the workbook has a pivot table (LibreOffice lays it out again);
  the sheet prints its row and column headings and the word is a column letter or row number;
  ours shows #NAME? (a function the engine does not have); LibreOffice's 1 or 0 where ours shows
      TRUE or FALSE; LibreOffice's Err:5xx;
  a four-digit year whose last two digits ours shows (the built-in date format's "yy");
  a number another of ours begins or ends (a General number LibreOffice rounds to its column and
      ours cuts), another number (shown otherwise);
  a word another of ours begins or ends (text cut or wrapped at another place);
  LibreOffice prints more pages than ours and ours has the word (LibreOffice repeats it across
      its page edges), or has it not (most often the lines of a wrapped text under a row height
      ours does not take);
  other.
"""
import argparse
import collections
import os
import re
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from workbook_print_bench import words_of  # noqa: E402

TAG_TEXT = re.compile(r'>([^<>]+)<')
LIBREOFFICE_ERRORS = {'err', '502', '504', '508', '511', '522', '523', '540'}
PAGE_WORDS = {'page', 'seite', 'ページ', 'pagina', 'página'}
CHART_WORDS = {'column', 'series', 'chart', 'title', 'axis', 'x', 'y'}


def part_words(package, names):
    found = collections.Counter()
    for name in names:
        try:
            data = package.read(name).decode('utf-8', 'replace')
        except (KeyError, OSError, zipfile.BadZipFile, NotImplementedError):
            continue
        for text in TAG_TEXT.findall(data):
            found.update(words_of(text.replace('&amp;', '&')))
    return found


def header_words(package, sheets):
    found = collections.Counter()
    for name in sheets:
        data = package.read(name).decode('utf-8', 'replace')
        for match in re.finditer(r'<(?:\w+:)?(?:odd|even|first)(?:Header|Footer)>([^<]*)<', data):
            text = re.sub(r'&[A-Za-z]|&"[^"]*"|&\d+', ' ', match.group(1).replace('&amp;', '&'))
            found.update(words_of(text))
    return found


def related(word, other):
    return other != word and (other.startswith(word) or word.startswith(other) or other.endswith(word) or
                              word.endswith(other))


class Package:
    """What the rules ask of a workbook's package."""

    def __init__(self, path):
        self.ok = False
        self.charts, self.drawings, self.headers = collections.Counter(), collections.Counter(), collections.Counter()
        self.has_charts = self.has_drawings = self.pivots = self.headings = False
        self.sheet_words = set()
        try:
            package = zipfile.ZipFile(path)
            names = package.namelist()
        except (OSError, zipfile.BadZipFile, KeyError):
            return
        self.ok = True
        sheets = [n for n in names if n.startswith('xl/worksheets/') and n.endswith('.xml')]
        self.charts = part_words(package, [n for n in names if n.startswith(('xl/charts/', 'xl/chartsheets/'))])
        self.has_charts = any(n.startswith('xl/charts/chart') for n in names)
        drawing_parts = [n for n in names if n.startswith(('xl/drawings/', 'xl/ctrlProps/', 'xl/embeddings/',
                                                           'xl/threadedComments')) or 'comments' in n.lower()]
        self.drawings = part_words(package, drawing_parts)
        self.has_drawings = bool(drawing_parts)
        self.pivots = any('pivotTable' in n or 'pivotCache' in n for n in names)
        self.headers = header_words(package, sheets)
        self.headings = any(re.search(rb'<printOptions[^>]*headings="(1|true)"', package.read(n)) for n in sheets)
        if 'xl/workbook.xml' in names:
            workbook = package.read('xl/workbook.xml').decode('utf-8', 'replace')
            for match in re.finditer(r'<sheet [^>]*name="([^"]*)"', workbook):
                self.sheet_words.update(words_of(match.group(1)))


def cause_of(word, count, lo, ours, extra, package, lo_pages, our_pages):
    if not ours:
        if not package.ok:
            return 'our page empty: not a zip package (encrypted or damaged)'
        return ('our page empty: only drawings, text boxes or comments' if package.has_drawings else
                'our page empty: refused (damaged or hostile) or nothing ours prints')
    if package.headers[word]:
        return 'page header or footer'
    if not package.headers and (word in package.sheet_words or word in PAGE_WORDS or
                                (word.isdigit() and int(word) <= lo_pages and any(w in lo for w in PAGE_WORDS))):
        return "LibreOffice's own page header and footer"
    if package.charts[word] or (package.has_charts and (word.isdigit() or word in CHART_WORDS or
                                                        re.fullmatch(r'(series|column|category)\d*', word))):
        return 'chart'
    if package.drawings[word] or (package.has_drawings and not any(related(word, e) for e in extra)):
        return 'drawing, text box, comment, form control or embedded object'
    if package.pivots:
        return 'pivot table'
    if package.headings and (re.fullmatch(r'[a-z]{1,3}', word) or word.isdigit()):
        return 'row and column headings'
    if extra['name'] and (word.isdigit() or word == 'value'):
        return 'a function the engine does not have (#NAME?)'
    if word in ('0', '1') and extra['true'] + extra['false']:
        return "truth values (LibreOffice's 1 and 0, ours TRUE and FALSE)"
    if word in LIBREOFFICE_ERRORS:
        return "LibreOffice's Err:5xx"
    if re.fullmatch(r'(19|20)\d\d', word) and extra[word[2:]]:
        return "four-digit years (the built-in date format's yy)"
    if word.isdigit():
        if any(e.isdigit() and related(word, e) for e in extra):
            return 'a General number LibreOffice rounds to its column, ours cuts'
        if any(e.isdigit() for e in extra):
            return 'a number shown otherwise'
    if any(related(word, e) for e in extra if not e.isdigit()):
        return 'text cut or wrapped at another place'
    if lo_pages > max(our_pages, 1):
        return ("LibreOffice's repeats across its page edges" if ours[word] else
                'missing where LibreOffice prints several pages')
    return 'other'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('folder')
    parser.add_argument('--top', type=int, default=60)
    parser.add_argument('--sample', type=int, default=12)
    parser.add_argument('--except', dest='left_out', nargs='*', default=[])
    parser.add_argument('--extra', action='store_true')
    parser.add_argument('--causes', action='store_true')
    parser.add_argument('--peer', default=os.path.join(os.path.dirname(HERE), '..', 'shared', 'peer'))
    parser.add_argument('--show', nargs='*', default=[])
    args = parser.parse_args()
    found = {}
    if args.causes:
        for folder, _, names in os.walk(os.path.join(args.peer, 'files', 'xlsx')):
            for name in names:
                if name.endswith('.xlsx'):
                    found.setdefault(name, os.path.join(folder, name))
    rows = []
    causes = collections.Counter()
    cause_books = collections.defaultdict(collections.Counter)
    cause_words = collections.defaultdict(collections.Counter)
    for name in sorted(os.listdir(args.folder)):
        if not name.endswith('.ours.txt'):
            continue
        book = name[:-len('.ours.txt')]
        if book in args.left_out:
            continue
        with open(os.path.join(args.folder, name), encoding='utf-8') as f:
            ours_text = f.read()
        lo_path = os.path.join(args.folder, book + '.lo.txt')
        lo_text = ''
        if os.path.exists(lo_path):
            with open(lo_path, encoding='utf-8') as f:
                lo_text = f.read()
        lo, ours = words_of(lo_text), words_of(ours_text)
        missed = lo - ours
        extra = ours - lo
        rows.append((sum(missed.values()), sum(lo.values()), book, missed, extra))
        if args.causes and missed:
            package = Package(found.get(book, ''))
            for word, count in missed.items():
                cause = cause_of(word, count, lo, ours, extra, package, lo_text.count('\f'), ours_text.count('\f'))
                causes[cause] += count
                cause_books[cause][book] += count
                cause_words[(cause, book)][word] += count
    total = sum(r[1] for r in rows)
    lost = sum(r[0] for r in rows)
    print('%d workbooks; LibreOffice\'s words found in ours: %d of %d, %.4f' % (
        len(rows), total - lost, total, (total - lost) / total if total else 1.0))
    for missed_count, lo_count, book, missed, extra in sorted(rows, key=lambda r: -r[0])[:args.top]:
        if not missed_count:
            break
        sample = ' '.join('%s×%d' % (w, c) if c > 1 else w for w, c in missed.most_common(args.sample))
        print('%6d of %6d  %s\n        %s' % (missed_count, lo_count, book, sample))
        if args.extra and extra:
            print('        ours only: ' + ' '.join('%s×%d' % (w, c) if c > 1 else w
                                                   for w, c in extra.most_common(args.sample)))
    if args.causes:
        print('missed words by cause:')
        for cause, count in causes.most_common():
            books = cause_books[cause].most_common()
            print('%7d  %s (%d workbooks): %s' % (count, cause, len(books),
                                                 ', '.join('%s %d' % (b, n) for b, n in books[:6])))
            if cause in args.show:
                for book, n in books:
                    words = ' '.join(w for w, _ in cause_words[(cause, book)].most_common(args.sample))
                    print('           %5d %s: %s' % (n, book, words))


if __name__ == '__main__':
    main()
