#!/usr/bin/python3
"""Times `tessary convert big.txt big.docx` (a plain-text document saved as a word-processing
package) against LibreOffice's conversion of the same text file to .docx and against python-docx
writing the same paragraphs; then counts our instructions for twice the paragraphs.

usage: bench/light_docx_bench.py [--paragraphs N] [--rounds R] [--keep DIR] [--no-callgrind]

Builds the Release program (build/release) and writes N paragraphs (100,000 by default) of about
100 characters of Latin text each, some 10 MB. The times are processor time, user + system, of
each program and the processes it waited for, the best of R rounds (3 by default) taken in turn so
that a change of load falls on all alike. LibreOffice's time for an empty file is taken off its
time (its start-up). python-docx reads the text file and adds a paragraph a line before saving,
as our conversion does. The ratios printed are theirs / ours (goal: above 1 for both). Unless
--no-callgrind, the instructions of `convert` of 20,000 against 10,000 paragraphs (goal at most
2.1). Prints the load average before and after. Not run by CI.
"""
import argparse, os, shutil, subprocess, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from convert_bench import build_tessary, peak_memory
from text_bench import best, instructions, soffice_command

WORDS = ('alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma '
         'tau upsilon phi chi psi omega').split()

PYTHON_DOCX = '''
import sys, docx
document = docx.Document()
with open(sys.argv[1], encoding="utf-8") as f:
    for line in f:
        document.add_paragraph(line.rstrip("\\n"))
document.save(sys.argv[2])
'''


def text_line(n):
    line = ''
    i = 0
    while len(line) < 96:
        line += WORDS[(n * 7 + i * 3) % len(WORDS)] + ' '
        i += 1
    return line.rstrip()


def write_text(path, paragraphs):
    with open(path, 'w', encoding='utf-8') as out:
        for start in range(0, paragraphs, 1000):
            out.write(''.join(text_line(n) + '\n' for n in range(start, min(start + 1000, paragraphs))))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--paragraphs', type=int, default=100000)
    parser.add_argument('--rounds', type=int, default=3)
    parser.add_argument('--keep', help='make the files in this folder and keep them')
    parser.add_argument('--no-callgrind', action='store_true')
    args = parser.parse_args()
    tessary = build_tessary()
    work = args.keep or tempfile.mkdtemp(prefix='light-docx-bench-')
    os.makedirs(work, exist_ok=True)
    print('load average before: %.2f %.2f %.2f' % os.getloadavg())
    big = os.path.join(work, 'big.txt')
    empty = os.path.join(work, 'empty.txt')
    if not os.path.exists(big):
        write_text(big, args.paragraphs)
        open(empty, 'w').close()
    print('big.txt: %d paragraphs, %.1f MB' % (args.paragraphs, os.path.getsize(big) / 1e6))
    script = os.path.join(work, 'python_docx_write.py')
    with open(script, 'w') as f:
        f.write(PYTHON_DOCX)

    commands = [[tessary, 'convert', big, 'ours.docx'], ['/usr/bin/python3', script, big, 'python-docx.docx']]
    soffice = shutil.which('soffice')
    if soffice:
        def lo(source):
            return soffice_command(soffice, work, source, 'docx:MS Word 2007 XML')
        subprocess.run(lo(empty), cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)  # the profile
        commands += [lo(empty), lo(big)]
    times = best(args.rounds, commands, work)
    ours, python_docx = times[0], times[1]
    print('tessary convert to .docx: %.3f s, peak %.1f MB, %.1f MB written' %
          (ours, peak_memory(commands[0], work) / 1024, os.path.getsize(os.path.join(work, 'ours.docx')) / 1e6))
    print('python-docx adding the paragraphs and saving: %.3f s (%.2fx ours, goal > 1)' %
          (python_docx, python_docx / ours))
    if soffice:
        start_up, whole = times[2], times[3]
        print('LibreOffice start-up %.3f s; .docx of the text %.3f s, less start-up %.3f s (%.2fx ours, goal > 1)' %
              (start_up, whole, whole - start_up, (whole - start_up) / ours))
    else:
        print('LibreOffice is not installed: not compared')

    if not args.no_callgrind and shutil.which('valgrind'):
        counts = []
        for paragraphs in (10000, 20000):
            path = os.path.join(work, 'growth%d.txt' % paragraphs)
            write_text(path, paragraphs)
            counts.append(instructions([tessary, 'convert', path, 'growth.docx'], work))
        print('instructions of convert to .docx: %d and %d million; 20,000 / 10,000 paragraphs: %.3f (goal <= 2.1)' %
              (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    print('load average after: %.2f %.2f %.2f' % os.getloadavg())
    if not args.keep:
        shutil.rmtree(work)


if __name__ == '__main__':
    main()
