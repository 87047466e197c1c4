#pragma once
// The pictures and shapes of a binary workbook's sheets, read into the same entries the
// SpreadsheetML road gives (XLSXWorkbookCharts), so the editor shows either kind of file's objects
// alike. Each worksheet's drawing records are joined into its OfficeArt drawing; each top-level
// shape's client anchor names the cells its corners lie in, with offsets in 1/1024 of the
// column's width and 1/256 of the row's height, which the workbook's own sizes turn into inches.
// The drawing group's blip store gives the pictures' bytes.
//
// A group is one entry, its members inside it placed by their child anchors in the group's own
// coordinates. A chart (a host control whose OBJ is followed by a chart substream) is kept as the
// file holds it, for a save to write back: the tree has no model for a binary workbook's chart.
// Left out: comments and form controls (text boxes and host controls of the drawing), and
// everything of a protected stream.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/xlsx/XLSXWorkbookCharts.h"
#include "platform/foundation/Data.h"

namespace tsr {
class Workbook;
class Worksheet;
}  // namespace tsr

namespace tsr::XLSSheetDrawings {

// The shape properties of a picture fill: its kind (2 a texture, 3 a picture) and its picture, an
// entry of the workbook's picture store numbered from 1.
constexpr uint16_t kXLSDrawingFillType = 0x0180;
constexpr uint16_t kXLSDrawingFillBlip = 0x0186;

// A chart of a worksheet's drawing, kept as read: its place (the entry's chart is none), its
// shape container (with the drawing it belongs to, which it points into), its OBJ record's body
// and the chart substream's records that follow the OBJ, BOF to EOF. The chart's references name
// sheets through the file's XTI table: sheetOfXti gives the worksheet (from 0) each entry names,
// -1 for one that names another book or more than one sheet.
struct KeptChart {
    XLSXWorkbookCharts::WorkbookChart place;
    Ref<Object> container;
    Ref<Object> drawing;
    std::vector<uint8_t> obj;
    std::vector<uint8_t> substream;
    std::vector<int32_t> sheetOfXti;
};

// False (error set) when the bytes hold no workbook stream. The workbook, when given, is the one
// read from the same bytes: its column widths and row heights place the offsets (without it, the
// defaults of a new sheet). A drawing that does not parse gives nothing for its sheet.
bool ReadDrawings(const Data* data, Workbook* workbook, std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                  std::vector<XLSXWorkbookCharts::WorkbookShape>& shapes, std::string& error);
// The same, with the sheets' charts kept as the file holds them, and, where asked, what only a
// printed page draws: the comments the sheets show, their text boxes' and labels' text and their
// buttons' captions, each as a box with its TXO text (the file's records stay the writer's).
bool ReadDrawings(const Data* data, Workbook* workbook, std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                  std::vector<XLSXWorkbookCharts::WorkbookShape>& shapes, std::vector<KeptChart>& charts,
                  std::string& error, XLSXWorkbookCharts::SheetLegacyObjects* legacy = nullptr);

// The sizes a binary workbook's anchors are measured in, as readers of the file lay the sheet out:
// a column's width and a row's height in inches, the inches from A1's edge to a cell's, and the
// cell a distance from the start of cell from lies in with the offset into it (within the format's
// 256 columns and 65,536 rows).
double ColumnInches(const Worksheet* sheet, uint32_t column);
double RowInches(const Worksheet* sheet, uint32_t row);
double InchesToCell(const Worksheet* sheet, uint32_t cell, bool rows);
void CellAtInches(const Worksheet* sheet, uint32_t from, double inches, bool rows, uint32_t& cell, double& offset);
// A shape turned by 45 to 135 degrees (or 225 to 315) is anchored by its box turned a quarter.
bool QuarterTurned(double radians);
// A box (left, top, right, bottom) turned a quarter about its centre.
void TurnBoxAQuarter(double box[4]);

}  // namespace tsr::XLSSheetDrawings
