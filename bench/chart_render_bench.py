#!/usr/bin/python3
"""Times `tessary render` of a large column, line, scatter, radar and surface chart against
LibreOffice's whole job on the same chart: start, load and export at the same pixel size.

usage: bench/chart_render_bench.py [--points N] [--rounds R] [--kinds K,...] [--keep DIR] [--grind-points G]
                                   [--no-grind] [--their-limit S]

Builds the Release program (build/release), has openpyxl write, for each kind (column, line,
scatter, radar and surface by default), a workbook of N points (100,000 by default) as 4 series of
N/4 values over N/4 categories with one chart of them (clustered columns; flat lines with markers;
a scatter chart with lines of the 4 series against one x column; a radar chart of lines), or for
the surface kind as 100 series of N/100 values (a 3-D surface), and LibreOffice re-save it
(openpyxl writes no caches; LibreOffice re-saves a surface as 3-D columns, so a surface's package
is openpyxl's with the caches written in by make_chart_fixtures.add_chart_caches). Times are processor time, user + system, of
each process tree (the processes it waited for), as wait4 reports them: `tessary render` R rounds
(5 by default), LibreOffice's export through tests/fixtures/drawing/charts/export_lo_charts.py
(python3-uno, which starts and ends soffice) three times, each stopped after --their-limit seconds of
wall clock (900 by default; the time used by then is printed as a lower bound of theirs). Prints the records drawn, our stage times
(--times), both medians, the ratio (goal >= 10) and the load average; then, under callgrind, the
instructions of the chart drawing (ChartFrameView::drawOther and what it calls) for G and 2G
points (G = N unless given: callgrind takes minutes a run at 100,000 points), and their ratio
(goal at most 1.2: a flat chart draws what its pixels show, whatever its points). Not run by CI.
"""
import argparse, os, shutil, signal, statistics, subprocess, sys, tempfile, time

from benchtools import callgrind_instructions, headless_soffice
from convert_bench import build_tessary, processor_seconds

HERE = os.path.dirname(os.path.abspath(__file__))
EXPORT = os.path.join(HERE, '..', 'tests', 'fixtures', 'drawing', 'charts', 'export_lo_charts.py')
WIDTH, HEIGHT = 1200, 600


def write_chart_book(path, points, work, kind='column'):
    """The workbook written by openpyxl, then re-saved by LibreOffice at path."""
    from openpyxl import Workbook
    from openpyxl.chart import BarChart, LineChart, RadarChart, Reference, ScatterChart, Series, SurfaceChart3D
    series_count = 100 if kind == 'surface' else 4
    per_series = points // series_count
    book = Workbook(write_only=False)
    sheet = book.active
    sheet.title = 'Data'
    sheet.append(['Category'] + ['S%d' % s for s in range(series_count)])
    for c in range(per_series):
        first = c if kind == 'scatter' else 'C%d' % c
        sheet.append([first] + [((c * (7 + s)) % 97) + s for s in range(series_count)])
    data = Reference(sheet, min_col=2, min_row=1, max_col=1 + series_count, max_row=per_series + 1)
    categories = Reference(sheet, min_col=1, min_row=2, max_row=per_series + 1)
    if kind == 'scatter':
        chart = ScatterChart()
        chart.scatterStyle = 'lineMarker'
        for s in range(4):
            values = Reference(sheet, min_col=2 + s, min_row=1, max_row=per_series + 1)
            series = Series(values, categories, title_from_data=True)
            series.smooth = False
            chart.series.append(series)
    elif kind in ('radar', 'surface'):
        chart = RadarChart() if kind == 'radar' else SurfaceChart3D()
        chart.add_data(data, titles_from_data=True)
        chart.set_categories(categories)
    else:
        chart = LineChart() if kind == 'line' else BarChart()
        if kind == 'column':
            chart.type = 'col'
        chart.add_data(data, titles_from_data=True)
        chart.set_categories(categories)
        for series in chart.series if kind == 'line' else []:
            series.smooth = False
    chart.legend = None
    chart.width = WIDTH / 96 * 2.54
    chart.height = HEIGHT / 96 * 2.54
    sheet.add_chart(chart, 'G2')
    source = os.path.join(work, 'openpyxl-' + os.path.basename(path))
    book.save(source)
    if kind == 'surface':
        # LibreOffice would re-save the surface as 3-D columns: openpyxl's package is kept, with
        # the caches the fixtures' script adds.
        sys.path.insert(0, os.path.dirname(EXPORT))
        from make_chart_fixtures import add_chart_caches
        add_chart_caches(source)
        shutil.move(source, path)
        return
    outdir = os.path.join(work, 'resaved')
    subprocess.run(headless_soffice(work, 'resave-profile') + ['--convert-to', 'xlsx', '--outdir', outdir, source],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.move(os.path.join(outdir, os.path.basename(source)), path)


def session_processor_seconds(session):
    """User + system seconds so far of every process of a session, from /proc."""
    ticks = os.sysconf('SC_CLK_TCK')
    total = 0
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % entry) as f:
                fields = f.read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        # After the name: state, ppid, pgrp, session, ... utime and stime are the 12th and 13th.
        if int(fields[3]) == session:
            total += int(fields[11]) + int(fields[12])
    return total / ticks


def limited_processor_seconds(command, cwd, limit):
    """(seconds, finished): the processor time of one run of command and its process tree, or,
    when it has not ended after limit seconds of wall clock, the time its processes had used by
    then (they are stopped)."""
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid:
            if os.waitstatus_to_exitcode(status) != 0:
                sys.exit('failed: %s' % ' '.join(command))
            return usage.ru_utime + usage.ru_stime, True
        time.sleep(0.5)
    used = session_processor_seconds(process.pid)
    os.killpg(process.pid, signal.SIGKILL)
    process.wait()
    return used, False


def measure_kind(kind, args, tessary, folder):
    book = os.path.join(folder, kind + '.xlsx')
    if not os.path.exists(book):
        write_chart_book(book, args.points, folder, kind)
    ours = [tessary, 'render', book, '--chart', '1', os.path.join(folder, kind + '-ours.png'), '--width', str(WIDTH)]
    run = subprocess.run(ours + ['--times'], capture_output=True, text=True, check=True)
    print('%s chart, tessary render --times:\n  %s' % (kind, run.stderr.strip().replace('\n', '\n  ')))
    ours_times = [processor_seconds(ours, folder) for _ in range(args.rounds)]
    theirs = ['/usr/bin/python3', EXPORT, book, os.path.join(folder, 'lo-' + kind), '%dx%d' % (WIDTH, HEIGHT)]
    theirs_times = []
    for _ in range(3):
        seconds, finished = limited_processor_seconds(theirs, folder, args.their_limit)
        if not finished:
            break
        theirs_times.append(seconds)
    ours_median = statistics.median(ours_times)
    print('  load average %.2f %.2f %.2f' % os.getloadavg())
    print('  tessary render:                      %.3f s' % ours_median)
    if finished:
        theirs_median = statistics.median(theirs_times)
        print('  LibreOffice start, load and export:  %.3f s  ratio %.2f (goal >= 10)' %
              (theirs_median, theirs_median / ours_median))
    else:
        # One run that does not end is enough: the others would not either.
        print('  LibreOffice start, load and export:  not finished after %d s (wall clock), %.3f s of processor '
              'time by then: ratio above %.2f (goal >= 10)' % (args.their_limit, seconds, seconds / ours_median))
    if args.no_grind:
        return
    if not shutil.which('valgrind'):
        print('  valgrind is not installed: no instruction counts')
        return
    points = args.grind_points or args.points
    smaller = book if points == args.points else os.path.join(folder, '%s-%d.xlsx' % (kind, points))
    larger = os.path.join(folder, kind + '2.xlsx' if points == args.points else '%s-%d.xlsx' % (kind, 2 * points))
    for path, n in ((smaller, points), (larger, 2 * points)):
        if not os.path.exists(path):
            write_chart_book(path, n, folder, kind)
    counts = [callgrind_instructions([tessary, 'render', path, '--chart', '1', os.path.join(folder, 'grind.png'),
                                      '--width', str(WIDTH)], 'ChartFrameView::drawOther', folder)
              for path in (smaller, larger)]
    print('  instructions of the chart drawing for %d and %d points: %d and %d million; twice the points: %.3f '
          '(goal <= 1.2)' % (points, 2 * points, counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--points', type=int, default=100000)
    parser.add_argument('--rounds', type=int, default=5)
    parser.add_argument('--kinds', default='column,line,scatter,radar,surface')
    parser.add_argument('--keep', help='make the files in this folder and keep them')
    parser.add_argument('--no-grind', action='store_true', help='times only, no callgrind counts')
    parser.add_argument('--their-limit', type=int, default=900,
                        help='seconds (wall clock) after which a LibreOffice run is stopped and counted as unfinished')
    parser.add_argument('--grind-points', type=int, default=0,
                        help='the smaller of the two charts measured under callgrind (N by default)')
    args = parser.parse_args()
    tessary = build_tessary()
    folder = args.keep or tempfile.mkdtemp()
    os.makedirs(folder, exist_ok=True)
    try:
        print('points: %d' % args.points)
        for kind in args.kinds.split(','):
            measure_kind(kind, args, tessary, folder)
        print('load average at the end %.2f %.2f %.2f' % os.getloadavg())
    finally:
        if not args.keep:
            shutil.rmtree(folder)
    return 0


if __name__ == '__main__':
    sys.exit(main())
