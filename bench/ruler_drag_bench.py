#!/usr/bin/python3
"""Times dragging a paragraph's left indent on the document ruler against LibreOffice setting the
same paragraph's left margin through UNO.

usage: bench/ruler_drag_bench.py [--rounds R] [--keep DIR]

The document of bench_ruler_drag_bench: a 300-page .docx it writes (--write), 3,000 paragraphs
of about 450 characters; the dragged paragraph is the sixth of page 150.
  ours      bench_ruler_drag_bench (Release tree): 500 finger moves of the left indent marker over
            1.5 inches, each writing the paragraph's style, laying its pages out again and
            composing the window; processor time of one run
  soffice   one office through UNO (tests/fixtures/ooxml/libreoffice_uno.py) with the same .docx
            loaded: ParaLeftMargin of that paragraph set 500 times over the same 1.5 inches, each
            followed by a repaint request (.uno:RefreshView); the processor time of its processes
            less the same load without the settings, best of R rounds (1 by default). Goal: at
            least 10 (ours ten times ahead).
Run with Debian's /usr/bin/python3, whose uno module matches the installed LibreOffice. Not run by CI.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.abspath(__file__ + "/.."))
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "ooxml"))
from benchtools import benchmark_cpu_seconds, build_release_bench  # noqa: E402
from xls_record_edit_bench import office_processes, processor_seconds  # noqa: E402

PARAGRAPH = 1495
MOVES = 500
INCHES = 1.5


def libreoffice_margin_seconds(path, rounds, work):
    """(with the settings, without), processor seconds, best of the rounds."""
    import uno
    from libreoffice_uno import office_session, property_value
    pipe = "tsr_ruler_drag_bench_%d" % os.getpid()
    with office_session(os.path.join(work, "lo-profile-uno"), pipe) as (context, desktop):
        pids = office_processes(pipe)
        helper = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.DispatchHelper", context)

        def run(moves):
            start = processor_seconds(pids)
            document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                                    (property_value("Hidden", True),))
            frame = document.CurrentController.Frame
            paragraphs = document.Text.createEnumeration()
            target = None
            for n in range(PARAGRAPH + 1):
                target = paragraphs.nextElement()
            for k in range(1, moves + 1):
                target.ParaLeftMargin = int(round(INCHES * 2540 * k / moves))  # 1/100 mm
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
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_ruler_drag_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-ruler-drag-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        path = os.path.join(work, "ruler-300.docx")
        subprocess.run([bench, "--write", "300", path], check=True)
        load_before = os.getloadavg()[0]
        ours = benchmark_cpu_seconds(bench, "DragTheLeftIndent500Moves/iterations:1", {})
        print("ours %.3f s" % ours)
        if not shutil.which("soffice"):
            print("soffice is not installed")
            return
        moved, plain = libreoffice_margin_seconds(path, args.rounds, work)
        print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
        print("soffice %.3f s less %.3f s = %.3f s; ratio %.2f (goal >= 10)" %
              (moved, plain, moved - plain, (moved - plain) / ours))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
