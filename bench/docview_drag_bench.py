#!/usr/bin/python3
"""Times dragging a selection end through the document view against LibreOffice extending a
selection by the same character counts through UNO.

usage: bench/docview_drag_bench.py [--rounds R] [--keep DIR]

The document of bench_docview_drag_bench: 3,000 paragraphs of about 450 characters (the typing
benchmark's words), about 300 pages; the drag starts 40 characters into page 150 and ends 40
pages further down, in 2,000 steps.
  ours      bench_docview_drag_bench (Release tree): 2,000 finger moves, each updating the range,
            the handles, the loupe and the damaged page drawing, processor time of one run
  soffice   one office through UNO (tests/fixtures/ooxml/libreoffice_uno.py) with the same text
            loaded from a .txt: the view cursor put at the same place, then 2,000 steps that each
            extend the selection by the same share of the 400 paragraphs' characters (goRight with
            expand) and ask the frame for a repaint (.uno:RefreshView through the dispatch
            helper); the processor time of its processes less the same load without the steps,
            best of R rounds (1 by default). Goal: at least 10 (ours ten times ahead). With
            --budget S the steps stop once the office has spent S processor seconds on them; as
            each step selects more than the one before and a step costs the office no less for
            that, the steps' time times 2,000 over the steps done is a lower bound of the whole
            run's, and the ratio printed is a lower bound.
Run with Debian's /usr/bin/python3, whose uno module matches the installed LibreOffice. Not run by CI.
"""
import argparse
import os
import shutil
import sys
import tempfile

ROOT = os.path.dirname(os.path.abspath(__file__ + "/.."))
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "ooxml"))
from benchtools import benchmark_cpu_seconds, build_release_bench  # noqa: E402
from xls_record_edit_bench import office_processes, processor_seconds  # noqa: E402

WORDS = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa", "lambda", "mu",
         "nu", "xi", "omicron", "pi", "rho", "sigma", "tau", "upsilon", "phi"]
PARAGRAPHS = 3000
FIRST = 1490  # the first paragraph of page 150, ten a page
STEPS = 2000


def paragraph(n):
    return "%d. %s." % (n, " ".join(WORDS[(n * 7 + i * 3) % 21] for i in range(70)))


def libreoffice_drag_seconds(path, rounds, work, budget=None):
    """(with the steps, without, steps done), processor seconds, best of the rounds; with a
    budget, the steps stop once they have taken that many seconds."""
    import uno
    from libreoffice_uno import office_session, property_value
    span = sum(len(paragraph(n)) + 1 for n in range(FIRST, FIRST + 400))
    pipe = "tsr_docview_drag_bench_%d" % os.getpid()
    with office_session(os.path.join(work, "lo-profile-uno"), pipe) as (context, desktop):
        pids = office_processes(pipe)
        helper = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.DispatchHelper", context)

        def run(steps):
            start = processor_seconds(pids)
            document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                                    (property_value("Hidden", True),))
            controller = document.CurrentController
            frame = controller.Frame
            cursor = document.Text.createTextCursor()
            cursor.gotoStart(False)
            for _ in range(FIRST):
                cursor.gotoNextParagraph(False)
            cursor.goRight(40, False)
            view = controller.ViewCursor
            view.gotoRange(cursor, False)
            done, made = 0, 0
            stepping = processor_seconds(pids)
            for k in range(1, steps + 1):
                wanted = span * k // steps
                view.goRight(wanted - done, True)
                done = wanted
                helper.executeDispatch(frame, ".uno:RefreshView", "", 0, ())
                made = k
                if budget and k % 10 == 0 and processor_seconds(pids) - stepping > budget:
                    break
            document.close(True)
            return processor_seconds(pids) - start, made

        run(0)  # the first load sets the profile up
        with_steps, plain = [], []
        for _ in range(rounds):
            plain.append(run(0)[0])
            with_steps.append(run(STEPS))
        best = min(with_steps)
        return best[0], min(plain), best[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--budget", type=float, help="stop the office's steps after this many processor seconds")
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_docview_drag_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-docview-drag-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        path = os.path.join(work, "drag.txt")
        with open(path, "w", encoding="ascii") as f:
            for n in range(PARAGRAPHS):
                f.write(paragraph(n) + "\n")
        load_before = os.getloadavg()[0]
        ours = benchmark_cpu_seconds(bench, "DragASelectionEnd/iterations:1", {})
        print("ours %.3f s" % ours)
        if not shutil.which("soffice"):
            print("soffice is not installed")
            return
        stepped, plain, made = libreoffice_drag_seconds(path, args.rounds, work, args.budget)
        print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
        if made < STEPS:
            bound = (stepped - plain) * STEPS / made
            print("soffice %.3f s less %.3f s = %.3f s for %d of %d steps, so at least %.3f s for all; ratio at "
                  "least %.2f (goal >= 10)" % (stepped, plain, stepped - plain, made, STEPS, bound, bound / ours))
        else:
            print("soffice %.3f s less %.3f s = %.3f s; ratio %.2f (goal >= 10)" %
                  (stepped, plain, stepped - plain, (stepped - plain) / ours))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
