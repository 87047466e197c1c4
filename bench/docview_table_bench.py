#!/usr/bin/python3
"""Times dragging a column of a large table in the document view against LibreOffice setting the
same column widths through UNO.

usage: bench/docview_table_bench.py [--rows N] [--rounds R] [--keep DIR] [--write FILE]

The document: one table of 40 columns and 2,000 rows (each cell one letter), with fixed column
widths of 0.15 inch, written here as a bare .docx package (zipfile; python-docx
would take minutes over 80,000 cells). --write FILE only writes it.
  ours      bench_docview_table_bench (Release tree) on that file: the table selected in the
            document view on the headless host, column 20 selected on the overlay's top track,
            and its grip dragged 0.04 inch (58 twips; the next column gives up the same and stops at
            0.1 inch) in 300 finger moves, each resizing the column through
            the view and laying out the visible pages again; processor time of one run
  soffice   one office through UNO (tests/fixtures/ooxml/libreoffice_uno.py) with the same file
            loaded: the table's TableColumnSeparators set 300 times, column 20 widened by the same
            steps, each followed by a repaint request (.uno:RefreshView); the processor time of
            its processes less the same load without the settings, best of R rounds (1 by
            default). Goal: at least 10 (ours ten times ahead).
Run with Debian's /usr/bin/python3, whose uno module matches the installed LibreOffice. Not run by CI.
"""
import argparse
import os
import shutil
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.abspath(__file__ + "/.."))
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "ooxml"))
from benchtools import benchmark_cpu_seconds, build_release_bench  # noqa: E402
from xls_record_edit_bench import office_processes, processor_seconds  # noqa: E402

COLUMNS = 40
COLUMN_TWIPS = 216  # 0.15 inch
COLUMN = 20
MOVES = 300
WIDER_TWIPS = 57.6  # 0.04 inch

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"


def write_table_docx(path, rows):
    grid = "".join('<w:gridCol w:w="%d"/>' % COLUMN_TWIPS for _ in range(COLUMNS))
    body = []
    for r in range(rows):
        cells = "".join('<w:tc><w:tcPr><w:tcW w:w="%d" w:type="dxa"/></w:tcPr><w:p><w:r><w:t>%s</w:t></w:r></w:p>'
                        '</w:tc>' % (COLUMN_TWIPS, chr(97 + (r + c) % 26)) for c in range(COLUMNS))
        body.append("<w:tr>%s</w:tr>" % cells)
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                '<w:document xmlns:w="%s"><w:body><w:tbl><w:tblPr><w:tblW w:w="%d" w:type="dxa"/>'
                '<w:tblLayout w:type="fixed"/></w:tblPr><w:tblGrid>%s</w:tblGrid>%s</w:tbl><w:p/>'
                '<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="720" w:right="720" w:bottom="720" '
                'w:left="720" w:header="360" w:footer="360" w:gutter="0"/></w:sectPr></w:body></w:document>'
                % (W, COLUMNS * COLUMN_TWIPS, grid, "".join(body)))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/word/document.xml" ContentType="application/'
                   'vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
        z.writestr("_rels/.rels",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                   'relationships/officeDocument" Target="word/document.xml"/></Relationships>')
        z.writestr("word/document.xml", document)


def libreoffice_column_seconds(path, rounds, work):
    """(with the settings, without), processor seconds, best of the rounds."""
    import uno
    from libreoffice_uno import office_session, property_value
    pipe = "tsr_docview_table_bench_%d" % os.getpid()
    with office_session(os.path.join(work, "lo-profile-uno"), pipe) as (context, desktop):
        pids = office_processes(pipe)
        helper = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.DispatchHelper", context)

        def run(moves):
            start = processor_seconds(pids)
            document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                                    (property_value("Hidden", True),))
            frame = document.CurrentController.Frame
            table = document.TextTables.getByIndex(0)
            relative = table.TableColumnRelativeSum
            base = table.TableColumnSeparators
            # Separators are in the table's relative units; the column's right separator moves
            # right and the next column gives up the same width, as the overlay's drag does.
            step = relative * WIDER_TWIPS / (COLUMNS * COLUMN_TWIPS)
            for k in range(1, moves + 1):
                separators = list(base)
                separators[COLUMN].Position = int(round(base[COLUMN].Position + step * k / moves))
                table.TableColumnSeparators = tuple(separators)
                helper.executeDispatch(frame, ".uno:RefreshView", "", 0, ())
            document.close(True)
            return processor_seconds(pids) - start

        run(0)  # the first load sets the profile up
        with_moves, plain = [], []
        for _ in range(rounds):
            plain.append(run(0))
            with_moves.append(run(MOVES))
        return min(with_moves), min(plain)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rows", type=int, default=2000)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    parser.add_argument("--write", help="only write the document to this file")
    args = parser.parse_args()
    if args.write:
        write_table_docx(args.write, args.rows)
        return
    bench = build_release_bench(ROOT, "bench_docview_table_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-docview-table-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        path = os.path.join(work, "table-%d.docx" % args.rows)
        write_table_docx(path, args.rows)
        load_before = os.getloadavg()[0]
        ours = benchmark_cpu_seconds(bench, "DragATableColumn300Moves/iterations:1", {"TSR_TABLE_BENCH_DOCX": path})
        print("ours %.3f s" % ours)
        if not shutil.which("soffice"):
            print("soffice is not installed")
            return
        moved, plain = libreoffice_column_seconds(path, args.rounds, work)
        print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
        print("soffice %.3f s less %.3f s = %.3f s; ratio %.2f (goal >= 10)" %
              (moved, plain, moved - plain, (moved - plain) / ours))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
