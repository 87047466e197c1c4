#!/usr/bin/python3
"""Times `tessary cat big.pptx` against LibreOffice's conversion of the deck to a flat presentation
and against tests/fixtures/pptx/pptx_text.py (zipfile and lxml), counts our instructions for twice
the slides, and measures our peak memory against the parts' uncompressed size.

usage: bench/pptx_read_bench.py [--slides N] [--rounds R] [--pptxgenjs DIR] [--keep DIR]
                                [--no-callgrind] [--save]

With --save, saving is timed instead: `tessary convert deck.pptx out.pptx` (the kept package
written again) and `tessary convert deck.ppt out.pptx` (a new package filled from the slide show
that LibreOffice made of the LibreOffice deck), each against `soffice --convert-to pptx` of the
same input (processor time, goal at least 20), the second also against pptxgenjs writing the same
slides, shapes, pictures, texts and notes from a JSON dump of LibreOffice's flat export of the .ppt
(bench/pptx_from_dump.js with node, R rounds, processor time of its process, node's start-up and
the module's loading included; goal: ahead of it), and callgrind's instructions for 2N against N
slides of both (goal at most 2.1). Each save's text is first checked equal to its source's.

Builds the Release program (build/release), makes the decks of pptx_package_bench.py (N and 2N
slides, 300 and 600 by default, by LibreOffice and, when installed, pptxgenjs), and checks that
our text of each equals the script's, notes included. For each deck
of N slides, `tessary cat` and the script take turns, R rounds (7 by default), and LibreOffice runs
three times; the times are processor time, user + system, as wait4 reports them. The script
prints the medians, the ratios (yardstick / ours; goals: at least 20 against LibreOffice, at least
2 against the script), the load average, and our peak memory (GNU time) against the deck's parts
uncompressed (goal at most 6), beside the script's. The floor takes turns with both:
`bench_pptx_package_bench DECK --read-floor`, every XML part of the deck inflated and parsed into
a tree that is kept, with the engine's own archive reader, inflate and parser, and nothing else:
the least `tessary cat` has to do, as it reads those parts and keeps their trees. Its time and
peak memory are printed beside ours, with the ratios the goals could reach at best. Then, unless
--no-callgrind, callgrind's instructions of the whole `tessary cat` for 2N against N slides (goal
at most 2.1).
Not run by CI.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from benchtools import callgrind_total, headless_soffice  # noqa: E402
from convert_bench import build_tessary, peak_memory, processor_seconds  # noqa: E402
from pptx_package_bench import build_bench, make_decks  # noqa: E402

SCRIPT = os.path.join(ROOT, 'tests', 'fixtures', 'pptx', 'pptx_text.py')
PYTHON = '/usr/bin/python3' if os.path.exists('/usr/bin/python3') else 'python3'


def unpacked_size(path):
    with zipfile.ZipFile(path) as archive:
        return sum(entry.file_size for entry in archive.infolist())


def instructions(command, folder):
    out = os.path.join(folder, 'callgrind.out')
    subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + out] + command, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return callgrind_total(out)


def decks_of(work, slides, modules):
    """The decks kept in the folder from an earlier run, else new ones."""
    kept = [(maker, count, os.path.join(work, '%s_%d.pptx' % (stem, count)))
            for maker, stem in (('LibreOffice', 'lo'), ('pptxgenjs', 'pptxgenjs')) for count in (slides, 2 * slides)]
    if all(os.path.exists(path) for _, _, path in kept):
        return kept
    return make_decks(work, slides, modules)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--slides', type=int, default=300)
    parser.add_argument('--rounds', type=int, default=7)
    parser.add_argument('--pptxgenjs', default='/tmp/pptxgen/node_modules')
    parser.add_argument('--keep', help='make the decks in this folder and keep them')
    parser.add_argument('--no-callgrind', action='store_true')
    parser.add_argument('--save', action='store_true', help='time saving as .pptx instead of cat')
    args = parser.parse_args()
    if not shutil.which('soffice'):
        sys.exit('soffice is needed as a yardstick')
    tessary = build_tessary()
    floor_program = build_bench()
    work = args.keep or tempfile.mkdtemp(prefix='pptxreadbench-')
    os.makedirs(work, exist_ok=True)
    soffice = headless_soffice(work)
    try:
        decks = decks_of(work, args.slides, args.pptxgenjs)
        if args.save:
            return save_bench(args, tessary, soffice, work, decks)
        for maker, count, path in decks:
            ours = subprocess.run([tessary, 'cat', path], check=True, capture_output=True).stdout.decode('utf-8')
            theirs = subprocess.run([PYTHON, SCRIPT, path], check=True, capture_output=True).stdout.decode('utf-8')
            if ours != theirs:
                sys.exit('our text of %s differs from the script\'s' % path)
        print('our text of every deck equals the script\'s')
        lo_out = os.path.join(work, 'lo')
        os.makedirs(lo_out, exist_ok=True)
        for maker, count, path in decks:
            if count != args.slides:
                continue
            size = unpacked_size(path)
            lo = soffice + ['--convert-to', 'fodp', '--outdir', lo_out, path]
            processor_seconds(lo, work)  # the first start sets the profile up
            load_before = os.getloadavg()[0]
            floor_command = [floor_program, path, '--read-floor']
            cat, script, floor = [], [], []
            for _ in range(args.rounds):
                cat.append(processor_seconds([tessary, 'cat', path], work))
                script.append(processor_seconds([PYTHON, SCRIPT, path], work))
                floor.append(processor_seconds(floor_command, work))
            office = [processor_seconds(lo, work) for _ in range(3)]
            load_after = os.getloadavg()[0]
            ours = statistics.median(cat)
            print('\n%s deck of %d slides: %s, %.1f KB, parts %.1f KB unpacked; load %.1f before, %.1f after' %
                  (maker, count, path, os.path.getsize(path) / 1e3, size / 1e3, load_before, load_after))
            print('%-32s %9s %8s %6s' % ('program', 'seconds', 'ratio', 'goal'))
            print('%-32s %9.3f %8.2f %6s' % ('tessary cat', ours, 1.0, ''))
            floor_time = statistics.median(floor)
            print('%-32s %9.3f %8.2f %6s' % ('floor (--read-floor)', floor_time, floor_time / ours if ours > 0 else 0, ''))
            for name, times, goal in (('soffice --convert-to fodp', office, 20), ('pptx_text.py', script, 2)):
                median = statistics.median(times)
                print('%-32s %9.3f %8.2f %6s' % (name, median, median / ours if ours > 0 else float('inf'),
                                                 '>= %g' % goal))
            our_peak = max(peak_memory([tessary, 'cat', path], work) for _ in range(3))
            script_peak = max(peak_memory([PYTHON, SCRIPT, path], work) for _ in range(3))
            floor_peak = max(peak_memory(floor_command, work) for _ in range(3))
            print('peak memory: ours %.1f MB = %.2f x the parts (goal <= 6); the script\'s %.1f MB = %.2f x' %
                  (our_peak / 1024, our_peak * 1024 / size, script_peak / 1024, script_peak * 1024 / size))
            print('the floor: %.1f MB = %.2f x the parts; script / floor time %.2f (goal >= 2 at best)' %
                  (floor_peak / 1024, floor_peak * 1024 / size,
                   statistics.median(script) / floor_time if floor_time > 0 else float('inf')))
        if not args.no_callgrind and shutil.which('valgrind'):
            for maker in sorted({m for m, _, _ in decks}):
                paths = [p for m, _, p in decks if m == maker]
                counts = [instructions([tessary, 'cat', p], work) for p in paths]
                print('%s: instructions of tessary cat %d and %d million; %d against %d slides: %.3f (goal <= 2.1)' %
                      (maker, counts[0] // 1000000, counts[1] // 1000000, 2 * args.slides, args.slides,
                       counts[1] / counts[0]))
    finally:
        if not args.keep:
            shutil.rmtree(work)


def slide_dump(flat):
    """The slides of LibreOffice's flat export of a deck, as pptx_from_dump.js takes them: each
    drawing object in drawing order (group members in place of the group) with its kind, box in
    inches and paragraphs, a picture's bytes, a table's cell texts, and the notes."""
    import base64
    from lxml import etree
    sys.path.insert(0, os.path.join(ROOT, 'tests', 'fixtures', 'ppt'))
    import fodp_dump
    import fodp_text
    ns = dict(fodp_text.NS, **fodp_dump.NS)
    ns['style'] = 'urn:oasis:names:tc:opendocument:xmlns:style:1.0'
    ns['fo'] = 'urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0'

    def q(name):
        prefix, local = name.split(':')
        return '{%s}%s' % (ns[prefix], local)

    root = etree.parse(flat).getroot()
    hidden_styles = {style.get(q('style:name')) for style in root.iter(q('style:style'))
                     if any(props.get(q('presentation:visibility')) == 'hidden'
                            for props in style.iter(q('style:drawing-page-properties')))}
    master = root.find('.//style:master-page', ns)
    size = root.find(".//style:page-layout[@style:name='%s']/style:page-layout-properties" %
                     master.get(q('style:page-layout-name')), ns) if master is not None else None
    inches = fodp_dump.inches
    slides = []
    for page in fodp_text.pages(root):
        objects = []
        for element in fodp_text.drawing_objects(page):
            holder = etree.Element('holder')
            holder.append(etree.fromstring(etree.tostring(element)))
            box = []
            fodp_dump.objects(holder, box)
            x, y, w, h = (float(v) for v in box[0].split()[1:5])
            entry = {'x': x, 'y': y, 'w': w, 'h': h, 'paragraphs': fodp_text.object_lines(element)}
            name = etree.QName(element).localname
            geometry = element.find(q('draw:enhanced-geometry'))
            outline = geometry.get(q('draw:type'), '') if geometry is not None else ''
            path = geometry.get(q('draw:enhanced-path'), '') if geometry is not None else ''
            picture = element.find('draw:image/office:binary-data', ns)
            table = element.find('table:table', ns)
            if table is not None:
                entry.update(kind='table', rows=[[' '.join(fodp_text.object_lines(cell)) for cell in
                                                   row.iter(q('table:table-cell'))]
                                                  for row in table.iter(q('table:table-row'))])
            elif picture is not None:
                mime = element.find('draw:image', ns).get(q('draw:mime-type'), 'image/png')
                entry.update(kind='picture', data='%s;base64,%s' % (mime, ''.join(picture.text.split())))
            elif name in ('line', 'connector'):
                entry['kind'] = 'line'
            elif name == 'frame' or outline == 'mso-spt202':
                entry['kind'] = 'text'
            elif outline.endswith('ellipse') or path.startswith('U '):
                entry['kind'] = 'ellipse'
            elif 'round' in outline.lower():
                entry['kind'] = 'roundRect'
            else:
                entry['kind'] = 'rect'
            objects.append(entry)
        notes = page.find('presentation:notes', ns)
        slides.append({'hidden': page.get(q('draw:style-name')) in hidden_styles, 'objects': objects,
                       'notes': [] if notes is None else [line for e in fodp_text.drawing_objects(notes)
                                                          for line in fodp_text.object_lines(e)]})
    return {'width': inches(size.get(q('fo:page-width'))) if size is not None else 10.0,
            'height': inches(size.get(q('fo:page-height'))) if size is not None else 7.5, 'slides': slides}


def save_bench(args, tessary, soffice, work, decks):
    """`tessary convert` to .pptx from the LibreOffice decks and from their .ppt copies, against
    LibreOffice and, for the .ppt copies, pptxgenjs writing the same slides from a dump."""
    import json
    lo_decks = [(count, path) for maker, count, path in decks if maker == 'LibreOffice']
    ppt_out = os.path.join(work, 'ppt')
    os.makedirs(ppt_out, exist_ok=True)
    ppt_of = {path: os.path.join(ppt_out, os.path.splitext(os.path.basename(path))[0] + '.ppt')
              for _, path in lo_decks}
    if not all(os.path.exists(ppt) for ppt in ppt_of.values()):
        subprocess.run(soffice + ['--convert-to', 'ppt', '--outdir', ppt_out] + [p for _, p in lo_decks], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    inputs = [(kind, count, path if kind == 'pptx' else ppt_of[path])
              for kind in ('pptx', 'ppt') for count, path in lo_decks]
    out = os.path.join(work, 'saved.pptx')
    lo_out = os.path.join(work, 'lo-saved')
    os.makedirs(lo_out, exist_ok=True)
    # What is saved reads as its source.
    for kind, count, path in inputs:
        subprocess.run([tessary, 'convert', path, out], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        if (subprocess.run([tessary, 'cat', out], check=True, capture_output=True).stdout !=
                subprocess.run([tessary, 'cat', path], check=True, capture_output=True).stdout):
            sys.exit('our save of %s does not read as its source' % path)
    print('the text of each save equals its source\'s')
    # The yardstick's input: LibreOffice's reading of each .ppt, dumped untimed.
    modules = args.pptxgenjs
    writer = os.path.join(HERE, 'pptx_from_dump.js')
    have_writer = shutil.which('node') and os.path.isdir(os.path.join(modules, 'pptxgenjs'))
    dumps = {}
    if have_writer:
        flat_out = os.path.join(work, 'flat')
        os.makedirs(flat_out, exist_ok=True)
        subprocess.run(soffice + ['--convert-to', 'fodp', '--outdir', flat_out] + list(ppt_of.values()), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for ppt in ppt_of.values():
            dumps[ppt] = os.path.join(work, os.path.basename(ppt) + '.json')
            with open(dumps[ppt], 'w', encoding='utf-8') as f:
                json.dump(slide_dump(os.path.join(flat_out, os.path.splitext(os.path.basename(ppt))[0] + '.fodp')), f)
    else:
        print('pptxgenjs not found in %s: its yardstick is left out' % modules)
    node_env = dict(os.environ, NODE_PATH=modules)
    for kind, count, path in inputs:
        lo = soffice + ['--convert-to', 'pptx', '--outdir', lo_out, path]
        processor_seconds(lo, work)
        load_before = os.getloadavg()[0]
        ours = [processor_seconds([tessary, 'convert', path, out], work) for _ in range(args.rounds)]
        yardstick = []
        if kind == 'ppt' and have_writer:
            js_out = os.path.join(work, 'pptxgenjs-saved.pptx')
            command = ['node', writer, dumps[path], js_out]
            for _ in range(args.rounds):
                yardstick.append(run_timed_env(command, work, node_env))
        office = statistics.median([processor_seconds(lo, work) for _ in range(3)])
        mine = statistics.median(ours)
        print('\n.%s of %d slides (%s, %.1f KB); load %.1f before, %.1f after' % (
            kind, count, path, os.path.getsize(path) / 1e3, load_before, os.getloadavg()[0]))
        print('%-36s %9.3f' % ('tessary convert to .pptx', mine))
        print('%-36s %9.3f  ratio %.2f (goal >= 20)' % ('soffice --convert-to pptx', office,
                                                         office / mine if mine > 0 else float('inf')))
        if yardstick:
            theirs = statistics.median(yardstick)
            print('%-36s %9.3f  ratio %.2f (goal > 1)' % ('pptxgenjs from the dump (node)', theirs,
                                                           theirs / mine if mine > 0 else float('inf')))
    if not args.no_callgrind and shutil.which('valgrind'):
        for kind in ('pptx', 'ppt'):
            paths = [p for k, _, p in inputs if k == kind]
            counts = [instructions([tessary, 'convert', p, out], work) for p in paths]
            print('.%s to .pptx: instructions %d and %d million; %d against %d slides: %.3f (goal <= 2.1)' %
                  (kind, counts[0] // 1000000, counts[1] // 1000000, 2 * args.slides, args.slides,
                   counts[1] / counts[0]))


def run_timed_env(command, cwd, env):
    """The processor seconds of one run of command in the environment env."""
    process = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit('failed: %s' % ' '.join(command))
    return usage.ru_utime + usage.ru_stime


if __name__ == '__main__':
    main()
