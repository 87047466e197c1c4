#pragma once
// The charts of a SpreadsheetML package: found in each sheet's drawing part in sheet order, each
// with its sheet and its frame's size. Parts are reached only through the engine's part-name
// resolver, so a relationship that names a URI, a target above the package root or an external
// part reads nothing.
//
// A chart part may name cells without keeping their values (openpyxl writes no caches): a
// reference without a cache is given one from the workbook's own cells before the part is read,
// so the chart shows what the cells hold (formulas computed), never an empty plot.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/drawing/objects/TessaryChart.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace tsr {
class XMLTag;
}  // namespace tsr

namespace tsr::XLSXWorkbookCharts {

struct WorkbookChart {
    Ref<TessaryChartBase> chart;
    std::string sheet;
    // The frame's size in inches: from its extent, else 6 x 4.
    double widthInches = 6;
    double heightInches = 4;
    // Where the frame starts: the sheet's place in the workbook's list, the cell its top-left
    // corner lies in and the offset into that cell in inches (an absolute anchor: A1 and its
    // position).
    uint32_t sheetIndex = 0;
    uint32_t column = 0;
    uint32_t row = 0;
    double columnOffsetInches = 0;
    double rowOffsetInches = 0;
    // The anchor's place among the children of its sheet's drawing part.
    uint32_t anchorIndex = 0;
    // A two-cell anchor's far corner: the cell the frame's bottom-right corner lies in and the
    // offset into it in inches. Where it is known the frame spans these cells, measured by the
    // sheet's own sizes; the size above stands for it where the sheet is not at hand.
    bool hasFarCorner = false;
    // The frame is a chart sheet's: a printed page of the sheet is the chart's alone.
    bool ofChartSheet = false;
    uint32_t toColumn = 0;
    uint32_t toRow = 0;
    double toColumnOffsetInches = 0;
    double toRowOffsetInches = 0;
};

// A picture of a sheet's drawing part: its bytes as stored, their kind (ImageAttributes1's type,
// 0 for a kind no picture reader takes), and its frame as a chart's.
struct WorkbookPicture {
    Ref<Data> bytes;
    int32_t type = 0;
    WorkbookChart place;
};

// A shape or connector of a sheet's drawing part (preset or custom outline, fill and line as
// drawn), its frame as a chart's. The drawing part's tree stays with it: the shape's reader
// keeps a pointer to its element.
struct WorkbookShape {
    Ref<TessaryObjectBase> shape;
    Ref<Object> drawingPart;
    WorkbookChart place;
};

// The objects of the sheets' legacy (VML) drawings that a printed page shows: the comments the
// sheet shows, each in its box with its text; form controls' captions; the preview pictures of
// embedded objects and controls. An object the file marks as not printed, a hidden comment and a
// shape with no cell anchor (a header's picture) are not among them. They are no part of the
// sheet's drawing part: a save keeps the legacy drawing as the file has it.
struct SheetLegacyObjects {
    std::vector<WorkbookPicture> pictures;
    std::vector<WorkbookShape> shapes;
};

// One run of a comment's or a control's text and the look its file gives it (a size of 0: the
// default; an empty face: the sheet's).
struct TextBoxRun {
    std::u16string text;
    double points = 0;
    bool bold = false;
    std::u16string face;
};
// A text box as a legacy drawing shows a comment or a control: a rectangle filled and outlined in
// the six-digit RGB colours given (empty for none) holding the runs (a line break starts a
// paragraph), aligned across ("l", "ctr", "r") and down ("t", "ctr", "b") as given; its place
// left for the caller. None for runs without a character.
WorkbookShape TextBoxOfRuns(const std::vector<TextBoxRun>& runs, std::u16string_view fill, std::u16string_view line,
                            std::u16string_view across, std::u16string_view down);

// The package's charts, numbered from 1 in this order; false (error set) when the bytes do not
// read as a package with a workbook.
bool ReadCharts(const Data* data, std::vector<WorkbookChart>& charts, std::string& error);
// The charts as ReadCharts finds them and the pictures beside them, in sheet and drawing order.
bool ReadDrawings(const Data* data, std::vector<WorkbookChart>& charts, std::vector<WorkbookPicture>& pictures,
                  std::string& error);
// The same, with the drawings' shapes, connectors and groups of them too (a group is one entry,
// its members inside it).
bool ReadDrawings(const Data* data, std::vector<WorkbookChart>& charts, std::vector<WorkbookPicture>& pictures,
                  std::vector<WorkbookShape>& shapes, std::string& error);
// The same, with the sheets' legacy objects.
bool ReadDrawings(const Data* data, std::vector<WorkbookChart>& charts, std::vector<WorkbookPicture>& pictures,
                  std::vector<WorkbookShape>& shapes, SheetLegacyObjects& legacy, std::string& error);

// The series the chart part holds: a scatter chart keeps its x values as a series of their own
// (series 0) and a bubble chart of one series its sizes (series 1); neither is one of the file's.
uint32_t FileSeriesCount(const TessaryChartBase* chart);

// One area of a chart's cell reference ("'My sheet'!$B$2:$B$9", "Data!C3"): the sheet's name as
// written (quotes and doubled quotes undone) and the zero-based first and last column and row.
struct CellArea {
    std::u16string sheet;
    uint32_t firstColumn = 0;
    uint32_t firstRow = 0;
    uint32_t lastColumn = 0;
    uint32_t lastRow = 0;
};

// The areas of a reference, one or several in parentheses separated by commas; false for a text
// that is not such a reference (a defined name, a formula, a cell outside the sheet).
bool ParseCellReference(std::u16string_view text, std::vector<CellArea>& areas);

// The values the cells of one area give a chart's cache, in the order a cache numbers them (row
// by row); a point is either a number or a text, or missing for an empty cell.
struct CellPoint {
    bool present = false;
    bool number = false;
    double value = 0;
    Ref<String> text;
};

// Adds a string or number cache to every c:strRef and c:numRef under the tag that has a formula
// and no cache, from the points the callback gives for the formula's text (an empty list leaves
// the reference without one). Bounded by the chart reader's own point cap.
using CellPointsOf = std::function<std::vector<CellPoint>(std::u16string_view formula)>;
void FillReferenceCaches(XMLTag* tag, const CellPointsOf& cellsOf);

}  // namespace tsr::XLSXWorkbookCharts
