#!/usr/bin/python3
"""The documents of the browser's editor scenarios, and independent reads of what the editors
saved: openpyxl and python-docx read the files, and one LibreOffice session (through UNO)
recalculates the workbook, exports the document's text, reads its italic text, tables and
tracked changes, and reads the slides.

    documents.py make DIR           writes the scenarios' documents into DIR
    documents.py read DIR           prints what the readers found, as one JSON object

The presentation is tests/browser/fixtures/Show.pptx (made by LibreOffice, see NOTE there)."""
import json
import os
import shutil
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "fixtures", "ooxml"))

NOTES_TEXT = "The cat sat on the mat.\nA caf\u00e9 is a cat's caf\u00e9.\n"


def make(folder):
    import docx
    import openpyxl
    for name in ("Budget.xlsx", "Phone.xlsx"):
        book = openpyxl.Workbook()
        sheet = book.active
        sheet.title = "Sheet1"
        for row, (number, word) in enumerate([(3, "pear"), (1, "apple"), (2, "fig")], start=1):
            sheet.cell(row, 1, number)
            sheet.cell(row, 3, word)
        book.save(os.path.join(folder, name))
    document = docx.Document()
    document.add_paragraph("The quick brown fox jumps over the lazy dog.")
    document.add_paragraph("Second paragraph here.")
    document.save(os.path.join(folder, "Letter.docx"))
    with open(os.path.join(folder, "Notes.txt"), "w", encoding="utf-8", newline="") as f:
        f.write(NOTES_TEXT)
    for name in ("Show.pptx", "Twin.pptx"):
        shutil.copy(os.path.join(here, "fixtures", "Show.pptx"), os.path.join(folder, name))


def read_workbook(path):
    import openpyxl
    sheet = openpyxl.load_workbook(path).active
    # The value the editor stored with the formula: what its grid showed.
    cached = openpyxl.load_workbook(path, data_only=True).active["B2"].value
    return {"B2": sheet["B2"].value, "cachedB2": cached, "B2bold": bool(sheet["B2"].font.b),
            "C": [sheet.cell(row, 3).value for row in (1, 2, 3)], "A": [sheet.cell(row, 1).value for row in (1, 2, 3)],
            "freeze": sheet.freeze_panes}


def read_document(path):
    import docx
    document = docx.Document(path)
    body = document.element.body
    ns = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
    # Each paragraph's text with its deleted text in place: what it read before the deletion.
    def with_deleted(paragraph):
        return "".join(t.text or "" for t in paragraph.iter() if t.tag in (ns + "t", ns + "delText"))
    return {"paragraphs": [p.text for p in document.paragraphs],
            "withDeleted": [with_deleted(p._p) for p in document.paragraphs],
            "italic": [r.text for p in document.paragraphs for r in p.runs if r.italic],
            "tables": len(document.tables),
            "tableCells": [[len(t.rows), len(t.columns)] for t in document.tables],
            "body": [child.tag[len(ns):] for child in body if child.tag in (ns + "p", ns + "tbl")],
            "deleted": ["".join(t.text or "" for t in d.iter(ns + "delText")) for d in body.iter(ns + "del")]}


def read_letter_with_office(letter):
    """The italic portions, the tables and the tracked changes as LibreOffice's model holds them."""
    italic = []
    paragraphs = letter.Text.createEnumeration()
    while paragraphs.hasMoreElements():
        paragraph = paragraphs.nextElement()
        if not paragraph.supportsService("com.sun.star.text.Paragraph"):
            continue
        portions = paragraph.createEnumeration()
        while portions.hasMoreElements():
            portion = portions.nextElement()
            if portion.TextPortionType == "Text" and portion.CharPosture.value == "ITALIC" and portion.getString():
                italic.append(portion.getString())
    tables = letter.TextTables
    shapes = [[tables.getByIndex(k).Rows.getCount(), tables.getByIndex(k).Columns.getCount()]
              for k in range(tables.getCount())]
    changes = []
    redlines = letter.Redlines.createEnumeration()
    while redlines.hasMoreElements():
        redline = redlines.nextElement()
        changes.append(redline.RedlineType)
    return {"officeItalic": italic, "officeTables": shapes, "officeChanges": changes}


def read_with_office(folder, found):
    import uno  # noqa: F401  (the bridge's types need it loaded)
    from libreoffice_uno import office_desktop, property_value
    work = tempfile.mkdtemp(prefix="tessary-browser-office-")
    try:
        with office_desktop(os.path.join(work, "profile"), "tessary_browser_%d" % os.getpid()) as desktop:
            def load(name):
                url = uno.systemPathToFileUrl(os.path.join(folder, name))
                return desktop.loadComponentFromURL(url, "_blank", 0, (property_value("Hidden", True),))
            book = load("Budget.xlsx")
            book.calculateAll()
            found["Budget.xlsx"]["officeB2"] = book.Sheets.getByIndex(0).getCellByPosition(1, 1).getValue()
            book.close(True)
            letter = load("Letter.docx")
            text = os.path.join(work, "letter.txt")
            letter.storeToURL(uno.systemPathToFileUrl(text), (property_value("FilterName", "Text"),))
            found["Letter.docx"].update(read_letter_with_office(letter))
            letter.close(True)
            with open(text, encoding="utf-8", errors="replace") as f:
                found["Letter.docx"]["officeText"] = f.read()
            for name in ("Show.pptx", "Twin.pptx"):
                show = load(name)
                pages = show.DrawPages
                slides = []
                for k in range(pages.getCount()):
                    page = pages.getByIndex(k)
                    shapes = []
                    for s in range(page.getCount()):
                        shape = page.getByIndex(s)
                        text = shape.getString() if hasattr(shape, "getString") else ""
                        # 1/100 mm to points.
                        shapes.append({"x": shape.Position.X * 72 / 2540, "y": shape.Position.Y * 72 / 2540,
                                       "text": text})
                    slides.append(shapes)
                width = pages.getByIndex(0).Width * 72 / 2540 if pages.getCount() else 0
                hidden = [not pages.getByIndex(k).Visible for k in range(pages.getCount())]
                found[name] = {"slides": slides, "width": width, "hidden": hidden}
                show.close(True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def read(folder):
    found = {"Budget.xlsx": read_workbook(os.path.join(folder, "Budget.xlsx")),
             "Phone.xlsx": read_workbook(os.path.join(folder, "Phone.xlsx")),
             "Letter.docx": read_document(os.path.join(folder, "Letter.docx"))}
    read_with_office(folder, found)
    print(json.dumps(found))


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("make", "read"):
        sys.exit(__doc__)
    (make if sys.argv[1] == "make" else read)(sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
