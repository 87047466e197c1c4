#!/usr/bin/python3
"""Times reviewing a long document in the document view against LibreOffice accepting every
tracked change of the same file through UNO.

usage: bench/track_changes_bench.py [--rounds R] [--keep DIR]

The document: 3,000 paragraphs of about 450 characters (300 pages), each with a tracked insertion
and two in three with a tracked deletion too (5,000 changes), the three authors in turn, written as
.docx with python-docx and lxml.
  ours      bench_track_changes_bench (Release tree, build/release): the .docx read, every page laid
            out with its column of bubbles, every change accepted and the .docx written; median of
            five repetitions, processor time
  soffice   one office through UNO (tests/fixtures/ooxml/libreoffice_uno.py): the processor time of
            its processes over loading the .docx, .uno:AcceptAllTrackedChanges by the dispatcher and
            storing it as .docx; best of R rounds (2 by default). Goal: at least 10
and prints the load average. Then callgrind counts the instructions of one review
(trackChangesBenchReview) of this document and of one twice as long with twice the changes
(goal: at most 2.2 times), and the acceptances alone (trackChangesBenchAcceptAll) against the rest
of the run. Run with Debian's /usr/bin/python3, whose uno module matches the
installed LibreOffice. Not run by CI.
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

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
AUTHORS = ("Ann Author", "Bob Editor", "Cy Reviewer")
WORDS = ("review", "change", "margin", "author", "bubble", "page", "line", "word", "track", "draft",
         "note", "text")


def write_review_docx(path, paragraphs):
    """Answers the number of tracked changes written."""
    import docx
    from docx.oxml import parse_xml
    document = docx.Document()
    changes = 0
    for k in range(paragraphs):
        p = document.add_paragraph()
        words = " ".join(WORDS[(k * 7 + i) % len(WORDS)] for i in range(70))
        p.add_run("%d. %s " % (k, words[:200]))
        author = AUTHORS[k % 3]
        p._p.append(parse_xml('<w:ins %s w:id="%d" w:author="%s" w:date="2024-03-01T10:00:00Z"><w:r><w:t '
                              'xml:space="preserve">inserted %d </w:t></w:r></w:ins>' % (W, 2 * k, author, k)))
        changes += 1
        if k % 3 != 2:
            p._p.append(parse_xml('<w:del %s w:id="%d" w:author="%s" w:date="2024-03-01T10:00:00Z"><w:r>'
                                  '<w:delText xml:space="preserve">deleted %d </w:delText></w:r></w:del>'
                                  % (W, 2 * k + 1, AUTHORS[(k + 1) % 3], k)))
            changes += 1
        p.add_run(words[200:])
    document.save(path)
    return changes


def libreoffice_accept_all_seconds(path, rounds, work):
    import uno
    from libreoffice_uno import office_session, property_value
    pipe = "tsr_track_changes_bench_%d" % os.getpid()
    out = os.path.join(work, "lo-accepted.docx")
    with office_session(os.path.join(work, "lo-profile-uno"), pipe) as (context, desktop):
        pids = office_processes(pipe)
        dispatcher = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.DispatchHelper", context)

        def run():
            start = processor_seconds(pids)
            document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                                    (property_value("Hidden", True),))
            frame = document.getCurrentController().getFrame()
            dispatcher.executeDispatch(frame, ".uno:AcceptAllTrackedChanges", "", 0, ())
            document.storeToURL(uno.systemPathToFileUrl(out), (property_value("FilterName", "MS Word 2007 XML"),))
            document.close(True)
            return processor_seconds(pids) - start

        run()  # the first load sets the profile up
        return min(run() for _ in range(rounds))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_track_changes_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-track-changes-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        path = os.path.join(work, "review-300.docx")
        longer = os.path.join(work, "review-600.docx")
        changes = write_review_docx(path, 3000)
        write_review_docx(longer, 6000)
        out = os.path.join(work, "ours-accepted.docx")
        subprocess.run([bench, "--once", path, out], check=True)
        load_before = os.getloadavg()[0]
        medians = benchmark_medians([bench, path, out], dict(os.environ), work)
        ours = next(seconds for run, seconds in medians.items() if run.startswith("ReviewAndAcceptAll"))
        print("%d tracked changes" % changes)
        if shutil.which("soffice"):
            theirs = libreoffice_accept_all_seconds(path, args.rounds, work)
            print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
            print("ours %.3f s; soffice %.3f s; ratio %.2f (goal >= 10)" % (ours, theirs, theirs / ours))
        else:
            print("ours %.3f s; soffice is not installed" % ours)
        if shutil.which("valgrind"):
            def count(source):
                return callgrind_instructions([bench, "--once", source, out], "trackChangesBenchReview", work)
            once, twice = count(path), count(longer)
            print("instructions: 300 pages %d million, 600 pages %d million: %.3f (goal <= 2.2)" %
                  (once // 1000000, twice // 1000000, twice / once))
            # The acceptances alone, and the rest of the run (read, layout, bubbles, write) without them.
            accept_once = callgrind_instructions([bench, "--once", path, out], "trackChangesBenchAcceptAll", work)
            accept_twice = callgrind_instructions([bench, "--once", longer, out], "trackChangesBenchAcceptAll", work)
            print("accepting: %d and %d million: %.3f; the rest: %d and %d million: %.3f" %
                  (accept_once // 1000000, accept_twice // 1000000, accept_twice / accept_once,
                   (once - accept_once) // 1000000, (twice - accept_twice) // 1000000,
                   (twice - accept_twice) / (once - accept_once)))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
