#pragma once
// The cell formats of a workbook written into the styles part of a new package: the workbook's
// default font into the template's first font, then one xf for every distinct format that looks
// different from a plain cell. Each format's WorkbookStyle keeps the index of its xf
// (0xFFFFFFFF for a plain one) for the cell, row and column writers.

namespace tsr {
class Workbook;
class WorkbookStyles;
class XLSXWorkbook;
class XMLTag;
}  // namespace tsr

namespace tsr::XLSXReaderWriter {

// The template's first font takes the default font's size and name; without a default font the
// template stays as it is.
void SetXLSXWorkbookDefaultFont(Workbook* workbook, XLSXWorkbook* xlsxWorkbook);
// Collects the distinct formats of every sheet into the (new, empty) list and appends a number
// format, font, fill, border and xf for each as it needs them. Fonts, fills, borders and custom
// number formats are not shared between styles: each style appends its own. A format in a named
// cell style names it in its xf's xfId; a name the part lacks is added, defined by the first
// format's look, until KeepFileStyles puts the file's definition in its place.
void SetupWorkbookStyles(WorkbookStyles* styles, Workbook* workbook, XLSXWorkbook* xlsxWorkbook);
// Adds to the styles part written from the model (target) what the file's own (source) held and
// the model does not: its custom number formats, used or not, and its named cell styles with
// the fonts, fills and borders they name; a named style the model's cells are in takes the file's
// definition in place of the one the save gave it; and its differential formats (dxfs), by their
// indexes, for the conditional formats kept with the sheets. The cells keep the model's formats.
void KeepFileStyles(const XMLTag* source, XMLTag* target);

}  // namespace tsr::XLSXReaderWriter
