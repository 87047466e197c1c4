#!/usr/bin/python3
"""The peer of paragraph_panel_bench: python-docx sets the paragraph popover's ten properties on
each of N paragraphs and saves the document.

usage: paragraph_panel_bench.py N OUT.docx
"""
import sys

from docx import Document
from docx.enum.text import WD_ALIGN_PARAGRAPH
from docx.shared import Pt, RGBColor

count, out = int(sys.argv[1]), sys.argv[2]
document = Document()
for index in range(count):
    paragraph = document.add_paragraph("Paragraph %d of the benchmark, a line of plain text." % index,
                                       style="List Number")
    run = paragraph.runs[0]
    run.font.name = "Liberation Serif"
    run.font.size = Pt(14)
    run.font.bold = True
    run.font.underline = True
    run.font.color.rgb = RGBColor(0xFF, 0, 0)
    paragraph.alignment = WD_ALIGN_PARAGRAPH.CENTER
    paragraph.paragraph_format.left_indent = Pt(30)
    paragraph.paragraph_format.line_spacing = 1.5
    paragraph.paragraph_format.space_before = Pt(12)
document.save(out)
