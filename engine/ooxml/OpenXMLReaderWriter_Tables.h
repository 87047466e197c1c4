#pragma once
// A graphic frame's a:tbl becomes a TessaryTable: grid widths, rows, and for each cell that is not
// covered by a merge a rectangle drawing it with its text, fill, one border line and anchoring.
// Formatting comes from the cell's own tcPr, the table's fill and the table style the table names
// (the package's table styles part), with a look built from the theme when it names none.
#include <cstdint>

#include "engine/ooxml/OpenXMLReaderWriter_Shapes.h"

namespace tsr {
class DML_20_1_4_2_bandBase;
class DML_20_1_4_2_tblStyle;
class DML_21_1_3_tbl;
class QuilletRectangle;
class TessaryRow;
class TessaryTable;
}  // namespace tsr

namespace tsr::OpenXMLReaderWriter {

void AddTableToContainer(XMLTag* frameTag, XMLTag* tblTag, Object* owner, DrawingObjectList* container,
                         OpenXMLGrpXfrm* frameTransform, OpenXMLSetupShapeHelper* hook);
// One a:tr's cells, left to right from x; y is the row's top (inches).
void AddTableRowShapesToSlide(TessaryTable* table, TessaryRow* row, XMLTag* trTag, DML_21_1_3_tbl* parsedTable,
                              DML_20_1_4_2_tblStyle* tableStyle, uint32_t rowIndex, uint32_t rowCount, double x,
                              double y, OpenXMLSetupShapeHelper* hook);
// Bold, italic and colour from the table style's part for the cell, else its whole-table part.
void SetupTableCellTextStyle(QuilletRectangle* rectangle, XMLTag* tcPrTag, uint32_t rowIndex, uint32_t columnIndex,
                             uint32_t rowCount, uint32_t columnCount, DML_21_1_3_tbl* parsedTable,
                             DML_20_1_4_2_tblStyle* tableStyle, OpenXMLSetupShapeHelper* hook);
bool DoSetupTableCellTextStyle(QuilletRectangle* rectangle, DML_20_1_4_2_bandBase* stylePart,
                               DML_21_1_3_tbl* parsedTable, DML_20_1_4_2_tblStyle* tableStyle,
                               OpenXMLSetupShapeHelper* hook);
// The cell's own noFill or solid fill, else the table's solid fill, else the table style's part
// (or the theme's accent colours without a style).
void SetupTableCellBackgroundColor(QuilletRectangle* rectangle, XMLTag* tcPrTag, uint32_t rowIndex,
                                   uint32_t columnIndex, uint32_t rowCount, uint32_t columnCount,
                                   DML_21_1_3_tbl* parsedTable, DML_20_1_4_2_tblStyle* tableStyle,
                                   OpenXMLSetupShapeHelper* hook);
bool DoSetupTableCellBackgroundColor(QuilletRectangle* rectangle, DML_20_1_4_2_bandBase* stylePart,
                                     DML_21_1_3_tbl* parsedTable, DML_20_1_4_2_tblStyle* tableStyle,
                                     OpenXMLSetupShapeHelper* hook);
// The one edge line a cell reads from its tcPr; an edge filled with a:noFill is no line. A cell
// that states no such edge takes its table style's border lines. It changes the rectangle's line
// only: the fill is the background step's alone.
void SetupTableCellBorders(QuilletRectangle* rectangle, uint32_t rowIndex, uint32_t columnIndex, uint32_t rowCount,
                           uint32_t columnCount, DML_21_1_3_tbl* parsedTable, DML_20_1_4_2_tblStyle* tableStyle,
                           OpenXMLSetupShapeHelper* hook);
// "a:lnT" on the first row, else "a:lnB" on the last, else "a:lnL" / "a:lnR" on the first / last
// column; null for an interior cell.
const char16_t* GetCellBorderTagName(uint32_t rowIndex, uint32_t columnIndex, uint32_t rowCount, uint32_t columnCount);

}  // namespace tsr::OpenXMLReaderWriter
