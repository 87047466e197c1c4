#pragma once
// The pictures and shapes of a binary workbook's sheets, read into the same entries the
// SpreadsheetML road gives (XLSXWorkbookCharts), so the editor shows either kind of file's objects
// alike. Each worksheet's drawing records are joined into its OfficeArt drawing; each top-level
// shape's client anchor names the cells its corners lie in, with offsets in 1/1024 of the
// column's width and 1/256 of the row's height, which the workbook's own sizes turn into inches.
// The drawing group's blip store gives the pictures' bytes.
//
// Left out: charts (chart substreams with their own records), comments and form controls (text
// boxes and host controls of the drawing), groups, and everything of a protected stream.
#include <string>
#include <vector>

#include "engine/formats/xlsx/XLSXWorkbookCharts.h"
#include "platform/foundation/Data.h"

namespace tsr {
class Workbook;
}  // namespace tsr

namespace tsr::XLSSheetDrawings {

// False (error set) when the bytes hold no workbook stream. The workbook, when given, is the one
// read from the same bytes: its column widths and row heights place the offsets (without it, the
// defaults of a new sheet). A drawing that does not parse gives nothing for its sheet.
bool ReadDrawings(const Data* data, Workbook* workbook, std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                  std::vector<XLSXWorkbookCharts::WorkbookShape>& shapes, std::string& error);

}  // namespace tsr::XLSSheetDrawings
