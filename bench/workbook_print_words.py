#!/usr/bin/python3
"""The words LibreOffice prints of each workbook that ours does not, from the texts
`workbook_print_bench.py --keep-text DIR` kept: per workbook, largest first, how many and a sample
of them (the most frequent first), to sort the missed words into causes.

Usage: bench/workbook_print_words.py DIR [--top N] [--sample N] [--except NAME ...] [--extra]
  --top     the workbooks listed (default 60)
  --sample  the missed words shown of each (default 12)
  --except  workbooks left out of the pooled figure (as the README's row leaves out bug62181)
  --extra   also list the words ours prints that LibreOffice does not
"""
import argparse
import collections
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from workbook_print_bench import words_of  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('folder')
    parser.add_argument('--top', type=int, default=60)
    parser.add_argument('--sample', type=int, default=12)
    parser.add_argument('--except', dest='left_out', nargs='*', default=[])
    parser.add_argument('--extra', action='store_true')
    args = parser.parse_args()
    rows = []
    for name in sorted(os.listdir(args.folder)):
        if not name.endswith('.ours.txt'):
            continue
        book = name[:-len('.ours.txt')]
        if book in args.left_out:
            continue
        with open(os.path.join(args.folder, name), encoding='utf-8') as f:
            ours = words_of(f.read())
        lo_path = os.path.join(args.folder, book + '.lo.txt')
        lo = collections.Counter()
        if os.path.exists(lo_path):
            with open(lo_path, encoding='utf-8') as f:
                lo = words_of(f.read())
        missed = lo - ours
        extra = ours - lo
        rows.append((sum(missed.values()), sum(lo.values()), book, missed, extra))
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


if __name__ == '__main__':
    main()
