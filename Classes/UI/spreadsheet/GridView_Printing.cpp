// The grid as the printable object: every worksheet on a page of its own scaled down to fit, or a
// selection of more than one cell on one page scaled to fill it.
#include <algorithm>
#include <cmath>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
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

}  // namespace

int32_t GridView::numberOfPrintPages() {
    if (gridPrintsSelection(m_selectedRegion)) return 1;
    Workbook* book = m_gridController ? m_gridController->workbook() : nullptr;
    return book ? int32_t(std::min<uint32_t>(book->GetWorksheetCount(), INT32_MAX)) : 0;
}

void GridView::prepareForPrintRendering(const Rect&) {
    m_previousContentOffset = GetContentOffset();
    m_previousWorksheetIndex = m_gridController ? int32_t(m_gridController->currentWorksheetIndex()) : 0;
    m_previousScaleFactor = getScaleFactor();
    SetContentOffset({0, 0});
}

void GridView::prepareForPrintPageIntoRect(int32_t page, const Rect& rect) {
    if (!gridPrintsSelection(m_selectedRegion) && m_gridController && page >= 0) {
        m_gridController->SetWorksheetIndex(uint32_t(page));
        resetExtraClipWidth();
        m_iAnyBorders = -1;
    }
    fitPrintRenderToRect(rect);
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
        const double tw = sheet ? XFromCol(int32_t(std::min<uint32_t>(sheet->GetColCount(), INT32_MAX))) : 0;
        const double th = sheet ? YFromRow(int32_t(std::min<uint32_t>(sheet->GetRowCount(), INT32_MAX))) : 0;
        // Scaled down to fit, never up.
        scale = gridFitRatio(pw, std::max(tw, pw));
        const double heightFit = gridFitRatio(ph, std::max(ph, th * scale));
        if (heightFit < 1) scale *= heightFit;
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
}

void GridView::finishPrintRendering() {
    SetContentOffset(m_previousContentOffset);
    setScaleFactor(m_previousScaleFactor);
    if (m_gridController) m_gridController->SetWorksheetIndex(uint32_t(std::max(0, m_previousWorksheetIndex)));
    resetExtraClipWidth();
    m_iAnyBorders = -1;
}

}  // namespace tsr
