#!/usr/bin/python3
"""Compares the cells `tessary cat` shows of the peer folder's workbooks with LibreOffice's.

usage: bench/xlsx_cells_corpus.py [--tessary PATH] [--peer DIR] [--only TEXT] [--worst N]

Every workbook of PEER/files/xlsx (../shared/peer beside the repository by default) that has
LibreOffice's shown cells beside it (PEER/libreoffice/xlsx/SOURCE/NAME.lo-shown.csv, its first
sheet) is printed with `tessary cat FILE` (build/release by default), and the two grids are
compared cell by cell over the cells either shows. A cell agrees when the texts are equal, or
when both are numbers equal to 1e-9 of their size (a number LibreOffice shows in general form
with another count of digits). Printed: the cells that agree over all the cells compared, pooled
over the folder (goal 0.996), the files whose every cell agrees, and the files with the most
cells that differ. A workbook that cat refuses counts every cell LibreOffice shows as differing.
Not run by CI.
"""
import argparse
import csv
import glob
import io
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def grid(text):
    return [row for row in csv.reader(io.StringIO(text))]


def number(text):
    try:
        return float(text.replace(",", ""))
    except ValueError:
        return None


def agrees(ours, theirs):
    if ours == theirs:
        return True
    a, b = number(ours), number(theirs)
    return a is not None and b is not None and abs(a - b) <= 1e-9 * max(1.0, abs(a), abs(b))


def compare(ours, theirs):
    same = total = 0
    for r in range(max(len(ours), len(theirs))):
        left = ours[r] if r < len(ours) else []
        right = theirs[r] if r < len(theirs) else []
        for c in range(max(len(left), len(right))):
            a = left[c] if c < len(left) else ""
            b = right[c] if c < len(right) else ""
            if not a and not b:
                continue
            total += 1
            same += agrees(a, b)
    return same, total


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tessary", default=os.path.join(ROOT, "build/release/cli/tessary"))
    parser.add_argument("--peer", default=os.path.join(ROOT, "..", "shared", "peer"))
    parser.add_argument("--only", default="")
    parser.add_argument("--worst", type=int, default=15)
    args = parser.parse_args()
    same_all = total_all = whole = files = 0
    worst = []
    for theirs_path in sorted(glob.glob(os.path.join(args.peer, "libreoffice/xlsx/*/*.lo-shown.csv"))):
        relative = os.path.relpath(theirs_path, os.path.join(args.peer, "libreoffice/xlsx"))[: -len(".lo-shown.csv")]
        if args.only not in relative:
            continue
        source = os.path.join(args.peer, "files/xlsx", relative)
        if not os.path.exists(source):
            continue
        with open(theirs_path, encoding="utf-8", errors="replace") as f:
            theirs = grid(f.read())
        try:
            done = subprocess.run([args.tessary, "cat", source], capture_output=True, timeout=120)
            ours = grid(done.stdout.decode("utf-8", "replace")) if done.returncode == 0 else []
        except subprocess.TimeoutExpired:
            ours = []
        same, total = compare(ours, theirs)
        files += 1
        same_all += same
        total_all += total
        whole += same == total
        if same != total:
            worst.append((total - same, total, relative))
    share = same_all / total_all if total_all else 1.0
    print("files %d, every cell agreeing %d; cells agreeing %d of %d: %.4f (goal 0.996)"
          % (files, whole, same_all, total_all, share))
    for missed, total, relative in sorted(worst, reverse=True)[: args.worst]:
        print("  %6d of %6d differ  %s" % (missed, total, relative))
    return 0


if __name__ == "__main__":
    sys.exit(main())
