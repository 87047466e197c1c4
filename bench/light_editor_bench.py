#!/usr/bin/python3
"""Times a plain-text editing session in the plain-text editor against LibreOffice doing the same
through UNO.

usage: bench/light_editor_bench.py [--rounds R] [--keep DIR]

The text of bench_light_editor_bench: 50,000 lines of 99 characters of words and a line feed
(5 MB). The session opens it, selects the first 1,000 lines (100 KB), copies them, pastes them at
the end ten times and saves the document as plain text.
  ours      bench_light_editor_bench (Release tree, build/release): the whole session in the
            editor on the headless host, from the item to the saved file; median of the
            benchmark's repetitions, processor time
  soffice   one office through UNO (tests/fixtures/ooxml/libreoffice_uno.py): the processor time
            of its processes over loading the .txt, selecting with a text cursor, .uno:Copy, ten
            times going to the end and .uno:Paste, and storing it as text; best of R rounds (2 by
            default). Goal: at least 10 (ours ten times ahead)
and prints the load average. Then callgrind counts the instructions of one session
(lightEditorSession) over the text and over twice the lines (goal: at most 2.2 times).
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
from benchtools import benchmark_medians, build_release_bench, callgrind_instructions  # noqa: E402
from xls_record_edit_bench import office_processes, processor_seconds  # noqa: E402

LINES, COPIED, PASTES = 50000, 1000, 10


def libreoffice_seconds(path, rounds, work):
    """(best processor seconds of the session, the paragraph counts after each round)."""
    import uno
    from libreoffice_uno import office_session, property_value
    pipe = "tsr_light_editor_bench_%d" % os.getpid()
    with office_session(os.path.join(work, "lo-profile-uno"), pipe) as (context, desktop):
        pids = office_processes(pipe)
        dispatcher = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.DispatchHelper", context)

        def run(index):
            saved = os.path.join(work, "soffice-saved-%d.txt" % index)
            start = processor_seconds(pids)
            document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                                    (property_value("Hidden", True),))
            controller = document.getCurrentController()
            frame = controller.getFrame()
            cursor = document.Text.createTextCursor()
            cursor.gotoStart(False)
            for _ in range(COPIED - 1):
                cursor.gotoNextParagraph(True)
            cursor.gotoEndOfParagraph(True)
            controller.select(cursor)
            dispatcher.executeDispatch(frame, ".uno:Copy", "", 0, ())
            for _ in range(PASTES):
                end = document.Text.createTextCursor()
                end.gotoEnd(False)
                controller.select(end)
                dispatcher.executeDispatch(frame, ".uno:Paste", "", 0, ())
            document.storeToURL(uno.systemPathToFileUrl(saved), (property_value("FilterName", "Text"),))
            seconds = processor_seconds(pids) - start
            document.close(True)
            with open(saved, "rb") as f:
                lines = f.read().count(b"\n")
            return seconds, lines

        run(0)  # the first load sets the profile up
        results = [run(k + 1) for k in range(rounds)]
        return min(seconds for seconds, _ in results), [lines for _, lines in results]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_light_editor_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-light-editor-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        texts = {}
        for lines in (LINES, 2 * LINES):
            texts[lines] = os.path.join(work, "lines-%d.txt" % lines)
            subprocess.run([bench, "--write-text", str(lines), texts[lines]], check=True)
        load_before = os.getloadavg()[0]
        medians = benchmark_medians([bench], dict(os.environ), work)
        ours = next(seconds for run, seconds in medians.items() if run.startswith("BM_LightEditor"))
        if shutil.which("soffice"):
            theirs, counts = libreoffice_seconds(texts[LINES], args.rounds, work)
            print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
            print("ours %.3f s; soffice %.3f s (lines saved: %s); ratio %.2f (goal >= 10)" %
                  (ours, theirs, counts, theirs / ours))
        else:
            print("ours %.3f s; soffice is not installed" % ours)
        if shutil.which("valgrind"):
            once = callgrind_instructions([bench, "--once", texts[LINES]], "lightEditorSession", work)
            twice = callgrind_instructions([bench, "--once", texts[2 * LINES]], "lightEditorSession", work)
            print("instructions: 5 MB %d million, 10 MB %d million: %.3f (goal <= 2.2)" %
                  (once // 1000000, twice // 1000000, twice / once))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
