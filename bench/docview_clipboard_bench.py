#!/usr/bin/python3
"""Times copy and paste in the document view against LibreOffice doing the same through UNO.

usage: bench/docview_clipboard_bench.py [--rounds R] [--keep DIR]

The document of bench_docview_clipboard_bench: 3,000 paragraphs of about 450 characters (the same
generator, about 300 pages), written as .docx with python-docx for LibreOffice. Ten times, the
first 1,000 paragraphs (100 pages) are selected, copied, and pasted at the document's end.
  ours      bench_docview_clipboard_bench (Release tree, build/release): the view's copy to the
            general pasteboard and its paste with the visible pages laid out again; median of the
            benchmark's repetitions, processor time
  soffice   one office through UNO (tests/fixtures/ooxml/libreoffice_uno.py): the processor time of
            its processes over loading the .docx, the ten rounds of selecting with a text cursor,
            .uno:Copy, going to the end and .uno:Paste, and closing it, less the same without the
            rounds; best of R rounds (2 by default). Goal: at least 10 (ours ten times ahead)
and prints the load average. Then callgrind counts the instructions of one copy and paste
(docviewClipboardCopyPaste): 100 and 200 pages copied of a 300-page document (goal: twice the
copied text at most 2.2 times).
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

PARAGRAPHS, COPIED, ROUNDS = 3000, 1000, 10


def write_docx(path, bench):
    """The benchmark's own paragraphs: it prints them with --text."""
    import docx
    text = subprocess.run([bench, "--text", str(PARAGRAPHS)], check=True, capture_output=True, text=True).stdout
    document = docx.Document()
    for line in text.splitlines():
        document.add_paragraph(line)
    document.save(path)


def libreoffice_seconds(path, rounds, work):
    """(with the rounds, without, the paragraph counts after), processor seconds, best of the rounds."""
    import uno
    from libreoffice_uno import office_session, property_value
    pipe = "tsr_docview_clipboard_bench_%d" % os.getpid()
    with office_session(os.path.join(work, "lo-profile-uno"), pipe) as (context, desktop):
        pids = office_processes(pipe)
        dispatcher = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.DispatchHelper", context)

        def run(copying):
            start = processor_seconds(pids)
            document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                                    (property_value("Hidden", True),))
            paragraphs = None
            if copying:
                controller = document.getCurrentController()
                frame = controller.getFrame()
                for _ in range(ROUNDS):
                    cursor = document.Text.createTextCursor()
                    cursor.gotoStart(False)
                    for _ in range(COPIED):
                        cursor.gotoNextParagraph(True)
                    controller.select(cursor)
                    dispatcher.executeDispatch(frame, ".uno:Copy", "", 0, ())
                    end = document.Text.createTextCursor()
                    end.gotoEnd(False)
                    controller.select(end)
                    dispatcher.executeDispatch(frame, ".uno:Paste", "", 0, ())
                enumeration = document.Text.createEnumeration()
                paragraphs = 0
                while enumeration.hasMoreElements():
                    enumeration.nextElement()
                    paragraphs += 1
            document.close(True)
            return processor_seconds(pids) - start, paragraphs

        run(False)  # the first load sets the profile up
        copied, plain, counts = [], [], []
        for _ in range(rounds):
            plain.append(run(False)[0])
            seconds, count = run(True)
            copied.append(seconds)
            counts.append(count)
        return min(copied), min(plain), counts


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--keep", help="make the files in this folder and keep them")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_docview_clipboard_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-docview-clipboard-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        path = os.path.join(work, "pages-300.docx")
        write_docx(path, bench)
        load_before = os.getloadavg()[0]
        medians = benchmark_medians([bench], dict(os.environ), work)
        ours = next(seconds for run, seconds in medians.items() if run.startswith("BM_DocViewCopyPaste"))
        if shutil.which("soffice"):
            copied, plain, counts = libreoffice_seconds(path, args.rounds, work)
            print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
            print("ours %.3f s; soffice %.3f s less %.3f s = %.3f s (paragraphs after: %s); ratio %.2f (goal >= 10)" %
                  (ours, copied, plain, copied - plain, counts, (copied - plain) / ours))
        else:
            print("ours %.3f s; soffice is not installed" % ours)
        if shutil.which("valgrind"):
            def count(copied_pages):
                return callgrind_instructions([bench, "--once", "300", str(copied_pages)],
                                              "docviewClipboardCopyPaste", work)
            once, twice = count(100), count(200)
            print("instructions: 100 pages copied %d million, 200 %d million: %.3f (goal <= 2.2)" %
                  (once // 1000000, twice // 1000000, twice / once))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
