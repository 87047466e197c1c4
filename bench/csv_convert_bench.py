#!/usr/bin/python3
"""Times `tessary convert rows.csv out.csv` against gnumeric's `ssconvert` on the same CSV of
formula rows, for growing row counts.

usage: bench/csv_convert_bench.py [--rows 10000,40000,160000,640000] [--timeout SECONDS] [--no-lookup]

Each row holds two numbers, a text, a row sum, an exact VLOOKUP into the rows above and a running
total (the shape of bench/cell_entry_bench.cpp). Prints, per size, each program's time, time per
row, peak memory and the ratio (ssconvert time / our time). The time per row must stay flat
as the rows grow. A run past --timeout is stopped and reported as such. Not run by CI.
"""
import argparse, os, shutil, subprocess, sys, tempfile, time

# The Release program is built the way the conversion benchmark builds it.
from convert_bench import build_tessary


def write_rows(path, rows, lookup):
    # The sums are quoted only beside the look-ups, whose commas need the quotes: ssconvert guesses
    # the file's dialect from its quotes, takes a file whose quoted fields hold no comma for another
    # and reads its formulas as text, so it computed nothing in the runs without look-ups before
    # 2027-01-02. Both programs now read and compute the same formulas either way.
    sum_field = '"=A%s+B%s"' if lookup else '=A%s+B%s'
    with open(path, 'w') as out:
        for row in range(1, rows + 1):
            r = str(row)
            fields = [r, str(row % 97), 'item' + r, sum_field % (r, r)]
            if lookup:
                fields.append('"=VLOOKUP(%d,A$1:B%s,2,FALSE)"' % ((row + 1) // 2, r))
            fields.append('=D1' if row == 1 else '=%s%d+D%s' % ('F' if lookup else 'E', row - 1, r))
            out.write(','.join(fields) + '\n')


def timed(command, timeout, work):
    """Wall time, CPU time (user and system) and peak resident memory in MB, or Nones past the
    timeout. On a busy machine the CPU time is the steadier figure."""
    report = os.path.join(work, 'peak')
    start = time.monotonic()
    try:
        subprocess.run(['/usr/bin/time', '-f', '%U %S %M', '-o', report] + command, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None, None, None
    elapsed = time.monotonic() - start
    with open(report) as lines:
        user, system, peak = lines.read().split()[-3:]
    return elapsed, float(user) + float(system), int(peak) / 1024.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--rows', default='10000,40000,160000,640000')
    parser.add_argument('--timeout', type=float, default=600)
    parser.add_argument('--no-lookup', action='store_true', help='rows without the VLOOKUP column')
    args = parser.parse_args()
    tessary = build_tessary()
    ssconvert = shutil.which('ssconvert')
    work = tempfile.mkdtemp(prefix='csv-bench-')
    try:
        for rows in [int(n) for n in args.rows.split(',')]:
            source = os.path.join(work, 'rows%d.csv' % rows)
            write_rows(source, rows, not args.no_lookup)
            ours, ourCpu, peak = timed([tessary, 'convert', source, os.path.join(work, 'ours.csv')], args.timeout, work)
            theirs = theirCpu = None
            if ssconvert:
                theirs, theirCpu, theirPeak = timed([ssconvert, source, os.path.join(work, 'theirs.csv')], args.timeout, work)
            line = '%8d rows  tessary ' % rows
            line += ('%8.2f s %8.1f us/row cpu %8.1f us/row' % (ours, ours * 1e6 / rows, ourCpu * 1e6 / rows)) if ours else 'timed out'
            if peak:
                line += '  peak %7.1f MB' % peak
            if theirs:
                line += '  ssconvert %8.2f s %8.1f us/row cpu %8.1f us/row peak %7.1f MB' % (
                    theirs, theirs * 1e6 / rows, theirCpu * 1e6 / rows, theirPeak)
            elif ssconvert:
                line += '  ssconvert timed out'
            if ours and theirs:
                line += '  ratio %.2f (cpu %.2f)' % (theirs / ours, theirCpu / ourCpu)
            print(line, flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
