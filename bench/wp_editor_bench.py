#!/usr/bin/python3
"""Times a find session in the word-processing editor against LibreOffice doing the same through
UNO.

usage: bench/wp_editor_bench.py [--rounds R] [--keep DIR]

The document of bench_wp_editor_bench: 3,000 paragraphs of about 450 characters (300 pages)
written as .docx by the program itself (--write), every fifteenth one holding "quasar" (200
matches). The session opens it to its first page drawn, finds "quasar" and steps to the next match
one by one until each of the 200 has been shown, and saves the document.
  ours      bench_wp_editor_bench (Release tree, build/release): the whole session in the editor on
            the headless host, from the item to the saved file; median of the benchmark's
            repetitions, processor time
  soffice   one office through UNO (tests/fixtures/ooxml/libreoffice_uno.py): the processor time
            of its processes over loading the .docx, a search descriptor for the word, findFirst
            and findNext to the 200th match each selected in the view, and storing it as .docx;
            best of R rounds (2 by default). Goal: at least 10 (ours ten times ahead)
and prints the load average. Then callgrind counts the instructions of one session
(wpEditorSession) over 150 pages and over 300 with the matches of each (100 and 200; goal: at
most 2.2 times).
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

PAGES, MATCHES, WORD = 300, 200, "quasar"


def libreoffice_seconds(path, rounds, work):
    """(best processor seconds of the session, the matches found in each round)."""
    import uno
    from libreoffice_uno import office_session, property_value
    pipe = "tsr_wp_editor_bench_%d" % os.getpid()
    with office_session(os.path.join(work, "lo-profile-uno"), pipe) as (context, desktop):
        pids = office_processes(pipe)

        def run(index):
            saved = os.path.join(work, "soffice-saved-%d.docx" % index)
            start = processor_seconds(pids)
            document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                                    (property_value("Hidden", True),))
            controller = document.getCurrentController()
            search = document.createSearchDescriptor()
            search.SearchString = WORD
            found = document.findFirst(search)
            count = 0
            while found is not None and count < MATCHES:
                controller.select(found)
                count += 1
                if count < MATCHES:
                    found = document.findNext(found.End, search)
            document.storeToURL(uno.systemPathToFileUrl(saved),
                                (property_value("FilterName", "MS Word 2007 XML"),))
            seconds = processor_seconds(pids) - start
            document.close(True)
            return seconds, count

        run(0)  # the first load sets the profile up
        results = [run(k + 1) for k in range(rounds)]
        return min(seconds for seconds, _ in results), [count for _, count in results]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_wp_editor_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-wp-editor-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        documents = {}
        for pages in (PAGES // 2, PAGES):
            documents[pages] = os.path.join(work, "find-%d.docx" % pages)
            subprocess.run([bench, "--write", str(pages), documents[pages]], check=True)
        load_before = os.getloadavg()[0]
        medians = benchmark_medians([bench], dict(os.environ), work)
        ours = next(seconds for run, seconds in medians.items() if run.startswith("BM_WpEditor"))
        if shutil.which("soffice"):
            theirs, counts = libreoffice_seconds(documents[PAGES], args.rounds, work)
            print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
            print("ours %.3f s; soffice %.3f s (matches: %s); ratio %.2f (goal >= 10)" %
                  (ours, theirs, counts, theirs / ours))
        else:
            print("ours %.3f s; soffice is not installed" % ours)
        if shutil.which("valgrind"):
            once = callgrind_instructions([bench, "--once", documents[PAGES // 2], str(MATCHES // 2)],
                                          "wpEditorSession", work)
            twice = callgrind_instructions([bench, "--once", documents[PAGES], str(MATCHES)],
                                           "wpEditorSession", work)
            print("instructions: %d pages %d million, %d pages %d million: %.3f (goal <= 2.2)" %
                  (PAGES // 2, once // 1000000, PAGES, twice // 1000000, twice / once))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
