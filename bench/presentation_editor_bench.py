#!/usr/bin/python3
"""A 200-slide deck in the presentation editor: opened with every thumbnail made, 50 reorders,
20 duplicates and deletes, saved; against LibreOffice doing what it can of the same through UNO;
and the instructions of twice the slides.

usage: bench/presentation_editor_bench.py [--slides N] [--rounds R] [--keep DIR] [--no-growth]

Writes a flat presentation of N slides (200 by default), each with its title "Slide n" and a box,
and one of twice the slides, saved as .pptx by LibreOffice headless.
  ours      bench_presentation_editor_bench --edit (Release tree, build/release): the editor on the
            headless host opens a copy of the deck and fills its strip, a held finger drags the
            first thumbnail to third place 50 times, the strip's duplicate and delete requests come
            20 times each, and the editor saves; processor time of the process, median of R (3)
  soffice   one office through UNO (tests/fixtures/ooxml/libreoffice_uno.py): the processor time of
            its processes over loading the deck into a frame of its own (not hidden, which shows
            nothing under --headless), switching it to the slide sorter (.uno:DiaMode), selecting
            the first slide and moving it down twice (.uno:MovePageDown), to third place, 50 times,
            then 20 duplicates (XDrawPageDuplicator) and removals and storing it as .pptx; median
            of R rounds after one uncounted load. After each move the slides' titles are read
            back and must show the first slide at third place (the office run to idle first, so
            that the sorter's redrawing is counted); the office's time over those reads is left
            out. Goal: soffice / ours at least 10
  floor     bench_presentation_editor_bench --floor: the deck opened with no editor and no window,
            each slide's thumbnail drawn once and the deck saved; median of R
  animated floor   bench_presentation_editor_bench --floor-animated: the floor and, before the
            save, the pixels the session's frames must change (the fade-in, the strip sliding in,
            each drag's copy, neighbour ticks and exchanges, the duplicates' and deletes' slots and
            slide view), composited from surfaces made beforehand; median of R
  animated floor without reorders   --floor-animated --no-reorders: the same without the drags'
            pixels; median of R
Then callgrind's instructions of the editor's run (editPresentationBench) on each deck (goal:
twice the slides at most 2.2 times). Not run by CI.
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
from benchtools import build_release_bench, callgrind_instructions, headless_soffice, measured  # noqa: E402
from convert_bench import make_with_libreoffice  # noqa: E402
from xls_record_edit_bench import office_processes, processor_seconds  # noqa: E402

COLOURS = ["#c0392b", "#2980b9", "#27ae60", "#8e44ad", "#d35400", "#16a085", "#2c3e50", "#f1c40f"]


def write_deck(path, slides):
    """A flat presentation of the slides, each with its title and a coloured box at a place of its own."""
    styles = "".join('<style:style style:name="box%d" style:family="graphic"><style:graphic-properties '
                     'draw:fill="solid" draw:fill-color="%s" draw:stroke="none"/></style:style>' % (i, c)
                     for i, c in enumerate(COLOURS))
    pages = "".join(
        '<draw:page draw:name="s%d" draw:master-page-name="Default" presentation:presentation-page-layout-name="AL1">'
        '<draw:frame presentation:class="title" svg:x="2cm" svg:y="1cm" svg:width="24cm" svg:height="3cm">'
        '<draw:text-box><text:p>Slide %d</text:p></draw:text-box></draw:frame>'
        '<draw:rect draw:style-name="box%d" svg:x="%dcm" svg:y="%dcm" svg:width="8cm" svg:height="6cm"/>'
        '</draw:page>' % (n, n, n % len(COLOURS), 2 + n % 10, 5 + n % 6) for n in range(1, slides + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?><office:document '
                'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
                'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
                'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
                'xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0" '
                'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
                'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
                'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3" '
                'office:mimetype="application/vnd.oasis.opendocument.presentation">'
                '<office:styles>' + styles + '</office:styles><office:automatic-styles>'
                '<style:page-layout style:name="PM1"><style:page-layout-properties fo:page-width="28cm" '
                'fo:page-height="21cm" style:print-orientation="landscape"/></style:page-layout>'
                '</office:automatic-styles><office:master-styles><style:master-page style:name="Default" '
                'style:page-layout-name="PM1"/></office:master-styles><office:body><office:presentation>' + pages +
                '</office:presentation></office:body></office:document>')


def make_decks(work, slides, extension, filter_name):
    """The deck of the slides and one of twice the slides, made once under work."""
    soffice = headless_soffice(work, "lo-profile")
    paths = []
    for count in (slides, 2 * slides):
        folder = os.path.join(work, "slides-%d" % count)
        os.makedirs(folder, exist_ok=True)
        target = os.path.join(folder, "deck." + extension)
        make_with_libreoffice(soffice, lambda p, n=count: write_deck(p, n), os.path.join(folder, "deck.fodp"), target,
                              filter_name)
        paths.append(target)
    return paths


def slide_titles(document):
    """The slides' titles in their order (each slide's first shape holds its title)."""
    pages = document.DrawPages
    return [pages.getByIndex(i).getByIndex(0).String for i in range(pages.Count)]


def sorter_frame(context, desktop, toolkit, source):
    """The deck loaded in a frame of its own, shown in the slide sorter; gives the document, its
    frame and a dispatcher. Under --headless the frame shows nothing, but its controller takes the
    sorter's commands, which a hidden document has no controller for. The frame's toolbars and
    bars are taken away first: under --headless their controls, updated as the sorter comes up,
    have no window, and the office ends on the first of them. The switch is carried out on idle:
    the office is run to idle before the sorter is asked for."""
    from libreoffice_uno import property_value
    document = desktop.loadComponentFromURL(source, "_blank", 0, (property_value("Hidden", False),))
    frame = document.CurrentController.Frame
    layout = frame.LayoutManager
    for element in layout.getElements():
        layout.destroyElement(element.ResourceURL)
    layout.setVisible(False)
    layout.lock()
    dispatcher = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.DispatchHelper", context)
    dispatcher.executeDispatch(frame, ".uno:DiaMode", "", 0, ())
    toolkit.processEventsToIdle()
    shown = document.CurrentController.SubController.ImplementationName
    if shown != "com.sun.star.comp.sd.SdUnoSlideView":
        sys.exit("LibreOffice did not show the slide sorter but %s" % shown)
    return document, frame, dispatcher


def reorder_in_sorter(document, frame, dispatcher, toolkit, reorders, pids):
    """As a person would in the sorter: the first slide selected and moved down twice, to third
    place, reorders times (the same order change as the editor's drags), the order read back
    after each. Gives the office's processor time over those reads, which the editor does not
    do: reading the titles through UNO costs more than the moves. The sorter redraws on idle, so
    the office is run to idle after each move (counted) and only then read."""
    import uno
    expected = slide_titles(document)
    controller = document.CurrentController
    checking = 0.0
    for _ in range(reorders):
        first = document.DrawPages.getByIndex(0)
        # The sorter takes a sequence of slides; a single slide selects nothing.
        uno.invoke(controller, "select", (uno.Any("[]com.sun.star.drawing.XDrawPage", (first,)),))
        dispatcher.executeDispatch(frame, ".uno:MovePageDown", "", 0, ())
        dispatcher.executeDispatch(frame, ".uno:MovePageDown", "", 0, ())
        toolkit.processEventsToIdle()
        expected.insert(2, expected.pop(0))
        before = processor_seconds(pids)
        if slide_titles(document) != expected:
            sys.exit("LibreOffice's slide sorter did not move the first slide to third place")
        checking += processor_seconds(pids) - before
    return checking


def libreoffice_edit_seconds(path, rounds, work):
    from libreoffice_uno import office_session, property_value
    pipe = "tsr_presentation_editor_bench_%d" % os.getpid()
    times = []
    with office_session(os.path.join(work, "lo-profile-uno"), pipe) as (context, desktop):
        import uno
        pids = office_processes(pipe)
        source = uno.systemPathToFileUrl(path)
        target = uno.systemPathToFileUrl(os.path.join(work, "lo-saved.pptx"))
        toolkit = context.ServiceManager.createInstanceWithContext("com.sun.star.awt.Toolkit", context)

        def run():
            start = processor_seconds(pids)
            document, frame, dispatcher = sorter_frame(context, desktop, toolkit, source)
            checking = reorder_in_sorter(document, frame, dispatcher, toolkit, 50, pids)
            pages = document.DrawPages
            # As the editor's requests do: slide 3 + i duplicated, then the copy removed.
            for i in range(20):
                pages.remove(document.duplicate(pages.getByIndex(2 + i)))
            document.storeToURL(target, (property_value("FilterName", "Impress MS PowerPoint 2007 XML"),))
            frame.close(True)
            toolkit.processEventsToIdle()
            return processor_seconds(pids) - start - checking

        run()  # the first load sets the profile up
        for _ in range(rounds):
            times.append(run())
    return statistics.median(times)


def run_editor_bench(doc, mode, peer_seconds, what, function, least_slides=1, floor=False):
    """The runs both scripts make: the editor program with --MODE on the deck of the slides and the
    peer's seconds from peer_seconds(path, rounds, work) on the same deck, what naming the two,
    then callgrind's count of --once-MODE inside function on both decks; decks of fewer than
    least_slides slides are refused. With floor, the program's --floor on the deck too."""
    parser = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--slides", type=int, default=200)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep", help="make the decks in this folder and keep them")
    parser.add_argument("--no-growth", action="store_true", help="leave callgrind's count out")
    args = parser.parse_args()
    if args.slides < least_slides:
        parser.error("at least %d slides" % least_slides)
    bench = build_release_bench(ROOT, "bench_presentation_editor_bench")
    work = args.keep or tempfile.mkdtemp(prefix="tessary-presentation-%s-bench-" % mode)
    os.makedirs(work, exist_ok=True)
    try:
        decks = make_decks(work, args.slides, "pptx", "pptx:Impress MS PowerPoint 2007 XML")
        print("deck: %d slides, %.1f MB" % (args.slides, os.path.getsize(decks[0]) / 1e6))
        load_before = os.getloadavg()[0]
        ours = statistics.median(measured([bench, "--" + mode, decks[0]])[0] for _ in range(args.rounds))
        lo = peer_seconds(decks[0], args.rounds, work)
        print("load average %.1f, then %.1f" % (load_before, os.getloadavg()[0]))
        print("%s: ours %.3f s, soffice %.3f s, soffice / ours %.2f (goal >= 10)" % (what, ours, lo, lo / ours))
        if floor:
            least = statistics.median(measured([bench, "--floor", decks[0]])[0] for _ in range(args.rounds))
            print("floor (open, each thumbnail drawn once, save; no editor): %.3f s, soffice / floor %.2f" %
                  (least, lo / least))
            animated = statistics.median(
                measured([bench, "--floor-animated", decks[0]])[0] for _ in range(args.rounds))
            print("animated floor (the floor and the pixels the session's frames must change): %.3f s, "
                  "soffice / animated floor %.2f, ours / animated floor %.2f" % (animated, lo / animated, ours / animated))
            still = statistics.median(
                measured([bench, "--floor-animated", "--no-reorders", decks[0]])[0] for _ in range(args.rounds))
            print("animated floor without the reorders' pixels: %.3f s, soffice / that %.2f" % (still, lo / still))
        if shutil.which("valgrind") and not args.no_growth:
            counts = [callgrind_instructions([bench, "--once-" + mode, path], function, work) for path in decks]
            print("instructions: %d and %d million; twice the slides: %.3f (goal <= 2.2)" %
                  (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


def main():
    run_editor_bench(__doc__, "edit", libreoffice_edit_seconds,
                     "open with thumbnails, 50 reorders, 20 duplicates and deletes, save",
                     "editPresentationBench", least_slides=23, floor=True)


if __name__ == "__main__":
    main()
