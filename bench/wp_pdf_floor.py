#!/usr/bin/python3
"""What the PDF surface alone spends writing the glyphs of one of our PDFs: the floor under the
page output of `tessary convert x.docx x.pdf`.

usage: bench/wp_pdf_floor.py OURS.pdf [--tessary PATH --input X.docx] [--rounds R] [--grind]

Every text run of OURS.pdf's pages (its font, size, position and characters, as the PDF writes
them: a text matrix or a move from the line before, a font, a string) is drawn again by a small C
program straight into a Cairo PDF surface: each line at its own position as ours are (the size
alternated at each line written with a text matrix of its own, as the drawing layer does),
glyphs from the same TrueType files through FreeType, unhinted, each run one cairo_show_glyphs
call as the layout's lines draw theirs (with FLOOR_WITH_TEXT in the environment,
cairo_show_text_glyphs with a cluster a character, as runs that carry their text).
Its PDF has the same operators and the same pdftotext -bbox words as ours.

Printed: the processor time (user + system, median of R runs) of the floor program and, with
--tessary and --input, of `tessary convert INPUT OUT.pdf`; with --grind, under callgrind, the
instructions of cairo_show_page (each recorded page replayed to analyse it and to write it:
operators, subsets, compression) and of Cairo in all (with the runs' recording and the fonts
written at the end), for the floor and for ours, and the conversion's whole count. Nothing of the
document model, layout or our drawing runs in the floor.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import zlib

from benchtools import callgrind_total, measured

FLOOR_C = r'''
#include <cairo.h>
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* floor RUNS [OUT.pdf]: "P w h" starts a page; "R fontindex size x y nudge text" is a run (x below
   -1e8: after the last run); "F path" a font. Without OUT.pdf the PDF is written nowhere. */
static cairo_status_t discard(void *closure, const unsigned char *data, unsigned int length) {
    (void)closure; (void)data; (void)length;
    return CAIRO_STATUS_SUCCESS;
}

int main(int argc, char **argv) {
    FILE *in = fopen(argv[1], "r");
    const int withText = getenv("FLOOR_WITH_TEXT") != NULL;
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face faces[64];
    cairo_font_face_t *cairoFaces[64];
    int fontCount = 0, pageOpen = 0;
    cairo_surface_t *surface = argc > 2 ? cairo_pdf_surface_create(argv[2], 612, 792)
                                        : cairo_pdf_surface_create_for_stream(discard, NULL, 612, 792);
    cairo_t *cr = cairo_create(surface);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    static char line[1 << 16];
    static FT_UInt glyphOf[64][256];
    static long advanceOf[64][256];
    static char known[64][256];
    while (fgets(line, sizeof line, in)) {
        line[strcspn(line, "\n")] = 0;
        if (line[0] == 'F') {
            FT_New_Face(library, line + 2, 0, &faces[fontCount]);
            cairoFaces[fontCount] = cairo_ft_font_face_create_for_ft_face(faces[fontCount], FT_LOAD_NO_HINTING);
            ++fontCount;
        } else if (line[0] == 'P') {
            double w, h;
            sscanf(line + 2, "%lf %lf", &w, &h);
            if (pageOpen) cairo_show_page(cr);
            cairo_pdf_surface_set_size(surface, w, h);
            cairo_set_source_rgb(cr, 0, 0, 0);
            pageOpen = 1;
        } else if (line[0] == 'R') {
            int font, nudge, used;
            double size, x, y;
            sscanf(line + 2, "%d %lf %lf %lf %d %n", &font, &size, &x, &y, &nudge, &used);
            const char *text = line + 2 + used;
            int n = (int)strlen(text);
            FT_Face face = faces[font];
            cairo_glyph_t *glyphs = malloc(sizeof(cairo_glyph_t) * (n + 1));
            cairo_text_cluster_t *clusters = malloc(sizeof(cairo_text_cluster_t) * (n + 1));
            /* A run the PDF writes without a text matrix of its own goes on after the last. */
            static double lastEnd = 0;
            double at = x < -1e8 ? lastEnd : x;
            for (int i = 0; i < n; ++i) {
                /* Each character's glyph and advance (font units) looked up once a font. */
                const unsigned char c = (unsigned char)text[i];
                if (!known[font][c]) {
                    glyphOf[font][c] = FT_Get_Char_Index(face, c);
                    FT_Load_Glyph(face, glyphOf[font][c], FT_LOAD_NO_HINTING | FT_LOAD_NO_SCALE);
                    advanceOf[font][c] = face->glyph->advance.x;
                    known[font][c] = 1;
                }
                glyphs[i].index = glyphOf[font][c];
                glyphs[i].x = at;
                glyphs[i].y = y;
                at += size * advanceOf[font][c] / face->units_per_EM;
                clusters[i].num_bytes = 1;
                clusters[i].num_glyphs = 1;
            }
            lastEnd = at;
            cairo_save(cr);
            cairo_set_font_face(cr, cairoFaces[font]);
            cairo_set_font_size(cr, nudge ? size * (1 + 1e-12) : size);
            cairo_set_font_options(cr, options);
            if (withText) cairo_show_text_glyphs(cr, text, n, glyphs, n, clusters, n, 0);
            else cairo_show_glyphs(cr, glyphs, n);
            cairo_restore(cr);
            free(glyphs);
            free(clusters);
        }
    }
    if (pageOpen) cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return 0;
}
'''

STRING = re.compile(rb"\((?:[^\\()]|\\.)*\)")


def literal(token):
    body, out, i = token[1:-1], bytearray(), 0
    while i < len(body):
        c = body[i]
        if c == 0x5C:
            nxt = body[i + 1:i + 4]
            octal = re.match(rb"[0-7]{1,3}", nxt)
            if octal:
                out.append(int(octal.group(0), 8) & 0xFF)
                i += 1 + len(octal.group(0))
                continue
            out += {ord("n"): b"\n", ord("r"): b"\r", ord("t"): b"\t"}.get(body[i + 1], bytes([body[i + 1]]))
            i += 2
            continue
        out.append(c)
        i += 1
    return out.decode("latin-1")


def font_file(base_font):
    name = base_font.split("+", 1)[-1]
    if "-" not in name:
        name += "-Regular"
    listing = subprocess.run(["fc-list", ":", "file"], capture_output=True, text=True, check=True).stdout
    for path in listing.split():
        path = path.rstrip(":")
        if os.path.basename(path) in (name + ".ttf", name + ".otf"):
            return path
    raise SystemExit("no font file for " + base_font)


def runs_of(pdf):
    """The pages' sizes and runs of a PDF written by the Cairo surface (uncompressed objects, one
    content stream a page)."""
    data = open(pdf, "rb").read()
    objects = {int(m.group(1)): m.start() for m in re.finditer(rb"(\d+) 0 obj", data)}
    base_fonts = {int(n): name.decode() for n, name in
                  re.findall(rb"(\d+) 0 obj\s*<<\s*/Type /Font\s*/Subtype /TrueType\s*/BaseFont /(\S+)", data)}
    pages = []
    for page in re.finditer(rb"/Type /Page\b(.*?)>>\s*endobj", data, re.S):
        body = page.group(1)
        box = [float(v) for v in re.search(rb"/MediaBox \[\s*([-\d. ]+)\]", body).group(1).split()]
        contents = int(re.search(rb"/Contents (\d+) 0 R", body).group(1))
        fonts = {}
        resources = re.search(rb"/Resources (\d+) 0 R", body)
        where = data[objects[int(resources.group(1))]:] if resources else body
        font_dict = re.search(rb"/Font\s*<<(.*?)>>", where, re.S)
        for name, number in re.findall(rb"/(f-\d+-\d+) (\d+) 0 R", font_dict.group(1) if font_dict else b""):
            fonts[name.decode()] = base_fonts[int(number)]
        start = data.index(b"stream", objects[contents]) + len(b"stream")
        start += 2 if data[start:start + 2] == b"\r\n" else 1
        stream = zlib.decompressobj().decompress(data[start:])
        pages.append((box[2] - box[0], box[3] - box[1], fonts, stream))
    return pages


def write_runs(pdf, path):
    font_index, lines, count = {}, [], 0
    for width, height, fonts, stream in runs_of(pdf):
        lines.append("P %g %g" % (width, height))
        size, d, x, y, font, nudge, whole = 11, -11, 0, 0, None, 0, False
        line_x = line_y = 0
        for token in re.finditer(rb"([-\d.]+ [-\d.]+ [-\d.]+ [-\d.]+ [-\d.]+ [-\d.]+) Tm|/(f-\d+-\d+) [-\d.]+ Tf|"
                                 rb"([-\d.]+ [-\d.]+) Td|(\((?:[^\\()]|\\.)*\))\s*Tj", stream):
            if token.group(1):
                a, _, _, d, x, y = [float(v) for v in token.group(1).split()]
                size, line_x, line_y, whole = a, x, y, True
            elif token.group(2):
                font = fonts[token.group(2).decode()]
                if font not in font_index:
                    font_index[font] = len(font_index)
            elif token.group(3):
                # A move from the last line's start, in the text space of the size in force.
                tx, ty = [float(v) for v in token.group(3).split()]
                line_x, line_y = line_x + tx * size, line_y + ty * d
                x, y = line_x, line_y
            else:
                text = literal(token.group(4))
                # A line written with a text matrix of its own was drawn at the other of the two
                # sizes (the size alternates at each); one reached by a move kept the size of the
                # line before, as the drawing does where lines may be moved to.
                if whole:
                    nudge = 1 - nudge
                    whole = False
                lines.append("R %d %r %r %r %d %s" % (font_index[font], size, x, y, nudge, text))
                x = -1e9
                count += 1
    with open(path, "w", encoding="latin-1") as out:
        for font in sorted(font_index, key=font_index.get):
            out.write("F %s\n" % font_file(font))
        out.write("\n".join(lines) + "\n")
    return count


# Cairo's whole part: each run recorded, each page replayed and written, the fonts subset at the end.
CAIRO_CALLS = ("cairo_show_glyphs", "cairo_show_text_glyphs", "cairo_show_page", "cairo_surface_finish")


def grind(command, functions, folder):
    """Instructions inside each of functions (and what they call), in one run of command."""
    out = os.path.join(folder, "floor.callgrind")
    subprocess.run(["valgrind", "--tool=callgrind", "--collect-atstart=no"] +
                   ["--toggle-collect=" + f for f in functions] + ["--callgrind-out-file=" + out] + command,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return callgrind_total(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pdf")
    parser.add_argument("--tessary")
    parser.add_argument("--input")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--grind", action="store_true")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="wp-pdf-floor-")
    runs = os.path.join(work, "runs.txt")
    count = write_runs(args.pdf, runs)
    source, program = os.path.join(work, "floor.c"), os.path.join(work, "floor")
    with open(source, "w") as out:
        out.write(FLOOR_C)
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "cairo", "freetype2"], capture_output=True, text=True,
                           check=True).stdout.split()
    subprocess.run(["cc", "-O2", "-o", program, source] + flags, check=True)
    print("%d runs on %d pages" % (count, len(runs_of(args.pdf))))
    command = [args.tessary, "convert", args.input, os.path.join(work, "ours.pdf"), "-q"] if args.tessary else None
    seconds = lambda c: statistics.median(measured(c)[0] for _ in range(args.rounds))
    print("processor time, medians of %d (load %.1f): the floor %.3f s%s" %
          (args.rounds, os.getloadavg()[0], seconds([program, runs]),
           ", the conversion %.3f s" % seconds(command) if command else ""))
    if not args.grind:
        return
    floor_page = grind([program, runs], ["cairo_show_page"], work)
    floor_cairo = grind([program, runs], CAIRO_CALLS, work)
    print("floor: cairo_show_page %d M, Cairo in all %d M instructions" % (floor_page // 10**6, floor_cairo // 10**6))
    if command:
        ours_page = grind(command, ["cairo_show_page"], work)
        ours_cairo = grind(command, CAIRO_CALLS, work)
        ours_all = grind(command, ["*WordPageOutput*Convert*"], work)
        print("ours: cairo_show_page %d M, Cairo in all %d M, the conversion %d M instructions" %
              (ours_page // 10**6, ours_cairo // 10**6, ours_all // 10**6))


if __name__ == "__main__":
    sys.exit(main())
