#!/usr/bin/python3
"""Where our words stand against LibreOffice's, page by page, for pairs of PDFs of one document.

usage: bench/wp_word_offsets.py OURS.pdf THEIRS.pdf [OURS.pdf THEIRS.pdf ...] [--lines]
       bench/wp_word_offsets.py --folders OURS_DIR THEIRS_DIR [--only TEXT] [--lines]

Reads each PDF's words and lines with pdfminer (python3-pdfminer), matches the words of each pair of
pages in order (difflib over their texts) and prints, per file: the vertical offset of the first
matched line (ours less theirs, points; positive is lower on our page), the median vertical and
horizontal offsets of all matched words, the x offset of line starts (words first on their line
in both), and the line pitch per face and size of LibreOffice's line (consecutive matched line starts in both, the
median of ours and of theirs, and how many pairs); baselines and faces by pdfminer. With --lines,
every matched line start of the first page too. With --folders, every OURS_DIR/KIND/SOURCE/NAME.pdf
beside THEIRS_DIR/KIND/SOURCE/NAME.lo.pdf (wp_peer_pages.py's --work and peer_lo_here.py's --out)
whose page counts are equal. A tool for finding systematic offsets, not a score.
"""
import collections
import difflib
import glob
import os
import re
import statistics
import subprocess
import sys

from pdfminer.high_level import extract_pages
from pdfminer.layout import LAParams, LTChar, LTTextLine

_char_init = LTChar.__init__


def _char_with_size(self, matrix, font, fontsize, *rest, **named):
    # The size the character is set at: the font size times the text matrix's scale (LibreOffice
    # sets Tf 1 and scales the matrix, we set Tf at the size).
    _char_init(self, matrix, font, fontsize, *rest, **named)
    self.set_size = fontsize * abs(matrix[3])


LTChar.__init__ = _char_with_size

def pages_of(pdf):
    """Each page as a list of words (text, x, top, right, baseline, line number, first on line, face,
    size): pdfminer's characters, so the baseline and face are the PDF's own, whatever ascent and
    descent its font descriptors give (pdftotext's boxes follow those)."""
    pages = []
    line_number = 0
    for page in extract_pages(pdf, laparams=LAParams(line_margin=0.1, char_margin=1.0)):
        height = page.height
        words = []

        def lines_of(item):
            if isinstance(item, LTTextLine):
                yield item
            elif hasattr(item, "__iter__") and not isinstance(item, LTChar):
                for child in item:
                    yield from lines_of(child)

        found = sorted(lines_of(page), key=lambda line: (-line.y1, line.x0))
        for line in found:
            line_number += 1
            word = []

            def close():
                if word:
                    first = word[0]
                    text = "".join(c.get_text() for c in word)
                    face = first.fontname.split("+")[-1]
                    words.append((text, first.x0, height - max(c.y1 for c in word), word[-1].x1,
                                  height - first.matrix[5], line_number,
                                  not words or words[-1][5] != line_number, face, round(first.set_size, 1)))
                    word.clear()

            for char in line:
                if isinstance(char, LTChar) and not char.get_text().isspace():
                    if word and char.x0 - word[-1].x1 > 0.15 * char.size:
                        close()
                    word.append(char)
                else:
                    close()
            close()
        pages.append(words)
    return pages


def matched(ours, theirs):
    matcher = difflib.SequenceMatcher(None, [w[0] for w in ours], [w[0] for w in theirs], autojunk=False)
    for block in matcher.get_matching_blocks():
        for k in range(block.size):
            yield ours[block.a + k], theirs[block.b + k]


def report(mine, theirs, show_lines=False):
    our_pages, their_pages = pages_of(mine), pages_of(theirs)
    pairs = []
    for page, (a, b) in enumerate(zip(our_pages, their_pages)):
        pairs.extend((page, o, t) for o, t in matched(a, b))
    if not pairs:
        return "no word matched"
    dy = [o[4] - t[4] for _, o, t in pairs]
    dx = [o[1] - t[1] for _, o, t in pairs]
    starts = [(p, o, t) for p, o, t in pairs if o[6] and t[6]]
    start_dx = [o[1] - t[1] for _, o, t in starts]
    first = pairs[0]
    pitches = collections.defaultdict(list)
    for (p1, o1, t1), (p2, o2, t2) in zip(starts, starts[1:]):
        if p1 == p2 and o2[5] == o1[5] + 1 and t2[5] == t1[5] + 1:
            pitches[(t2[7], t2[8])].append((o2[4] - o1[4], t2[4] - t1[4]))
    words = sum(len(p) for p in their_pages)
    out = ["matched %d of %d words; first line dy %+.2f (page %d, %r); median dy %+.2f dx %+.2f; line starts dx %s"
           % (len(pairs), words, first[1][4] - first[2][4], first[0] + 1, first[2][0], statistics.median(dy),
              statistics.median(dx), "%+.2f" % statistics.median(start_dx) if start_dx else "-")]
    for (face, size), values in sorted(pitches.items(), key=lambda kv: -len(kv[1])):
        ours = statistics.median(v[0] for v in values)
        their = statistics.median(v[1] for v in values)
        out.append("  %-28.28s %5.1f pt: line pitch ours %.2f theirs %.2f (%+.2f) median of %d" % (
            face, size, ours, their, ours - their, len(values)))
    if show_lines:
        for p, o, t in starts:
            if p > 0:
                break
            out.append("    %-20.20s ours x %7.2f y %7.2f  theirs x %7.2f y %7.2f  (%+.2f, %+.2f) %s %s/%s" % (
                t[0], o[1], o[4], t[1], t[4], o[1] - t[1], o[4] - t[4], t[7], o[8], t[8]))
    return "\n".join(out)


def page_count(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    found = re.search(r"^Pages:\s+(\d+)", info, re.M)
    return int(found.group(1)) if found else 0


def main(argv):
    show_lines = "--lines" in argv
    argv = [a for a in argv if a != "--lines"]
    only = None
    if "--only" in argv:
        at = argv.index("--only")
        only = argv[at + 1]
        del argv[at:at + 2]
    if argv and argv[0] == "--folders":
        ours_dir, theirs_dir = argv[1], argv[2]
        todo = []
        for theirs in sorted(glob.glob(os.path.join(theirs_dir, "*", "*", "*.lo.pdf"))):
            relative = os.path.relpath(theirs, theirs_dir)[:-len(".lo.pdf")]
            mine = os.path.join(ours_dir, relative + ".pdf")
            if only and only not in relative or not os.path.exists(mine):
                continue
            if page_count(mine) == page_count(theirs):
                todo.append((relative, mine, theirs))
    else:
        todo = [(argv[i], argv[i], argv[i + 1]) for i in range(0, len(argv) - 1, 2)]
    for name, mine, theirs in todo:
        print(name)
        print("  " + report(mine, theirs, show_lines))
        sys.stdout.flush()


if __name__ == "__main__":
    main(sys.argv[1:])
