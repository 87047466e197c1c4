#!/usr/bin/python3
"""A 200-slide deck played through in the presentation editor, each step drawn on the device's
window and a second screen's, against LibreOffice exporting the same slides as 1920 x 1080
pictures through UNO; and the instructions of twice the slides.

usage: bench/slide_show_bench.py [--slides N] [--rounds R] [--keep DIR] [--no-growth]

The decks of bench/presentation_editor_bench.py (N slides, 200 by default, and twice that), saved
as .pptx by LibreOffice headless.
  ours      bench_presentation_editor_bench --show (Release tree, build/release): the editor on the
            headless host (1024 x 768) opens a copy of the deck, plays it on a second window of
            1920 x 1080 and steps through every slide, the device's window and the copy on the
            second window drawn at each step; processor time of the process, median of R (3)
  soffice   one office through UNO: the processor time of its processes over loading the deck and
            exporting each slide as a 1920 x 1080 PNG (com.sun.star.drawing.GraphicExportFilter);
            median of R rounds after one uncounted load. Goal: soffice / ours at least 10
Then callgrind's instructions of the show (showPresentationBench) on each deck (goal: twice the
slides at most 2.2 times). Not run by CI.
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile

ROOT = os.path.dirname(os.path.abspath(__file__ + "/.."))
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "ooxml"))
from benchtools import build_release_bench, callgrind_instructions, measured  # noqa: E402
from presentation_editor_bench import make_decks  # noqa: E402
from xls_record_edit_bench import office_processes, processor_seconds  # noqa: E402


def libreoffice_export_seconds(path, rounds, work):
    import uno
    from libreoffice_uno import office_session, property_value
    pipe = "tsr_slide_show_bench_%d" % os.getpid()
    times = []
    with office_session(os.path.join(work, "lo-profile-uno"), pipe) as (context, desktop):
        pids = office_processes(pipe)
        source = uno.systemPathToFileUrl(path)
        folder = os.path.join(work, "lo-slides")
        os.makedirs(folder, exist_ok=True)
        size = (property_value("PixelWidth", 1920), property_value("PixelHeight", 1080))

        def run():
            start = processor_seconds(pids)
            document = desktop.loadComponentFromURL(source, "_blank", 0, (property_value("Hidden", True),))
            exporter = context.ServiceManager.createInstanceWithContext("com.sun.star.drawing.GraphicExportFilter",
                                                                        context)
            pages = document.DrawPages
            for i in range(pages.Count):
                exporter.setSourceDocument(pages.getByIndex(i))
                exporter.filter((property_value("URL", uno.systemPathToFileUrl(os.path.join(folder, "%d.png" % i))),
                                 property_value("MediaType", "image/png"),
                                 property_value("FilterData", uno.Any("[]com.sun.star.beans.PropertyValue", size))))
            document.close(True)
            return processor_seconds(pids) - start

        run()  # the first load sets the profile up
        for _ in range(rounds):
            times.append(run())
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--slides", type=int, default=200)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep", help="make the decks in this folder and keep them")
    parser.add_argument("--no-growth", action="store_true", help="leave callgrind's count out")
    args = parser.parse_args()
    bench = build_release_bench(ROOT, "bench_presentation_editor_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-slide-show-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        decks = make_decks(work, args.slides, "pptx", "pptx:Impress MS PowerPoint 2007 XML")
        print("deck: %d slides, %.1f MB" % (args.slides, os.path.getsize(decks[0]) / 1e6))
        load_before = os.getloadavg()[0]
        ours = statistics.median(measured([bench, "--show", decks[0]])[0] for _ in range(args.rounds))
        lo = libreoffice_export_seconds(decks[0], args.rounds, work)
        print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
        print("open and play every slide on both windows: ours %.3f s; soffice, every slide as a 1920 x 1080 "
              "PNG: %.3f s; soffice / ours %.2f (goal >= 10)" % (ours, lo, lo / ours))
        if shutil.which("valgrind") and not args.no_growth:
            counts = [callgrind_instructions([bench, "--once-show", path], "showPresentationBench", work)
                      for path in decks]
            print("instructions: %d and %d million; twice the slides: %.3f (goal <= 2.2)" %
                  (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
