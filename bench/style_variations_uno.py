#!/usr/bin/python3
"""The peer of bench_style_variations_bench: LibreOffice, driven through python3-uno, makes the
same COUNT rectangles on an Impress page, gives each the six outline and fill looks the style
chooser offers a shape without text (teal, green, dark red and purple fills without outline, a
3-point white outline, a 1-point black outline without fill), one after the other, and exports
the page as a PNG after each shape's six looks, as the chooser draws its six previews.

usage: style_variations_uno.py COUNT WORKDIR
Run with Debian's /usr/bin/python3, whose uno module matches the installed office. The office is
a child of this process, so the caller's processor time of its children covers it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "ooxml"))

from libreoffice_uno import office_session, property_value  # noqa: E402

LOOKS = [
    (0x008080, None), (0x008000, None), (0x800000, None), (0x8040C8, None),
    (None, (0xFFFFFF, 3.0)), ("none", (0x000000, 1.0)),
]


def main():
    count, work = int(sys.argv[1]), sys.argv[2]
    import uno
    from com.sun.star.awt import Point, Size
    from com.sun.star.drawing.FillStyle import NONE as FILL_NONE, SOLID as FILL_SOLID
    from com.sun.star.drawing.LineStyle import NONE as LINE_NONE, SOLID as LINE_SOLID
    with office_session(os.path.join(work, "lo-profile-style"), "style_variations_bench") as (context, desktop):
        document = desktop.loadComponentFromURL("private:factory/simpress", "_blank", 0,
                                                (property_value("Hidden", True),))
        page = document.DrawPages.getByIndex(0)
        exporter = context.ServiceManager.createInstanceWithContext("com.sun.star.drawing.GraphicExportFilter",
                                                                    context)
        target = uno.systemPathToFileUrl(os.path.join(work, "lo-style-variations.png"))
        for i in range(count):
            shape = document.createInstance("com.sun.star.drawing.RectangleShape")
            page.add(shape)
            shape.Position = Point(1000 + (i % 10) * 2000, 1000 + (i // 10) * 500)
            shape.Size = Size(1800, 1500)
            for fill, line in LOOKS:
                if fill == "none":
                    shape.FillStyle = FILL_NONE
                elif fill is not None:
                    shape.FillStyle = FILL_SOLID
                    shape.FillColor = fill
                if line is None:
                    shape.LineStyle = LINE_NONE
                else:
                    shape.LineStyle = LINE_SOLID
                    shape.LineColor = line[0]
                    shape.LineWidth = int(line[1] * 2540 / 72)
            exporter.setSourceDocument(page)
            exporter.filter((property_value("URL", target), property_value("MediaType", "image/png")))
        document.close(True)


if __name__ == "__main__":
    main()
