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
import os
import statistics
import sys

ROOT = os.path.dirname(os.path.abspath(__file__ + "/.."))
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures", "ooxml"))
from presentation_editor_bench import run_editor_bench  # noqa: E402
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
    run_editor_bench(__doc__, "show", libreoffice_export_seconds,
                     "open and play every slide on both windows (soffice: every slide as a 1920 x 1080 PNG)",
                     "showPresentationBench")


if __name__ == "__main__":
    main()
