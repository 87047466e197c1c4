// The grid as the printable object: every worksheet on a page of its own scaled down to fit, or a
// selection of more than one cell on one page scaled to fill it.
#include <algorithm>
#include <cmath>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/Worksheet_StoredCells.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

bool gridPrintsSelection(const GridRegion& s) { return s.colExtent > 1 || s.rowExtent > 1; }

// A ratio for the scale: a page or an extent of no size (or not a number) leaves it alone, so
// that no division by 0 and no scale that is not finite reaches the drawing.
double gridFitRatio(double page, double extent) {
    if (!(page > 0) || !(extent > 0) || !std::isfinite(page) || !std::isfinite(extent)) return 1;
    const double ratio = page / extent;
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1;
}

// Half a unit in the last place of a single-precision sum, relative to it.
constexpr double kGridPrintSumRounding = 1.0 / (1 << 24);

// Merged blocks over more bands of rows than this are kept apart and looked at for every cell.
constexpr uint32_t kGridPrintMergeBandsMost = 256;
constexpr uint32_t kGridPrintMergeBandShift = 6;

}  // namespace

const GridView::GridPrintMerges::Block* GridView::GridPrintMerges::CoveringBlock(uint32_t col, uint32_t row) const {
    const auto covers = [&](uint32_t index) -> const Block* {
        const Block& b = blocks[index];
        const bool inside = col >= b.firstCol && col <= b.lastCol && row >= b.firstRow && row <= b.lastRow;
        return inside && !(col == b.firstCol && row == b.firstRow) ? &b : nullptr;
    };
    if (const auto band = byBand.find(row >> kGridPrintMergeBandShift); band != byBand.end())
        for (const uint32_t index : band->second)
            if (const Block* block = covers(index)) return block;
    for (const uint32_t index : tall)
        if (const Block* block = covers(index)) return block;
    return nullptr;
}

void GridView::preparePrintExtent() {
    m_printMerges = GridPrintMerges();
    m_printExtentKnown = false;
    Worksheet* sheet = currentWorksheet();
    if (!sheet) return;
    uint64_t columns = 0, rows = 0;
    ForEachStoredCell(sheet, [&](uint32_t column, uint32_t row, Cell* cell) {
        if (cell->GetCellType() == CellBase::CellTypeEmpty) return;
        columns = std::max<uint64_t>(columns, uint64_t(column) + 1);
        rows = std::max<uint64_t>(rows, uint64_t(row) + 1);
    });
    MutableArray* anchors = sheet->GetMergeInfo();
    for (uint32_t i = 0; anchors && i < anchors->count(); ++i) {
        auto* anchor = static_cast<CellHolder*>(anchors->objectAtIndex(i));
        CellFormat* format = anchor && anchor->m_pCell ? anchor->m_pCell->GetFormat() : nullptr;
        if (!format) continue;
        const uint64_t lastCol = anchor->m_uiCol + uint64_t(std::max<int32_t>(0, format->GetMergeCols()));
        const uint64_t lastRow = anchor->m_uiRow + uint64_t(std::max<int32_t>(0, format->GetMergeRows()));
        const GridPrintMerges::Block block{anchor->m_uiCol, anchor->m_uiRow,
                                           uint32_t(std::min<uint64_t>(lastCol, UINT32_MAX)),
                                           uint32_t(std::min<uint64_t>(lastRow, UINT32_MAX))};
        const uint32_t index = uint32_t(m_printMerges.blocks.size());
        m_printMerges.blocks.push_back(block);
        const uint32_t firstBand = block.firstRow >> kGridPrintMergeBandShift;
        const uint32_t lastBand = block.lastRow >> kGridPrintMergeBandShift;
        if (lastBand - firstBand >= kGridPrintMergeBandsMost) {
            m_printMerges.tall.push_back(index);
        } else {
            for (uint32_t band = firstBand; band <= lastBand; ++band) m_printMerges.byBand[band].push_back(index);
        }
        columns = std::max<uint64_t>(columns, uint64_t(block.lastCol) + 1);
        rows = std::max<uint64_t>(rows, uint64_t(block.lastRow) + 1);
    }
    m_printColumns = int32_t(std::min<uint64_t>(columns, INT32_MAX));
    m_printRows = int32_t(std::min<uint64_t>(rows, INT32_MAX));
    m_printExtentKnown = true;
}

int32_t GridView::numberOfPrintPages() {
    if (gridPrintsSelection(m_selectedRegion)) return 1;
    Workbook* book = m_gridController ? m_gridController->workbook() : nullptr;
    return book ? int32_t(std::min<uint32_t>(book->GetWorksheetCount(), INT32_MAX)) : 0;
}

void GridView::prepareForPrintRendering(const Rect&) {
    m_previousContentOffset = GetContentOffset();
    m_previousWorksheetIndex = m_gridController ? int32_t(m_gridController->currentWorksheetIndex()) : 0;
    m_previousScaleFactor = getScaleFactor();
    m_printJobTextLeftOut = false;
    SetContentOffset({0, 0});
}

std::string GridView::printFailure() {
    static_assert(kPrintPageTextMost == 16'000'000, "the text names the limit");
    if (!m_printJobTextLeftOut) return {};
    return String::create(stringtable::Lookup(u"PRINT_PAGE_TEXT_TOO_LARGE").value_or(u""))->toUTF8();
}

void GridView::prepareForPrintPageIntoRect(int32_t page, const Rect& rect) {
    if (!gridPrintsSelection(m_selectedRegion) && m_gridController && page >= 0) {
        m_gridController->SetWorksheetIndex(uint32_t(page));
        resetExtraClipWidth();
        m_iAnyBorders = -1;
    }
    preparePrintExtent();
    preparePrintDrawings(rect);
    fitPrintRenderToRect(rect);
    m_printPageTextCounted = true;
    m_printPageTextUnits = 0;
    m_printPageTextLeftOut = false;
}

void GridView::fitPrintRenderToRect(const Rect& page) {
    setScaleFactor(1);
    const GridRegion s = m_selectedRegion;
    const double pw = page.size.width, ph = page.size.height;
    double scale = 1, widthScale = 1;
    float sh = 0;
    if (gridPrintsSelection(s)) {
        const float sw =
            XFromCol(int32_t(std::min<int64_t>(int64_t(s.col) + s.colExtent, INT32_MAX))) - XFromCol(s.col);
        sh = YFromRow(int32_t(std::min<int64_t>(int64_t(s.row) + s.rowExtent, INT32_MAX))) - YFromRow(s.row);
        scale = gridFitRatio(pw, double(sw) + getHeaderColumnWidth());
        widthScale = scale;
        const double heightFit = gridFitRatio(ph, double(sh) * scale);
        if (heightFit < 1) scale *= heightFit;
    } else {
        Worksheet* sheet = currentWorksheet();
        const int32_t columns = m_printExtentKnown
                                    ? m_printColumns
                                    : int32_t(std::min<uint32_t>(sheet ? sheet->GetColCount() : 0, INT32_MAX));
        const int32_t rows =
            m_printExtentKnown ? m_printRows : int32_t(std::min<uint32_t>(sheet ? sheet->GetRowCount() : 0, INT32_MAX));
        // The page holds the sheet's objects too, wherever they reach past the cells.
        const Size drawings = printDrawingsReach();
        const double tw = sheet ? std::max<double>(XFromCol(columns), XFromCol(0) + drawings.width) : 0;
        const double th = sheet ? std::max<double>(YFromRow(rows), YFromRow(0) + drawings.height) : 0;
        // Scaled down to fit, never up.
        scale = gridFitRatio(pw, std::max(tw, pw));
        const double heightFit = gridFitRatio(ph, std::max(ph, th * scale));
        if (heightFit < 1) scale *= heightFit;
        // The drawing adds the scaled sizes up one by one in single precision, each sum rounded
        // by up to half a unit in its last place: over tens of thousands of rows that came to more
        // than the height scaled, and a sheet to row 65,536 drew its last row just below the page.
        // The scale keeps that bound to spare (a few points on such a sheet, nothing to see on a
        // short one).
        if (scale < 1) scale /= 1 + double(std::max(columns, rows)) * kGridPrintSumRounding;
    }
    if (!std::isfinite(scale) || !(scale > 0)) scale = 1;
    SetContentOffset({0, 0});
    setScaleFactor(float(scale));
    m_additionalContentOffset = page.origin;
    if (gridPrintsSelection(s)) {
        SetContentOffset({XFromCol(s.col) - getHeaderColumnWidth(), YFromRow(s.row) - getHeaderRowHeight()});
        // Nothing below the selection's bottom edge shows.
        if (graphics::Context* context = graphics::GetCurrentContext()) {
            Rect clip = context->getClipBoundingBox();
            const double height = double(sh) * widthScale + getHeaderRowHeight();
            if (std::isfinite(height)) {
                clip.size.height = float(height);
                context->clipToRect(clip);
            }
        }
    }
}

void GridView::drawPageIntoRect(int32_t, const Rect& rect) {
    m_renderingForPrint = true;
    doDrawRect(rect);
    drawPrintDrawings(graphics::GetCurrentContext());
}

void GridView::finishPrintRendering() {
    m_printPageTextCounted = false;
    m_printExtentKnown = false;
    m_printMerges = GridPrintMerges();
    m_printFrames = nullptr;
    SetContentOffset(m_previousContentOffset);
    setScaleFactor(m_previousScaleFactor);
    if (m_gridController) m_gridController->SetWorksheetIndex(uint32_t(std::max(0, m_previousWorksheetIndex)));
    resetExtraClipWidth();
    m_iAnyBorders = -1;
}

}  // namespace tsr
