#pragma once
// A workbook written into a new package (see XLSXHelper::SetupEmptyXLSXDocument): styles first,
// since the cells read the xf index each format's WorkbookStyle gets, then the shared strings,
// then each worksheet with its columns, rows, cells, dimension, merges and frozen pane, and last
// the workbook's defined names.
//
// What a file can hold is what is written: numbers as the shortest text that reads back as the
// same double, never NaN or infinities (those and every error become t="e"); formulas in file
// syntax whatever separators the engine uses; texts with characters XML cannot carry as _xHHHH_;
// heights and widths finite and within the format's limits.

namespace tsr {
class Cell;
class Workbook;
class Worksheet;
class XLSXWorkbook;
class XLSXWorksheet;
class XMLTag;
}  // namespace tsr

namespace tsr::XLSXReaderWriter {

void SetupXLSXWorkbookFromWorkbook(Workbook* workbook, XLSXWorkbook* xlsxWorkbook);
// Every distinct text of the text cells, sheet by sheet, row by row; each text cell keeps its
// entry for the cell writer. No part, relationship or content type without a text cell.
void SetupWorkbookStringTable(Workbook* workbook, XLSXWorkbook* xlsxWorkbook);
void SetupXLSXWorksheetFromWorksheet(Worksheet* worksheet, XLSXWorksheet* xlsxWorksheet);
// The column formats as runs of equal width and style, in a cols element before sheetData.
void AddWorksheetColumnInfo(XLSXWorksheet* xlsxWorksheet, Worksheet* worksheet);
// The attributes and children of the cell's c element.
void SetupXLSXCellFromCell(Cell* cell, XMLTag* cellTag);

}  // namespace tsr::XLSXReaderWriter
