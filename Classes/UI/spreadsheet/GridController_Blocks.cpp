// The second half of the grid controller: borders, fonts, sizes, cell blocks and clipboard data.
#include "Classes/UI/spreadsheet/GridController.h"

#include <algorithm>

#include "Classes/UI/spreadsheet/GridController_Shape.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/Data.h"

namespace tsr {

namespace {

using GridControllerShape::LastCol;
using GridControllerShape::LastRow;
using GridControllerShape::Shape;

// Whole rows and whole columns have no extent in one direction: borders stand in these spans.
constexpr uint32_t kBorderColumnsOfRows = 78;
// A count, not a last index: side edges of whole columns cover rows 0 to 998, and their bottom
// edge stands in row 998.
constexpr uint32_t kBorderRowsOfCols = 999;
// One cell copied over whole rows or columns fills these.
constexpr uint32_t kCopyColumnsOverRows = 77;
// Also a count, measured from the destination's own row: a copy starting at row 0 ends at row 997.
// It is independent of the border spans above.
constexpr uint32_t kCopyRowsOverCols = 998;

// A block as the border operations take it: a corner and two counts.
struct GridBorderBlock {
    // The last two are counts, while the range forms for formats and fonts take last positions. A
    // block with col 2 and cols 3 covers columns 2 to 4.
    uint32_t col, row, cols, rows;
};

// sideBlock, borderGetter and borderSetter each switch over these four. A side added here needs a
// case in all of them, otherwise the getter and setter hand back null pointers that their callers
// call through.
enum class GridSide : uint8_t { Left, Right, Top, Bottom };

// The border writes of one call clear the workbook's cached answers once, when the call ends,
// not once for each of the dozen ranges they write (each clear a pass over every cell): no
// border write reads a cached answer.
class OneCacheClear {
public:
    // A null sheet, or a sheet without a workbook, makes a guard that does nothing.
    explicit OneCacheClear(Worksheet* sheet) : m_book(sheet ? sheet->GetWorkbook() : nullptr) {
        if (m_book) m_book->DeferCacheClearing();
    }
    // Runs on every way out of the enclosing scope, so an early return cannot leave the clearing
    // deferred.
    ~OneCacheClear() {
        if (m_book) m_book->EndDeferredCacheClearing();
    }
    // A copy would end the same deferral a second time, so copying is ruled out.
    OneCacheClear(const OneCacheClear&) = delete;
    OneCacheClear& operator=(const OneCacheClear&) = delete;

private:
    // Not owned; the workbook has to outlive the guard.
    Workbook* m_book;
};

// Gives the strip, one cell thick, whose cells carry the given edge of the region. For a range at
// column 2, row 4, with 3 columns and 2 rows, Left is {2, 4, 1, 2} and Top is {2, 4, 3, 1}. The
// region must already be cut to the sheet, since negative numbers would wrap in these casts.
GridBorderBlock sideBlock(const GridRegion& r, GridSide side) {
    const uint32_t col = uint32_t(r.col), row = uint32_t(r.row);
    const uint32_t cols = uint32_t(r.colExtent), rows = uint32_t(r.rowExtent);
    switch (GridControllerShape::ShapeOf(r)) {
        // Whole rows ignore the region's columns and start at column 0. Rows 3 and 4 give Top {0,
        // 3, 78, 1} and Left {0, 3, 1, 2}.
        case Shape::Rows:
            switch (side) {
                case GridSide::Left: return {0, row, 1, rows};
                // The last column of the span, 78 - 1 = 77, not the last column of the sheet.
                case GridSide::Right: return {kBorderColumnsOfRows - 1, row, 1, rows};
                case GridSide::Top: return {0, row, kBorderColumnsOfRows, 1};
                case GridSide::Bottom: return {0, LastRow(r), kBorderColumnsOfRows, 1};
            }
            break;
        // The mirror case: the region's rows are ignored and the span starts at row 0. Columns 2
        // to 4 give Top {2, 0, 3, 1} and Bottom {2, 998, 3, 1}.
        case Shape::Cols:
            switch (side) {
                case GridSide::Left: return {col, 0, 1, kBorderRowsOfCols};
                case GridSide::Right: return {LastCol(r), 0, 1, kBorderRowsOfCols};
                case GridSide::Top: return {col, 0, cols, 1};
                case GridSide::Bottom: return {col, kBorderRowsOfCols - 1, cols, 1};
            }
            break;
        case Shape::Range:
        case Shape::Cell:
            switch (side) {
                case GridSide::Left: return {col, row, 1, rows};
                case GridSide::Right: return {LastCol(r), row, 1, rows};
                case GridSide::Top: return {col, row, cols, 1};
                case GridSide::Bottom: return {col, LastRow(r), cols, 1};
            }
            break;
    }
    // Only a shape or side outside the enums gets here, and it yields a block with zero counts.
    return {};
}

// The full area instead of one strip, with the same fixed spans for whole rows and columns: rows 3
// and 4 give {0, 3, 78, 2}. It expects a cut region, like sideBlock.
GridBorderBlock wholeBlock(const GridRegion& r) {
    switch (GridControllerShape::ShapeOf(r)) {
        case Shape::Rows: return {0, uint32_t(r.row), kBorderColumnsOfRows, uint32_t(r.rowExtent)};
        case Shape::Cols: return {uint32_t(r.col), 0, uint32_t(r.colExtent), kBorderRowsOfCols};
        default: return {uint32_t(r.col), uint32_t(r.row), uint32_t(r.colExtent), uint32_t(r.rowExtent)};
    }
}

using GridBorderGetter = bool (Worksheet::*)(uint32_t, uint32_t, uint32_t, uint32_t, int32_t*);
using GridBorderSetter = void (Worksheet::*)(uint32_t, uint32_t, uint32_t, uint32_t, int32_t);

// Returns a pointer to the worksheet member, so that readSide needs no switch of its own. The null
// at the end is not reached for the four sides.
GridBorderGetter borderGetter(GridSide side) {
    switch (side) {
        case GridSide::Left: return &Worksheet::GetRangeLeftBorderStyle;
        case GridSide::Right: return &Worksheet::GetRangeRightBorderStyle;
        case GridSide::Top: return &Worksheet::GetRangeTopBorderStyle;
        case GridSide::Bottom: return &Worksheet::GetRangeBottomBorderStyle;
    }
    return nullptr;
}

// The writing counterpart. It is used both for single strips and for whole blocks, where the
// chosen edge is set on every cell of the block.
GridBorderSetter borderSetter(GridSide side) {
    switch (side) {
        case GridSide::Left: return &Worksheet::SetRangeLeftBorderStyle;
        case GridSide::Right: return &Worksheet::SetRangeRightBorderStyle;
        case GridSide::Top: return &Worksheet::SetRangeTopBorderStyle;
        case GridSide::Bottom: return &Worksheet::SetRangeBottomBorderStyle;
    }
    return nullptr;
}

// The worksheet for a call about the region, with the region cut to it; null for no call.
Worksheet* sheetForRegion(Worksheet* sheet, GridRegion* region) {
    // The sheet is tested first, so with no sheet the region stays as it was. Otherwise the
    // caller's region is changed in place, and code after this call works with, and reports, the
    // cut one.
    return sheet && GridControllerShape::CutToWorksheet(region) ? sheet : nullptr;
}

// The worksheet's bool answer is dropped, which is why border readers cannot report a mixed edge.
void readSide(Worksheet* sheet, GridRegion region, GridSide side, int32_t* style) {
    // On this return the style location is untouched, so the caller's starting value is what it
    // sees.
    if (!(sheet = sheetForRegion(sheet, &region))) return;
    const GridBorderBlock b = sideBlock(region, side);
    (sheet->*borderGetter(side))(b.col, b.row, b.cols, b.rows, style);
}

// Does no checks of its own: the sheet must not be null and the region must already be cut.
// Callers pass what sheetForRegion gave them.
void writeSide(Worksheet* sheet, const GridRegion& region, GridSide side, int32_t style) {
    const GridBorderBlock b = sideBlock(region, side);
    (sheet->*borderSetter(side))(b.col, b.row, b.cols, b.rows, style);
}

// Every edge of the block of the region's shape, in the order top, bottom, right, left.
void writeEveryEdge(Worksheet* sheet, GridRegion region, int32_t style) {
    if (!(sheet = sheetForRegion(sheet, &region))) return;
    // Made after the null check and destroyed when this function returns, so the four block writes
    // below share one clear.
    const OneCacheClear clear(sheet);
    // The whole block and not four strips: each cell gets all four edges, the inner lines
    // included.
    const GridBorderBlock b = wholeBlock(region);
    for (GridSide side : {GridSide::Top, GridSide::Bottom, GridSide::Right, GridSide::Left})
        (sheet->*borderSetter(side))(b.col, b.row, b.cols, b.rows, style);
}

}  // namespace

// clang-format off
void GridController::GetLeftBorderStyleAtRegion(GridRegion region, int32_t* style) { readSide(currentWorksheet(), region, GridSide::Left, style); }
// For whole rows this reads column 77, the same place where the right edge setter draws, so a
// style set there can be read back.
void GridController::GetRightBorderStyleAtRegion(GridRegion region, int32_t* style) { readSide(currentWorksheet(), region, GridSide::Right, style); }
void GridController::GetTopBorderStyleAtRegion(GridRegion region, int32_t* style) { readSide(currentWorksheet(), region, GridSide::Top, style); }
// Reads the last row of the region, or row 998 for whole columns, matching the bottom edge setter.
void GridController::GetBottomBorderStyleAtRegion(GridRegion region, int32_t* style) { readSide(currentWorksheet(), region, GridSide::Bottom, style); }
// clang-format on

void GridController::SetLeftBorderStyleAtRegion(GridRegion region, uint32_t style) {
    // The cut happens on this method's own parameter, so tell gets the cut region. The call to
    // tell stands outside the condition and is made with or without a sheet.
    if (Worksheet* sheet = sheetForRegion(currentWorksheet(), &region))
        writeSide(sheet, region, GridSide::Left, int32_t(style));
    tell(region, GridChangeKind::Look);
}

void GridController::SetRightBorderStyleAtRegion(GridRegion region, uint32_t style) {
    // Only the region's last column is written; a line on the left edge of the column after it is
    // not touched.
    if (Worksheet* sheet = sheetForRegion(currentWorksheet(), &region))
        writeSide(sheet, region, GridSide::Right, int32_t(style));
    tell(region, GridChangeKind::Look);
}

void GridController::SetTopBorderStyleAtRegion(GridRegion region, uint32_t style) {
    if (Worksheet* sheet = sheetForRegion(currentWorksheet(), &region))
        writeSide(sheet, region, GridSide::Top, int32_t(style));
    tell(region, GridChangeKind::Look);
}

void GridController::SetBottomBorderStyleAtRegion(GridRegion region, uint32_t style) {
    // Only the region's last row is written, on its bottom edge.
    if (Worksheet* sheet = sheetForRegion(currentWorksheet(), &region))
        writeSide(sheet, region, GridSide::Bottom, int32_t(style));
    tell(region, GridChangeKind::Look);
}

void GridController::SetOutlineBorderStyleAtRegion(GridRegion region, uint32_t style) {
    // Unlike the single-side setters, this one returns without telling the watcher when there is
    // nothing to draw on.
    Worksheet* sheet = sheetForRegion(currentWorksheet(), &region);
    if (!sheet) return;
    // Covers the clearing below as well as the frame, eight worksheet calls for any shape.
    const OneCacheClear clear(sheet);
    const uint32_t col = uint32_t(region.col), row = uint32_t(region.row);
    // First step: style 0 on all four edges of every covered cell. Without it, lines from an
    // earlier grid would remain inside the new outline.
    switch (GridControllerShape::ShapeOf(region)) {
        case Shape::Rows:
            // Clearing uses the rows forms, which take a first row and a count, and not the fixed
            // 78-column span that the frame uses.
            sheet->SetRowsTopBorderStyle(row, uint32_t(region.rowExtent), 0);
            sheet->SetRowsLeftBorderStyle(row, uint32_t(region.rowExtent), 0);
            sheet->SetRowsRightBorderStyle(row, uint32_t(region.rowExtent), 0);
            sheet->SetRowsBottomBorderStyle(row, uint32_t(region.rowExtent), 0);
            break;
        case Shape::Cols:
            sheet->SetColsTopBorderStyle(col, uint32_t(region.colExtent), 0);
            sheet->SetColsLeftBorderStyle(col, uint32_t(region.colExtent), 0);
            sheet->SetColsRightBorderStyle(col, uint32_t(region.colExtent), 0);
            sheet->SetColsBottomBorderStyle(col, uint32_t(region.colExtent), 0);
            break;
        // Ranges and single cells are cleared by corner and counts.
        default:
            for (GridSide side : {GridSide::Top, GridSide::Left, GridSide::Right, GridSide::Bottom})
                (sheet->*borderSetter(side))(col, row, uint32_t(region.colExtent), uint32_t(region.rowExtent), 0);
            break;
    }
    // Must follow the clearing, which would otherwise wipe the frame. On a block of 3 by 3 cells,
    // the top edge goes to the 3 upper cells, the bottom to the 3 lower ones, and likewise for the
    // sides; the centre cell stays bare.
    for (GridSide side : {GridSide::Top, GridSide::Bottom, GridSide::Right, GridSide::Left})
        writeSide(sheet, region, side, int32_t(style));
    tell(region, GridChangeKind::Look);
}

// Only the top edge stands for the outline, and the other three sides are not examined. With no
// sheet the style location keeps the caller's value.
void GridController::GetOutlineBorderStyleAtRegion(GridRegion region, int32_t* style) {
    Worksheet* sheet = sheetForRegion(currentWorksheet(), &region);
    if (!sheet) return;
    switch (GridControllerShape::ShapeOf(region)) {
        case Shape::Rows: sheet->GetRowsTopBorderStyle(uint32_t(region.row), uint32_t(region.rowExtent), style); break;
        case Shape::Cols: sheet->GetColsTopBorderStyle(uint32_t(region.col), uint32_t(region.colExtent), style); break;
        default:
            // Border forms take counts, so the extents are passed as they are, not the last column
            // and row.
            sheet->GetRangeTopBorderStyle(uint32_t(region.col), uint32_t(region.row), uint32_t(region.colExtent),
                                          uint32_t(region.rowExtent), style);
            break;
    }
}

// Both read the top edges: the toolbar shows one state for the outline and every-edge buttons.
void GridController::GetAllBorderStyleAtRegion(GridRegion region, int32_t* style) {
    GetOutlineBorderStyleAtRegion(region, style);
}

void GridController::SetAllBorderStyleAtRegion(GridRegion region, uint32_t style) {
    // writeEveryEdge cuts its own copy, so the region told below is the one the caller gave.
    writeEveryEdge(currentWorksheet(), region, int32_t(style));
    tell(region, GridChangeKind::Look);
}

void GridController::SetNoneBorderStyleAtRegion(GridRegion region) {
    // Style 0 on every edge, the same value the outline setter uses for clearing.
    writeEveryEdge(currentWorksheet(), region, 0);
    tell(region, GridChangeKind::Look);
}

// --- fonts -----------------------------------------------------------------------------------------

Ref<String> GridController::GetDefaultFontName() { return String::literal(u"Helvetica"); }

bool GridController::GetFontNameAtRegion(GridRegion region, MutableString* name) {
    // Remembered from before the cut: if no sheet can be asked, a single cell still answers true
    // and other shapes answer false.
    const Shape shape = GridControllerShape::ShapeOf(region);
    bool determinate = shape == Shape::Cell;
    if (Worksheet* sheet = sheetForRegion(currentWorksheet(), &region)) {
        const uint32_t col = uint32_t(region.col), row = uint32_t(region.row);
        switch (GridControllerShape::ShapeOf(region)) {
            case Shape::Rows: determinate = sheet->GetRowsFontName(row, uint32_t(region.rowExtent), name); break;
            case Shape::Cols: determinate = sheet->GetColsFontName(col, uint32_t(region.colExtent), name); break;
            case Shape::Range:
                determinate = sheet->GetRangeFontName(col, row, LastCol(region), LastRow(region), name);
                break;
            case Shape::Cell:
                // A cell without a font name of its own appends nothing, which leaves the default
                // name to be filled in below.
                if (Ref<String> cellName = sheet->cellFontNameForColumn(region.col, region.row))
                    name->appendString(cellName.get());
                // Set again because a region asked for in another shape may have become a single
                // cell through the cut.
                determinate = true;
                break;
        }
    }
    // Tests the caller's whole string, not just what was appended: text already in it before the
    // call prevents the default. The default can also accompany a false answer.
    if (RirizoReruzu::IsEmptySafe(name)) name->setString(GetDefaultFontName()->view());
    return determinate;
}

void GridController::SetFontNameAtRegion(GridRegion region, const String* name) {
    Worksheet* sheet = sheetForRegion(currentWorksheet(), &region);
    // Without a sheet nothing is written and the watcher hears nothing.
    if (!sheet) return;
    const uint32_t col = uint32_t(region.col), row = uint32_t(region.row);
    switch (GridControllerShape::ShapeOf(region)) {
        case Shape::Rows: sheet->SetRowsFontName(row, uint32_t(region.rowExtent), name); break;
        case Shape::Cols: sheet->SetColsFontName(col, uint32_t(region.colExtent), name); break;
        // Font ranges take the last column and row, like the other format ranges and unlike the
        // borders.
        case Shape::Range: sheet->SetRangeFontName(col, row, LastCol(region), LastRow(region), name); break;
        case Shape::Cell: sheet->SetCellFontName(col, row, name); break;
    }
    tell(region, GridChangeKind::Look);
}

// --- row heights and column widths -------------------------------------------------------------------

void GridController::SetRowHeightsAtRegion(GridRegion region, uint32_t height) {
    // Heights belong to whole rows, so a block of cells changes the rows it crosses over their
    // full width; the region's columns matter only for telling whole columns apart.
    Worksheet* sheet = sheetForRegion(currentWorksheet(), &region);
    if (!sheet) return;
    // Whole columns select every row.
    if (GridControllerShape::ShapeOf(region) == Shape::Cols) sheet->SetAllRowHeights(double(height));
    else sheet->SetRowHeights(uint32_t(region.row), uint32_t(region.rowExtent), double(height));
    // Sizes, not Look, so the watcher can tell a changed layout from changed formats.
    tell(region, GridChangeKind::Sizes);
}

void GridController::SetColWidthsAtRegion(GridRegion region, uint32_t width) {
    // The same scheme turned round: the region's columns get the width, whatever its rows are.
    // With no sheet there is no change and no call to the watcher.
    Worksheet* sheet = sheetForRegion(currentWorksheet(), &region);
    if (!sheet) return;
    // Whole rows select every column.
    if (GridControllerShape::ShapeOf(region) == Shape::Rows) sheet->SetAllColWidths(double(width));
    else sheet->SetColWidths(uint32_t(region.col), uint32_t(region.colExtent), double(width));
    tell(region, GridChangeKind::Sizes);
}

// --- cell blocks -----------------------------------------------------------------------------------------

namespace {

// Copies within the current sheet (source null) or from another sheet into it.
void copyGridCells(Worksheet* sheet, Worksheet* source, GridRegion from, GridRegion to) {
    // The source region is cut with the current sheet even if another sheet is the source. The
    // limits come from static functions of Worksheet, so they are the same for both.
    if (!(sheet = sheetForRegion(sheet, &from))) return;
    // A destination left of or above the sheet has no place to go; one past its end is refused
    // by the worksheet's own checks.
    if (to.row < 0 || to.col < 0) return;
    // The current sheet is always the one written to; a null source means it is read from as well.
    Worksheet* src = source ? source : sheet;
    const uint32_t dc = uint32_t(to.col), dr = uint32_t(to.row);
    // The source decides the form. Whole rows use only the destination's row, whole columns only
    // its column, and the destination's extents matter only when a single cell is copied.
    switch (GridControllerShape::ShapeOf(from)) {
        case Shape::Rows: sheet->CopyRowsEx(src, uint32_t(from.row), dr, uint32_t(from.rowExtent), true); break;
        case Shape::Cols: sheet->CopyColsEx(src, uint32_t(from.col), dc, uint32_t(from.colExtent), true); break;
        case Shape::Range:
            sheet->CopyCellsEx(src, uint32_t(from.col), uint32_t(from.row), dc, dr, uint32_t(from.colExtent),
                               uint32_t(from.rowExtent), true);
            break;
        // One cell is repeated over the whole destination: a destination of 3 columns by 2 rows at
        // column 5, row 1 is filled from (5, 1) to (7, 2).
        case Shape::Cell: {
            // Selected columns carry no usable row count, so the fixed one is taken. If both flags
            // are set, the columns flag wins and the column count comes from the extent.
            const int64_t rows = to.colSelected ? kCopyRowsOverCols : to.rowExtent;
            const int64_t cols = to.rowSelected && !to.colSelected ? kCopyColumnsOverRows : to.colExtent;
            // A destination with an extent of 0 or less receives nothing.
            if (rows < 1 || cols < 1) return;
            // The repeated range stops at the sheet's edges.
            const int64_t lastCol = std::min<int64_t>(dc + cols - 1, Worksheet::GetMaxCols() - 1);
            // With a limit of 100 rows, a fill of 10 rows from row 95 would end at 104 and is cut
            // to 99.
            const int64_t lastRow = std::min<int64_t>(dr + rows - 1, Worksheet::GetMaxRows() - 1);
            // A start past the sheet's end gives a last position before the first, for instance 99
            // against 120, and is dropped here before the cast back to unsigned.
            if (lastCol < dc || lastRow < dr) return;
            sheet->CopyCellToRangeEx(src, uint32_t(from.col), uint32_t(from.row), dc, dr, uint32_t(lastCol),
                                     uint32_t(lastRow), true);
            break;
        }
    }
}

}  // namespace

void GridController::CopyCellsAtRegionExToForWorksheet(GridRegion source, GridRegion destination,
                                                       Worksheet* sourceSheet) {
    // The source sheet may be null, which makes this the same as a copy within the current sheet.
    copyGridCells(currentWorksheet(), sourceSheet, source, destination);
    tell(destination, GridChangeKind::Cells);
}

void GridController::CopyCellsAtRegionTo(GridRegion source, GridRegion destination) {
    copyGridCells(currentWorksheet(), nullptr, source, destination);
    // The destination is reported because its cells are the ones that change; it is passed as
    // given, not cut.
    tell(destination, GridChangeKind::Cells);
}

void GridController::MoveCellsAtRegionToColRow(GridRegion region, int32_t column, int32_t row) {
    Worksheet* sheet = sheetForRegion(currentWorksheet(), &region);
    // A target left of or above the sheet cancels the move, and the watcher is not told. Past this
    // line both casts to unsigned keep their value.
    if (!sheet || column < 0 || row < 0) return;
    switch (GridControllerShape::ShapeOf(region)) {
        // Whole rows move only up or down, so the target column is ignored; whole columns ignore
        // the target row.
        case Shape::Rows: sheet->MoveRows(uint32_t(region.row), uint32_t(row), uint32_t(region.rowExtent)); break;
        case Shape::Cols: sheet->MoveCols(uint32_t(region.col), uint32_t(column), uint32_t(region.colExtent)); break;
        case Shape::Range:
            sheet->MoveCells(uint32_t(region.col), uint32_t(region.row), uint32_t(column), uint32_t(row),
                             uint32_t(region.colExtent), uint32_t(region.rowExtent));
            break;
        case Shape::Cell:
            // The size is written out as 1 by 1, because a single cell's extents may be 0.
            sheet->MoveCells(uint32_t(region.col), uint32_t(region.row), uint32_t(column), uint32_t(row), 1, 1);
            break;
    }
    tell(region, GridChangeKind::Cells);
}

namespace {

// Mode 3 keeps each cell's format, mode 0 removes the cell. A block is emptied in one call of
// the worksheet, which leaves the same cells as one call per cell and tidies the sheet once.
void emptyGridCells(Worksheet* sheet, GridRegion region, int32_t mode, bool wholeRowsAndColsAreDeleted) {
    // The region is this function's copy, so callers report the region they were given.
    if (!(sheet = sheetForRegion(sheet, &region))) return;
    const uint32_t col = uint32_t(region.col), row = uint32_t(region.row);
    switch (GridControllerShape::ShapeOf(region)) {
        case Shape::Rows:
            // Deleting takes the rows themselves away and does not use the mode; emptying passes
            // the mode on and leaves the rows in place.
            if (wholeRowsAndColsAreDeleted) sheet->DeleteRows(row, uint32_t(region.rowExtent));
            else sheet->EmptyRows(row, uint32_t(region.rowExtent), mode);
            break;
        case Shape::Cols:
            if (wholeRowsAndColsAreDeleted) sheet->DeleteCols(col, uint32_t(region.colExtent));
            else sheet->EmptyCols(col, uint32_t(region.colExtent), mode);
            break;
        case Shape::Range:
            // A range with no columns or no rows has no last cell to address, so it is skipped.
            if (region.colExtent >= 1 && region.rowExtent >= 1)
                sheet->EmptyCells(col, row, LastCol(region), LastRow(region), mode);
            break;
        case Shape::Cell: sheet->EmptyCell(col, row, mode); break;
    }
}

}  // namespace

// Clears contents and keeps formats; whole rows and columns stay where they are.
void GridController::EmptyCellsAtRegion(GridRegion region) {
    emptyGridCells(currentWorksheet(), region, 3, false);
    tell(region, GridChangeKind::Cells);
}

// Whole rows or columns are deleted, while a block or a single cell goes through the emptying
// calls with mode 0, which drops the formats too.
void GridController::DeleteCellsAtRegion(GridRegion region) {
    emptyGridCells(currentWorksheet(), region, 0, true);
    tell(region, GridChangeKind::Cells);
}

void GridController::InsertCellsAtRegion(GridRegion region) {
    Worksheet* sheet = sheetForRegion(currentWorksheet(), &region);
    if (!sheet) return;
    switch (GridControllerShape::ShapeOf(region)) {
        // Inserts as many rows as are selected, at the first selected one: rows 3 and 4 selected
        // means two new rows at row 3.
        case Shape::Rows: sheet->InsertRows(uint32_t(region.row), uint32_t(region.rowExtent)); break;
        case Shape::Cols: sheet->InsertCols(uint32_t(region.col), uint32_t(region.colExtent)); break;
        // A block or a single cell inserts nothing.
        default: break;
    }
    tell(region, GridChangeKind::Cells);
}

// --- clipboard data ------------------------------------------------------------------------------------------

GridController::ClipboardBlock GridController::clipboardBlockForRegion(GridRegion region) {
    Worksheet* sheet = sheetForRegion(currentWorksheet(), &region);
    // The empty block has a null sheet, which is the sign callers test for; its zero counts mean
    // nothing by themselves.
    if (!sheet) return {};
    // kNotKnown reaches the sheet's last column or row: the worksheet cuts it to its limits.
    switch (GridControllerShape::ShapeOf(region)) {
        // Whole rows start at column 0: rows 3 and 4 give left 0, top 3, kNotKnown columns and 2
        // rows.
        case Shape::Rows: return {sheet, 0, uint32_t(region.row), Worksheet::kNotKnown, uint32_t(region.rowExtent)};
        case Shape::Cols: return {sheet, uint32_t(region.col), 0, uint32_t(region.colExtent), Worksheet::kNotKnown};
        default:
            return {sheet, uint32_t(region.col), uint32_t(region.row), uint32_t(region.colExtent),
                    uint32_t(region.rowExtent)};
    }
}

// Takes its corner and counts from clipboardBlockForRegion, so both describe the same cells for a
// given region.
Ref<MutableData> GridController::clipboardDataForRegion(GridRegion region) {
    const ClipboardBlock block = clipboardBlockForRegion(region);
    if (!block.sheet) return nullptr;
    // The worksheet call gets an error object to fill, but it is released here: the caller learns
    // only whether data came back.
    Ref<ErrorOb> error = make<ErrorOb>();
    return block.sheet->clipboardDataWithLeft(block.leftCol, block.topRow, block.cols, block.rows, error.get());
}

}  // namespace tsr
