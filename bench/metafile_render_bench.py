#!/usr/bin/python3
"""Times `tessary convert picture.wmf picture.png` against wmf2svg + rsvg-convert and LibreOffice's
PNG conversion of the same metafile; with --emf, an enhanced metafile against emf2svg-conv +
rsvg-convert and LibreOffice.

usage: bench/metafile_render_bench.py [--emf] [--records N] [--rounds R] [--keep DIR]

Builds the Release program (build/release) and writes a placeable Windows metafile of N drawing
records (10,000 by default) on a 1000 x 1000 box at 96 units per inch, so that every program draws
a 1000 x 1000 picture: pens and brushes created, selected and deleted in turn, rectangles, ellipses,
rounded rectangles, polygons, polylines, lines and short texts in Arial across the box.
Times are processor time, user + system, of each program's process tree (the processes it waited
for), as wait4 reports them. tessary and wmf2svg + rsvg-convert (one measurement: both programs'
times added) run in turn, R rounds (7 by default); LibreOffice runs three times. The script prints
each median, the ratios yardstick / ours (goals: 3 against wmf2svg + rsvg-convert, 10 against
LibreOffice) and the load average; then, under callgrind, the instructions of the playback
(UIWMFHelper::PlayWMFObjectInContext and what it calls) of N and of 2N records, and their ratio
(goal at most 2.1).
The enhanced metafile (--emf) has the same size and kinds of records, in its own record types,
texts as EMR_EXTTEXTOUTW, and every 100th record a 16 x 16 24-bit picture (EMR_STRETCHDIBITS)
stretched to 60 x 60; its playback is UIEMFHelper::PlayEMFObjectInContext.
Not run by CI.
"""
import argparse, os, shutil, statistics, struct, subprocess, sys, tempfile

from benchtools import callgrind_instructions
from convert_bench import build_tessary, processor_seconds

# The record builders of the rendering fixtures.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'fixtures', 'drawing',
                                'render'))
from make_handmade import metafile, record, words  # noqa: E402
import make_handmade_emf as emf  # noqa: E402


def write_enhanced_metafile(path, count):
    """An enhanced metafile of count drawing records (object records come on top) on 1000 x 1000."""
    face = 'Arial'.encode('utf-16-le').ljust(64, b'\0')
    body = [record_emf_font(face), emf.select(3), emf.record(0x18, emf.colorref(20, 20, 20))]
    picture = emf.rows([[((x * 16) % 256, (y * 16) % 256, 128) for x in range(16)] for y in range(16)], bytes)
    picture_bmi = emf.dib_header(16, 16, 24, len(picture))
    for n in range(count):
        x, y = (n * 37) % 900, (n * 53) % 900
        r, g, b = (n * 40) % 256, (n * 90) % 256, (n * 150) % 256
        kind = n % 8
        if n % 20 == 0:
            body += [emf.delete(1), emf.delete(2), emf.pen(1, r, g, b, 1 + n % 3), emf.brush(2, r, g, b),
                     emf.select(1), emf.select(2)]
        if n % 100 == 99:
            body.append(emf.stretch_dibits(x, y, 60, 60, 16, 16, picture_bmi, picture))
        elif kind == 0 or kind == 7:
            body.append(emf.rectangle(x, y, x + 80 - 60 * (kind == 7), y + 60 - 40 * (kind == 7)))
        elif kind == 1:
            body.append(emf.record(0x2A, emf.rect(x, y, x + 70, y + 50)))
        elif kind == 2:
            body.append(emf.record(0x2C, emf.rect(x, y, x + 90, y + 60) + struct.pack('<ii', 24, 24)))
        elif kind == 3:
            points = [(x, y), (x + 60, y + 10), (x + 80, y + 70), (x + 20, y + 90), (x - 10, y + 40)]
            body.append(emf.record(0x56, emf.rect(0, 0, 0, 0) + struct.pack('<I', 5) +
                                   b''.join(struct.pack('<hh', *p) for p in points)))
        elif kind == 4:
            body.append(emf.polyline16([(x, y), (x + 30, y + 50), (x + 60, y), (x + 90, y + 50)]))
        elif kind == 5:
            body += [emf.record(0x1B, struct.pack('<ii', x, y)), emf.record(0x36, struct.pack('<ii', x + 90, y + 80))]
        else:
            text = ('Metafile %d' % n).encode('utf-16-le')
            chars = len(text) // 2
            fixed = emf.rect(0, 0, 0, 0) + struct.pack('<Iff', 2, 0, 0)
            off_string = 8 + len(fixed) + 40
            off_dx = off_string + (len(text) + 3) // 4 * 4
            body.append(emf.record(0x54, fixed + struct.pack('<iiIII', x, y + 20, chars, off_string, 0) +
                                   emf.rect(0, 0, 0, 0) + struct.pack('<I', off_dx) +
                                   text.ljust((len(text) + 3) // 4 * 4, b'\0') + struct.pack('<I', 9) * chars))
    with open(path, 'wb') as f:
        f.write(emf.metafile(body, 1000, 1000, handles=4))


def record_emf_font(face):
    return emf.record(0x52, struct.pack('<IiiiiiBBBBBBBB', 3, -14, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0) + face)


def write_metafile(path, count):
    """A placeable metafile of count drawing records (object records come on top) on 1000 x 1000."""
    body = [record(0x02FB, struct.pack('<hhhhhBBBBBBBB', -14, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0) + b'Arial\0'),
            record(0x012D, struct.pack('<H', 0)), record(0x0209, struct.pack('<BBBB', 20, 20, 20, 0))]
    for n in range(count):
        x, y = (n * 37) % 900, (n * 53) % 900
        colour = struct.pack('<BBBB', (n * 40) % 256, (n * 90) % 256, (n * 150) % 256, 0)
        kind = n % 8
        if n % 20 == 0:
            # A new pen and brush in slots 1 and 2, the old ones deleted first.
            body += [record(0x01F0, struct.pack('<H', 1)), record(0x01F0, struct.pack('<H', 2)),
                     record(0x02FA, struct.pack('<Hhh', 0, 1 + n % 3, 0) + colour),
                     record(0x02FC, struct.pack('<H', 0) + colour + struct.pack('<H', 0)),
                     record(0x012D, struct.pack('<H', 1)), record(0x012D, struct.pack('<H', 2))]
        if kind == 0:
            body.append(record(0x041B, words(y + 60, x + 80, y, x)))
        elif kind == 1:
            body.append(record(0x0418, words(y + 50, x + 70, y, x)))
        elif kind == 2:
            body.append(record(0x061C, words(12, 12, y + 60, x + 90, y, x)))
        elif kind == 3:
            points = [x, y, x + 60, y + 10, x + 80, y + 70, x + 20, y + 90, x - 10, y + 40]
            body.append(record(0x0324, struct.pack('<h', 5) + words(*points)))
        elif kind == 4:
            points = [x, y, x + 30, y + 50, x + 60, y, x + 90, y + 50]
            body.append(record(0x0325, struct.pack('<h', 4) + words(*points)))
        elif kind == 5:
            body += [record(0x0214, words(y, x)), record(0x0213, words(y + 80, x + 90))]
        elif kind == 6:
            text = b'Metafile %d' % n
            body.append(record(0x0521, struct.pack('<h', len(text)) + text + (b'\0' if len(text) % 2 else b'') +
                               words(y + 20, x)))
        else:
            body.append(record(0x041B, words(y + 20, x + 20, y, x)))
    with open(path, 'wb') as f:
        f.write(metafile((0, 0, 1000, 1000), body, objects=3))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--records', type=int, default=10000)
    parser.add_argument('--rounds', type=int, default=7)
    parser.add_argument('--keep', help='make the files in this folder and keep them')
    parser.add_argument('--emf', action='store_true', help='an enhanced metafile against emf2svg-conv')
    args = parser.parse_args()
    kind = 'emf' if args.emf else 'wmf'
    write = write_enhanced_metafile if args.emf else write_metafile
    tessary = build_tessary()
    folder = args.keep or tempfile.mkdtemp()
    os.makedirs(folder, exist_ok=True)
    try:
        source = os.path.join(folder, 'bench.' + kind)
        write(source, args.records)
        ours = [tessary, 'convert', source, os.path.join(folder, 'ours.png')]
        svg = os.path.join(folder, 'yardstick.svg')
        converter = ['emf2svg-conv', '-i', source, '-o', svg] if args.emf else ['wmf2svg', '-o', svg, source]
        theirs = [converter, ['rsvg-convert', '-o', os.path.join(folder, 'yardstick.png'), svg]]
        ours_times, theirs_times = [], []
        for _ in range(args.rounds):
            ours_times.append(processor_seconds(ours, folder))
            theirs_times.append(sum(processor_seconds(command, folder) for command in theirs))
        profile = 'file://' + os.path.join(folder, 'lo-profile')
        office = ['soffice', '--headless', '--norestore', '-env:UserInstallation=' + profile, '--convert-to', 'png',
                  '--outdir', os.path.join(folder, 'lo'), source]
        processor_seconds(office, folder)  # the profile is made on the first start
        office_times = [processor_seconds(office, folder) for _ in range(3)]
        ours_median = statistics.median(ours_times)
        print('records: %d; load average %.2f %.2f %.2f' % ((args.records,) + os.getloadavg()))
        print('tessary convert to png:        %.3f s' % ours_median)
        print('%s + rsvg-convert: %.3f s  ratio %.2f (goal >= 3)' %
              (converter[0].ljust(12), statistics.median(theirs_times), statistics.median(theirs_times) / ours_median))
        print('soffice --convert-to png:      %.3f s  ratio %.2f (goal >= 10)' %
              (statistics.median(office_times), statistics.median(office_times) / ours_median))
        if shutil.which('valgrind'):
            larger = os.path.join(folder, 'bench2.' + kind)
            write(larger, 2 * args.records)
            playback = 'PlayEMFObjectInContext' if args.emf else 'PlayWMFObjectInContext'
            counts = [callgrind_instructions([tessary, 'convert', path, os.path.join(folder, 'grind.png')],
                                             playback, folder) for path in (source, larger)]
            print('instructions of the playback: %d and %d million; twice the records: %.3f (goal <= 2.1)' %
                  (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
        else:
            print('valgrind is not installed: no instruction counts')
    finally:
        if not args.keep:
            shutil.rmtree(folder)
    return 0


if __name__ == '__main__':
    sys.exit(main())
